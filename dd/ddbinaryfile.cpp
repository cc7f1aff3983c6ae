/*
 * Decodes the byte-level tokens of binary DD files: varints, language-tagged text runs, the object
 * table, item names, template element lists and format references, plus the header and
 * literal-string passes that fill the DdCatalog. readDdObjectTable checks the magic and the region
 * header words, finds the longest chain of length-prefixed entries in the object region, then
 * walks it forward and turns entries of a known kind into DdSymbol records named by
 * extractDdObjectName. The template helpers cut bytes at each 0xCE byte and collect item ids of
 * 100 or more with optional masks. The pattern helpers build byte patterns for a name or an entry
 * start, so findDdItemLandmarks can place an item through a DdNamePatternIndex and a bounded
 * backward search.
 */
#include "dd/ddbinaryfile.h"

#include "dd/ddfileset.h"
#include "dd/ddloadfiles.h"
#include "dd/ddnamepatternindex.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Checked with startsWith by readDdObjectTable and readFileHeader before any header word is
// trusted.
const QByteArray kMagic = QByteArray::fromRawData("\x7F\x3F\x5F\x77", 4);

bool isAsciiLetter(quint8 c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isIdentifierChar(quint8 c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Letters of a language marker "|xx|" at pos (2 to 8 ASCII letters), else 0.
int languageMarkerLetters(QByteArrayView bytes, qsizetype pos)
{
    if (pos < 0 || pos >= bytes.size() || bytes.at(pos) != '|')
        return 0;
    qsizetype i = pos + 1;
    // At most nine letters are consumed, so a run of nine or more letters is rejected by the count
    // check below instead of being read to its end; "|en|" stops at the second '|' with 2 letters.
    while (i < bytes.size() && i - pos - 1 < 9 && isAsciiLetter(quint8(bytes.at(i))))
        ++i;
    const int letters = int(i - pos - 1);
    // A closing '|' must follow the letters directly, so "|en" at the end of the bytes or "|e1|"
    // gives 0.
    if (letters < 2 || letters > 8 || i >= bytes.size() || bytes.at(i) != '|')
        return 0;
    return letters;
}

// The language of a marker; the usual two are shared literals, any other is made once per
// call and shared by its runs.
QString languageOf(QByteArrayView letters, QList<QString> *others)
{
    if (letters.size() == 2 && letters.at(0) == 'e' && letters.at(1) == 'n')
        return QStringLiteral("en");
    if (letters.size() == 2 && letters.at(0) == 'z' && letters.at(1) == 'h')
        return QStringLiteral("zh");
    // Linear search over the languages already seen in this call; returning the stored string lets
    // every later run of that language share it.
    for (const QString &known : std::as_const(*others)) {
        if (known.size() == letters.size() && QLatin1String(letters) == known)
            return known;
    }
    others->append(QString::fromLatin1(letters));
    return others->constLast();
}

bool isIdentifier(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    const quint8 first = quint8(text.at(0));
    // Only a letter or underscore may come first, so "9x" fails while "_x9" passes.
    if (!isAsciiLetter(first) && first != '_')
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return isIdentifierChar(quint8(c)); });
}

} // namespace

namespace {

// Up to five 7-bit groups; a set high bit means another group follows.
DdVarint readGroups(const QByteArray &bytes, qsizetype pos, bool mostSignificantFirst)
{
    DdVarint result;
    if (pos < 0)
        return result;
    // The value is kept in 64 bits so shifting in a fifth group cannot wrap before the range check
    // below.
    quint64 value = 0;
    for (int count = 0; count < 5; ++count) {
        // Running out of bytes mid-varint leaves ok false.
        if (pos + count >= bytes.size())
            return result;
        const quint8 b = ddByteAt(bytes, pos + count);
        // Example: bytes 81 00 give 128 most significant first, (1 << 7) | 0, but 1 least
        // significant first, 1 | (0 << 7); both end at pos + 2.
        if (mostSignificantFirst)
            value = (value << 7) | (b & 0x7F);
        else
            value |= quint64(b & 0x7F) << (7 * count);
        // Any value above 0x7FFFFFFF fails at once, even if more groups would follow.
        if (value > 0x7FFFFFFFu)
            return result;
        if (!(b & 0x80)) {
            result.value = quint32(value);
            result.end = pos + count + 1;
            result.ok = true;
            return result;
        }
    }
    // Five groups that all have the high bit set give no value.
    return result;
}

} // namespace

