/*
 * Reads the METHOD records of one device file into the catalogue. For each method symbol of the
 * source it looks for the storage tag after the symbol's name. Inline source text is taken
 * straight after its length. External methods are queued and then paired, by declared length, with
 * free-standing blocks that run from "{\n" to a NUL. extractMethodReferences then scans each text
 * for the commands, transactions, variables and abort methods it uses. readMethods adds names,
 * menus and labels, then merges each method into m_methods by name and source key. Blocks that sit
 * directly after an inline tag are left out, so inline texts are never handed to external methods.
 */
#include "dd/ddmethodreader.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddfileset.h"
#include "dd/ddkeys.h"
#include "dd/ddlinking.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddmenureader.h"
#include "dd/ddnamepatternindex.h"
#include "dd/ddpatternscan.h"
#include "dd/ddreadersupport.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Storage tag bytes after a method's name. With kInlineTag the text follows the length varint.
// With kExternalTag the text lies in a separate block.
constexpr quint8 kInlineTag = 0x03;
constexpr quint8 kExternalTag = 0x43;
// The largest distance from the storage tag at which the method's entry start pattern is looked
// for.
constexpr int kMaxMarkerDistance = 400;

// A METHOD whose text lies elsewhere in the file, waiting for its block.
struct PendingExternal
{
    DdMethod method;
    // Pairing order: the external index byte when one is present, otherwise the file position of
    // the marker.
    qint64 sortKey = 0;
    // Length given after the storage tag. A block within one byte of it can be paired with this
    // method.
    int declaredLength = 0;
};

bool isMethodText(const QByteArray &text)
{
    // A block counts as method text if it holds any of these markers, or both "char" and "status".
    // These are plain substring tests.
    static const char *const markers[]
        = {"send(", "ACKNOWLEDGE", "_get_dictionary_string", "_set_all_resp_code", "literal_string("};
    for (const char *marker : markers) {
        if (text.contains(marker))
            return true;
    }
    return text.contains("char") && text.contains("status");
}

// The text directly follows an inline storage tag whose varint gives its own length.
bool followsInlineTag(const QByteArray &bytes, qsizetype c, int length)
{
    // Looks at the 8 bytes before the text for an inline tag whose varint ends exactly where the
    // text starts and equals its length or one more.
    for (int k = 1; k <= 8; ++k) {
        const qsizetype tagAt = c - k;
        if (tagAt < 0)
            break;
        if (ddByteAt(bytes, tagAt) != kInlineTag)
            continue;
        const DdVarint value = readDdVarint(bytes, tagAt + 1);
        if (value.ok && value.end == c && (qint64(value.value) == length || qint64(value.value) == qint64(length) + 1))
            return true;
    }
    return false;
}

template<typename T>
void appendOnce(QList<T> *list, const T &value)
{
    if (list && !list->contains(value))
        list->append(value);
}

// Name of each id through the index, its decimal id when no symbol names it.
QList<QString> namesOfIds(const QList<quint32> &ids, const QHash<quint32, DdSymbol> &byId)
{
    QList<QString> names;
    // Ids keep their order and duplicates, with one name per id.
    names.reserve(ids.size());
    for (quint32 id : ids) {
        const auto it = byId.constFind(id);
        names.append(it != byId.constEnd() && !it->name.isEmpty() ? it->name : QString::number(id));
    }
    return names;
}

} // namespace

QList<DdMethodSourceBlock> findMethodSourceBlocks(const QByteArray &bytes)
{
    QList<DdMethodSourceBlock> blocks;
    // Scans for each '{' that is followed by a newline and takes the bytes up to the next NUL. A
    // block of 20 to 20000 bytes is a candidate. The scan resumes after that NUL, so blocks never
    // overlap.
    if (bytes.size() <= 3)
        return blocks;
    // "{\n" found from its '{': a general two-byte search over a whole file cost more.
    const char *data = bytes.constData();
    const auto nextOpening = [&](qsizetype from) {
        while (from + 1 < bytes.size()) {
            // The search stops one byte short of the end, so data[at + 1] stays inside the array.
            const void *brace = std::memchr(data + from, '{', size_t(bytes.size() - from - 1));
            if (!brace)
                return qsizetype(-1);
            const qsizetype at = static_cast<const char *>(brace) - data;
            if (data[at + 1] == '\n')
                return at;
            from = at + 1;
        }
        return qsizetype(-1);
    };
    qsizetype pos = 0;
    while (true) {
        const qsizetype c = nextOpening(pos);
        if (c < 0)
            break;
        const qsizetype d = bytes.indexOf('\0', c);
        if (d < 0)
            break;
        const qsizetype length = d - c;
        // Example: "{\n" at 100 with a NUL at 180 gives a block at 100 of length 80, without the
        // NUL.
        if (length >= 20 && length <= 20000) {
            const QByteArray text = bytes.mid(c, length);
            if (isMethodText(text) && !followsInlineTag(bytes, c, int(length)))
                blocks.append(DdMethodSourceBlock{int(c), int(length), text});
        }
        // The scan stops once the NUL lies within the last four bytes of the file.
        if (d + 4 >= bytes.size())
            break;
        pos = d + 1;
    }
    return blocks;
}

