/*
 * Finds, in one binary DD file, the first object of each graphic symbol of the catalog and turns
 * it into a DdGraphicItem with decoded attributes, item references and embedded strings.
 * readGraphicItems drives the path: firstGraphicObjects finds each object's length word in one
 * scan, findNextGraphicObject bounds the object, parseGraphicAttributes walks its tag-length-value
 * attributes from offset 14, decodeGraphicAttributeValue renders the value shapes it knows, and
 * extractGraphicReferences and extractEmbeddedStrings scan the object's bytes. All offsets inside
 * an object count from its length word. The symbols-by-id index decides which ids met in the bytes
 * count as real items.
 */
#include "dd/ddgridreader.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddreadersupport.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <vector>

namespace {

// Accepted attribute tags and their names, per graphic kind.
const QHash<QString, QMap<int, QString>> &attributeTable()
{
    // The keys of each inner map are the only tags parseGraphicAttributes accepts for that kind. A
    // tag missing here stops the attribute walk of an object at that point, so adding a tag lets
    // objects of that kind be parsed further.
    static const QHash<QString, QMap<int, QString>> table{
        {QStringLiteral("axis"),
         {{0, QStringLiteral("label")}, {3, QStringLiteral("minimum")}, {4, QStringLiteral("maximum")},
          {6, QStringLiteral("unit")}, {7, QStringLiteral("identifier")}}},
        {QStringLiteral("source"),
         {{0, QStringLiteral("label")}, {4, QStringLiteral("line-type")}, {5, QStringLiteral("emphasis")},
          {6, QStringLiteral("y-axis")}, {7, QStringLiteral("members")}, {8, QStringLiteral("identifier")}}},
        {QStringLiteral("chart"),
         {{0, QStringLiteral("label")}, {2, QStringLiteral("condition")}, {3, QStringLiteral("width")},
          {4, QStringLiteral("height")}, {5, QStringLiteral("type")}, {6, QStringLiteral("length")},
          {7, QStringLiteral("cycle-time")}, {8, QStringLiteral("members")}, {9, QStringLiteral("identifier")}}},
        {QStringLiteral("image"),
         {{1, QStringLiteral("label")}, {4, QStringLiteral("selection-map")}, {5, QStringLiteral("identifier")}}},
        {QStringLiteral("unit"), {{0, QStringLiteral("members")}, {1, QStringLiteral("identifier")}}},
        {QStringLiteral("grid"),
         {{0, QStringLiteral("label")}, {1, QStringLiteral("data")}, {3, QStringLiteral("width")},
          {4, QStringLiteral("height")}, {6, QStringLiteral("orientation-or-size")}, {8, QStringLiteral("identifier")}}},
    };
    return table;
}

// Renders an image's selection map as "variable: selector->resource-N, ...". Each entry is the
// entry mark, a variable id varint, a 0x16 byte, a selector varint, the resource mark and one
// resource byte; selector 2 with resource byte 5 gives "2->resource-5". Only the last complete
// entry's variable names the result, by symbol name or by number when the id has no named symbol.
QString selectionMapText(const QByteArray &value, const QHash<quint32, DdSymbol> &symbolsById)
{
    static const QByteArray entryMark = QByteArray::fromHex("D60718");
    static const QByteArray resourceMark = QByteArray::fromHex("148201");
    QStringList entries;
    QString variableName;
    qsizetype s = 0;
    // The loop ends once fewer than eight bytes remain from s, or at the first varint that cannot
    // be read.
    while (s + 7 < value.size()) {
        const qsizetype m = value.indexOf(entryMark, s);
        if (m < 0)
            break;
        const DdVarint variable = readDdVarint(value, m + 3);
        if (!variable.ok)
            break;
        // Moving only one byte past the mark lets a later mark still be found when this one turns
        // out not to be a complete entry.
        s = m + 1;
        if (variable.end < value.size() && ddByteAt(value, variable.end) == 0x16) {
            const DdVarint selector = readDdVarint(value, variable.end + 1);
            if (!selector.ok)
                break;
            if (selector.end + 3 < value.size() && value.mid(selector.end, 3) == resourceMark) {
                const QString name = symbolsById.value(variable.value).name;
                variableName = name.isEmpty() ? QString::number(variable.value) : name;
                entries.append(QStringLiteral("%1->resource-%2").arg(selector.value).arg(ddByteAt(value, selector.end + 3)));
                s = selector.end + 4;
            }
        }
    }
    if (entries.isEmpty())
        return {};
    const qsizetype n = value.size();
    // A map ending in 0x82, 0x01 and one more byte also gets a default entry naming that last byte
    // as its resource.
    if (n > 2 && ddByteAt(value, n - 3) == 0x82 && ddByteAt(value, n - 2) == 0x01)
        entries.append(QStringLiteral("default->resource-%1").arg(ddByteAt(value, n - 1)));
    return QStringLiteral("%1: %2").arg(variableName, entries.join(QStringLiteral(", ")));
}

// Puts the type code above the 32-bit item id, so type 27 with id 0x1234 gives 0x1B00001234 and
// one hash key stands for one type and id pair.
quint64 headerKey(quint8 typeCode, quint32 itemId)
{
    return (quint64(typeCode) << 32) | itemId;
}

// Length word offset of the first usable object of each wanted header (type code, 0x00,
// item id): preceded by a length word of at least 10 that stays inside the file. One pass
// over the file instead of one search per symbol, which a file of many small objects
// would make quadratic.
QHash<quint64, qsizetype> firstGraphicObjects(const QByteArray &bytes, const QList<DdSymbol> &symbols)
{
    QHash<quint64, qsizetype> found;
    QSet<quint64> wanted;
    // Indexed by the raw type byte. The symbols passed in by readGraphicItems all have a known
    // kind, since it selects only those.
    bool typeWanted[256] = {};
    // The low 16 bits of the wanted ids: most headers of wanted types are other items, and
    // this rules them out before a lookup.
    std::vector<bool> lowIdWanted(0x10000, false);
    for (const DdSymbol &symbol : symbols) {
        const quint8 typeCode = quint8(graphicTypeCode(symbol.kind));
        wanted.insert(headerKey(typeCode, symbol.itemId));
        typeWanted[typeCode] = true;
        lowIdWanted[symbol.itemId & 0xFFFF] = true;
    }
    const qsizetype size = bytes.size();
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    // g is the header's type byte, four bytes after its length word; starting at 4 keeps g - 4
    // inside the file. The scan ends early once every wanted header has an offset.
    for (qsizetype g = 4; g + 6 <= size && found.size() < wanted.size(); ++g) {
        const quint8 typeCode = data[g];
        // Bytes g+4 and g+5 are read as a 16-bit value and matched against the low 16 bits of the
        // wanted ids, which costs no hash lookup.
        if (!typeWanted[typeCode] || data[g + 1] != 0 || !lowIdWanted[(data[g + 4] << 8) | data[g + 5]])
            continue;
        const quint64 key = headerKey(typeCode, readBe32(bytes, g + 2));
        // Only the first usable header of each key counts; a later one never replaces it.
        if (!wanted.contains(key) || found.contains(key))
            continue;
        const qint64 length = readBe32(bytes, g - 4);
        // A length word under 10, or one running past the file end, rejects this match but leaves
        // the key open for a later header.
        if (length >= 10 && length <= size - (g - 4))
            found.insert(key, g - 4);
    }
    return found;
}

} // namespace

