/*
 * Assembles a binary DD test file in memory and writes it to disk. build() lays out the object
 * entries first, so the region length and the optional per-item offsets are known. It then puts
 * the 25-byte header that points at the region in front, with the leading raw bytes between the
 * header and the region and the trailing raw bytes after it. The add helpers only append
 * DdTestItem values or raw bytes to the writer's public fields, so the order of calls is the order
 * in the file, and build() can run any number of times.
 */
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include "tests/support/ddfiles/ddtestbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DdTestBytes;

QByteArray DdTestFileWriter::build(QList<int> *itemOffsets) const
{
    // Cleared first so the list describes only this build, indexed like items.
    if (itemOffsets)
        itemOffsets->clear();
    QByteArray region;
    for (const DdTestItem &item : items) {
        if (itemOffsets)
            itemOffsets->append(regionStart() + int(region.size()));
        // A negative override writes the true body length, which is 10 bytes of type, flag, id and
        // reserved plus the elements; the length word and the trailer are not counted.
        const quint32 length = item.lengthOverride >= 0 ? quint32(item.lengthOverride)
                                                         : quint32(item.bodyLength());
        region += be32(length);
        region += char(item.typeCode);
        region += char(item.collectionFlag);
        region += be32(item.itemId);
        // Truncating leftJustified pads a short reserved field with NULs and cuts a long one, so
        // each entry header is exactly 4 + 1 + 1 + 4 + 4 = 14 bytes.
        region += item.reserved.leftJustified(4, '\0', true);
        region += item.elements;
        region += item.trailer;
    }

    // The region ends 13 bytes after start + length: the last trailer is not counted.
    const quint32 start = regionOffsetOverride >= 0 ? quint32(regionOffsetOverride) : quint32(regionStart());
    // Example: one item with 6 element bytes makes a 4 + 16 + 13 = 33-byte region, so the header
    // records 20. qMax keeps an empty region at 0 instead of wrapping the unsigned value.
    const quint32 length = regionLengthOverride >= 0
        ? quint32(regionLengthOverride)
        : quint32(qMax<qsizetype>(0, region.size() - 13));

    QByteArray bytes = QByteArray::fromHex("7F3F5F77");
    bytes += be32(start);
    bytes += be32(length);
    bytes += be32(headerWord12);
    bytes += be24(manufacturer);
    bytes += be16(deviceType);
    bytes += char(deviceRevision);
    bytes += char(ddRevision);
    bytes += char(headerByte23);
    bytes += char(headerByte24);
    // 4 magic bytes, three 32-bit words, 3 + 2 bytes of ids and 4 single bytes make 25; widening
    // any field trips this in debug builds.
    Q_ASSERT(bytes.size() == kHeaderSize);
    return bytes + leading + region + trailing;
}

bool DdTestFileWriter::writeTo(const QString &path, QString *error) const
{
    return DdTestFiles::writeBytes(path, build(), error);
}

int DdTestFileWriter::addItem(const DdTestItem &item)
{
    items.append(item);
    return int(items.size()) - 1;
}

int DdTestFileWriter::addNamedItem(quint8 typeCode, quint32 itemId, const QByteArray &name,
                                   const QByteArray &beforeName, const QByteArray &afterName,
                                   quint8 identifierTag, quint8 collectionFlag)
{
    DdTestItem item;
    item.typeCode = typeCode;
    item.collectionFlag = collectionFlag;
    item.itemId = itemId;
    // The name sits in an identifier element between two caller-chosen runs, so attributes can
    // come before it and storage after it.
    item.elements = beforeName + identifierElement(identifierTag, name) + afterName;
    return addItem(item);
}

int DdTestFileWriter::addVariable(quint32 itemId, const QByteArray &name, const QByteArray &attributes,
                                  const QByteArray &afterName)
{
    return addNamedItem(0x01, itemId, name, attributes, afterName);
}

int DdTestFileWriter::addCommand(quint32 itemId, const QByteArray &name, const QByteArray &afterName)
{
    return addNamedItem(0x02, itemId, name, QByteArray(), afterName);
}

int DdTestFileWriter::addMenu(quint32 itemId, const QByteArray &name, const QList<quint32> &itemIds)
{
    QByteArray refs;
    for (quint32 id : itemIds)
        refs += reference(0x0C, id);
    // Each id becomes a reference tagged 0x0C, all inside one element tagged 0x06 after the name;
    // an empty list still writes that element.
    return addNamedItem(0x03, itemId, name, QByteArray(), element(0x06, refs));
}

void DdTestFileWriter::addStrings(const QList<QPair<QByteArray, QString>> &runs, bool beforeRegion)
{
    // A NUL ends the last text so that following bytes never join it.
    const QByteArray bytes = languageRuns(runs) + QByteArray(1, '\0');
    if (beforeRegion)
        leading += bytes;
    else
        trailing += bytes;
}

void DdTestFileWriter::addLabel(const QByteArray &identifier, const QString &en, const QString &zh)
{
    QList<QPair<QByteArray, QString>> runs{{"en", en}};
    // English is always the first run; Chinese follows only when given.
    if (!zh.isEmpty())
        runs.append({"zh", zh});
    trailing += labelBlock(identifier, runs);
}

namespace DdTestFiles {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open and a short write both return false, and errorString carries the reason; an
    // mkpath failure surfaces here as an open failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace DdTestFiles
