/*
 * Keeps a copy of the strings and threads them into one chain per string number, so a lookup walks
 * only the entries of that number. The constructor builds the chains and the complete base name of
 * each file once. text prefers a string of the exact file, then one of the same complete base
 * name, then the first of the language. firstText ignores files entirely.
 */
#include "dd/ddliteraltextindex.h"

#include <QFileInfo>

#include <optional>

DdLiteralTextIndex::DdLiteralTextIndex(const QList<DdLiteralString> &strings)
    : m_strings(strings)
{
    QHash<int, qsizetype> lastOfNumber;
    // -1 ends a chain; each slot is overwritten when a later string of the same number turns up.
    m_nextOfNumber.fill(-1, m_strings.size());
    const QString *previousFile = nullptr; // strings come in runs of one file
    for (qsizetype i = 0; i < m_strings.size(); ++i) {
        const DdLiteralString &literal = m_strings.at(i);
        const auto last = lastOfNumber.find(literal.index);
        if (last == lastOfNumber.end()) {
            m_firstOfNumber.insert(literal.index, i);
            lastOfNumber.insert(literal.index, i);
        } else {
            // Links the previous tail of this number to the new position and moves the tail, so
            // appending costs one hash lookup.
            m_nextOfNumber[last.value()] = i;
            last.value() = i;
        }
        // Inside a run of one file the hash lookup is skipped; each distinct file name gets its
        // base name computed once.
        if ((!previousFile || literal.fileName != *previousFile) && !m_completeBaseNames.contains(literal.fileName))
            m_completeBaseNames.insert(literal.fileName, QFileInfo(literal.fileName).completeBaseName());
        previousFile = &literal.fileName;
    }
}

QString DdLiteralTextIndex::text(const QString &language, int index, const QString &fileName) const
{
    const auto candidates = m_firstOfNumber.constFind(index);
    if (candidates == m_firstOfNumber.constEnd())
        return {};
    // Only needed when the string of the file itself is not the first of its language.
    std::optional<QString> baseName;
    const DdLiteralString *sameBase = nullptr;
    const DdLiteralString *first = nullptr;
    for (qsizetype i = candidates.value(); i >= 0; i = m_nextOfNumber.at(i)) {
        const DdLiteralString &literal = m_strings.at(i);
        // Language compares case-insensitively here, while firstText requires an exact match.
        if (literal.language.compare(language, Qt::CaseInsensitive) != 0)
            continue;
        if (literal.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return literal.text;
        if (!baseName)
            baseName = QFileInfo(fileName).completeBaseName();
        // Only the first string of the same complete base name is kept, e.g. "dev.fm8" for a
        // lookup of "DEV.fms".
        if (!sameBase && m_completeBaseNames.value(literal.fileName).compare(*baseName, Qt::CaseInsensitive) == 0)
            sameBase = &literal;
        if (!first)
            first = &literal;
    }
    if (sameBase)
        return sameBase->text;
    return first ? first->text : QString();
}

QString DdLiteralTextIndex::firstText(const QString &language, int index) const
{
    for (qsizetype i = m_firstOfNumber.value(index, -1); i >= 0; i = m_nextOfNumber.at(i)) {
        // An exact, case-sensitive language match; the first in list order wins.
        if (m_strings.at(i).language == language)
            return m_strings.at(i).text;
    }
    return {};
}
