/*
 * Reads menu and edit-display objects from one binary DD file. Each symbol of the wanted kind is
 * located through name landmarks. Its body is cut by a big-endian length prefix or by searching
 * for the next entry start. The body is then scanned for reference varints naming known symbols,
 * which become menu items or display variable and collection names. Menus merge through
 * DdRecordsByName; displays merge into the first display already held under the same name.
 */
#include "dd/ddmenureader.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddmenugridlayout.h"
#include "dd/ddnamepatternindex.h"
#include "dd/ddreadersupport.h"

#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

// End of an object found by the next entry start after its name, bounded by limit.
qsizetype searchedEnd(const QByteArray &bytes, qsizetype nameEnd, qsizetype a, qsizetype limit,
                      std::initializer_list<quint8> typeCodes)
{
    // The end never passes the file size, even when limit does.
    qsizetype end = qMin(limit, bytes.size());
    if (nameEnd >= end)
        return end;
    // A pair starting at or after the end changes nothing, so the search stays before it.
    const QByteArrayView window = QByteArrayView(bytes).sliced(nameEnd, qMin(end + 1, bytes.size()) - nameEnd);
    for (quint8 code : typeCodes) {
        // Each type code followed by a zero byte marks a possible next entry; the earliest match
        // over all codes becomes the end.
        const char pair[2] = {char(code), 0};
        const qsizetype found = window.indexOf(QByteArrayView(pair, 2));
        if (found >= 0 && nameEnd + found > a)
            end = qMin(end, nameEnd + found);
    }
    return end;
}

void appendUnique(QList<QString> *list, const QString &name)
{
    if (!list->contains(name))
        list->append(name);
}

} // namespace

bool symbolsSpanSeveralRevisions(const QList<DdSymbol> &symbols)
{
    QSet<QString> tags;
    // Comparing with the previous source skips re-parsing and hashing through a run of one source.
    const QString *previous = nullptr; // symbols come in long runs of one source
    for (const DdSymbol &symbol : symbols) {
        if (previous && symbol.source == *previous)
            continue;
        previous = &symbol.source;
        // Sources without a parseable tag number never count as a revision.
        if (!parseSourceTagNumber(symbol.source).ok)
            continue;
        tags.insert(normalizeDdDeviceKey(symbol.source));
        if (tags.size() > 1)
            return true;
    }
    return false;
}

