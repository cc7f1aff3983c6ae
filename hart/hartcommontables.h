#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The HART common tables embedded in the program: numbered enumeration tables, engineering
// units, expanded device types and manufacturer names. Every lookup returns display text and
// falls back on a fixed text for a code the tables do not know.

struct HartCodeRangeEntry
{
    int first = 0;
    int last = 0;
    QString text;
};

struct HartDeviceTypeEntry
{
    bool found = false;
    quint16 code = 0;
    quint16 companyCode = 0;
    QString description;
    QString company;
};

struct HartUnitEntry
{
    quint8 code = 0;
    QString symbol;
    QString description;
};

struct HartCommonTables
{
    QHash<quint16, HartDeviceTypeEntry> deviceTypes;
    // Unit table id -> unit code -> (symbol, description).
    QHash<int, QHash<int, QPair<QString, QString>>> unitTables;
    QHash<QString, QString> tableTitles;
    QHash<QString, QList<HartCodeRangeEntry>> tables;
    int tableCount = 0;
    int deviceTypeCount = 0;
};

// One row of the compiled manufacturer identification table, sorted by code.
struct HartManufacturerName
{
    quint16 code;
    const char *name; // UTF-8
};

extern const HartManufacturerName hartManufacturerNames[];
extern const int hartManufacturerNameCount;

// Fills the tables from the two JSON documents (the embedded resources unless told otherwise);
// a document that cannot be opened or parsed contributes nothing.
HartCommonTables loadCommonTables(const QString &tablesPath = QStringLiteral(":/hart/common_tables_27.json"),
                                  const QString &errataPath = QStringLiteral(":/hart/common_tables_27_errata.json"));
void loadCommonTableList(const QJsonObject &document, HartCommonTables &tables);
bool parseCommonTableCode(const QString &text, uint *value);
const HartCommonTables &commonTables();

QString commonTableEntryText(const QString &tableId, uint code);
QString commonTableFlagsText(const QString &tableId, int flags);
QString loopCurrentModeText(quint8 code);
QString deviceVariableClassificationText(quint8 code);

QString unitCodeLabel(quint8 code, int unitTableId = -1);
QString unitCodeDescription(quint8 code, int unitTableId = -1);
QString unitCodeText(quint8 code, int unitTableId = -1);
QList<HartUnitEntry> unitTableEntries(int unitTableId);

HartDeviceTypeEntry lookupDeviceType(quint16 deviceTypeCode);
QString deviceTypeName(quint16 manufacturerId, quint16 deviceType);
QString deviceTypeText(quint16 manufacturerId, quint16 deviceType);
QString manufacturerName(quint16 manufacturerId);
QString manufacturerText(quint16 manufacturerId);