namespace {

// One call `keyword ( number` (and `, number` after it for a transaction).
struct CallMatch
{
    qsizetype end = 0;
    // first holds the decimal digits of the first argument. second holds the number after the
    // comma, and is set only for a transaction.
    QStringView first;
    QStringView second;
};

// The matches a global match of \b(?:keywords)\s*\(\s*(\d+) gives, or with withTransaction
// of \b(?:keywords)\s*\(\s*(\d+)\s*,\s*(0x[0-9a-fA-F]+|\d+), left to right without
// overlap: each from its '(' back to the keyword that ends before it (no keyword of a set ends
// another, so there is at most one), forward from it by hand (see DdPatternCursor).
template<typename Take>
void forEachCall(QStringView text, std::initializer_list<QLatin1String> keywords, bool withTransaction, Take take)
{
    qsizetype from = 0; // where the last match ended
    // Every '(' is a candidate. The text before it, less trailing space, must end in a keyword
    // that starts at a word boundary and at or after the end of the last match.
    for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', open + 1)) {
        const QStringView before = text.first(spacesBefore(text, open));
        const auto keyword = std::find_if(keywords.begin(), keywords.end(),
                                          [&before](QLatin1String candidate) { return before.endsWith(candidate); });
        if (keyword == keywords.end())
            continue;
        const qsizetype start = before.size() - keyword->size();
        // Example: "resend(5)" is skipped, because its "send" follows a word character.
        if (start < from || !wordBoundaryBefore(text, start))
            continue;
        DdPatternCursor cursor(text, open + 1);
        CallMatch match;
        // The first argument must be plain decimal digits, so a variable or an expression there
        // gives no match.
        if (!cursor.spaces().digits(&match.first)
            || (withTransaction
                && !(cursor.spaces().mark(QLatin1String(",")) && cursor.spaces().number(&match.second))))
            continue;
        match.end = cursor.at();
        take(std::as_const(match));
        from = match.end;
    }
}

} // namespace

void extractMethodReferences(const QString &sourceText, QList<int> *commandsSent,
                             QList<DdCommandTransaction> *commandTransactions, QList<quint32> *variablesTouched,
                             QList<quint32> *abortMethods)
{
    // The patterns match nothing in text that is not valid UTF-16.
    if (!sourceText.isValidUtf16())
        return;
    // Each output list is optional, and a null pointer skips its scan. Values are appended once
    // each, in source order, after whatever the lists already hold.
    if (commandsSent) {
        forEachCall(sourceText,
                    {QLatin1String("send_command_trans"), QLatin1String("send_command"), QLatin1String("send")}, false,
                    [&](const CallMatch &m) {
                        bool ok = false;
                        const int number = m.first.toInt(&ok, 10);
                        // A number beyond the int range fails to convert and is dropped.
                        if (ok && number >= 0)
                            appendOnce(commandsSent, number);
                    });
    }
    const auto collectIds = [&sourceText](std::initializer_list<QLatin1String> keywords, QList<quint32> *ids) {
        if (!ids)
            return;
        forEachCall(sourceText, keywords, false, [&](const CallMatch &m) {
            bool ok = false;
            const quint32 id = m.first.toUInt(&ok, 10);
            if (ok)
                appendOnce(ids, id);
        });
    };
    collectIds({QLatin1String("_iassign"), QLatin1String("_fassign"), QLatin1String("_vassign"),
                QLatin1String("_ivar_value"), QLatin1String("_fvar_value")},
               variablesTouched);
    collectIds({QLatin1String("_add_abort_method"), QLatin1String("_remove_abort_method")}, abortMethods);
    if (commandTransactions) {
        forEachCall(sourceText, {QLatin1String("send_command_trans")}, true, [&](const CallMatch &m) {
            bool commandOk = false;
            bool transactionOk = false;
            const int command = m.first.toInt(&commandOk, 10);
            // C rules: 0x hexadecimal, a leading 0 octal (so 08 does not convert), else decimal.
            const quint64 transaction = m.second.toULongLong(&transactionOk, 0);
            // A transaction above 255 is dropped, as is a pair already listed. Example:
            // "send_command_trans(3, 0x02)" records command 3 with transaction 2.
            if (!commandOk || !transactionOk || transaction > 255)
                return;
            const bool present
                = std::any_of(commandTransactions->cbegin(), commandTransactions->cend(), [&](const auto &pair) {
                      return pair.commandNumber == command && pair.transaction == int(transaction);
                  });
            if (!present)
                commandTransactions->append(DdCommandTransaction{command, int(transaction)});
        });
    }
}

