#pragma once

#include "dd/ddliteralstring.h"

#include <QHash>
#include <QList>
#include <QString>

// The strings of a catalogue grouped by string number, so that looking up the text of one
// number visits only the few strings that carry it (one per language and file) instead of the
// whole table.
class DdLiteralTextIndex
{
public:
    explicit DdLiteralTextIndex(const QList<DdLiteralString> &strings);

    QString text(const QString &language, int index, const QString &fileName) const;
    // The first string of exactly this language and number, whatever its file.
    QString firstText(const QString &language, int index) const;

private:
    QList<DdLiteralString> m_strings;
    // The positions of one number in list order: its first, then each one's successor (-1
    // ends), so no list is made per number.
    QHash<int, qsizetype> m_firstOfNumber;
    QList<qsizetype> m_nextOfNumber;
    QHash<QString, QString> m_completeBaseNames; // file name as stored -> name without its last suffix
};