// The type byte written in an object's header for each graphic kind. Any other kind, the empty one
// included, gives -1, which readGraphicItems uses to leave non-graphic symbols out.
int graphicTypeCode(const QString &kind)
{
    static const QHash<QString, int> codes{{QStringLiteral("unit"), 7},  {QStringLiteral("chart"), 21},
                                           {QStringLiteral("axis"), 23}, {QStringLiteral("source"), 25},
                                           {QStringLiteral("grid"), 27}, {QStringLiteral("image"), 28}};
    return codes.value(kind, -1);
}

QSet<int> graphicAttributeCodes(const QString &kind)
{
    const QList<int> keys = attributeTable().value(kind).keys();
    return QSet<int>(keys.cbegin(), keys.cend());
}

QString graphicAttributeName(const QString &kind, int code)
{
    return attributeTable().value(kind).value(code);
}

// Returns the offset of the next object's length word, or -1. The search starts at the declared
// end (start + 10 when length is 10 or less) and goes at most 4096 bytes further, stopping 10
// bytes before the file end. A candidate needs a length word from 10 up that fits the file, a zero
// at a+5, and an id at a+6 of a named symbol whose kind's type code equals the byte at a+4. Start
// 100 with length 50 scans offsets 150 to 4246.
int findNextGraphicObject(const QByteArray &bytes, int start, int length, const QHash<quint32, DdSymbol> &symbolsById)
{
    const qint64 size = bytes.size();
    const qint64 last = qMin(size - 10, qint64(start) + length + 4096);
    const qint64 first = length > 10 ? qint64(start) + length : qint64(start) + 10;
    for (qint64 a = qMax<qint64>(first, 0); a <= last; ++a) {
        const qint64 word = readBe32(bytes, a);
        if (word <= 9 || word > size - a || ddByteAt(bytes, a + 5) != 0)
            continue;
        const auto symbol = symbolsById.constFind(readBe32(bytes, a + 6));
        if (symbol != symbolsById.constEnd() && !symbol->name.isEmpty()
            && graphicTypeCode(symbol->kind) == ddByteAt(bytes, a + 4))
            return int(a);
    }
    return -1;
}