void DdCatalog::readMenus(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const QString sourceKey = normalizeDdDeviceKey(source);
    const DdSymbolFilter sameSource = ddSymbolsOfSource(source);
    const DdSymbolSelection selection
        = selectDdSymbols(m_symbols, sameSource, ddSymbolsOfKind(QStringLiteral("menu"), sameSource));
    const QHash<quint32, DdSymbol> &byId = selection.byId;
    static const QSet<QString> itemKinds{QStringLiteral("menu"), QStringLiteral("method"), QStringLiteral("variable"),
                                         QStringLiteral("command"), QStringLiteral("collection"),
                                         QStringLiteral("array"), QStringLiteral("edit-display")};
    // Decided over all symbols of the catalogue, not only those of this source.
    const bool crossReferenceLabels = !symbolsSpanSeveralRevisions(m_symbols);

    std::optional<DdNamePatternIndex> ownNames;
    const DdNamePatternIndex &namePatterns = symbolNameIndex(path, bytes, selection.selected, &ownNames);
    DdRecordsByName<DdMenu> menus(m_menus);
    std::optional<DdLiteralTextIndex> ownLiterals; // made when a menu first needs a string
    for (const DdSymbol &symbol : selection.selected) {
        const DdItemLandmarks at = findDdItemLandmarks(bytes, namePatterns, symbol.name, 0x03, symbol.itemId, 300);
        if (!at.found)
            continue;
        const qsizetype a = at.nameAt;
        const qsizetype d = at.entryAt;
        const qsizetype nameEnd = at.nameEnd;

        DdMenu menu;
        menu.name = symbol.name;
        menu.itemId = symbol.itemId;
        menu.source = source;
        menu.fileName = fileName;
        menu.note = symbol.note;
        // The four bytes before the entry start are read as a big-endian length; -1 when there is
        // no room for them.
        const qint64 length = d >= 4 ? qint64(readBe32(bytes, d - 4)) : -1;
        QByteArray body;
        // The prefix is trusted only if it gives 10 to 0x100000 bytes that stay inside the file
        // and cover the name. For example, d = 100 and length 40 give objectOffset 96,
        // objectLength 44 and body bytes 100..139.
        if (length >= 10 && length <= 0x100000 && d + length <= bytes.size() && d + length >= nameEnd) {
            menu.objectOffset = int(d - 4);
            menu.objectLength = int(length + 4);
            body = bytes.mid(d, length);
        } else {
            // Without a usable prefix the object starts at d itself and ends at the next entry
            // start, at most 64 bytes past the name.
            const qsizetype end = searchedEnd(bytes, nameEnd, a, nameEnd + 64, {0x03, 0x05});
            menu.objectOffset = int(d);
            menu.objectLength = int(end - d);
            body = bytes.mid(d, end - d);
        }

        QSet<quint32> referenced;
        // The scan needs at least three bytes left to try a reference.
        for (qsizetype i = 0; i + 2 < body.size();) {
            const DdVarint value = ddReferenceAt(body, i, {0x0C, 0x0D, 0x0E, 0x0F});
            if (!value.ok) {
                ++i;
                continue;
            }
            // Self references and repeats skip their whole varint, since they are known
            // references.
            if (value.value == menu.itemId || referenced.contains(value.value)) {
                i = value.end;
                continue;
            }
            const auto target = byId.constFind(value.value);
            // An unknown id or an unwanted kind advances one byte only, because the match may be
            // chance bytes inside other data.
            if (target == byId.constEnd() || target->name.isEmpty() || !itemKinds.contains(target->kind)) {
                ++i;
                continue;
            }
            menu.items.append(DdMenuItem{target->kind, value.value, target->name});
            referenced.insert(value.value);
            i = value.end;
            // A 0x80 byte directly after an accepted reference is skipped with it.
            if (i < body.size() && ddByteAt(body, i) == 0x80)
                ++i;
        }

        const QString key = ddSourceNameKey(source, menu.name);
        if (m_itemLabelIndex.contains(key)) {
            menu.labelEn = ddItemLabelText(m_itemLabels, m_itemLabelIndex, key, QStringLiteral("en"));
            menu.labelZh = ddItemLabelText(m_itemLabels, m_itemLabelIndex, key, QStringLiteral("zh"));
        }
        // Cross-reference strings fill only labels still empty, and a text that parses as a grid
        // position code is never used as a label.
        if (crossReferenceLabels && m_crossReferenceIndex.contains(key)) {
            const int number = m_crossReferenceIndex.value(key);
            const DdLiteralTextIndex &literals = literalTextIndex(&ownLiterals);
            const auto fill = [&](QString *label, const QString &language) {
                const QString candidate = literals.firstText(language, number);
                if (label->isEmpty() && !candidate.isEmpty() && !parseGridPosition(candidate, nullptr, nullptr))
                    *label = candidate;
            };
            fill(&menu.labelEn, QStringLiteral("en"));
            fill(&menu.labelZh, QStringLiteral("zh"));
        }

        // Matches a held menu by name and normalised source; the second predicate is true when the
        // new menu has fewer items than the one held.
        menus.merge(
            m_menus, menu,
            [&](const DdMenu &existing) {
                return existing.name == menu.name && normalizeDdDeviceKey(existing.source) == sourceKey;
            },
            [&](const DdMenu &existing) { return menu.items.size() < existing.items.size(); });
    }
}