DdVarint readDdVarint(const QByteArray &bytes, qsizetype pos)
{
    return readGroups(bytes, pos, true);
}

DdVarint readDdVarintLowFirst(const QByteArray &bytes, qsizetype pos)
{
    return readGroups(bytes, pos, false);
}

QByteArray be32Bytes(int value)
{
    // A negative value is written as its two's-complement bits, so -1 gives FF FF FF FF.
    const quint32 v = quint32(value);
    QByteArray out(4, '\0');
    out[0] = char(v >> 24);
    out[1] = char(v >> 16);
    out[2] = char(v >> 8);
    out[3] = char(v);
    return out;
}

QString hexBytesPrefix(const QByteArray &bytes, int count)
{
    // count is clamped to the range 0 to size, so a negative count or empty bytes give an empty
    // string.
    const qsizetype n = qBound(qsizetype(0), qsizetype(count), bytes.size());
    if (n == 0)
        return {};
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    // Two digits per byte plus one space between bytes: three bytes 0A 1B 2C give the eight
    // characters "0A 1B 2C".
    QString hex(3 * n - 1, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(hex.data());
    const char *in = bytes.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 b = quint8(in[i]);
        if (i > 0)
            *out++ = u' ';
        *out++ = digits[b >> 4];
        *out++ = digits[b & 0x0F];
    }
    return hex;
}

// Each valid marker "|xx|" opens a run that ends at a byte below 0x20, at the next valid marker,
// or 512 bytes after the marker; runs that trim to nothing are dropped. Example: "|en|Hi|zh|..."
// gives ("en", "Hi") and then a zh run.
QList<QPair<QString, QString>> parseLanguageRuns(QByteArrayView bytes)
{
    QList<QPair<QString, QString>> runs;
    QList<QString> otherLanguages;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos < size) {
        const int letters = languageMarkerLetters(bytes, pos);
        // Away from a marker the scan jumps to the next '|' after pos, and stops when none is
        // left.
        if (letters == 0) {
            // Only a '|' starts a marker.
            const void *bar = pos + 1 < size ? std::memchr(data + pos + 1, '|', size_t(size - pos - 1)) : nullptr;
            if (!bar)
                break;
            pos = static_cast<const char *>(bar) - data;
            continue;
        }
        // The closing '|' is inside the bytes, so both slices below are in range.
        const QString language = languageOf(bytes.sliced(pos + 1, letters), &otherLanguages);
        const qsizetype textStart = pos + letters + 2;
        const qsizetype limit = qMin(size, textStart + 512);
        qsizetype end = textStart;
        // A '|' that does not open a valid marker stays part of the text.
        while (end < limit && quint8(data[end]) >= 0x20 && (data[end] != '|' || languageMarkerLetters(bytes, end) == 0))
            ++end;
        const QString text = QString::fromUtf8(bytes.sliced(textStart, end - textStart)).trimmed();
        if (!text.isEmpty())
            runs.append({language, text});
        // pos moves to the stop byte itself, so a marker there opens the next run; a marker always
        // lies before its text, so pos always advances.
        pos = end;
    }
    return runs;
}

QString ddObjectKindName(quint8 typeCode, quint8 collectionFlag)
{
    // Flags 1 and 10 select the collection forms, where only type codes 9 and 10 have names; any
    // other nonzero flag gives no kind.
    if (collectionFlag == 1 || collectionFlag == 10) {
        if (typeCode == 9)
            return QStringLiteral("array");
        if (typeCode == 10)
            return QStringLiteral("collection");
        return {};
    }
    if (collectionFlag != 0)
        return {};
    // With flag 0 the type code alone picks the kind; unlisted codes give an empty name, which
    // readDdObjectTable treats as no symbol.
    switch (typeCode) {
    case 1: return QStringLiteral("variable");
    case 2: return QStringLiteral("command");
    case 3: return QStringLiteral("menu");
    case 4: return QStringLiteral("edit-display");
    case 5: return QStringLiteral("method");
    case 6: return QStringLiteral("refresh");
    case 7: return QStringLiteral("unit");
    case 8: return QStringLiteral("write-as-one");
    case 12: return QStringLiteral("block");
    case 14: return QStringLiteral("record");
    case 15: return QStringLiteral("value-array");
    case 21: return QStringLiteral("chart");
    case 22: return QStringLiteral("graph");
    case 23: return QStringLiteral("axis");
    case 24: return QStringLiteral("waveform");
    case 25: return QStringLiteral("source");
    case 27: return QStringLiteral("grid");
    case 28: return QStringLiteral("image");
    default: return {};
    }
}