// Reads attributes from offset 14 as a tag byte, a varint length and that many value bytes. It
// returns one span per attribute and, when attributes is given, a matching DdGraphicAttribute in
// the same order, which readGraphicItems uses to pair them by index. end receives the end of the
// last accepted value, or 14 (the object size if smaller) when none was accepted.
QList<DdAttributeSpan> parseGraphicAttributes(const QByteArray &object, const QString &kind,
                                              QList<DdGraphicAttribute> *attributes, int *end)
{
    const QSet<int> accepted = graphicAttributeCodes(kind);
    QList<DdAttributeSpan> spans;
    qsizetype attributeEnd = qMin<qsizetype>(object.size(), 14);
    QSet<int> seen;
    // An object under 16 bytes yields no spans.
    for (qsizetype q = 14; object.size() >= 16 && q + 1 < object.size();) {
        const int tag = ddByteAt(object, q);
        const DdVarint length = readDdVarint(object, q + 1);
        // The walk stops at an unreadable length, a tag not listed for the kind, a repeated tag, a
        // zero length or a value running past the object.
        if (!length.ok || !accepted.contains(tag) || seen.contains(tag) || length.value == 0
            || length.end + qsizetype(length.value) > object.size())
            break;
        seen.insert(tag);
        const qsizetype valueEnd = length.end + qsizetype(length.value);
        spans.append(DdAttributeSpan{tag, int(q), int(length.end), int(valueEnd)});
        if (attributes) {
            DdGraphicAttribute attribute;
            attribute.tag = tag;
            attribute.name = graphicAttributeName(kind, tag);
            attribute.offset = int(q);
            attribute.length = int(length.value);
            attribute.rawHex = hexBytesPrefix(object.mid(length.end, length.value), 64);
            attributes->append(attribute);
        }
        attributeEnd = valueEnd;
        // Fewer than two bytes left cannot hold another tag and length, so the walk ends here.
        if (object.size() - valueEnd < 2)
            break;
        q = valueEnd;
    }
    if (end)
        *end = int(attributeEnd);
    return spans;
}

