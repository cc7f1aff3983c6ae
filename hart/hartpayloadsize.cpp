/*
 * Decides whether a builtin command accepts a given length of request data, and words any refusal
 * in Chinese. buildHartRequestFrame calls checkBuiltinPayloadSize on the data before framing and
 * refuses the frame whenever the text is not empty.
 */
#include "hart/hartpayloadsize.h"

#include <climits>

QString exactPayloadSizeText(int actualSize, int expectedSize, const QString &customText)
{
    if (actualSize == expectedSize)
        return {};
    if (!customText.isEmpty())
        return customText;
    return QStringLiteral("必须为 %1 字节").arg(expectedSize);
}

QString checkBuiltinPayloadSize(int commandNumber, uint dataLength)
{
    const auto exact = [dataLength](int expected) {
        // dataLength is clamped to INT_MAX before the int conversion so a huge length cannot turn
        // negative; 3000000000 becomes INT_MAX, which still differs from every expected size and
        // is refused.
        return exactPayloadSizeText(int(qMin<uint>(dataLength, INT_MAX)), expected, QString());
    };
    // Commands that accept several lengths give their own text instead of the single-size message.
    const auto rule = [](bool accepted, const char *text) {
        return accepted ? QString() : QString::fromUtf8(text);
    };

    switch (commandNumber) {
    case 0: case 1: case 2: case 3: case 7: case 8: case 12: case 13: case 14: case 15: case 16:
    case 20: case 43: case 50:
        return exact(0);
    case 6:
        return rule(dataLength == 1 || dataLength == 2, "必须为 1 字节（旧版）或 2 字节（当前格式）");
    case 9:
        return rule(dataLength >= 1 && dataLength <= 8, "必须为 1-8 个设备变量码");
    case 11:
        return exact(6);
    case 17:
        return exact(24);
    case 18:
        return exact(21);
    case 19:
        return exact(3);
    case 21: case 22:
        return exact(32);
    case 33:
        return rule(dataLength >= 1 && dataLength <= 4, "必须为 1-4 个设备变量码");
    case 34: case 40: case 45: case 46:
        return exact(4);
    case 35:
        return exact(9);
    case 38:
        // An empty CMD 38 request only gets here when the profile has no counter in 0-65535,
        // because the frame builder inserts a known counter first.
        return rule(dataLength == 0 || dataLength == 2, "必须为空（HART 6 兼容）或为 2 字节组态变更计数器");
    case 44: case 47: case 81:
        return exact(1);
    case 48:
        return rule(dataLength == 0 || (dataLength >= 9 && dataLength <= 25),
                    "必须为空，或为上次 CMD 48 返回的完整 9-25 字节状态数据");
    case 82:
        return exact(7);
    case 105:
        return rule(dataLength <= 1, "必须为空（Burst Message 0 兼容格式）或 1 字节消息号");
    case 108:
        return rule(dataLength == 1 || dataLength == 3, "必须为 1 字节兼容格式或 3 字节当前格式");
    case 109:
        return rule(dataLength == 1 || dataLength == 2, "必须为 1 字节兼容格式或 2 字节当前格式");
    // Commands 36, 37, 41 and 42 have titles but no request form, and they also fall here.
    default:
        return {};
    }
}
