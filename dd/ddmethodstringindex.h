#pragma once

#include "dd/ddliteralstring.h"
#include "dd/ddmethod.h"

#include <QHash>
#include <QList>
#include <QString>

// The English strings that the literal_string numbers of each method refer to: the strings of
// the method's source in its own file, or in the aot companion of the same base name when the
// source has one. Built once over a catalogue's strings; the table of each file and source is
// made on first request and kept, so the cost does not grow with the number of methods.
class DdMethodStringIndex
{
public:
    struct Table
    {
        QHash<int, QString> first; // first string of each number, trimmed
        QHash<int, QString> last;  // last string of each number, trimmed
        QList<int> listNumbers;    // ascending numbers whose last string holds a ';'
    };

    explicit DdMethodStringIndex(const QList<DdLiteralString> &strings);

    Table tableFor(const DdMethod &method) const;

private:
    bool hasAotOfSource(const QString &baseKey, const DdMethod &method) const;

    QList<DdLiteralString> m_strings;
    QHash<QString, QList<int>> m_byFile; // lower-case base name U+001F lower-case suffix -> positions
    mutable QHash<QString, Table> m_tables;
};