// Gives a readable form for the few value shapes it knows and an empty string for all others. A
// chart width of bytes 0x34, 0x05 becomes "size-code=5"; a chart length or cycle-time reads the
// varint after its first 0x16 byte as milliseconds.
QString decodeGraphicAttributeValue(const QString &kind, int code, const QByteArray &value,
                                    const QHash<quint32, DdSymbol> &symbolsById)
{
    const bool chart = kind == QLatin1String("chart");
    const qsizetype n = value.size();
    if ((code == 3 || code == 4) && (chart || kind == QLatin1String("grid")) && n == 2 && ddByteAt(value, 0) == 0x34)
        return QStringLiteral("size-code=%1").arg(ddByteAt(value, 1));
    if (chart && code == 5 && n == 2 && ddByteAt(value, 0) == 0x33)
        return QStringLiteral("chart-type-code=%1").arg(ddByteAt(value, 1));
    if (chart && (code == 6 || code == 7)) {
        const qsizetype marker = value.indexOf(char(0x16));
        const DdVarint time = marker < 0 ? DdVarint() : readDdVarint(value, marker + 1);
        if (time.ok)
            return QStringLiteral("%1 ms").arg(time.value);
    }
    if (kind == QLatin1String("source") && code == 4 && n > 0)
        return QStringLiteral("line-type-code=%1").arg(ddByteAt(value, n - 1));
    if (kind == QLatin1String("source") && code == 5 && value.endsWith(QByteArray::fromHex("1600")))
        return QStringLiteral("false");
    if (kind == QLatin1String("grid") && code == 6 && n > 0)
        return QStringLiteral("encoded-value=%1").arg(ddByteAt(value, n - 1));
    if (kind == QLatin1String("image") && code == 4)
        return selectionMapText(value, symbolsById);
    return {};
}

// Scans each attribute's value bytes for references in two forms. One is 0xD5, a nonzero type
// varint and an id varint, whose code comes from the referenced symbol's kind (27 for members or
// kinds without a type code). The other is a byte from referenceTags followed by an id varint,
// whose code is that byte. Ids below 100 are not taken. Length-prefixed strings that start with
// 0x39 are jumped over, so their text is not read as references.
QList<DdGraphicReference> extractGraphicReferences(const QByteArray &object, const QHash<quint32, DdSymbol> &symbolsById,
                                                   const QString &kind, const QList<DdAttributeSpan> &spans)
{
    static const QSet<int> referenceTags{12, 15, 21, 23, 24, 25, 27, 28};
    QList<DdGraphicReference> result;
    QSet<QString> taken;
    // Drops an id below 0x4000 that names no symbol and keeps one reference per code, id and role.
    // The detail is numbered by how many references the same attribute already gave, which
    // separates a unit's selector from its affected objects.
    const auto add = [&](int code, quint32 id, int attributeTag) {
        const DdSymbol symbol = symbolsById.value(id);
        if (symbol.name.isEmpty() && id < 0x4000)
            return;
        DdGraphicReference reference;
        reference.roleCode = code;
        reference.position = attributeTag;
        reference.role = graphicReferenceRole(code, symbol.kind);
        const auto earlier = std::count_if(result.cbegin(), result.cend(),
                                           [&](const DdGraphicReference &r) { return r.position == attributeTag; });
        reference.roleDetail = graphicReferenceDetail(kind, attributeTag, int(earlier));
        reference.itemId = id;
        reference.itemName = symbol.name;
        const QString key = QStringLiteral("%1|%2|%3").arg(code).arg(id).arg(reference.role);
        if (taken.contains(key))
            return;
        taken.insert(key);
        result.append(reference);
    };

    for (const DdAttributeSpan &span : spans) {
        const qsizetype spanEnd = qMin<qsizetype>(span.end, object.size());
        qsizetype i = qMax(span.valueStart, 0);
        while (i < spanEnd) {
            const quint8 b = ddByteAt(object, i);
            if (b == 0x39 && i + 1 < spanEnd) {
                // l is the byte after the length byte plus that many bytes, and a zero right there
                // is skipped too. A string that would pass the span end is not skipped, and its
                // 0x39 byte is handled as an ordinary byte.
                const qsizetype l = i + 2 + ddByteAt(object, i + 1);
                if (l <= spanEnd) {
                    i = (l < spanEnd && object.at(l) == 0) ? l + 1 : l;
                    continue;
                }
            }
            if (b == 0xD5) {
                const DdVarint type = readDdVarint(object, i + 1);
                const DdVarint id = type.ok && type.value > 0 && type.end < spanEnd ? readDdVarint(object, type.end)
                                                                                      : DdVarint();
                if (id.ok && id.value >= 100 && id.end <= spanEnd) {
                    const QString symbolKind = symbolsById.value(id.value).kind;
                    const int code = graphicTypeCode(symbolKind);
                    add(symbolKind == QLatin1String("member") || code == -1 ? 27 : code, id.value, span.code);
                    i = id.end;
                    continue;
                }
            }
            // Inside a value, a reference-tag byte right after 0x82 is taken as data, not as a
            // reference.
            if (referenceTags.contains(b) && (i == span.valueStart || i == 0 || ddByteAt(object, i - 1) != 0x82)) {
                const DdVarint id = readDdVarint(object, i + 1);
                if (id.ok && id.value >= 100 && id.end <= spanEnd) {
                    add(b, id.value, span.code);
                    i = id.end;
                    continue;
                }
            }
            ++i;
        }
    }
    return result;
}

