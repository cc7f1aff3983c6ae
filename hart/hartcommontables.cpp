/*
 * Loads the HART common tables once from a tables JSON document and an errata JSON document, and
 * turns codes into display text. loadCommonTables reads device types, unit tables keyed by numeric
 * id, and the numbered enumeration tables. The errata document then goes through the same
 * table-list loader, so an errata table with an existing id replaces that table whole. Every
 * lookup reads the single instance held by commonTables(), so the first lookup does the file
 * reading. Unit lookups fall back on unit table 2, and manufacturer names come from a compiled
 * array searched by binary search.
 */
#include "hart/hartcommontables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

QJsonObject readJsonObject(QFile &file)
{
    // A document that does not parse reads as an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString cleanUnitSymbol(QString symbol)
{
    // Every NUL character is removed, not only trailing ones, and then whitespace is trimmed.
    symbol.remove(QChar(0));
    return symbol.trimmed();
}

// Looks in the given unit table when it holds the code, else in table 2, the whole unit table.
const QPair<QString, QString> *findUnit(quint8 code, int unitTableId)
{
    const auto &units = commonTables().unitTables;
    // A negative id asks for no particular table. A code missing from the given table still falls
    // through to table 2 below.
    if (unitTableId >= 0) {
        const auto table = units.constFind(unitTableId);
        if (table != units.constEnd()) {
            const auto unit = table->constFind(code);
            if (unit != table->constEnd())
                return &unit.value();
        }
    }
    const auto whole = units.constFind(2);
    if (whole == units.constEnd())
        return nullptr;
    const auto unit = whole->constFind(code);
    return unit != whole->constEnd() ? &unit.value() : nullptr;
}

QString codeAndNumbers(const QString &name, quint16 code)
{
    // Example: name "X" with code 418 gives "X（0x01A2 / 418）", with the hex padded to four
    // upper-case digits.
    return QStringLiteral("%1（0x%2 / %3）")
        .arg(name, QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper(), QString::number(code));
}

} // namespace

bool parseCommonTableCode(const QString &text, uint *value)
{
    // Accepts unsigned decimal, or hex after a case-insensitive "0x". There is no sign and no
    // inner blanks, and the value must fit in 32 bits. "0x" alone leaves no digits and fails.
    // "0x1F" gives 31, and "12a" fails because base 10 has no letters.
    QString digits = text.trimmed();
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    }
    if (digits.isEmpty())
        return false;
    quint64 result = 0;
    for (const QChar c : digits) {
        // Non-ASCII characters become '\0', which matches no digit, so they are rejected rather
        // than mistaken for ASCII.
        const char ch = c.unicode() < 128 ? c.toLatin1() : '\0';
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        if (digit < 0)
            return false;
        result = result * quint64(base) + quint64(digit);
        // Checked after every digit, so the 64-bit accumulator never holds more than 0xFFFFFFFF *
        // 16 + 15 and cannot overflow.
        if (result > 0xFFFFFFFFull)
            return false;
    }
    // value may be null, which only validates the text.
    if (value)
        *value = uint(result);
    return true;
}

void loadCommonTableList(const QJsonObject &document, HartCommonTables &tables)
{
    // Splits a code at an ASCII hyphen or an en dash. "16-31" becomes the range 16..31, and "5"
    // becomes 5..5. Parts after the second are ignored.
    static const QRegularExpression rangeSeparator(QStringLiteral("[-–]"));
    const QJsonArray list = document.value(QLatin1String("tables")).toArray();
    for (const QJsonValue &tableValue : list) {
        const QJsonObject table = tableValue.toObject();
        const QString id = table.value(QLatin1String("id")).toString();
        if (id.isEmpty())
            continue;
        tables.tableTitles.insert(id, table.value(QLatin1String("title")).toString());
        QList<HartCodeRangeEntry> entries;
        const QJsonArray entryValues = table.value(QLatin1String("entries")).toArray();
        for (const QJsonValue &entryValue : entryValues) {
            const QJsonObject object = entryValue.toObject();
            const QStringList parts = object.value(QLatin1String("code")).toString().split(rangeSeparator);
            uint first = 0;
            // An entry whose code does not parse is skipped, and the rest of its table is still
            // loaded.
            if (!parseCommonTableCode(parts.value(0), &first))
                continue;
            uint last = first;
            if (parts.size() > 1 && !parseCommonTableCode(parts.at(1), &last))
                continue;
            // first greater than last is kept as is, and such an entry never matches in
            // commonTableEntryText.
            entries.append({int(first), int(last), object.value(QLatin1String("text")).toString()});
        }
        tables.tables.insert(id, entries);
    }
}

