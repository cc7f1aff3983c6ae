/*
 * Turns a device profile, a command number and request data into a complete request frame. An
 * empty CMD 38 request gets the known configuration counter, and the length rule is checked.
 * Numbers above 255 move into the data behind the extended command byte, and long or short
 * addressing is chosen before the check byte and preambles are added. Every refusal goes through
 * refuse, which returns an empty frame.
 */
#include "hart/hartrequestframe.h"

#include "hart/hartbytes.h"
#include "hart/hartpayloadsize.h"

namespace {

constexpr char preambleByte = char(0xFF);
constexpr quint8 stxShort = 0x02;
constexpr quint8 stxLong = 0x82;
constexpr quint8 primaryMaster = 0x80;
constexpr int extendedCommandByte = 31;

HartRequestFrame refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

HartRequestFrame buildHartRequestFrame(const HartDeviceProfile &profile, int commandNumber,
                                       const QByteArray &payload, QString *error)
{
    if (error)
        error->clear();
    if (commandNumber < 0)
        return refuse(error, QStringLiteral("当前命令没有可发送的 HART CMD 编号。"));

    QByteArray data = payload;
    const int counter = profile.configurationChangeCounter;
    // A negative counter means none is known, and typed counter bytes always take precedence over
    // the profile's counter.
    if (commandNumber == 38 && data.isEmpty() && counter >= 0 && counter <= 65535)
        data = bigEndianBytes(quint64(counter), 2);

    // The length is checked before the extended prefix is added, so the rule measures the caller's
    // data alone.
    const QString sizeRule = checkBuiltinPayloadSize(commandNumber, uint(data.size()));
    if (!sizeRule.isEmpty()) {
        return refuse(error, QStringLiteral("CMD %1 请求数据长度为 %2 字节，%3。")
                                 .arg(commandNumber)
                                 .arg(data.size())
                                 .arg(sizeRule));
    }

    int commandByte = commandNumber;
    if (commandNumber > 65535)
        return refuse(error, QStringLiteral("HART 扩展命令号超出 16 位范围。"));
    if (commandNumber > 255) {
        commandByte = extendedCommandByte;
        // For example, command 1000 is sent as command byte 31, with its number in two extra data
        // bytes.
        data.prepend(bigEndianBytes(quint64(commandNumber), 2));
    }
    // The length travels in one byte, so an extended command keeps 253 bytes for its own data.
    if (data.size() > 255)
        return refuse(error, QStringLiteral("HART 请求载荷不能超过 255 字节。"));

    const bool knownLongAddress = profile.longAddress.size() == 5;
    // CMD 0 uses the short frame unless addressMode is 1. Any other command needs the long frame,
    // which is only possible with a 5-byte address.
    const bool useLong = profile.addressMode == 1 || (commandByte != 0 && knownLongAddress);
    if (!useLong && commandByte != 0) {
        return refuse(error, QStringLiteral("CMD %1 不能使用短帧；请先用 CMD 0 发现 5 字节长地址。")
                                 .arg(commandNumber));
    }

    QByteArray body;
    if (useLong) {
        if (!knownLongAddress)
            return refuse(error, QStringLiteral("长地址需要 5 字节，例如 80 01 23 45 67。"));
        QByteArray address = profile.longAddress;
        // Primary master, burst-mode bit cleared.
        address[0] = char((quint8(address.at(0)) & 0x3F) | primaryMaster);
        body.append(char(stxLong));
        body.append(address);
    } else {
        body.append(char(stxShort));
        // The polling address is clamped to 0-63 so it cannot reach the master bit; 70 becomes 63,
        // which gives 0xBF.
        body.append(char(primaryMaster | quint8(qBound(0, profile.pollingAddress, 63))));
    }
    body.append(char(commandByte));
    body.append(char(data.size()));
    body.append(data);

    // The check is computed over the body only, so the preambles stay outside it.
    const quint8 check = xorCheckByte(body, 0, body.size());

    HartRequestFrame frame;
    frame.checkByte = check;
    // The preamble count is clamped to 2-20, so a profile value of 0 still sends two 0xFF bytes.
    frame.bytes = QByteArray(qBound(2, profile.preambles, 20), preambleByte) + body + char(check);
    return frame;
}