QString graphicReferenceRole(int typeCode, const QString &symbolKind)
{
    // The referenced symbol's own kind names the role when it has one; the type code decides only
    // for ids without a known kind.
    if (!symbolKind.isEmpty())
        return symbolKind;
    switch (typeCode) {
    case 12: return QStringLiteral("variable");
    case 15: return QStringLiteral("method");
    case 21: return QStringLiteral("chart");
    case 23: return QStringLiteral("axis");
    case 24: return QStringLiteral("variable");
    case 25: return QStringLiteral("source");
    case 27: return QStringLiteral("member");
    case 28: return QStringLiteral("image");
    default: return QStringLiteral("unknown");
    }
}

// Names what a reference does for its holder from the holder's kind and the attribute tag, or
// "reference" when unmapped. A unit's attribute 0 gives "unit-selector" for its first reference
// and "affected-object" for each later one.
QString graphicReferenceDetail(const QString &itemKind, int attributeCode, int earlierCount)
{
    static const QHash<QString, QMap<int, QString>> details{
        {QStringLiteral("axis"),
         {{3, QStringLiteral("minimum")}, {4, QStringLiteral("maximum")}, {6, QStringLiteral("unit")}}},
        {QStringLiteral("source"), {{6, QStringLiteral("y-axis")}, {7, QStringLiteral("member")}}},
        {QStringLiteral("chart"), {{2, QStringLiteral("condition")}, {8, QStringLiteral("member")}}},
        {QStringLiteral("image"), {{4, QStringLiteral("selector")}}},
    };
    if (itemKind == QLatin1String("unit") && attributeCode == 0)
        return earlierCount == 0 ? QStringLiteral("unit-selector") : QStringLiteral("affected-object");
    return details.value(itemKind).value(attributeCode, QStringLiteral("reference"));
}

// Collects printable ASCII strings stored as 0x39, a length m from 3 to 80 that counts a trailing
// zero, m - 1 text bytes and that zero. The bytes 39 05 'A' 'B' 'C' 'D' 00 give "ABCD". Strings of
// two characters or fewer, the object's own name and repeats are left out, and order is that of
// first appearance.
QList<QString> extractEmbeddedStrings(const QByteArray &object, const QString &ownName)
{
    QList<QString> strings;
    for (qsizetype i = 0; i + 2 < object.size(); ++i) {
        if (ddByteAt(object, i) != 0x39)
            continue;
        const int m = ddByteAt(object, i + 1);
        if (m < 3 || m > 80 || object.size() < i + m + 2 || object.at(i + m + 1) != 0)
            continue;
        const QByteArray text = object.mid(i + 2, m - 1);
        if (!std::all_of(text.cbegin(), text.cend(), [](char c) { return quint8(c) >= 0x20 && quint8(c) <= 0x7E; }))
            continue;
        const QString latin1 = QString::fromLatin1(text);
        if (latin1 == ownName || strings.contains(latin1) || latin1.size() <= 2)
            continue;
        strings.append(latin1);
    }
    return strings;
}

