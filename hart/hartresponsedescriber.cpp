/*
 * Builds the texts the traffic monitor shows for one frame. describeFrame turns away requests and
 * failed responses, decodes common commands itself, and hands the rest to the DD decoder when a
 * catalogue is given. dataHex gives the matching hex text.
 */
#include "hart/hartresponsedescriber.h"

#include "dd/ddcatalog.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartframe.h"
#include "hart/hartstatus.h"

namespace HartResponseDescriber {

QString describeFrame(const HartFrame &frame, const DdCatalog *catalog)
{
    // A response with fewer than 2 data bytes is treated like a request.
    if (!frame.isResponse || frame.data.size() < 2)
        return QStringLiteral("请求帧，无响应变量解析（数据见表格）");
    const int command = frame.commandNumber();
    const quint8 responseCode = quint8(frame.data.at(0));
    // A warning code counts as success: decoding goes on, and the code is shown as a 警告 prefix.
    const bool warning = isWarningResponseCode(command, responseCode);
    if (responseCode != 0 && !warning)
        return QStringLiteral("响应异常：%1").arg(describeResponseCode(responseCode));
    const QByteArray payload = frame.payload();
    if (payload.isEmpty())
        return QStringLiteral("无响应数据");

    if (isCommonCommandDecoded(command)) {
        const QStringList lines = decodeCommonResponse(command, payload);
        const QString prefix = warning ? QStringLiteral("警告：%1\n").arg(describeResponseCode(responseCode)) : QString();
        // The common decoder returns no lines when the payload does not fit its layout.
        if (lines.isEmpty())
            return prefix
                   + QStringLiteral("通用命令 CMD %1：响应长度不足或格式不匹配。原始数据见表格。").arg(command);
        return prefix + QStringLiteral("通用命令 CMD %1\n%2").arg(QString::number(command), lines.join(QLatin1Char('\n')));
    }
    if (catalog) {
        // The decoder skips the status bytes itself; its error text adds nothing to an empty result.
        const QList<DdDecodedField> fields = decodeResponseFields(*catalog, command, frame.data, QString());
        if (!fields.isEmpty())
            return formatDecodedResponse(fields);
    }
    return QStringLiteral("该命令未解析出响应变量模板，原始数据见表格。");
}

QString dataHex(const HartFrame &frame)
{
    // dataHex uses the same 2-byte test as describeFrame, so the hex shown matches what was
    // described.
    const QByteArray bytes = frame.isResponse && frame.data.size() >= 2 ? frame.payload() : frame.data;
    return bytes.isEmpty() ? QStringLiteral("无") : hexBytes(bytes);
}

} // namespace HartResponseDescriber

QString formatHexByte(quint8 value)
{
    // arg pads the value to two hex digits, and toUpper also raises the x, so 10 gives 0X0A.
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