HartCommonTables loadCommonTables(const QString &tablesPath, const QString &errataPath)
{
    HartCommonTables tables;
    QFile file(tablesPath);
    if (!file.open(QIODevice::ReadOnly))
        return tables;
    const QJsonObject document = readJsonObject(file);

    // A missing tableCount reads as 0.
    tables.tableCount = int(document.value(QLatin1String("tableCount")).toInteger());

    const QJsonArray deviceTypes = document.value(QLatin1String("deviceTypes")).toArray();
    // Counts the array entries, including duplicates that the check below drops.
    tables.deviceTypeCount = int(deviceTypes.size());
    for (const QJsonValue &value : deviceTypes) {
        const QJsonObject object = value.toObject();
        HartDeviceTypeEntry entry;
        entry.found = true;
        entry.code = quint16(object.value(QLatin1String("code")).toInteger());
        entry.companyCode = quint16(object.value(QLatin1String("companyCode")).toInteger());
        entry.description = object.value(QLatin1String("description")).toString();
        entry.company = object.value(QLatin1String("company")).toString();
        // For a repeated device type code, the first entry wins.
        if (!tables.deviceTypes.contains(entry.code))
            tables.deviceTypes.insert(entry.code, entry);
    }

    const QJsonObject unitTables = document.value(QLatin1String("unitTables")).toObject();
    for (auto it = unitTables.constBegin(); it != unitTables.constEnd(); ++it) {
        bool ok = false;
        // Keys that are not decimal integers are skipped. A repeated unit code inside a table
        // keeps the last entry, because QHash::insert replaces.
        const int tableId = it.key().toInt(&ok, 10);
        if (!ok)
            continue;
        QHash<int, QPair<QString, QString>> units;
        const QJsonArray unitValues = it.value().toArray();
        for (const QJsonValue &value : unitValues) {
            const QJsonObject unit = value.toObject();
            units.insert(int(unit.value(QLatin1String("code")).toInteger()),
                         {unit.value(QLatin1String("symbol")).toString(),
                          unit.value(QLatin1String("description")).toString()});
        }
        tables.unitTables.insert(tableId, units);
    }

    loadCommonTableList(document, tables);

    QFile errata(errataPath);
    if (errata.open(QIODevice::ReadOnly))
        loadCommonTableList(readJsonObject(errata), tables);
    return tables;
}

const HartCommonTables &commonTables()
{
    // Initialised on first use, once per program run. If the files are missing, the tables stay
    // empty for the life of the program.
    static const HartCommonTables instance = loadCommonTables();
    return instance;
}

QString commonTableEntryText(const QString &tableId, uint code)
{
    const auto &tables = commonTables().tables;
    const auto table = tables.constFind(tableId);
    if (table == tables.constEnd())
        return {};
    // When ranges overlap, the first entry in file order wins.
    for (const HartCodeRangeEntry &entry : *table) {
        if (uint(entry.first) <= code && code <= uint(entry.last))
            return entry.text;
    }
    return {};
}

QString commonTableFlagsText(const QString &tableId, int flags)
{
    const auto &tables = commonTables().tables;
    const auto table = tables.constFind(tableId);
    if (table == tables.constEnd())
        return {};
    QStringList texts;
    for (const HartCodeRangeEntry &entry : *table) {
        // Only single-code, non-zero entries act as flags, and an entry matches when all of its
        // bits are set. Example: with flags 0x05 and entries 1, 2 and 4, the texts of 1 and 4 are
        // joined by "；". An entry 0x06 needs both of its bits set.
        if (entry.first == entry.last && entry.first != 0 && (entry.first & flags) == entry.first)
            texts.append(entry.text);
    }
    return texts.join(QStringLiteral("；"));
}

QString loopCurrentModeText(quint8 code)
{
    const QString text = commonTableEntryText(QStringLiteral("16"), code);
    return text.isEmpty() ? QStringLiteral("未分配/保留") : text;
}

