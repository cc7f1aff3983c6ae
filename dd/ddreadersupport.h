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

// Replaces the first record that same() picks unless keepExisting() says the stored one is
// better; appends when none is picked.
template<typename Record, typename Same, typename KeepExisting>
void mergeDdRecord(QList<Record> &records, const Record &record, Same same, KeepExisting keepExisting)
{
    for (Record &existing : records) {
        if (!same(existing))
            continue;
        if (!keepExisting(existing))
            existing = record;
        return;
    }
    records.append(record);
}
