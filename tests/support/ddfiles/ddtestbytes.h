#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Byte-level pieces of binary DD object files, written independently of the dd library so
// that the readers are checked against bytes the tests chose. Every helper returns exactly
// the bytes named in its comment and nothing else.
namespace DdTestBytes {

// DD varint: 7-bit groups, most significant first, high bit on every byte but the last.
// minBytes pads with leading 0x80 groups (0x80 0x64 is 100 written in two bytes).
QByteArray varint(quint32 value, int minBytes = 1);
// Least-significant group first (the fallback string number after a name's NUL).
QByteArray varintLowFirst(quint32 value);
QByteArray be16(quint16 value);
QByteArray be24(quint32 value);
QByteArray be32(quint32 value);
QByteArray floatBe(float value);

// tag, varint(content size), content
QByteArray element(quint8 tag, const QByteArray &content);
// 0x39, varint(n + 1), Latin-1 text, 0x00
QByteArray stringElement(const QByteArray &text);
// 0xBA element whose content is one string element
QByteArray nameElement(const QByteArray &name);
// an element of the given tag that wraps the name element (the identifier attribute)
QByteArray identifierElement(quint8 tag, const QByteArray &name);
// the name pattern the readers search: 0x39, length + 1, name, 0x00 (one length byte)
QByteArray namePattern(const QByteArray &name);

// reference tag followed by a varint of at least minBytes bytes
QByteArray reference(quint8 tag, quint32 itemId, int minBytes = 2);
// masked template reference: marker (0x01 or 0x03), 0x0C, varint id, varint mask
QByteArray maskedReference(quint32 itemId, quint32 mask, quint8 marker = 0x01);
// 0xCE, varint(content size), content
QByteArray templateElement(const QByteArray &content);
QByteArray commandNumber(quint32 number);   // 04 82 02, varint
QByteArray operation(quint32 value);        // 03 82 01, varint

// Variable attributes.
QByteArray typeElement(quint8 typeCode, int sizeByte = -1); // 0x0F, 1 or 2, code[, size]
QByteArray unitsPattern(int code);                           // 03 87 E8 80|81 c
QByteArray floatAttribute(quint8 tag, float value, const QByteArray &lead = QByteArray(2, '\0'));
QByteArray formatReference(quint8 attributeTag, quint16 manufacturer, quint8 deviceType,
                           quint8 deviceRevision, quint8 ddRevision, quint32 itemId);
QByteArray enumEntryLong(quint32 value, int valueBytes, quint32 stringNumber);
QByteArray enumEntryShort(quint8 value, quint32 tail = 0);
QByteArray enumerationElement(const QByteArray &entries); // 0x15, varint, entries

QByteArray crossReferenceMarker(quint32 number); // 03 09 82 07 00 36 11 01 01, varint

// Language runs and string tables.
QByteArray languageRuns(const QList<QPair<QByteArray, QString>> &runs); // "|en|text|zh|文本"
// (identifier size + 1), identifier, 0x00, varint(n), n bytes of runs
QByteArray labelBlock(const QByteArray &identifier, const QList<QPair<QByteArray, QString>> &runs);
// Unit table entry: 87 EC 80 code, N, name + 00, T, text
QByteArray unitTableEntry(quint8 code, const QByteArray &name, const QString &text);
// Unit index entry: 87 E8 80|81 code, N, name + 00, T, text
QByteArray unitIndexEntry(int code, const QByteArray &name, const QString &text);

// Graphic attribute values.
QByteArray typedReference(quint32 typeValue, quint32 itemId); // 0xD5, varint, varint

} // namespace DdTestBytes