// Walks length-prefixed fields from entryOffset + 15 up to bodyEnd, looking for a field shaped
// 0xBA, length, 0x39, length, text, 0x00 whose nested lengths all end exactly at the field end. It
// returns the single identifier found this way; a second identifier makes the result empty, so an
// ambiguous entry yields no name.
QString extractDdObjectName(const QByteArray &bytes, int entryOffset, int bodyEnd)
{
    const qsizetype end = qMin<qsizetype>(bodyEnd, bytes.size());
    QString result;
    bool found = false;
    qsizetype q = qsizetype(entryOffset) + 15;
    while (q >= 0 && q < end) {
        const DdVarint outer = readDdVarint(bytes, q);
        if (!outer.ok)
            break;
        const qsizetype contentStart = outer.end;
        const qsizetype contentEnd = contentStart + qsizetype(outer.value);
        // The walk stops at the first field whose length runs past bodyEnd or the bytes.
        if (contentStart > end || contentEnd > end)
            break;
        if (outer.value >= 3 && ddByteAt(bytes, contentStart) == 0xBA) {
            const DdVarint inner = readDdVarint(bytes, contentStart + 1);
            if (inner.ok && inner.end + qsizetype(inner.value) == contentEnd && inner.end < contentEnd
                && ddByteAt(bytes, inner.end) == 0x39) {
                const DdVarint text = readDdVarint(bytes, inner.end + 1);
                if (text.ok && text.value >= 2 && text.end + qsizetype(text.value) == contentEnd
                    && ddByteAt(bytes, contentEnd - 1) == 0) {
                    // text.value counts the trailing 0x00, so a text length of 5 gives a four-byte
                    // name.
                    const QByteArray candidate = bytes.mid(text.end, text.value - 1);
                    if (isIdentifier(candidate)) {
                        if (found)
                            return {};
                        result = QString::fromLatin1(candidate);
                        found = true;
                    }
                }
            }
        }
        q = contentEnd + 1;
    }
    return result;
}

QList<DdSymbol> readDdObjectTable(const QString &path, const QString &source)
{
    QByteArray bytes;
    // An unreadable file gives no symbols; the symbols carry only the file name, not the path.
    if (!readDdFileBytes(path, &bytes))
        return {};
    return readDdObjectTable(bytes, QFileInfo(path).fileName(), source);
}

