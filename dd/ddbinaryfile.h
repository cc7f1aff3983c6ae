#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "dd/ddcatalog.h"

// Token rules shared by every reader of binary DD object files (fm8, fm6, fms, aot).
// All of them take untrusted bytes: every length, count and offset read from the bytes
// is checked against what remains before it is used.

// One DD varint: one to five 7-bit groups, most significant first, at most 0x7FFFFFFF.
struct DdVarint
{
    quint32 value = 0;
    qsizetype end = -1; // offset just after the last byte
    bool ok = false;
};

// The varint starting at pos; ok is false when it runs past the end, overflows or is longer
// than five bytes. A negative pos or one outside the bytes gives no value.
DdVarint readDdVarint(const QByteArray &bytes, qsizetype pos);
// The same groups least significant first (the fallback string number after a name).
DdVarint readDdVarintLowFirst(const QByteArray &bytes, qsizetype pos);

// Content of a DISPLAY_FORMAT or EDIT_FORMAT attribute that points to a format item.
struct DdFormatRef
{
    quint16 manufacturer = 0;
    quint8 deviceType = 0;
    quint8 deviceRevision = 0;
    quint8 ddRevision = 0;
    int itemId = -1;
    bool valid = false;
};

QByteArray be32Bytes(int value);
QString hexBytesPrefix(const QByteArray &bytes, int count);

QList<QPair<QString, QString>> parseLanguageRuns(QByteArrayView bytes);

QList<DdSymbol> readDdObjectTable(const QString &path, const QString &source);
// The same over bytes already read from the file named fileName.
QList<DdSymbol> readDdObjectTable(const QByteArray &bytes, const QString &fileName, const QString &source);
QString ddObjectKindName(quint8 typeCode, quint8 collectionFlag);
QString extractDdObjectName(const QByteArray &bytes, int entryOffset, int bodyEnd);

QList<int> extractItemIds(const QByteArray &bytes);
int extendTemplateLength(const QByteArray &bytes, int start, int length);
QList<QList<int>> splitTemplateElements(const QByteArray &bytes, int start, QList<QList<qint64>> *masks);
QString findCommandSymbolName(const QByteArray &bytes, int start);
DdFormatRef decodeFormatRef(const QByteArray &bytes, int attributeTag);

// Name pattern of an item: 0x39, length + 1, the Latin-1 name, 0x00. Empty when the name is
// empty or longer than 126 bytes (its length must fit one byte).
QByteArray ddNamePattern(const QByteArray &latin1Name);
// Type code, 0x00 flag byte and the big-endian item id: the start of an entry body.
QByteArray ddEntryStartPattern(quint8 typeCode, quint32 itemId);
// Start of the last pattern that begins at or before at and at most maxDistance bytes earlier,
// or -1. Only that window is searched, so a pass that asks once per item stays linear.
qsizetype ddLastIndexNear(const QByteArray &bytes, const QByteArray &pattern, qsizetype at, qsizetype maxDistance);

// Where a named item lies: the first occurrence of its name pattern and the last entry
// start of its type and id at or before it, at most maxDistance bytes earlier.
struct DdItemLandmarks
{
    qsizetype nameAt = -1;
    qsizetype nameEnd = -1;
    qsizetype entryAt = -1;
    bool found = false;
};
class DdNamePatternIndex;
DdItemLandmarks findDdItemLandmarks(const QByteArray &bytes, const DdNamePatternIndex &names, const QString &name,
                                    quint8 typeCode, quint32 itemId, int maxDistance);

inline quint8 ddByteAt(const QByteArray &bytes, qsizetype pos)
{
    return quint8(bytes.at(pos));
}

// Inline: the object table reads a million of these per load.
inline quint32 readBe32(const QByteArray &bytes, qsizetype pos)
{
    if (pos < 0 || pos > bytes.size() - 4)
        return 0;
    return (quint32(ddByteAt(bytes, pos)) << 24) | (quint32(ddByteAt(bytes, pos + 1)) << 16)
        | (quint32(ddByteAt(bytes, pos + 2)) << 8) | quint32(ddByteAt(bytes, pos + 3));
}

// Item reference at pos (pos + 1 inside the bytes): one of the tags, then a varint of two
// or more bytes (first byte 0x80 or more) holding an id of at least 100; else no value.
DdVarint ddReferenceAt(const QByteArray &bytes, qsizetype pos, std::initializer_list<quint8> tags);

// Text of one language of the item label stored under key, or empty.
QString ddItemLabelText(const QList<DdItemLabel> &labels, const QHash<QString, int> &index, const QString &key,
                        const QString &language);