// Adds or merges one DdGraphicItem for each selected graphic symbol whose object header occurs in
// the file at path; an unreadable file adds nothing. Only symbols of a graphic kind that are
// compatible with source are selected, and the selection's byId index resolves every id met inside
// the objects.
void DdCatalog::readGraphicItems(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const DdSymbolFilter compatible = ddSymbolsCompatibleWith(source);
    const DdSymbolSelection selection = selectDdSymbols(
        m_symbols, [](const DdSymbol &) { return true; },
        [&](const DdSymbol &symbol) { return graphicTypeCode(symbol.kind) >= 0 && compatible(symbol); });
    const QHash<quint32, DdSymbol> &byId = selection.byId;

    const QHash<quint64, qsizetype> objects = firstGraphicObjects(bytes, selection.selected);
    DdRecordsByName<DdGraphicItem> items(m_graphicItems);
    for (const DdSymbol &symbol : selection.selected) {
        const qsizetype p = objects.value(headerKey(quint8(graphicTypeCode(symbol.kind)), symbol.itemId), -1);
        // A symbol whose header never appears with a usable length word gets no item.
        if (p < 0)
            continue;
        const qint64 length = readBe32(bytes, p);
        // The slice runs to the next graphic object's header. Without one it takes the declared
        // length plus 512 bytes, capped at the file end, so attributes reaching past the declared
        // length are still inside it.
        qsizetype end = findNextGraphicObject(bytes, int(p), int(length), byId);
        if (end <= p)
            end = qMin<qsizetype>(p + length + 512, bytes.size());
        const QByteArray object = bytes.mid(p, end - p);

        DdGraphicItem item;
        item.kind = symbol.kind;
        item.name = symbol.name;
        item.itemId = symbol.itemId;
        item.source = source.isEmpty() ? symbol.source : source;
        item.fileName = fileName;
        item.objectOffset = int(p);

        int attributeEnd = 0;
        const QList<DdAttributeSpan> spans = parseGraphicAttributes(object, item.kind, &item.attributes, &attributeEnd);
        // Attributes and spans were appended in the same order, so index i pairs each attribute
        // with its value bytes.
        for (int i = 0; i < item.attributes.size() && i < spans.size(); ++i) {
            DdGraphicAttribute &attribute = item.attributes[i];
            attribute.value = decodeGraphicAttributeValue(item.kind, attribute.tag,
                                                          object.mid(spans.at(i).valueStart, attribute.length), byId);
        }
        // For a grid, the bytes from the end of the parsed attributes up to the declared length
        // become one "data" attribute.
        if (item.kind == QLatin1String("grid") && attributeEnd < length) {
            DdGraphicAttribute data;
            data.tag = 1;
            data.name = QStringLiteral("data");
            data.offset = attributeEnd;
            data.length = int(length - attributeEnd);
            data.rawHex = hexBytesPrefix(object.mid(attributeEnd, data.length), 64);
            item.attributes.append(data);
        }
        // The declared length, or the end of the parsed attributes when that reaches further:
        // length 40 with attributes ending at 60 gives 60. References and strings are read only
        // from this prefix, not from the extra bytes up to the next object.
        item.objectLength = int(qMax<qint64>(length, qMin<qint64>(object.size(), attributeEnd)));
        const QByteArray prefix = object.left(item.objectLength);

        item.references = extractGraphicReferences(prefix, byId, item.kind, spans);
        // Each id is listed once, but a name only for a named reference, so referencedItemNames
        // can be shorter than referencedItemIds and is not aligned with it.
        for (const DdGraphicReference &reference : std::as_const(item.references)) {
            if (item.referencedItemIds.contains(reference.itemId))
                continue;
            item.referencedItemIds.append(reference.itemId);
            if (!reference.itemName.isEmpty())
                item.referencedItemNames.append(reference.itemName);
        }
        item.embeddedStrings = extractEmbeddedStrings(prefix, item.name);
        if (m_itemLabelIndex.contains(item.name)) {
            item.labelEn = ddItemLabelText(m_itemLabels, m_itemLabelIndex, item.name, QStringLiteral("en"));
            item.labelZh = ddItemLabelText(m_itemLabels, m_itemLabelIndex, item.name, QStringLiteral("zh"));
        }

        // Matches an existing record by kind and name; the second test holds when this object is
        // shorter than the existing one's.
        items.merge(
            m_graphicItems, item,
            [&](const DdGraphicItem &existing) { return existing.kind == item.kind && existing.name == item.name; },
            [&](const DdGraphicItem &existing) { return item.objectLength < existing.objectLength; });
    }
}