QList<DdSymbol> readDdObjectTable(const QByteArray &bytes, const QString &fileName, const QString &source)
{
    // The file needs more than 38 bytes and the magic. The words at 4 and 8 give the region start
    // and a length, and the region ends 13 bytes past start + length: start 40 and length 100 give
    // end 153, which must not pass the file size.
    if (bytes.size() <= 38 || !bytes.startsWith(kMagic))
        return {};
    const qint64 start = readBe32(bytes, 4);
    const qint64 end = start + qint64(readBe32(bytes, 8)) + 13;
    if (start < 10 || start >= bytes.size() || end > bytes.size())
        return {};

    // Backward pass: chain length of each candidate, looked up by offset when an earlier
    // candidate's successor (always at a higher offset) is reached. Every offset of the pass
    // leaves four bytes before the end, so the big-endian length word at each offset is the
    // one after it shifted by a byte.
    const uchar *data = reinterpret_cast<const uchar *>(bytes.constData());
    std::vector<int> chains(size_t(end - start), 0); // by offset - start; 0 is no candidate
    qint64 best = -1;
    int bestChain = 0;
    // The seed holds bytes end-9 to end-7 in the top three places, so the first shift at p = end -
    // 10 completes the word at end-10 to end-7.
    quint32 word = end - 10 >= start
        ? (quint32(data[end - 9]) << 24) | (quint32(data[end - 8]) << 16) | (quint32(data[end - 7]) << 8)
        : 0;
    for (qint64 p = end - 10; p >= start; --p) {
        word = (quint32(data[p]) << 24) | (word >> 8);
        const qint64 length = word;
        // An entry at p spans its length plus 17 bytes, so length 20 puts the successor at p + 37.
        // A candidate needs a length of at least 6 and must end exactly at end or land on another
        // candidate.
        const qint64 next = p + length + 17;
        if (length < 6 || next > end)
            continue;
        const int following = next == end ? 0 : chains[size_t(next - start)];
        if (next != end && following == 0)
            continue;
        const int chain = following + 1;
        chains[size_t(p - start)] = chain;
        // The strict comparison keeps, among chains of equal length, the start met first in the
        // backward pass, the one at the highest offset.
        if (chain > bestChain) {
            bestChain = chain;
            best = p;
        }
    }
    if (best < 0)
        return {};

    QList<DdSymbol> symbols;
    // The forward walk follows the chosen chain, so each step lands on a recorded candidate until
    // it reaches end.
    for (qint64 p = best; p < end;) {
        const qint64 length = readBe32(bytes, p);
        const quint8 typeCode = ddByteAt(bytes, p + 4);
        const QString kind = ddObjectKindName(typeCode, ddByteAt(bytes, p + 5));
        // Entries without a kind, and blocks and records, give no symbol here.
        if (!kind.isEmpty() && kind != QLatin1String("block") && kind != QLatin1String("record")) {
            // The name search ends at p + length + 4, the end of the length word plus length
            // bytes.
            const QString name = extractDdObjectName(bytes, int(p), int(p + length + 4));
            if (!name.isEmpty()) {
                DdSymbol symbol;
                symbol.kind = kind;
                symbol.name = name;
                // The item id is the big-endian word after the type and flag bytes.
                symbol.itemId = readBe32(bytes, p + 6);
                symbol.fileName = fileName;
                symbol.source = source;
                symbols.append(symbol);
            }
        }
        p += length + 17;
    }
    return symbols;
}

QList<int> extractItemIds(const QByteArray &bytes)
{
    QList<int> ids;
    qsizetype k = 0;
    while (k < bytes.size() - 1) {
        // Looks for 0x0C not preceded by 0x82, then a varint id of at least 100, so 0C 81 00 gives
        // id 128. After a hit the scan resumes past the varint, so id bytes are never read again
        // as tags.
        if (ddByteAt(bytes, k) == 0x0C && (k == 0 || ddByteAt(bytes, k - 1) != 0x82)) {
            const DdVarint id = readDdVarint(bytes, k + 1);
            if (id.ok && id.value >= 100) {
                ids.append(int(id.value));
                k = id.end;
                continue;
            }
        }
        ++k;
    }
    return ids;
}

int extendTemplateLength(const QByteArray &bytes, int start, int length)
{
    // An invalid start or length, or a window that runs past the bytes, returns length unchanged.
    if (start < 0 || length <= 0 || qsizetype(start) + length > bytes.size())
        return length;
    // A restart over the grown window finds nothing earlier than the element that grew it,
    // so one forward scan gives the same result.
    qsizetype windowEnd = qsizetype(start) + length;
    // Each 0xCE byte in the window is read as an element with a varint size. An element that ends
    // past the window but within the bytes grows the window, and the loop bound follows windowEnd.
    // Example: start 0, length 10, and 0xCE at 8 with the one-byte size 20 at 9 ends at 30 and
    // grows the length to 30.
    for (qsizetype i = start; i < windowEnd; ++i) {
        if (ddByteAt(bytes, i) != 0xCE)
            continue;
        const DdVarint size = readDdVarint(bytes, i + 1);
        if (!size.ok || size.value == 0)
            continue;
        const qsizetype elementEnd = size.end + qsizetype(size.value);
        if (elementEnd > windowEnd && elementEnd <= bytes.size())
            windowEnd = elementEnd;
    }
    return int(windowEnd - start);
}

