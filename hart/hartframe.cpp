/*
 * Derived views of a decoded HartFrame: the effective command number, the data without response
 * status, hex text of the raw bytes and address, and a one-line summary for logs.
 */
#include "hart/hartframe.h"

#include "hart/hartbytes.h"
#include "hart/hartstatus.h"

#include <QStringList>

int HartFrame::commandNumber() const
{
    // A command 31 frame reports the 16-bit number the decoder read from its data; if that data
    // was too short, extendedCommand stays -1 and 31 itself is reported.
    return extendedCommand >= 0 ? extendedCommand : commandByte;
}

QByteArray HartFrame::payload() const
{
    if (!isResponse)
        return data;
    // Responses lead with the two status bytes; command 31 adds the 16-bit command number.
    return data.mid(commandByte == 31 ? 4 : 2);
}

QString HartFrame::rawHex() const
{
    return hexBytes(raw);
}

QString HartFrame::addressHex() const
{
    return hexBytes(address);
}

QString HartFrame::describe() const
{
    QStringList parts;
    if (extendedCommand >= 0)
        parts << QStringLiteral("CMD %1 (扩展 %2)").arg(commandByte).arg(extendedCommand);
    else
        parts << QStringLiteral("CMD %1").arg(commandByte);
    parts << (longAddress ? QStringLiteral("长地址") : QStringLiteral("短地址"));
    parts << QStringLiteral("地址 %1").arg(hexBytes(address));
    parts << QStringLiteral("字节 %1").arg(byteCount);
    parts << (checksumOk ? QStringLiteral("校验 OK") : QStringLiteral("校验 BAD"));
    if (!expansionBytes.isEmpty())
        parts << QStringLiteral("扩展字节 %1").arg(hexBytes(expansionBytes));
    // The status text needs both leading bytes, so a response with fewer than two data bytes is
    // summarized without it.
    if (isResponse && data.size() >= 2) {
        parts << describeResponseCode(quint8(data.at(0)));
        parts << QStringLiteral("设备状态 %1").arg(describeDeviceStatus(quint8(data.at(1))));
    }
    return parts.join(QStringLiteral(" | "));
}
