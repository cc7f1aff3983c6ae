/*
 * Picks the main file header of a DD catalogue and formats the manufacturer and device type it
 * declares as display text. Both formatters start from primaryDdFileHeader. Where the lookup
 * tables cannot name an ID, they fall back to zero-padded hex codes. The short form also treats
 * unassigned or unknown table entries as unnamed.
 */
#include "hart/dd/dddeviceidentitytext.h"

#include "hart/hartcommontables.h"

#include <tuple>

namespace {

QString manufacturerHex(quint32 manufacturer)
{
    // Always six hex digits: manufacturer 0x26 shows as "厂商 0x000026".
    return QStringLiteral("厂商 0x%1").arg(manufacturer, 6, 16, QLatin1Char('0'));
}

QString deviceHex(quint32 deviceType)
{
    return QStringLiteral("设备 0x%1").arg(deviceType, 4, 16, QLatin1Char('0'));
}

} // namespace

DdFileHeader primaryDdFileHeader(const DdCatalog &catalog)
{
    DdFileHeader chosen;
    bool found = false;
    // Tuples compare lexicographically: device revision first, then DD revision, then byte 23.
    const auto rank = [](const DdFileHeader &header) {
        return std::make_tuple(header.deviceRevision, header.ddRevision, header.headerByte23);
    };
    for (const DdFileHeader &header : catalog.fileHeaders()) {
        if (!header.magicOk)
            continue;
        // The strict comparison keeps the earliest header when ranks tie.
        if (!found || rank(header) > rank(chosen)) {
            chosen = header;
            found = true;
        }
    }
    return chosen;
}

QString formatDeviceIdentityShort(const DdCatalog &catalog)
{
    const DdFileHeader header = primaryDdFileHeader(catalog);
    if (!header.magicOk)
        return {};
    const quint32 m = header.manufacturerId;
    const quint32 d = header.deviceType;
    QString name;
    QString device;
    // The lookup tables take 16-bit IDs, so a wider ID skips the lookup and is shown in hex.
    if (m <= 0xFFFF && d <= 0xFFFF) {
        name = manufacturerName(quint16(m));
        device = deviceTypeName(quint16(m), quint16(d));
    }
    const QString manufacturerPart =
        !name.isEmpty() && !name.startsWith(QStringLiteral("未分配")) ? name : manufacturerHex(m);
    const QString devicePart = !device.isEmpty() && device != QStringLiteral("未知设备类型") ? device : deviceHex(d);
    return QStringLiteral("%1 · %2").arg(manufacturerPart, devicePart);
}

QString formatDeviceIdentitySummary(const DdCatalog &catalog)
{
    const DdFileHeader header = primaryDdFileHeader(catalog);
    if (!header.magicOk)
        return QStringLiteral("DD 设备身份未解析");
    const quint32 m = header.manufacturerId;
    const quint32 d = header.deviceType;
    // Unlike the short form, the table text is shown as returned, with no check for placeholders.
    const QString manufacturerPart = m > 0xFFFF ? manufacturerHex(m) : manufacturerText(quint16(m));
    const QString devicePart = m > 0xFFFF || d > 0xFFFF ? deviceHex(d) : deviceTypeText(quint16(m), quint16(d));
    return QStringLiteral("厂商：%1 · 设备：%2 · Device Rev %3 · DD Rev %4")
        .arg(manufacturerPart, devicePart, QString::number(header.deviceRevision), QString::number(header.ddRevision));
}