namespace {

bool isMaskMarker(const QByteArray &segment, qsizetype n)
{
    // A mask marker is 0x01 or 0x03 followed by 0x0C.
    return n + 1 < segment.size() && (segment.at(n) == 0x01 || segment.at(n) == 0x03) && segment.at(n + 1) == 0x0C;
}

QHash<int, qint64> templateMasks(const QByteArray &segment)
{
    QHash<int, qint64> masks;
    qsizetype n = 0;
    // Maps each id of 100 or more that follows a marker to the one- or two-byte varint filling the
    // gap up to the next marker. Any other gap gives mask 0, and the first occurrence of an id
    // wins.
    while (n + 3 < segment.size()) {
        if (!isMaskMarker(segment, n)) {
            ++n;
            continue;
        }
        const DdVarint id = readDdVarint(segment, n + 2);
        if (!id.ok || id.value < 100) {
            ++n;
            continue;
        }
        // Without a later marker the gap runs to the end of the segment.
        qsizetype gapEnd = segment.size();
        for (qsizetype m = id.end; m < segment.size(); ++m) {
            if (isMaskMarker(segment, m)) {
                gapEnd = m;
                break;
            }
        }
        const qsizetype gap = gapEnd - id.end;
        qint64 mask = 0;
        if (gap == 1 || gap == 2) {
            const DdVarint value = readDdVarint(segment, id.end);
            if (value.ok && value.end == gapEnd)
                mask = value.value;
        }
        if (!masks.contains(int(id.value)))
            masks.insert(int(id.value), mask);
        n = id.end;
    }
    return masks;
}

} // namespace

QList<QList<int>> splitTemplateElements(const QByteArray &bytes, int start, QList<QList<qint64>> *masks)
{
    // masks is cleared first; when given, it gets one list per id list holding one mask per id in
    // the same order, or 0 when no mask was found.
    if (masks)
        masks->clear();
    QList<QList<int>> lists;
    // Each segment runs from one 0xCE byte to the next or to the end of the bytes. Segments
    // without item ids are dropped from both outputs, so lists and masks stay the same length.
    qsizetype segmentStart = bytes.indexOf(char(0xCE), qMax(start, 0));
    while (segmentStart >= 0) {
        const qsizetype next = bytes.indexOf(char(0xCE), segmentStart + 1);
        const qsizetype segmentEnd = next < 0 ? bytes.size() : next;
        const QByteArray segment = bytes.mid(segmentStart, segmentEnd - segmentStart);
        const QList<int> ids = extractItemIds(segment);
        if (!ids.isEmpty()) {
            lists.append(ids);
            if (masks) {
                const QHash<int, qint64> found = templateMasks(segment);
                QList<qint64> list;
                list.reserve(ids.size());
                for (int id : ids)
                    list.append(found.value(id, 0));
                masks->append(list);
            }
        }
        segmentStart = next;
    }
    return lists;
}

QString findCommandSymbolName(const QByteArray &bytes, int start)
{
    // The search begins only at the first 0xCE at or after start; no such byte, or fewer than four
    // bytes after it, gives empty.
    const qsizetype first = bytes.indexOf(char(0xCE), qMax(start, 0));
    if (first < 0 || first + 3 >= bytes.size())
        return {};
    // Looks for 0x39, a length n from 4 to 80, n - 1 Latin-1 bytes and a 0x00, and returns the
    // first text that ends in "_cmd", for example 39 06 "a_cmd" 00.
    for (qsizetype i = first; i + 4 < bytes.size(); ++i) {
        if (ddByteAt(bytes, i) != 0x39)
            continue;
        const int n = ddByteAt(bytes, i + 1);
        if (n < 4 || n > 80 || i + 2 + n > bytes.size() || bytes.at(i + 1 + n) != 0)
            continue;
        const QString text = QString::fromLatin1(bytes.mid(i + 2, n - 1));
        if (text.endsWith(QLatin1String("_cmd")))
            return text;
    }
    return {};
}

