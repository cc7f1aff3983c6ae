// Block pass over one binary DD file: blocks are found by their item id alone.

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddreadersupport.h"

#include <QFileInfo>

namespace {

// First offset of the entry start 0x0C 0x00 + id of each wanted block, found in one pass
// rather than one whole-file search per symbol.
QHash<quint32, qsizetype> firstBlockStarts(const QByteArray &bytes, const QList<DdSymbol> &blocks)
{
    // Only the first offset per id is kept; the id is the big-endian word right after each 0C 00
    // pair.
    QSet<quint32> wanted;
    for (const DdSymbol &symbol : blocks)
        wanted.insert(symbol.itemId);
    QHash<quint32, qsizetype> found;
    const QByteArrayView view(bytes);
    const QByteArrayView mark("\x0C\x00", 2);
    // The scan stops early once every wanted id has been found; a pair with fewer than four bytes
    // after it ends the scan.
    for (qsizetype at = view.indexOf(mark); at >= 0 && at + 6 <= bytes.size() && found.size() < wanted.size();
         at = view.indexOf(mark, at + 1)) {
        const quint32 id = readBe32(bytes, at + 2);
        if (wanted.contains(id) && !found.contains(id))
            found.insert(id, at);
    }
    return found;
}

} // namespace

// For each block symbol that matches source, the body runs from the first entry start of its id
// for up to 700 bytes. It is cut short at the next 0C 00 pair whose following word is a known id
// or has its top bit set. Each item reference in the body that points to a named symbol of a
// listed kind becomes a member.
void DdCatalog::readBlocks(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const DdSymbolSelection selection = selectDdSymbols(
        m_symbols, [](const DdSymbol &) { return true; },
        ddSymbolsOfKind(QStringLiteral("block"), ddSymbolsCompatibleWith(source)));
    const QHash<quint32, DdSymbol> &byId = selection.byId;

    static const QByteArray entryMark = QByteArray::fromHex("0C00");
    const QHash<quint32, qsizetype> starts = firstBlockStarts(bytes, selection.selected);
    DdRecordsByName<DdBlock> blocks(m_blocks);
    for (const DdSymbol &symbol : selection.selected) {
        const qsizetype start = starts.value(symbol.itemId, -1);
        if (start < 0)
            continue;
        const qsizetype limit = qMin(start + 700, bytes.size());
        qsizetype end = limit;
        // A pair at or past the limit would not shorten the block, so the search stops there.
        const qsizetype searchEnd = qMin(limit + 1, bytes.size());
        const qsizetype found = start + 6 < searchEnd
            ? QByteArrayView(bytes).sliced(start + 6, searchEnd - start - 6).indexOf(entryMark)
            : -1;
        const qsizetype next = found < 0 ? -1 : start + 6 + found;
        // next > start + 6 leaves out a pair right at the search start. Example: start 1000 gives
        // limit 1700, and a 0C 00 at 1200 followed by a known id ends the body at 1200.
        if (next > start + 6 && next + 6 <= bytes.size()) {
            const quint32 word = readBe32(bytes, next + 2);
            if (byId.contains(word) || word >= 0x80000000u)
                end = qMin(limit, next);
        }
        const QByteArray body = bytes.mid(start, end - start);

        DdBlock block;
        block.name = symbol.name;
        block.itemId = symbol.itemId;
        block.source = source;
        block.fileName = fileName;
        block.objectOffset = int(start);
        block.objectLength = int(body.size());

        QSet<quint32> memberIds;
        // References are read from offset 6, past the type, flag and id; a body of 8 bytes or less
        // yields none.
        for (qsizetype i = 6; body.size() > 8 && i + 2 < body.size();) {
            const DdVarint value = ddReferenceAt(body, i, {0x01, 0x02, 0x03, 0x04, 0x05, 0x0C, 0x0D, 0x0F});
            if (!value.ok) {
                ++i;
                continue;
            }
            // Self-references and ids already taken are stepped over whole.
            if (value.value == block.itemId || memberIds.contains(value.value)) {
                i = value.end;
                continue;
            }
            const auto target = byId.constFind(value.value);
            QList<QString> *names = nullptr;
            if (target != byId.constEnd() && !target->name.isEmpty()) {
                const QString &kind = target->kind;
                if (kind == QLatin1String("variable"))
                    names = &block.variableNames;
                else if (kind == QLatin1String("command"))
                    names = &block.commandNames;
                else if (kind == QLatin1String("menu"))
                    names = &block.menuNames;
                else if (kind == QLatin1String("method"))
                    names = &block.methodNames;
                else if (kind == QLatin1String("collection") || kind == QLatin1String("array"))
                    names = &block.collectionNames;
                else if (kind == QLatin1String("edit-display"))
                    names = &block.editDisplayNames;
            }
            // An unknown target or an unlisted kind moves on by a single byte, so a reference that
            // starts inside those bytes can still be found.
            if (!names) {
                ++i;
                continue;
            }
            memberIds.insert(value.value);
            // The member tag is the byte at i that introduced the reference.
            block.blockMembers.append(DdBlockMember{target->kind, qint64(value.value), target->name, int(quint8(body.at(i)))});
            if (!names->contains(target->name))
                names->append(target->name);
            i = value.end;
        }
        // Blocks without members are not stored.
        if (block.blockMembers.isEmpty())
            continue;

        // A stored block is matched by name, and the second predicate is true when this block has
        // fewer members than the stored one.
        blocks.merge(
            m_blocks, block, [&](const DdBlock &existing) { return existing.name == block.name; },
            [&](const DdBlock &existing) { return block.blockMembers.size() < existing.blockMembers.size(); });
    }
}
