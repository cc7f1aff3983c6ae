#pragma once

#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Size of a generated device: small for reader tests, large for the loading benchmark.
struct DdTestDeviceSize
{
    int variables = 8;  // every third is ENUMERATED with two options, every fourth PACKED_ASCII
    int commands = 4;   // read/write pairs over consecutive variables
    int menus = 2;      // each lists a slice of the variables and commands; a root menu lists them
    int methods = 2;    // inline METHOD source sending the first command
    int charts = 1;     // a chart with its source, axis, unit relation and grid
    quint8 deviceRevision = 0x01;
    quint8 ddRevision = 0x03;
};

// One named item of the generated file, as a symbol table would list it.
struct DdTestSymbolRow
{
    QString kind;
    QByteArray name;
    quint32 itemId = 0;
};

// A complete binary DD object file generated from a DdTestDeviceSize: string table and unit
// tables before the object region, one object entry per item, item labels after it. Every
// item is laid out the way the readers find it, so counts and names are known in advance.
class DdTestDevice
{
public:
    explicit DdTestDevice(const DdTestDeviceSize &size = {});

    QByteArray bytes() const { return writer.build(); }
    QString sourceTag() const; // "01/03" for revisions 1 and 3
    QString fileBaseName() const; // "0103"

    DdTestFileWriter writer;
    QList<DdTestSymbolRow> symbols; // every named item, blocks included (the object table omits them)
    QList<QString> strings;         // English string table in index order (0 is a title)

    // Id ranges leave room for 65536 items of each kind (5 per chart).
    static constexpr quint32 kFirstVariableId = 0x10000;
    static constexpr quint32 kFirstCommandId = 0x20000;
    static constexpr quint32 kFirstMenuId = 0x30000;
    static constexpr quint32 kFirstMethodId = 0x40000;
    static constexpr quint32 kFirstGraphicId = 0x50000;
    static constexpr quint32 kBlockId = 0x1F0000;
    static constexpr quint32 kEditDisplayId = 0x1F0001;
    static constexpr int kUnitCode = 7;
};