DdFormatRef decodeFormatRef(const QByteArray &bytes, int attributeTag)
{
    DdFormatRef ref;
    // Tag 16 expects first byte 0x22 and any other tag expects 0x23; then 0x82 and a length varint
    // from 6 to 32 whose content must end exactly at the end of the bytes.
    if (bytes.size() < 9 || ddByteAt(bytes, 0) != (attributeTag == 16 ? 0x22 : 0x23) || ddByteAt(bytes, 1) != 0x82)
        return ref;
    const DdVarint length = readDdVarint(bytes, 2);
    if (!length.ok || length.value < 6 || length.value > 32 || length.end + qsizetype(length.value) != bytes.size())
        return ref;
    const qsizetype p = length.end;
    if (p + 5 > bytes.size())
        return ref;
    // After two big-endian manufacturer bytes and the device type, device revision and DD revision
    // bytes, the item id varint must be the last bytes.
    const DdVarint id = readDdVarint(bytes, p + 5);
    if (!id.ok || id.end != bytes.size())
        return ref;
    ref.manufacturer = quint16((ddByteAt(bytes, p) << 8) | ddByteAt(bytes, p + 1));
    ref.deviceType = ddByteAt(bytes, p + 2);
    ref.deviceRevision = ddByteAt(bytes, p + 3);
    ref.ddRevision = ddByteAt(bytes, p + 4);
    ref.itemId = int(id.value);
    ref.valid = true;
    return ref;
}

QByteArray ddNamePattern(const QByteArray &latin1Name)
{
    if (latin1Name.isEmpty() || latin1Name.size() > 126)
        return {};
    QByteArray pattern;
    pattern.reserve(latin1Name.size() + 3);
    // Example: the name "ab" gives 39 03 61 62 00.
    pattern.append(char(0x39)).append(char(latin1Name.size() + 1)).append(latin1Name).append('\0');
    return pattern;
}

QByteArray ddEntryStartPattern(quint8 typeCode, quint32 itemId)
{
    // Example: type 5 and id 0x01020304 give 05 00 01 02 03 04.
    const char pattern[6] = {char(typeCode), 0, char(itemId >> 24), char(itemId >> 16), char(itemId >> 8), char(itemId)};
    return QByteArray(pattern, sizeof pattern);
}

qsizetype ddLastIndexNear(const QByteArray &bytes, const QByteArray &pattern, qsizetype at, qsizetype maxDistance)
{
    // The window runs from at - maxDistance, clamped to 0, through at + pattern size, so a pattern
    // starting exactly at at is still found. Example: at 500, maxDistance 200 and a six-byte
    // pattern give the window 300 to 505, and starts 500 down to 300 are tried.
    const qsizetype from = qMax<qsizetype>(0, at - maxDistance);
    // A negative at, or a negative maxDistance, puts from past at and gives -1.
    if (at < from || from >= bytes.size())
        return -1;
    const QByteArrayView window = QByteArrayView(bytes).sliced(from, qMin(bytes.size() - from, at - from + pattern.size()));
    if (pattern.isEmpty()) {
        const qsizetype found = window.lastIndexOf(pattern);
        return found < 0 ? -1 : from + found;
    }
    // The windows are a few hundred bytes: a plain backward scan from the first byte beats
    // the general search there.
    const char first = pattern.front();
    const qsizetype rest = pattern.size() - 1;
    // A window shorter than the pattern makes p negative from the start, so the result is -1.
    for (qsizetype p = window.size() - pattern.size(); p >= 0; --p) {
        if (window.at(p) == first && std::memcmp(window.data() + p + 1, pattern.constData() + 1, size_t(rest)) == 0)
            return from + p;
    }
    return -1;
}

