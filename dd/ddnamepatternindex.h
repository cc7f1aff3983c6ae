#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "dd/ddsymbol.h"

#include <functional>

// First occurrence of the name pattern (0x39, length + 1, Latin-1 name, 0x00) of each
// symbol's name in one file, found in a single pass instead of one search per symbol.
// Only the names of the given symbols are kept, so memory follows the symbol count.
class DdNamePatternIndex
{
public:
    // accepts, when given, is asked about the offset right after each pattern; a refused
    // pattern does not count as the first of its name.
    using EndFilter = std::function<bool(qsizetype end)>;

    DdNamePatternIndex(const QByteArray &bytes, const QList<DdSymbol> &symbols, const EndFilter &accepts = {});

    // Offset of the first pattern of the name, or -1 (also for names of 0 or more than
    // 126 Latin-1 bytes, which have no one-byte length).
    qsizetype firstOf(const QString &name) const;
    // Offset right after that pattern, or -1.
    qsizetype endOf(const QString &name) const;

private:
    QHash<QByteArray, qsizetype> m_first;
};
