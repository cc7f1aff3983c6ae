/*
 * Picks the text of one string number for a running method by narrowing the catalogue's string
 * tables in stages. Strings of another source are dropped, and so are strings of another file
 * unless the catalogue has only one revision tag. Strings of the method's own file base name are
 * then preferred, then "aot" files, then files with the method's own suffix. Last, the one
 * unambiguous trimmed text is taken in Chinese, then English, then any language. keepWhere filters
 * in place for each stage, and the file-name helpers split on the last point.
 */
#include "dd/ddliteralstrings.h"

#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace {

bool hasSuffix(const DdLiteralString *entry, const QString &suffix)
{
    return ddFileSuffix(entry->fileName).compare(suffix, Qt::CaseInsensitive) == 0;
}

void keepWhere(QList<const DdLiteralString *> *candidates, const std::function<bool(const DdLiteralString *)> &keep)
{
    // Erase-remove keeps the order of the surviving candidates, so later stages and the language
    // pick still see them in table order.
    candidates->erase(std::remove_if(candidates->begin(), candidates->end(),
                                     [&keep](const DdLiteralString *entry) { return !keep(entry); }),
                      candidates->end());
}

} // namespace

QString ddFileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString ddFileSuffix(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

void keepAotStrings(QList<const DdLiteralString *> *candidates)
{
    if (candidates)
        keepWhere(candidates, [](const DdLiteralString *entry) { return hasSuffix(entry, QStringLiteral("aot")); });
}

QString pickLiteralByLanguage(const QList<const DdLiteralString *> &candidates, const QString &language)
{
    const QString wanted = language.toCaseFolded();
    QString picked;
    bool any = false;
    for (const DdLiteralString *entry : candidates) {
        // This is a case-folded prefix test, so "en" also accepts "EN" or "en_US", and an empty
        // wanted language accepts every entry.
        if (!entry->language.toCaseFolded().startsWith(wanted))
            continue;
        const QString text = entry->text.trimmed();
        if (!any) {
            picked = text;
            any = true;
        } else if (text != picked) {
            return {};
        }
    }
    return picked;
}

QString DdCatalog::literalString(const DdMethod &method, int index) const
{
    if (index < 0 || method.name.isEmpty())
        return {};

    // Collects every distinct normalised source tag from symbols, methods and valid headers; at
    // most one tag means strings from other files of the same number may still serve.
    QSet<QString> tags;
    for (const DdSymbol &symbol : m_symbols) {
        if (!symbol.source.isEmpty())
            tags.insert(normalizeDdDeviceKey(symbol.source));
    }
    for (const DdMethod &known : m_methods) {
        if (!known.source.isEmpty())
            tags.insert(normalizeDdDeviceKey(known.source));
    }
    for (const DdFileHeader &header : m_fileHeaders) {
        // Decimal on purpose: these tags need not agree with the hexadecimal file tags.
        if (header.magicOk)
            tags.insert(normalizeDdDeviceKey(QStringLiteral("%1/%2").arg(header.deviceRevision).arg(header.ddRevision)));
    }
    const bool singleTag = tags.size() <= 1;
    const QString methodKey = normalizeDdDeviceKey(method.source);
    const QString methodBase = ddFileBaseName(method.fileName);
    const auto ofMethodFile = [&methodBase](const DdLiteralString &entry) {
        return !methodBase.isEmpty() && ddFileBaseName(entry.fileName).compare(methodBase, Qt::CaseInsensitive) == 0;
    };

    QList<const DdLiteralString *> candidates;
    bool anyOfMethodFile = false;
    for (const DdLiteralString &entry : m_literalStrings) {
        if (entry.index != index || entry.text.trimmed().isEmpty())
            continue;
        // A string of another source is skipped only when both it and the method carry a source;
        // an empty source on either side passes.
        if (!method.source.isEmpty() && !entry.source.isEmpty() && normalizeDdDeviceKey(entry.source) != methodKey)
            continue;
        const bool own = ofMethodFile(entry);
        // With several revision tags present, a string from a different file base name could
        // belong to another revision, so only the method's own file counts.
        if (!own && !singleTag)
            continue;
        // A method without a source also accepts only strings of its own file, whatever the tag
        // count.
        if (method.source.isEmpty() && !own)
            continue;
        candidates.append(&entry);
        anyOfMethodFile = anyOfMethodFile || own;
    }
    // Once any string of the method's own file survives, strings of other files are dropped.
    if (anyOfMethodFile)
        keepWhere(&candidates, [&](const DdLiteralString *entry) { return ofMethodFile(*entry); });

    const bool anyAot = std::any_of(candidates.cbegin(), candidates.cend(), [](const DdLiteralString *entry) {
        return hasSuffix(entry, QStringLiteral("aot"));
    });
    const QString methodSuffix = ddFileSuffix(method.fileName);
    // "aot" files win over the method's own suffix; the suffix filter applies only when it would
    // leave at least one candidate.
    if (anyAot) {
        keepAotStrings(&candidates);
    } else if (!methodSuffix.isEmpty()
               && std::any_of(candidates.cbegin(), candidates.cend(),
                              [&](const DdLiteralString *entry) { return hasSuffix(entry, methodSuffix); })) {
        keepWhere(&candidates, [&](const DdLiteralString *entry) { return hasSuffix(entry, methodSuffix); });
    }

    // Chinese first, then English, then any language (the empty prefix); an empty or ambiguous
    // pick falls through to the next.
    for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en"), QString()}) {
        const QString text = pickLiteralByLanguage(candidates, language);
        if (!text.isEmpty())
            return text;
    }
    return {};
}
