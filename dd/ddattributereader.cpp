/*
 * Decodes a DD variable's raw attribute bytes into DdAttribute rows, and fills the DdVariable's
 * units, limits and format ids along the way. Attribute decoding first scans the whole byte run
 * for a units marker, then walks tag–length elements from the first recognisable TYPE element to
 * the end. Enumeration tables are built from long entries whose texts come from the literal
 * strings; only when none of them yields text does the code fall back to short one-byte codes,
 * labelled from the unit index, the unit table by position or as "value N". The big-endian word
 * and varint readers come from ddbinaryfile.
 */
#include "dd/ddattributereader.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddliteraltextindex.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reads a big-endian 32-bit word and reinterprets its bits as a single-precision float.
float readFloatBe(const QByteArray &bytes, qsizetype pos)
{
    const quint32 bits = readBe32(bytes, pos);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void decodeUnits(const QByteArray &bytes, const QHash<int, DdEnumValue> &unitIndex,
                 QList<DdAttribute> *attributes, DdVariable *variable)
{
    // Looks for the marker bytes 03 87 E8 followed by a range byte of 0x80 or 0x81; the bound
    // keeps the code byte at i+2 inside the array.
    for (qsizetype i = 2; i + 3 < bytes.size(); ++i) {
        if (ddByteAt(bytes, i - 2) != 0x03 || ddByteAt(bytes, i - 1) != 0x87 || ddByteAt(bytes, i) != 0xE8)
            continue;
        const quint8 range = ddByteAt(bytes, i + 1);
        if (range != 0x80 && range != 0x81)
            continue;
        // Only the first match counts, and only while unitsCode is still negative, so an earlier
        // unit is never overwritten.
        if (variable->unitsCode >= 0)
            return;
        // A range byte of 0x81 adds 128 to the code byte; E8 81 05 gives code 133.
        const int code = ddByteAt(bytes, i + 2) + (range == 0x81 ? 128 : 0);
        // A code missing from the index yields empty texts, and the value then reads as "code=0x"
        // with two hex digits.
        const DdEnumValue unit = unitIndex.value(code);
        variable->unitsCode = code;
        variable->unitsName = unit.name;
        variable->unitsText = QString(unit.textEn.isEmpty() ? unit.name : unit.textEn).remove(QChar(0)).trimmed();
        const QString hex = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0'));
        DdAttribute attribute;
        attribute.code = 7;
        attribute.name = QStringLiteral("UNITS");
        attribute.value = variable->unitsText.isEmpty()
            ? QStringLiteral("code=0x%1").arg(hex)
            : QStringLiteral("%1 (%2) code=0x%3").arg(variable->unitsText, variable->unitsName, hex);
        attributes->append(attribute);
        return;
    }
}

// Value text of a MIN/DEFAULT/MAX attribute carrying a single-precision number.
bool decodeLimit(int tag, const QByteArray &content, DdVariable *variable, QString *text)
{
    // The float occupies the four bytes after the D6 05 17 marker, so content needs at least seven
    // bytes and k+6 must stay inside it.
    if (content.size() <= 6)
        return false;
    for (qsizetype k = 0; k + 6 < content.size(); ++k) {
        if (ddByteAt(content, k) != 0xD6 || ddByteAt(content, k + 1) != 0x05 || ddByteAt(content, k + 2) != 0x17)
            continue;
        const double value = readFloatBe(content, k + 3);
        // A whole number of up to seven digits is written by 'g' as that integer; most limits
        // are, and the general conversion costs several times more.
        *text = value == std::trunc(value) && std::fabs(value) < 1e7 ? QString::number(qint64(value))
                                                                     : QString::number(value, 'g', 8);
        // Tag 18 sets the minimum, 19 the default, and any other tag, in practice 20, the maximum.
        if (tag == 18) {
            variable->hasMin = true;
            variable->minValue = value;
        } else if (tag == 19) {
            variable->hasDefault = true;
            variable->defaultValue = value;
        } else {
            variable->hasMax = true;
            variable->maxValue = value;
        }
        return true;
    }
    return false;
}

// First position of a TYPE element whose type code is known, or -1.
qsizetype typeElementStart(const QByteArray &bytes)
{
    // A TYPE element is byte 0x0F, a width from 1 to 8 that fits in the array, and a first content
    // byte that ddTypeName knows.
    for (qsizetype n = 0; n + 2 < bytes.size(); ++n) {
        const int width = ddByteAt(bytes, n + 1);
        if (ddByteAt(bytes, n) == 0x0F && width >= 1 && width <= 8 && n + 2 + width <= bytes.size()
            && !ddTypeName(ddByteAt(bytes, n + 2)).isEmpty())
            return n;
    }
    return -1;
}

} // namespace

