/*
 * Decodes the identity of a HART instrument from a command 0 acknowledgement and formats it for
 * display. parseCmd0Identity first rejects frames that are not a clean, successful command 0 ACK,
 * then reads fixed payload offsets into a HartOnlineDeviceIdentity and builds the 5-byte long
 * address used by later requests.
 */
#include "hart/hartonlinedeviceidentity.h"

#include "hart/hartstatus.h"

namespace {

constexpr quint8 expansionCode = 254;
constexpr int minimumIdentityBytes = 12;
constexpr int manufacturerFieldBytes = 19;

// Every rejection returns a default identity, whose valid flag is false.
HartOnlineDeviceIdentity refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

QString hexCodeText(quint64 value, int digits)
{
    // The field width pads on the left without cutting longer text, so 0x1A with four digits gives
    // "0x001A" and 0x12345 gives "0x12345".
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper(), digits, QLatin1Char('0'));
}

QString HartOnlineDeviceIdentity::summaryText() const
{
    if (!valid)
        return QStringLiteral("尚未取得有效 CMD 0 身份");
    const QString manufacturer = manufacturerKnown ? hexCodeText(manufacturerId, 4) : QStringLiteral("未知");
    return QStringLiteral("厂商 %1 · Expanded Device Type %2 · Device Rev %3 · Device ID %4")
        .arg(manufacturer, hexCodeText(expandedDeviceType, 4), QString::number(deviceRevision),
             hexCodeText(deviceId, 6));
}

HartOnlineDeviceIdentity parseCmd0Identity(const HartFrame &frame, QString *error)
{
    if (!frame.isAck() || !frame.isResponse || !frame.checksumOk || frame.commandByte != 0
        || frame.data.size() < 2) {
        return refuse(error, QStringLiteral("不是有效的 HART CMD 0 ACK"));
    }
    const quint8 responseCode = quint8(frame.data.at(0));
    if (responseCode != 0)
        return refuse(error, QStringLiteral("CMD 0 返回%1").arg(describeResponseCode(responseCode)));

    const QByteArray payload = frame.payload();
    // Twelve bytes reach the device ID in bytes 9 to 11; byte 3 is not read.
    if (payload.size() < minimumIdentityBytes || quint8(payload.at(0)) != expansionCode)
        return refuse(error, QStringLiteral("CMD 0 身份数据不完整或 expansion code 无效"));

    const auto byte = [&payload](int index) { return quint8(payload.at(index)); };
    HartOnlineDeviceIdentity identity;
    identity.expandedDeviceType = quint16(byte(1) << 8 | byte(2));
    identity.universalRevision = byte(4);
    identity.deviceRevision = byte(5);
    identity.softwareRevision = byte(6);
    // Byte 7 carries two fields: its top five bits are the hardware revision and its low three
    // bits the signaling code.
    identity.hardwareRevision = byte(7) >> 3;
    identity.physicalSignalingCode = byte(7) & 0x07;
    identity.flags = byte(8);
    identity.deviceId = quint32(byte(9)) << 16 | quint32(byte(10)) << 8 | byte(11);
    // The first address byte keeps the low six bits of device-type byte 1 and sets 0x80; with
    // bytes 1 and 2 equal to 0x26 0x0A and ID 01 02 03, the address is A6 0A 01 02 03.
    identity.longAddress = QByteArray(1, char((byte(1) & 0x3F) | 0x80)) + payload.mid(2, 1) + payload.mid(9, 3);

    if (payload.size() >= manufacturerFieldBytes) {
        identity.manufacturerId = quint16(byte(17) << 8 | byte(18));
        identity.manufacturerKnown = true;
        identity.hasManufacturerIdField = true;
    } else if (identity.universalRevision <= 6) {
        // Before HART 7 the high byte of the device type is the manufacturer code.
        identity.manufacturerId = byte(1);
        identity.manufacturerKnown = true;
    }

    identity.valid = true;
    if (error)
        error->clear();
    return identity;
}
