/*
 * Builds byte pieces of binary DD object files: big-endian integers and floats, varints in two
 * group orders, and tagged elements whose size is a most-significant-first varint. Helpers such as
 * name, reference, template, enumeration, unit and label blocks build on element and varint, so a
 * change to varint changes every size prefix. Several helpers write a length as one raw byte
 * instead of a varint (namePattern, labelBlock's identifier, both unit entries), so those lengths
 * wrap above 255.
 */
#include "tests/support/ddfiles/ddtestbytes.h"

#include <cstring>

namespace DdTestBytes {

// Collects 7-bit groups from low to high by prepending, pads with zero groups up to minBytes, then
// sets the high bit on every group but the last. For example, 300 gives groups 0x02 and 0x2C,
// written 0x82 0x2C. Zero gives a single 0x00.
QByteArray varint(quint32 value, int minBytes)
{
    QByteArray groups;
    do {
        groups.prepend(char(value & 0x7F));
        value >>= 7;
    } while (value != 0);
    while (groups.size() < minBytes)
        groups.prepend(char(0));
    for (int i = 0; i + 1 < groups.size(); ++i)
        groups[i] = char(quint8(groups.at(i)) | 0x80);
    return groups;
}

// 300 gives 0xAC 0x02: the low group carries the continuation bit.
QByteArray varintLowFirst(quint32 value)
{
    QByteArray out;
    do {
        quint8 group = value & 0x7F;
        value >>= 7;
        if (value != 0)
            group |= 0x80;
        out.append(char(group));
    } while (value != 0);
    return out;
}

QByteArray be16(quint16 value)
{
    QByteArray out;
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
    return out;
}

// Takes the low three bytes of be32, so 0x01020304 gives 02 03 04 and the top byte is dropped.
QByteArray be24(quint32 value)
{
    return be32(value).right(3);
}

QByteArray be32(quint32 value)
{
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
    return out;
}

// memcpy copies the IEEE-754 bit pattern, so 1.0f gives 3F 80 00 00.
QByteArray floatBe(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return be32(bits);
}

// A 130-byte content gets the size prefix 0x81 0x02.
QByteArray element(quint8 tag, const QByteArray &content)
{
    return QByteArray(1, char(tag)) + varint(quint32(content.size())) + content;
}

// The NUL counts toward the size, so "ab" gives 39 03 61 62 00.
QByteArray stringElement(const QByteArray &text)
{
    return element(0x39, text + QByteArray(1, '\0'));
}

QByteArray nameElement(const QByteArray &name)
{
    return element(0xBA, stringElement(name));
}

QByteArray identifierElement(quint8 tag, const QByteArray &name)
{
    return element(tag, nameElement(name));
}

// The single length byte matches stringElement's varint size only while name.size() + 1 stays
// below 128.
QByteArray namePattern(const QByteArray &name)
{
    return QByteArray(1, char(0x39)) + char(name.size() + 1) + name + QByteArray(1, '\0');
}

// reference(0x0C, 5) with the default two-byte minimum gives 0C 80 05.
QByteArray reference(quint8 tag, quint32 itemId, int minBytes)
{
    return QByteArray(1, char(tag)) + varint(itemId, minBytes);
}

QByteArray maskedReference(quint32 itemId, quint32 mask, quint8 marker)
{
    return QByteArray(1, char(marker)) + char(0x0C) + varint(itemId) + varint(mask);
}

QByteArray templateElement(const QByteArray &content)
{
    return element(0xCE, content);
}

QByteArray commandNumber(quint32 number)
{
    return QByteArray::fromHex("048202") + varint(number);
}

QByteArray operation(quint32 value)
{
    return QByteArray::fromHex("038201") + varint(value);
}

// A negative sizeByte leaves out the size byte. typeElement(0x84, 4) gives 0F 02 84 04.
QByteArray typeElement(quint8 typeCode, int sizeByte)
{
    QByteArray content(1, char(typeCode));
    if (sizeByte >= 0)
        content.append(char(sizeByte));
    return element(0x0F, content);
}

// Codes of 256 and above write 0x81 followed by the low byte of code − 128. For example, 300 gives
// 81 AC. Smaller codes write 0x80 followed by the code.
QByteArray unitsPattern(int code)
{
    QByteArray out = QByteArray::fromHex("0387E8");
    out.append(char(code >= 256 ? 0x81 : 0x80));
    out.append(char((code >= 256 ? code - 128 : code) & 0xFF));
    return out;
}

// With the default two-byte lead, the content is 9 bytes: the lead, D6 05 17, and the four float
// bytes.
QByteArray floatAttribute(quint8 tag, float value, const QByteArray &lead)
{
    return element(tag, lead + QByteArray::fromHex("D60517") + floatBe(value));
}

// Inner bytes are the manufacturer (two bytes), device type, device revision, DD revision and a
// varint id. Attribute tag 16 selects prefix byte 0x22 and any other tag selects 0x23.
QByteArray formatReference(quint8 attributeTag, quint16 manufacturer, quint8 deviceType,
                           quint8 deviceRevision, quint8 ddRevision, quint32 itemId)
{
    QByteArray inner = be16(manufacturer);
    inner.append(char(deviceType));
    inner.append(char(deviceRevision));
    inner.append(char(ddRevision));
    inner.append(varint(itemId));
    QByteArray out(1, char(attributeTag == 16 ? 0x22 : 0x23));
    out.append(char(0x82));
    out.append(varint(quint32(inner.size())));
    return element(attributeTag, out + inner);
}

// valueBytes keeps that many low bytes of the big-endian value. (1, 1, 7) gives CD 09 00 01 03 00
// 00 00 00 00 07.
QByteArray enumEntryLong(quint32 value, int valueBytes, quint32 stringNumber)
{
    QByteArray entry(1, '\0');
    entry.append(be32(value).right(valueBytes));
    entry.append(QByteArray::fromHex("0300"));
    entry.append(QByteArray(4, '\0'));
    entry.append(varint(stringNumber));
    return element(0xCD, entry);
}

// Writes the fixed bytes CD 07 by hand rather than computing a size through element.
QByteArray enumEntryShort(quint8 value, quint32 tail)
{
    QByteArray out = QByteArray::fromHex("CD0700");
    out.append(char(value));
    out.append(QByteArray::fromHex("0302"));
    out.append(varint(tail));
    return out;
}

QByteArray enumerationElement(const QByteArray &entries)
{
    return element(0x15, entries);
}

QByteArray crossReferenceMarker(quint32 number)
{
    return QByteArray::fromHex("030982070036110101") + varint(number);
}

QByteArray languageRuns(const QList<QPair<QByteArray, QString>> &runs)
{
    QByteArray out;
    for (const auto &run : runs)
        out += '|' + run.first + '|' + run.second.toUtf8();
    return out;
}

// The identifier length is one raw byte that counts the trailing NUL. The runs length is a varint.
QByteArray labelBlock(const QByteArray &identifier, const QList<QPair<QByteArray, QString>> &runs)
{
    const QByteArray text = languageRuns(runs);
    return QByteArray(1, char(identifier.size() + 1)) + identifier + QByteArray(1, '\0')
        + varint(quint32(text.size())) + text;
}

// Both the name length and the UTF-8 text length are single raw bytes.
QByteArray unitTableEntry(quint8 code, const QByteArray &name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out = QByteArray::fromHex("87EC80");
    out.append(char(code));
    out.append(char(name.size() + 1));
    out.append(name);
    out.append('\0');
    out.append(char(utf8.size()));
    return out + utf8;
}

// Splits the code the same way as unitsPattern.
QByteArray unitIndexEntry(int code, const QByteArray &name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out = QByteArray::fromHex("87E8");
    out.append(char(code >= 256 ? 0x81 : 0x80));
    out.append(char((code >= 256 ? code - 128 : code) & 0xFF));
    out.append(char(name.size() + 1));
    out.append(name);
    out.append('\0');
    out.append(char(utf8.size()));
    return out + utf8;
}

QByteArray typedReference(quint32 typeValue, quint32 itemId)
{
    return QByteArray(1, char(0xD5)) + varint(typeValue) + varint(itemId);
}

} // namespace DdTestBytes