void DdCatalog::readMethods(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const QString sourceKey = normalizeDdDeviceKey(source);
    const DdSymbolFilter sameSource = ddSymbolsOfSource(source);
    const DdSymbolSelection selection
        = selectDdSymbols(m_symbols, sameSource, ddSymbolsOfKind(QStringLiteral("method"), sameSource));
    // Only method symbols of this source are read. If there are none, the file adds nothing.
    if (selection.selected.isEmpty())
        return;

    QHash<quint32, QList<QString>> menusOfMethod;
    DdSourceKeys keys;
    // Each method item is listed under every menu of the same source key that names it, in menu
    // order. A menu that names a method twice lists it twice.
    for (const DdMenu &menu : std::as_const(m_menus)) {
        if (!keys.matches(menu.source, sourceKey))
            continue;
        for (const DdMenuItem &item : menu.items) {
            if (item.kind == QLatin1String("method") && item.itemId != 0)
                menusOfMethod[item.itemId].append(menu.name);
        }
    }

    // The first name pattern of each method that a storage tag follows.
    const DdNamePatternIndex storageTags(bytes, selection.selected, [&bytes](qsizetype end) {
        // The byte right after a name must be one of the two storage tags, or that occurrence of
        // the name does not count.
        return end < bytes.size() && (ddByteAt(bytes, end) == kInlineTag || ddByteAt(bytes, end) == kExternalTag);
    });

    QList<DdMethod> found;
    QList<PendingExternal> pending;
    for (const DdSymbol &symbol : selection.selected) {
        // a is the index of the tag byte. A method with no tagged name is skipped.
        const qsizetype a = storageTags.endOf(symbol.name);
        if (a < 0)
            continue;
        // The method's entry start pattern must also lie within kMaxMarkerDistance of the tag. The
        // marker's position later orders the external methods.
        const qsizetype marker = ddLastIndexNear(bytes, ddEntryStartPattern(0x05, symbol.itemId), a, kMaxMarkerDistance);
        if (marker < 0)
            continue;

        DdMethod method;
        method.name = symbol.name;
        method.itemId = symbol.itemId;
        method.source = source;
        method.fileName = fileName;
        method.menuNames = menusOfMethod.value(symbol.itemId);

        const DdVarint declared = readDdVarint(bytes, a + 1);
        // The varint after the tag is the declared text length. A zero or unreadable length skips
        // the method.
        if (!declared.ok || declared.value == 0)
            continue;
        method.length = int(declared.value);
        const qsizetype s = declared.end;

        if (ddByteAt(bytes, a) == kInlineTag) {
            method.note = QStringLiteral("inline");
            // The inline text is cut at the end of the file, so a length running past it gives a
            // shorter text. A text starting past the end gives none.
            const qsizetype count = qMin(qsizetype(declared.value), bytes.size() - s);
            if (count <= 0)
                continue;
            method.sourceOffset = int(s);
            // Latin-1 maps each byte to one character, so character positions equal byte
            // positions. A trailing NUL is then chopped.
            method.sourceText = QString::fromLatin1(bytes.constData() + s, count);
            if (method.sourceText.endsWith(QChar(0)))
                method.sourceText.chop(1);
            found.append(method);
        } else {
            method.note = QStringLiteral("external");
            PendingExternal external;
            external.sortKey = marker;
            // The bytes 00 01 after the length make the third byte the external index, which then
            // orders the method in place of its marker.
            if (s + 2 < bytes.size() && ddByteAt(bytes, s) == 0x00 && ddByteAt(bytes, s + 1) == 0x01) {
                method.externalIndex = ddByteAt(bytes, s + 2);
                external.sortKey = method.externalIndex;
            }
            external.method = method;
            external.declaredLength = method.length;
            pending.append(external);
        }
    }

    // A stable sort by key and then by item id, so blocks are handed out in this order.
    std::stable_sort(pending.begin(), pending.end(), [](const PendingExternal &x, const PendingExternal &y) {
        if (x.sortKey != y.sortKey)
            return x.sortKey < y.sortKey;
        return x.method.itemId < y.method.itemId;
    });
    // The unused blocks of each length in file order: the first unused block within one byte
    // of a declared length heads one of three queues.
    const QList<DdMethodSourceBlock> blocks = findMethodSourceBlocks(bytes);
    QHash<qint64, QList<qsizetype>> unusedOfLength;
    // Block indexes are appended in file order, so the head of each queue is its earliest unused
    // block.
    for (qsizetype b = 0; b < blocks.size(); ++b)
        unusedOfLength[blocks.at(b).length].append(b);
    for (PendingExternal &external : pending) {
        QList<qsizetype> *queue = nullptr;
        const qint64 declared = external.declaredLength;
        // Example: declared length 80 looks at the queues for 79, 80 and 81 and takes the one
        // whose first block comes earliest in the file.
        for (qint64 length = declared - 1; length <= declared + 1; ++length) {
            const auto candidates = unusedOfLength.find(length);
            if (candidates != unusedOfLength.end() && !candidates->isEmpty()
                && (!queue || candidates->first() < queue->first()))
                queue = &candidates.value();
        }
        if (queue) {
            // takeFirst removes the block, so no other method gets it. A method with no matching
            // queue keeps empty text but is still added.
            const DdMethodSourceBlock &block = blocks.at(queue->takeFirst());
            external.method.sourceOffset = block.offset;
            external.method.sourceText = QString::fromLatin1(block.bytes);
        }
        found.append(external.method);
    }

    const bool crossReferenceLabels = !symbolsSpanSeveralRevisions(m_symbols);
    DdRecordsByName<DdMethod> methods(m_methods);
    std::optional<DdLiteralTextIndex> ownLiterals; // made when a method first needs a string
    for (DdMethod &method : found) {
        // A method without text, such as an external one that found no block, keeps empty
        // reference lists.
        if (!method.sourceText.isEmpty())
            extractMethodReferences(method.sourceText, &method.commandsSent, &method.commandTransactions,
                                    &method.variablesTouched, &method.abortMethods);
        // Names are built even when no ids were found, giving empty lists.
        method.variableNames = namesOfIds(method.variablesTouched, selection.byId);
        method.abortMethodNames = namesOfIds(method.abortMethods, selection.byId);

        const QString key = ddSourceNameKey(source, method.name);
        if (m_itemLabelIndex.contains(key)) {
            method.labelEn = ddItemLabelText(m_itemLabels, m_itemLabelIndex, key, QStringLiteral("en"));
            method.labelZh = ddItemLabelText(m_itemLabels, m_itemLabelIndex, key, QStringLiteral("zh"));
        }
        const auto crossReference = m_crossReferenceIndex.constFind(key);
        if (crossReferenceLabels && crossReference != m_crossReferenceIndex.constEnd()) {
            const DdLiteralTextIndex &literals = literalTextIndex(&ownLiterals);
            const auto fill = [&](QString *label, const QString &language) {
                const QString candidate = literals.firstText(language, crossReference.value());
                // A label found through the item labels is kept. A cross-reference text fills only
                // an empty label, and never with a text that isGridPositionCode accepts.
                if (label->isEmpty() && !candidate.isEmpty() && !isGridPositionCode(candidate))
                    *label = candidate;
            };
            fill(&method.labelEn, QStringLiteral("en"));
            fill(&method.labelZh, QStringLiteral("zh"));
        }

        // Methods are matched by name and normalised source key. The second test is true when the
        // new method's source text is shorter than the existing one's.
        methods.merge(
            m_methods, method,
            [&](const DdMethod &existing) {
                return existing.name == method.name && normalizeDdDeviceKey(existing.source) == sourceKey;
            },
            [&](const DdMethod &existing) { return method.sourceText.size() < existing.sourceText.size(); });
    }
}