QString ddAttributeName(int code)
{
    switch (code) {
    case 15: return QStringLiteral("TYPE");
    case 16: return QStringLiteral("DISPLAY_FORMAT");
    case 17: return QStringLiteral("EDIT_FORMAT");
    case 18: return QStringLiteral("MIN_VALUE");
    case 19: return QStringLiteral("DEFAULT_VALUE");
    case 20: return QStringLiteral("MAX_VALUE");
    default: return QStringLiteral("ATTR_0x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
}

QString ddTypeName(quint8 code)
{
    switch (code) {
    case 9: return QStringLiteral("ASCII");
    case 10: return QStringLiteral("PACKED_ASCII");
    case 12: return QStringLiteral("PASSWORD");
    case 13: return QStringLiteral("DATE");
    case 14: return QStringLiteral("HART_DATE");
    case 20: return QStringLiteral("TIME_VALUE");
    case 130: return QStringLiteral("INTEGER");
    case 131: return QStringLiteral("UNSIGNED");
    case 132: return QStringLiteral("FLOAT");
    case 133: return QStringLiteral("DOUBLE");
    case 134: return QStringLiteral("ENUMERATED");
    case 135: return QStringLiteral("BIT_ENUMERATED");
    case 136: return QStringLiteral("INDEX");
    default: return {};
    }
}

void parseVariableAttributes(const QByteArray &attributeBytes, const QHash<int, DdEnumValue> &unitIndex,
                             QList<DdAttribute> *attributes, DdVariable *variable)
{
    if (!attributes || !variable)
        return;
    attributes->clear();
    decodeUnits(attributeBytes, unitIndex, attributes, variable);

    // Bytes before the first TYPE element are skipped; without one, only the units scan above
    // contributes.
    qsizetype n = typeElementStart(attributeBytes);
    if (n < 0)
        return;
    while (n >= 0 && n < attributeBytes.size()) {
        const int tag = ddByteAt(attributeBytes, n);
        const DdVarint length = readDdVarint(attributeBytes, n + 1);
        // A malformed length or one that runs past the end stops the whole walk, keeping the rows
        // already appended.
        if (!length.ok || length.end + qsizetype(length.value) > attributeBytes.size())
            return;
        const qsizetype contentStart = length.end;
        const int size = int(length.value);
        // The position moves past the element before any check, so each continue below goes on to
        // the next element.
        n = contentStart + size;
        if (tag == 15 && size >= 1 && size <= 8) {
            DdAttribute attribute;
            attribute.code = 15;
            attribute.name = ddAttributeName(15);
            // typeCode=0x<two hex digits> len=<size>, written directly: one per variable.
            static constexpr char kHex[] = "0123456789abcdef";
            const quint8 typeCode = ddByteAt(attributeBytes, contentStart);
            const char text[] = {'t', 'y', 'p', 'e', 'C', 'o', 'd', 'e', '=', '0', 'x', kHex[typeCode >> 4],
                                 kHex[typeCode & 0xF], ' ', 'l', 'e', 'n', '=', char('0' + size)};
            attribute.value = QString::fromLatin1(text, sizeof text);
            attributes->append(attribute);
            continue;
        }
        // Only tags 16 to 20 with 4 to 48 content bytes become rows; every other element is passed
        // over.
        if (tag < 16 || tag > 20 || size < 4 || size > 48)
            continue;
        const QByteArray content = attributeBytes.mid(contentStart, size);
        DdAttribute attribute;
        attribute.code = tag;
        attribute.name = ddAttributeName(tag);
        // Limits are tried only for tags 18 to 20 and format references only for 16 and 17;
        // anything undecoded shows its length, such as "len=12".
        bool decoded = tag >= 18 && decodeLimit(tag, content, variable, &attribute.value);
        if (!decoded && (tag == 16 || tag == 17)) {
            const DdFormatRef ref = decodeFormatRef(content, tag);
            if (ref.valid) {
                applyFormatRef(tag, ref, variable, &attribute);
                decoded = true;
            }
        }
        if (!decoded)
            attribute.value = QLatin1String("len=") + QString::number(size);
        attributes->append(attribute);
    }
}

void applyFormatRef(int attributeTag, const DdFormatRef &ref, DdVariable *variable, DdAttribute *attribute)
{
    // With a negative item id, neither the variable nor the attribute text is changed.
    if (!variable || !attribute || ref.itemId < 0)
        return;
    if (attributeTag == 16)
        variable->displayFormatId = ref.itemId;
    else if (attributeTag == 17)
        variable->editFormatId = ref.itemId;
    // The manufacturer is padded to four hex digits and the device type to two.
    attribute->value = QStringLiteral("format-ref mfr=0x%1 device=0x%2 rev=%3/%4 id=%5")
                           .arg(ref.manufacturer, 4, 16, QLatin1Char('0'))
                           .arg(ref.deviceType, 2, 16, QLatin1Char('0'))
                           .arg(ref.deviceRevision)
                           .arg(ref.ddRevision)
                           .arg(ref.itemId);
}

namespace {

struct LongEnumEntry
{
    int value = 0;
    int stringNumber = 0;
    bool usable = false;
};

// An entry is byte 00, a big-endian value, the pair 03 00 at position 2 to 5, four further bytes
// and a varint string number that must end exactly at the entry's end; 00 01 2C 03 00 … gives
// value 300 with the pair at 3.
LongEnumEntry decodeLongEnumEntry(const QByteArray &entry)
{
    LongEnumEntry result;
    if (entry.size() < 8 || ddByteAt(entry, 0) != 0x00)
        return result;
    int p = -1;
    for (int i = 2; i <= 6 && i + 1 < entry.size(); ++i) {
        if (ddByteAt(entry, i) == 0x03 && ddByteAt(entry, i + 1) == 0x00) {
            p = i;
            break;
        }
    }
    if (p < 0 || p > 5)
        return result;
    quint64 value = 0;
    for (int i = 1; i < p; ++i)
        value = (value << 8) | ddByteAt(entry, i);
    // Values above 31 bits are rejected, so the int conversion below keeps the value unchanged.
    if (value > 0x7FFFFFFFu)
        return result;
    const DdVarint number = readDdVarint(entry, p + 6);
    if (!number.ok || number.end != entry.size())
        return result;
    result.value = int(value);
    result.stringNumber = int(number.value);
    result.usable = true;
    return result;
}

// Matches CD 07 00, a value byte, then 03 02 and a valid varint; each value is kept once, in order
// of first appearance, and the scan resumes after the varint.
QList<int> shortEnumValues(const QByteArray &bytes)
{
    QList<int> values;
    qsizetype k = 0;
    while (k + 8 < bytes.size()) {
        // Lead bytes CD 07 00, compared in place: this runs once per byte of every variable.
        if (ddByteAt(bytes, k) == 0xCD && ddByteAt(bytes, k + 1) == 0x07 && ddByteAt(bytes, k + 2) == 0x00
            && ddByteAt(bytes, k + 4) == 0x03 && ddByteAt(bytes, k + 5) == 0x02) {
            const DdVarint tail = readDdVarint(bytes, k + 6);
            if (tail.ok) {
                const int v = ddByteAt(bytes, k + 3);
                if (!values.contains(v))
                    values.append(v);
                k = tail.end;
                continue;
            }
        }
        ++k;
    }
    return values;
}

} // namespace

void parseEnumerationTable(const QByteArray &objectBytes, const QList<DdEnumValue> &unitTable,
                           const QHash<int, DdEnumValue> &unitIndex, const QList<DdLiteralString> &literalStrings,
                           const QString &fileName, const QString &variableName, QList<DdEnumValue> *values)
{
    if (!values)
        return;
    // Indexes the strings once for this table and decodes through the indexed form.
    parseIndexedEnumerationTable(objectBytes, unitTable, unitIndex, DdLiteralTextIndex(literalStrings), fileName,
                                 variableName, values);
}

void parseIndexedEnumerationTable(const QByteArray &objectBytes, const QList<DdEnumValue> &unitTable,
                                  const QHash<int, DdEnumValue> &unitIndex, const DdLiteralTextIndex &literalStrings,
                                  const QString &fileName, const QString &variableName, QList<DdEnumValue> *values)
{
    if (!values)
        return;
    values->clear();

    // Keyed by value, so the result comes out in ascending order and a later entry with the same
    // value replaces the earlier one.
    QMap<int, DdEnumValue> recorded;
    qsizetype k = 0;
    while (k + 3 < objectBytes.size()) {
        if (ddByteAt(objectBytes, k) == 0xCD) {
            const DdVarint length = readDdVarint(objectBytes, k + 1);
            // Only CD elements of 8 to 96 bytes that fit are decoded; the scan then skips the
            // whole element whether or not it proved usable.
            if (length.ok && length.value >= 8 && length.value <= 96
                && length.end + qsizetype(length.value) <= objectBytes.size()) {
                const LongEnumEntry entry = decodeLongEnumEntry(objectBytes.mid(length.end, length.value));
                if (entry.usable) {
                    DdEnumValue value;
                    value.value = entry.value;
                    value.textEn = literalStrings.text(QStringLiteral("en"), entry.stringNumber, fileName).trimmed();
                    value.textZh = literalStrings.text(QStringLiteral("zh"), entry.stringNumber, fileName).trimmed();
                    // Entries with neither English nor Chinese text are dropped.
                    if (!value.textEn.isEmpty() || !value.textZh.isEmpty())
                        recorded.insert(value.value, value);
                }
                k = length.end + qsizetype(length.value);
                continue;
            }
        }
        ++k;
    }
    // Long entries with text take precedence; the short codes are read only when none was
    // recorded.
    if (!recorded.isEmpty()) {
        *values = recorded.values();
        return;
    }

    QList<int> codes = shortEnumValues(objectBytes);
    if (codes.isEmpty())
        return;
    std::sort(codes.begin(), codes.end());
    const int count = int(codes.size());
    const int max = codes.last();
    const QString lower = variableName.toLower();
    const bool namesUnit = lower.contains(QLatin1String("unit"));
    const bool namesCurve = lower.contains(QLatin1String("transfer_function"))
        || lower.contains(QLatin1String("characteristic")) || lower.contains(QLatin1String("valve_chara"));
    const bool allUnits = std::all_of(codes.cbegin(), codes.cend(), [&](int v) { return unitIndex.contains(v); });
    // Unit names are used only if the variable's name contains "unit", every code is in the unit
    // index, there are at least two codes and the largest is 16 or more; codes 32 and 33 on such a
    // variable qualify if both are indexed.
    const bool useUnits = namesUnit && allUnits && count >= 2 && max >= 16;
    // Table rows are taken by position, not by value: codes 0, 1 and 5 take table rows 0, 1 and 2,
    // relabelled with values 0, 1 and 5.
    const bool useTable = !useUnits && namesCurve && max < unitTable.size() && max <= 15 && count <= unitTable.size();

    for (int i = 0; i < count; ++i) {
        const int v = codes.at(i);
        DdEnumValue entry;
        if (useUnits) {
            const DdEnumValue unit = unitIndex.value(v);
            entry.value = v;
            entry.name = unit.name;
            entry.textEn = unit.textEn.isEmpty() ? unit.name : unit.textEn;
            entry.textZh = unit.textZh;
        } else if (useTable) {
            entry = unitTable.at(i);
            entry.value = v;
        } else {
            entry.value = v;
            entry.textEn = QStringLiteral("value %1").arg(v);
        }
        // Any entry still without English text falls back to its name, or to "value N".
        if (entry.textEn.isEmpty())
            entry.textEn = entry.name.isEmpty() ? QStringLiteral("value %1").arg(v) : entry.name;
        values->append(entry);
    }
}

QString literalTextFor(const QList<DdLiteralString> &strings, const QString &language, int index,
                       const QString &fileName)
{
    // Builds an index over the strings for this single lookup.
    return DdLiteralTextIndex(strings).text(language, index, fileName);
}
