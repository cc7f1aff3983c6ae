/*
 * Builds the symbol selections and source filters that the object passes share. selectDdSymbols
 * walks the symbols once: it indexes the first indexed symbol of each item id and collects the
 * wanted symbols, taking each ddSymbolKey only once. The filter factories return closures that
 * capture a normalised source key, and ddSymbolsOfKind adds a kind check to another filter.
 */
#include "dd/ddreadersupport.h"

#include "dd/ddkeys.h"
#include "dd/ddlinking.h"

#include <QSet>

DdSymbolSelection selectDdSymbols(const QList<DdSymbol> &symbols, const DdSymbolFilter &indexed,
                                  const DdSymbolFilter &wanted)
{
    DdSymbolSelection selection;
    selection.byId.reserve(symbols.size());
    QSet<QString> taken;
    for (const DdSymbol &symbol : symbols) {
        // A later indexed symbol with the same item id never replaces the first one.
        if (indexed(symbol) && !selection.byId.contains(symbol.itemId))
            selection.byId.insert(symbol.itemId, symbol);
        if (!wanted(symbol))
            continue;
        const QString key = ddSymbolKey(symbol);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        selection.selected.append(symbol);
    }
    return selection;
}

DdSymbolFilter ddSymbolsOfSource(const QString &source)
{
    const QString key = normalizeDdDeviceKey(source);
    // The lambda is mutable because keys.matches is called on the DdSourceKeys copy the closure
    // owns.
    return [key, keys = DdSourceKeys()](const DdSymbol &symbol) mutable { return keys.matches(symbol.source, key); };
}

DdSymbolFilter ddSymbolsCompatibleWith(const QString &source)
{
    const QString key = normalizeDdDeviceKey(source);
    // An empty requested source makes the filter accept every symbol.
    const bool any = source.isEmpty();
    return [key, any, keys = DdSourceKeys()](const DdSymbol &symbol) mutable {
        return any || symbol.source.isEmpty() || keys.matches(symbol.source, key);
    };
}

DdSymbolFilter ddSymbolsOfKind(const QString &kind, const DdSymbolFilter &alsoRequired)
{
    return [kind, alsoRequired](const DdSymbol &symbol) { return symbol.kind == kind && alsoRequired(symbol); };
}
