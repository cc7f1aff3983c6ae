/*
 * Turns the device-status and response-code bytes of a HART response into display text, and
 * decides for each command which response codes are only warnings and which announce a delayed
 * response. Both describers use joinedBitTexts to name every set bit from a mask table and
 * upperHexByte to append the raw byte.
 */
#include "hart/hartstatus.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct BitText
{
    quint8 mask;
    const char *text;
};

// Names come out in table order, not bit order. A value with none of the listed bits set gives an
// empty string, which callers must handle.
QString joinedBitTexts(quint8 value, const BitText *begin, const BitText *end)
{
    QStringList texts;
    for (const BitText *it = begin; it != end; ++it) {
        if (value & it->mask)
            texts << QString::fromUtf8(it->text);
    }
    return texts.join(QStringLiteral("、"));
}

QString upperHexByte(quint8 value)
{
    // Pads to two hex digits, so 5 becomes 05 after the prefix.
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Code 0 is never a warning. Any code not listed for a command, and every code of an unlisted
// command, is not a warning.
bool isWarningResponseCode(int commandNumber, quint8 responseCode)
{
    switch (commandNumber) {
    case 1: case 2: case 3: case 33: case 34: case 107: case 108: case 109:
        return responseCode == 8;
    case 9:
        return responseCode == 8 || responseCode == 14 || responseCode == 30;
    case 35: case 36: case 48:
        return responseCode == 8 || responseCode == 14;
    case 37: case 82:
        return responseCode == 14;
    default:
        return false;
    }
}

bool supportsDelayedResponse(int commandNumber)
{
    // Must stay sorted ascending, because std::binary_search assumes it. Fewer initializers than
    // the declared size would fill the array with zeros and break that order.
    static constexpr std::array<int, 50> commands = {
        22, 71, 75, 77, 78, 79, 82, 83, 87, 88, 92, 97, 99, 100, 102, 103, 104,
        109, 113, 114, 116, 117, 118, 513, 517, 519, 521, 522, 524, 525, 526, 527,
        530, 531, 533, 534, 535, 536, 539, 540, 541, 542, 544, 545, 546, 547, 549,
        550, 551, 553};
    return std::binary_search(commands.begin(), commands.end(), commandNumber);
}

bool isDelayedResponseCode(quint8 responseCode)
{
    return responseCode == 33 || responseCode == 34;
}

QString describeDeviceStatus(quint8 status)
{
    // Zero has no bit to name, so it gets its own text instead of an empty list.
    if (status == 0)
        return QStringLiteral("正常 (0x00)");
    static constexpr BitText bits[] = {
        {0x80, "设备故障"},     {0x40, "组态已变更"},   {0x20, "冷启动"},
        {0x10, "有更多状态"},   {0x08, "回路电流固定"}, {0x04, "回路电流饱和"},
        {0x02, "非主变量超限"}, {0x01, "主变量超限"},
    };
    return QStringLiteral("%1 (%2)").arg(joinedBitTexts(status, std::begin(bits), std::end(bits)),
                                         upperHexByte(status));
}

QString describeResponseCode(quint8 code)
{
    if (code == 0)
        return QStringLiteral("成功 (0x00)");
    const QString hex = upperHexByte(code);
    // Without bit 7 the byte is a plain code, shown only in hex. With bit 7 set, the lower bits
    // are error flags.
    if (!(code & 0x80))
        return QStringLiteral("非成功响应 %1").arg(hex);
    // Bit 7 set: the slave reports communication errors it saw in our request.
    static constexpr BitText bits[] = {
        {0x40, "垂直奇偶校验错误"}, {0x20, "接收器溢出错误"}, {0x10, "帧格式错误"},
        {0x08, "纵向奇偶校验错误"}, {0x04, "通信失败"},       {0x02, "缓冲区溢出"},
    };
    QString texts = joinedBitTexts(code, std::begin(bits), std::end(bits));
    // Bit 7 alone, or with only bit 0 (0x80 or 0x81), matches no table entry and falls back to the
    // unspecified-error text.
    if (texts.isEmpty())
        texts = QStringLiteral("未指明错误");
    return QStringLiteral("通信错误：%1 (%2)").arg(texts, hex);
}