QString deviceVariableClassificationText(quint8 code)
{
    QString text = commonTableEntryText(QStringLiteral("21"), code);
    if (text.isEmpty())
        text = QStringLiteral("未分配/保留");
    // Example: code 10 gives "text（码 10 / 0x0A）".
    return QStringLiteral("%1（码 %2 / 0x%3）")
        .arg(text, QString::number(code), QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
}

QString unitCodeLabel(quint8 code, int unitTableId)
{
    const auto *unit = findUnit(code, unitTableId);
    return unit ? cleanUnitSymbol(unit->first) : QString();
}

QString unitCodeDescription(quint8 code, int unitTableId)
{
    const auto *unit = findUnit(code, unitTableId);
    return unit ? unit->second : QString();
}

QString unitCodeText(quint8 code, int unitTableId)
{
    const QString description = unitCodeDescription(code, unitTableId);
    const QString symbol = unitCodeLabel(code, unitTableId);
    // Neither text known: the code is reported as unassigned, in decimal.
    if (description.isEmpty() && symbol.isEmpty())
        return QStringLiteral("未分配单位码 %1").arg(code);
    // A description that only repeats the symbol, ignoring case, is dropped. Example: "kPa" and
    // "kilopascal" give "kPa（kilopascal）", but "m" and "M" give "m".
    if (description.isEmpty() || description.compare(symbol, Qt::CaseInsensitive) == 0)
        return symbol;
    if (symbol.isEmpty())
        return description;
    return QStringLiteral("%1（%2）").arg(symbol, description);
}

QList<HartUnitEntry> unitTableEntries(int unitTableId)
{
    const auto &units = commonTables().unitTables;
    // The fallback here works per table: an unknown table id lists all of table 2. findUnit
    // instead falls back code by code.
    auto table = unitTableId >= 0 ? units.constFind(unitTableId) : units.constEnd();
    if (table == units.constEnd())
        table = units.constFind(2);
    if (table == units.constEnd())
        return {};
    QList<int> codes = table->keys();
    std::sort(codes.begin(), codes.end());
    QList<HartUnitEntry> entries;
    for (const int code : codes) {
        // HartUnitEntry holds the code as a byte, so codes outside 0..255 are left out rather than
        // truncated.
        if (code < 0 || code > 255)
            continue;
        const auto &unit = table->value(code);
        entries.append({quint8(code), cleanUnitSymbol(unit.first), unit.second.trimmed()});
    }
    return entries;
}

HartDeviceTypeEntry lookupDeviceType(quint16 deviceTypeCode)
{
    // An unknown code returns a default entry whose found flag is false.
    return commonTables().deviceTypes.value(deviceTypeCode);
}

QString deviceTypeName(quint16 manufacturerId, quint16 deviceType)
{
    // Tried first by device type alone. Example: manufacturer 0x11 with type 0x22 and no 0x0022
    // entry for that company is retried as 0x1122.
    HartDeviceTypeEntry entry = lookupDeviceType(deviceType);
    // Older devices report an 8-bit manufacturer and device type; together they form the
    // expanded code.
    if ((!entry.found || entry.companyCode != manufacturerId) && manufacturerId <= 255 && deviceType <= 255)
        entry = lookupDeviceType(quint16(manufacturerId << 8 | deviceType));
    return entry.found ? entry.description : QStringLiteral("未知设备类型");
}

QString deviceTypeText(quint16 manufacturerId, quint16 deviceType)
{
    return codeAndNumbers(deviceTypeName(manufacturerId, deviceType), deviceType);
}

QString manufacturerName(quint16 manufacturerId)
{
    if (manufacturerId == 0)
        return QStringLiteral("未分配（不得使用）");
    if (manufacturerId >= 224 && manufacturerId <= 239)
        return QStringLiteral("厂商扩展码（非独立厂商）");
    const HartManufacturerName *begin = hartManufacturerNames;
    const HartManufacturerName *end = hartManufacturerNames + hartManufacturerNameCount;
    // Binary search, which relies on hartManufacturerNames being sorted by ascending code.
    // lower_bound only finds the first code not below the id, so the equality test below decides.
    const auto row = std::lower_bound(begin, end, manufacturerId,
                                      [](const HartManufacturerName &r, quint16 id) { return r.code < id; });
    if (row != end && row->code == manufacturerId)
        return QString::fromUtf8(row->name);
    return QStringLiteral("未分配/未知厂商");
}

QString manufacturerText(quint16 manufacturerId)
{
    return codeAndNumbers(manufacturerName(manufacturerId), manufacturerId);
}
