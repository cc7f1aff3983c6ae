#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include "dd/ddsymbol.h"

// Bookkeeping the object passes share: which symbols a pass reads, the id index through
// which it names references, and how a record read again from another file is merged.

struct DdSymbolSelection
{
    QHash<quint32, DdSymbol> byId; // first indexed symbol of each item id
    QList<DdSymbol> selected;      // wanted symbols in catalogue order, a repeated kind|name|id once
};

using DdSymbolFilter = std::function<bool(const DdSymbol &)>;

DdSymbolSelection selectDdSymbols(const QList<DdSymbol> &symbols, const DdSymbolFilter &indexed,
                                  const DdSymbolFilter &wanted);

// Symbols whose normalised source tag equals the given one.
DdSymbolFilter ddSymbolsOfSource(const QString &source);
// The same, but an empty tag on either side matches every source.
DdSymbolFilter ddSymbolsCompatibleWith(const QString &source);
DdSymbolFilter ddSymbolsOfKind(const QString &kind, const DdSymbolFilter &alsoRequired);

// How a record read again from another file is merged: merge() replaces the first record that
// same() picks unless keepExisting() says the stored one is better, and appends when none is
// picked. Records are found by name, so a pass does not walk the list once per record: every
// same() must imply equal names, and the list must change only through merge() while in use.
template<typename Record>
class DdRecordsByName
{
public:
    explicit DdRecordsByName(const QList<Record> &records)
    {
        for (qsizetype i = 0; i < records.size(); ++i)
            m_positions[records.at(i).name].append(i);
    }

    template<typename Same, typename KeepExisting>
    void merge(QList<Record> &records, const Record &record, Same same, KeepExisting keepExisting)
    {
        QList<qsizetype> &positions = m_positions[record.name];
        for (qsizetype i : std::as_const(positions)) {
            Record &existing = records[i];
            if (!same(existing))
                continue;
            if (!keepExisting(existing))
                existing = record;
            return;
        }
        positions.append(records.size());
        records.append(record);
    }

private:
    QHash<QString, QList<qsizetype>> m_positions; // name -> positions in list order
};