void DdCatalog::readEditDisplays(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    // Every symbol of the catalogue can be a reference target, but only the edit-display symbols
    // of this source are read.
    const DdSymbolSelection selection
        = selectDdSymbols(m_symbols, [](const DdSymbol &) { return true; },
                          ddSymbolsOfKind(QStringLiteral("edit-display"), ddSymbolsOfSource(source)));
    const QHash<quint32, DdSymbol> &byId = selection.byId;

    std::optional<DdNamePatternIndex> ownNames;
    const DdNamePatternIndex &namePatterns = symbolNameIndex(path, bytes, selection.selected, &ownNames);
    // The first display of each name, the one a display read again completes.
    QHash<QString, qsizetype> displayOfName;
    // Walking backwards lets the lowest index of each name be the one left in the hash.
    for (qsizetype i = m_editDisplays.size() - 1; i >= 0; --i)
        displayOfName.insert(m_editDisplays.at(i).name, i);
    for (const DdSymbol &symbol : selection.selected) {
        const DdItemLandmarks at = findDdItemLandmarks(bytes, namePatterns, symbol.name, 0x04, symbol.itemId, 300);
        if (!at.found)
            continue;
        const qsizetype d = at.entryAt;
        // Displays get a wider window of 160 bytes past the name and more type codes that can end
        // them.
        const qsizetype end = searchedEnd(bytes, at.nameEnd, at.nameAt, at.nameEnd + 160, {0x03, 0x04, 0x05, 0x01, 0x02});
        const QByteArray body = bytes.mid(d, end - d);

        DdEditDisplay display;
        display.name = symbol.name;
        display.itemId = symbol.itemId;
        display.source = source;
        display.fileName = fileName;
        display.objectOffset = int(d);

        QSet<quint32> referenced;
        for (qsizetype i = 0; i + 2 < body.size();) {
            const DdVarint value = ddReferenceAt(body, i, {0x02, 0x04, 0x0C});
            if (!value.ok) {
                ++i;
                continue;
            }
            if (value.value == display.itemId || referenced.contains(value.value)) {
                i = value.end;
                continue;
            }
            const auto target = byId.constFind(value.value);
            if (target == byId.constEnd() || target->name.isEmpty()) {
                ++i;
                continue;
            }
            // Marked as referenced before the kind test, so a target of another kind is not
            // examined again.
            referenced.insert(value.value);
            const quint8 tag = ddByteAt(body, i);
            const QString &kind = target->kind;
            // Member kind or tag 0x04 make a variable; collection or array kind, or tag 0x02, make
            // a collection. A plain variable is checked last, so one referenced with tag 0x02
            // lands among collections.
            if (kind == QLatin1String("member") || tag == 0x04)
                appendUnique(&display.variableNames, target->name);
            else if (kind == QLatin1String("collection") || kind == QLatin1String("array") || tag == 0x02)
                appendUnique(&display.collectionNames, target->name);
            else if (kind == QLatin1String("variable"))
                appendUnique(&display.variableNames, target->name);
            i = value.end;
        }

        // Labels here are looked up by the display name alone, whereas menus use the source and
        // name key.
        if (m_itemLabelIndex.contains(display.name)) {
            display.labelEn = ddItemLabelText(m_itemLabels, m_itemLabelIndex, display.name, QStringLiteral("en"));
            display.labelZh = ddItemLabelText(m_itemLabels, m_itemLabelIndex, display.name, QStringLiteral("zh"));
        }

        const auto held = displayOfName.constFind(display.name);
        if (held != displayOfName.constEnd()) {
            // A display read again overwrites id, source, file and offset, but only adds new names
            // and fills labels that are empty.
            DdEditDisplay &existing = m_editDisplays[held.value()];
            existing.itemId = display.itemId;
            existing.source = display.source;
            existing.fileName = display.fileName;
            existing.objectOffset = display.objectOffset;
            for (const QString &name : std::as_const(display.variableNames))
                appendUnique(&existing.variableNames, name);
            for (const QString &name : std::as_const(display.collectionNames))
                appendUnique(&existing.collectionNames, name);
            if (existing.labelEn.isEmpty())
                existing.labelEn = display.labelEn;
            if (existing.labelZh.isEmpty())
                existing.labelZh = display.labelZh;
        } else {
            // The new index is recorded so a later symbol of the same name in this call merges
            // into it.
            displayOfName.insert(display.name, m_editDisplays.size());
            m_editDisplays.append(display);
        }
    }
}