void DdCatalog::readFileHeader(const QString &path)
{
    QByteArray bytes;
    qint64 fileSize = 0;
    // Bytes cached by m_loadFiles are used when present; otherwise the file is opened directly
    // unless refuseSpecialFile rejects it. Either way only the first 64 bytes are kept, while
    // fileSize holds the full size.
    if (m_loadFiles && m_loadFiles->bytes(path, &bytes)) {
        fileSize = bytes.size();
        bytes.truncate(64);
    } else {
        if (refuseSpecialFile(path, nullptr))
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        bytes = file.read(64);
        fileSize = file.size();
    }
    DdFileHeader header;
    header.fileName = QFileInfo(path).fileName();
    header.fileSize = fileSize;
    header.previewHex = hexBytesPrefix(bytes, 40);
    header.magicHex = hexBytesPrefix(bytes.left(4), 4);
    // Header fields are read only with at least 24 bytes and the magic; byte 24 is read only when
    // it exists. The manufacturer id is bytes 16 to 18 and the device type bytes 19 to 20, both
    // big-endian.
    if (bytes.size() >= 24 && bytes.startsWith(kMagic)) {
        header.magicOk = true;
        header.objectRegionOffset = readBe32(bytes, 4);
        header.objectRegionLength = readBe32(bytes, 8);
        header.headerWord12 = readBe32(bytes, 12);
        header.manufacturerId = (quint32(ddByteAt(bytes, 16)) << 16) | (quint32(ddByteAt(bytes, 17)) << 8) | ddByteAt(bytes, 18);
        header.deviceType = (quint32(ddByteAt(bytes, 19)) << 8) | ddByteAt(bytes, 20);
        header.deviceRevision = ddByteAt(bytes, 21);
        header.ddRevision = ddByteAt(bytes, 22);
        header.headerByte23 = ddByteAt(bytes, 23);
        header.headerByte24 = bytes.size() >= 25 ? ddByteAt(bytes, 24) : 0;
    }
    // A header is appended even when the magic check fails, with magicOk false and only the hex
    // fields filled.
    m_fileHeaders.append(header);
}

bool DdCatalog::readLiteralStrings(const QString &path, const QString &source, QString *error)
{
    // A missing file returns false before readerBytes, so error is left untouched.
    if (!QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    if (!readerBytes(path, &bytes, error))
        return false;
    const QString fileName = QFileInfo(path).fileName();
    // A language is letters only, so the pair is as distinct as language '|' text would be.
    QSet<QPair<QString, QString>> seen;
    const QList<QPair<QString, QString>> runs = parseLanguageRuns(bytes);
    seen.reserve(runs.size());
    m_literalStrings.reserve(m_literalStrings.size() + runs.size());
    int index = 0;
    for (const auto &run : runs) {
        const qsizetype before = seen.size();
        // Exact duplicate pairs within one file are skipped, and index counts only kept runs, so
        // it runs densely from 0 per file.
        seen.insert(run);
        if (seen.size() == before)
            continue;
        DdLiteralString literal;
        literal.language = run.first;
        literal.text = run.second;
        literal.fileName = fileName;
        literal.source = source;
        literal.index = index++;
        m_literalStrings.append(literal);
    }
    return true;
}

DdVarint ddReferenceAt(const QByteArray &bytes, qsizetype pos, std::initializer_list<quint8> tags)
{
    if (pos < 0 || pos + 1 >= bytes.size())
        return {};
    const quint8 tag = ddByteAt(bytes, pos);
    // Example: tag 0x0C followed by 81 00 gives 128, while 0x0C followed by 64 is rejected at the
    // high-bit test.
    if (std::find(tags.begin(), tags.end(), tag) == tags.end() || ddByteAt(bytes, pos + 1) < 0x80)
        return {};
    const DdVarint value = readDdVarint(bytes, pos + 1);
    return value.ok && value.value >= 100 ? value : DdVarint();
}

QString ddItemLabelText(const QList<DdItemLabel> &labels, const QHash<QString, int> &index, const QString &key,
                        const QString &language)
{
    // An unknown key, or an index outside labels, gives empty.
    const int at = index.value(key, -1);
    if (at < 0 || at >= labels.size())
        return {};
    return labels.at(at).texts.value(language);
}

DdItemLandmarks findDdItemLandmarks(const QByteArray &bytes, const DdNamePatternIndex &names, const QString &name,
                                    quint8 typeCode, quint32 itemId, int maxDistance)
{
    DdItemLandmarks landmarks;
    // Without a name pattern nothing else is searched, and found stays false.
    landmarks.nameAt = names.firstOf(name);
    if (landmarks.nameAt < 0)
        return landmarks;
    // The length of ddNamePattern over the Latin-1 name (one byte per character).
    const qsizetype patternSize = name.isEmpty() || name.size() > 126 ? 0 : name.size() + 3;
    landmarks.nameEnd = landmarks.nameAt + patternSize;
    // The entry start is searched backward from nameAt, so it must begin at or before the name and
    // within maxDistance bytes of it.
    landmarks.entryAt = ddLastIndexNear(bytes, ddEntryStartPattern(typeCode, itemId), landmarks.nameAt, maxDistance);
    landmarks.found = landmarks.entryAt >= 0;
    return landmarks;
}
