#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One object entry of a binary DD file: length word, type code, collection flag, item id,
// four reserved bytes, elements, then a 13-byte trailer.
struct DdTestItem
{
    quint8 typeCode = 0;
    quint8 collectionFlag = 0;
    quint32 itemId = 0;
    QByteArray reserved = QByteArray(4, '\0');
    QByteArray elements;
    QByteArray trailer = QByteArray(13, '\0');
    qint64 lengthOverride = -1; // written instead of the true body length when >= 0

    int bodyLength() const { return 10 + int(elements.size()); }
    int entrySize() const { return bodyLength() + 4 + int(trailer.size()); }
};

// Writes a binary DD object file from a small description: the fixed header, raw bytes
// before the object region (string tables, unit tables), the object entries, and raw
// bytes after it. The layout is exactly the one the readers expect, so every byte of a
// test file is chosen by the test; the overrides break single fields on purpose.
class DdTestFileWriter
{
public:
    quint32 manufacturer = 0x00003A;
    quint16 deviceType = 0x1234;
    quint8 deviceRevision = 0x01;
    quint8 ddRevision = 0x03;
    quint8 headerByte23 = 0x02;
    quint8 headerByte24 = 0x00;
    quint32 headerWord12 = 0;
    qint64 regionOffsetOverride = -1;
    qint64 regionLengthOverride = -1;

    QByteArray leading;  // between the 25-byte header and the object region
    QByteArray trailing; // after the object region
    QList<DdTestItem> items;

    static constexpr int kHeaderSize = 25;

    QByteArray build(QList<int> *itemOffsets = nullptr) const;
    bool writeTo(const QString &path, QString *error = nullptr) const;

    // Entries shaped the way the readers find them; each returns the index in items.
    int addItem(const DdTestItem &item);
    int addVariable(quint32 itemId, const QByteArray &name, const QByteArray &attributes,
                    const QByteArray &afterName = QByteArray());
    int addCommand(quint32 itemId, const QByteArray &name, const QByteArray &afterName);
    int addMenu(quint32 itemId, const QByteArray &name, const QList<quint32> &itemIds);
    int addNamedItem(quint8 typeCode, quint32 itemId, const QByteArray &name,
                     const QByteArray &beforeName = QByteArray(), const QByteArray &afterName = QByteArray(),
                     quint8 identifierTag = 0x01, quint8 collectionFlag = 0);

    void addStrings(const QList<QPair<QByteArray, QString>> &runs, bool beforeRegion = false);
    void addLabel(const QByteArray &identifier, const QString &en, const QString &zh = QString());

    // Offset of the object region in the built file.
    int regionStart() const { return kHeaderSize + int(leading.size()); }
};

namespace DdTestFiles {
// Writes bytes to path, creating the directory; false with a message on failure.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);
}
