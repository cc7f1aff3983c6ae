/*
 * Describes, for each builtin command with request data, the form fields the user fills in: key,
 * label, hint, default text, kind and limits. builtinRequestFieldSchema picks the list by command
 * number and reads defaults and hints from the device profile where those depend on it. The make
 * helpers fill a HartRequestFieldSpec and leave everything they do not set at the struct defaults.
 */
#include "hart/hartrequestschema.h"

#include "hart/hartdeviceprofile.h"

#include <QDate>

namespace {

using Kind = HartRequestFieldKind;

// This is the shared base of every field maker. minimum, maximum, maxCount, optional and options
// stay at the struct defaults until the caller sets them.
HartRequestFieldSpec makeField(Kind kind, const QString &key, const QString &label, const QString &defaultText,
                               const QString &hint)
{
    HartRequestFieldSpec field;
    field.key = key;
    field.label = label;
    field.hint = hint;
    field.defaultText = defaultText;
    field.kind = kind;
    return field;
}

// A text field with no default, so its editor starts empty; maxCount is the character limit.
HartRequestFieldSpec makeTextField(const QString &key, const QString &label, int maxCount, const QString &hint)
{
    HartRequestFieldSpec field = makeField(Kind::Text, key, label, QString(), hint);
    field.maxCount = maxCount;
    return field;
}

// The hint repeats the limit, so 8 gives "最多 8 个 HART Packed ASCII 字符".
HartRequestFieldSpec packedTextField(const QString &key, const QString &label, int maxCount)
{
    return makeTextField(key, label, maxCount, QStringLiteral("最多 %1 个 HART Packed ASCII 字符").arg(maxCount));
}

// CMD 21 and 22 share this 32-character Latin-1 field, and the 32-byte length rule for both leaves
// one byte per character.
HartRequestFieldSpec longTagField()
{
    return makeTextField(QStringLiteral("long_tag"), QStringLiteral("Long Tag"), 32,
                         QStringLiteral("最多 32 个 ISO Latin-1 字符"));
}

// The field is pre-filled with four codes, which fits both the limit of 8 for CMD 9 and the limit
// of 4 for CMD 33.
HartRequestFieldSpec deviceVariablesField(int maxCount)
{
    return makeCodeListRequestField(QStringLiteral("device_variables"), QStringLiteral("设备变量码"), maxCount,
                                    QStringLiteral("246, 247, 248, 249"));
}

// There is no default value, so the user has to type one in the chosen unit.
HartRequestFieldSpec rangeValueField(const QString &key, const QString &label)
{
    return makeRealRequestField(key, label, QString(), QStringLiteral("按所选单位输入工程值"));
}

// CMD 45 and 46 differ only in this default text, 4.0 and 20.0.
HartRequestFieldSpec measuredOutputField(const QString &defaultText)
{
    return makeRealRequestField(QStringLiteral("measured_current"), QStringLiteral("外部实测模拟输出"), defaultText,
                                QStringLiteral("电流模式单位 mA；电压模式单位 V DC"));
}

// Limited to 0-255; CMD 81 uses it alone, and CMD 82 uses it as its first field.
HartRequestFieldSpec deviceVariableField()
{
    return makeIntegerRequestField(QStringLiteral("device_variable"), QStringLiteral("设备变量码"), 0, 255,
                                   QStringLiteral("0"), QStringLiteral("设备定义的变量码（十进制）"));
}

// Shared by CMD 105, 108 and 109, and always defaulting to message 0.
HartRequestFieldSpec burstMessageField()
{
    return makeIntegerRequestField(QStringLiteral("burst_message"), QStringLiteral("Burst 消息号"), 0, 255,
                                   QStringLiteral("0"), QStringLiteral("十进制消息号"));
}

// The codes are not contiguous (0-6, 10-12, 15-17, 30-45 with gaps, 100-107, 230-233), so they are
// offered as a list rather than as a minimum and maximum.
QList<HartRequestFieldOption> transferFunctionOptions()
{
    return {
        {0, QStringLiteral("线性")},
        {1, QStringLiteral("平方根")},
        {2, QStringLiteral("平方根三次方")},
        {3, QStringLiteral("平方根五次方")},
        {4, QStringLiteral("特殊曲线（仅旧设备兼容，不建议使用）")},
        {5, QStringLiteral("平方")},
        {6, QStringLiteral("平方根（含差压流量低端截止）")},
        {10, QStringLiteral("等百分比 1:25")},
        {11, QStringLiteral("等百分比 1:33")},
        {12, QStringLiteral("等百分比 1:50")},
        {15, QStringLiteral("快开 1:25")},
        {16, QStringLiteral("快开 1:33")},
        {17, QStringLiteral("快开 1:50")},
        {30, QStringLiteral("双曲线，形状系数 0.10")},
        {31, QStringLiteral("双曲线，形状系数 0.20")},
        {32, QStringLiteral("双曲线，形状系数 0.30")},
        {34, QStringLiteral("双曲线，形状系数 0.50")},
        {37, QStringLiteral("双曲线，形状系数 0.70")},
        {40, QStringLiteral("双曲线，形状系数 1.00")},
        {41, QStringLiteral("双曲线，形状系数 1.50")},
        {42, QStringLiteral("双曲线，形状系数 2.00")},
        {43, QStringLiteral("双曲线，形状系数 3.00")},
        {44, QStringLiteral("双曲线，形状系数 4.00")},
        {45, QStringLiteral("双曲线，形状系数 5.00")},
        {100, QStringLiteral("平底罐")},
        {101, QStringLiteral("锥形/棱锥底罐")},
        {102, QStringLiteral("抛物线底罐")},
        {103, QStringLiteral("球形底罐")},
        {104, QStringLiteral("斜底罐")},
        {105, QStringLiteral("平端圆柱罐")},
        {106, QStringLiteral("抛物线端圆柱罐")},
        {107, QStringLiteral("球罐")},
        {230, QStringLiteral("离散开关")},
        {231, QStringLiteral("平方根 + 特殊曲线（仅旧设备兼容）")},
        {232, QStringLiteral("平方根三次方 + 特殊曲线（仅旧设备兼容）")},
        {233, QStringLiteral("平方根五次方 + 特殊曲线（仅旧设备兼容）")},
    };
}

// A non-negative counter appears in the hint, so 12 gives "留空自动使用最近 CMD 0 读取值 12". A negative
// counter means none is known yet.
QString counterHint(int counter)
{
    if (counter >= 0)
        return QStringLiteral("留空自动使用最近 CMD 0 读取值 %1").arg(counter);
    return QStringLiteral("可留空；读取 CMD 0 后会自动使用设备计数器");
}

} // namespace

// Apart from the code list, this is the only maker that sets limits, and minimum and maximum come
// straight from the caller.
HartRequestFieldSpec makeIntegerRequestField(const QString &key, const QString &label, qint64 minimum, qint64 maximum,
                                             const QString &defaultText, const QString &hint)
{
    HartRequestFieldSpec field = makeField(Kind::Integer, key, label, defaultText, hint);
    field.minimum = minimum;
    field.maximum = maximum;
    return field;
}

// Real fields carry no limits, so minimum and maximum stay 0.
HartRequestFieldSpec makeRealRequestField(const QString &key, const QString &label, const QString &defaultText,
                                          const QString &hint)
{
    return makeField(Kind::Real, key, label, defaultText, hint);
}

// Each code is limited to 0-255, with at most maxCount codes. The hint is built from maxCount, so
// 4 gives a hint starting "输入 1-4".
HartRequestFieldSpec makeCodeListRequestField(const QString &key, const QString &label, int maxCount,
                                              const QString &defaultText)
{
    HartRequestFieldSpec field = makeField(Kind::CodeList, key, label, defaultText,
                                          QStringLiteral("输入 1-%1 个十进制码，用逗号或空格分隔").arg(maxCount));
    field.minimum = 0;
    field.maximum = 255;
    field.maxCount = maxCount;
    return field;
}

// defaultText is the decimal code of the option to preselect, for example "1" for 启用 in CMD 6.
HartRequestFieldSpec makeChoiceRequestField(const QString &key, const QString &label, const QString &defaultText,
                                            const QList<HartRequestFieldOption> &options, const QString &hint)
{
    HartRequestFieldSpec field = makeField(Kind::Choice, key, label, defaultText, hint);
    field.options = options;
    return field;
}

// Unit fields have no default and no limits of their own; the hint points the user to the unit
// table.
HartRequestFieldSpec makeUnitRequestField(const QString &key, const QString &label)
{
    return makeField(Kind::UnitCode, key, label, QString(), QStringLiteral("从 HART Common Table 2 选择工程单位"));
}

// Returns the fields in editor order, or an empty list for any command not listed. The profile
// only feeds defaults and hints, so a list built earlier keeps the defaults it had then.
QList<HartRequestFieldSpec> builtinRequestFieldSchema(int commandNumber, const HartDeviceProfile &profile)
{
    switch (commandNumber) {
    // The default is the current polling address clamped to 0-63, so the form starts from the
    // device's present setting. There are two fields, the same count as the 2-byte format that the
    // length rule accepts.
    case 6:
        return {makeIntegerRequestField(QStringLiteral("polling_address"), QStringLiteral("轮询地址"), 0, 63,
                                        QString::number(qBound(0, int(profile.pollingAddress), 63)),
                                        QStringLiteral("十进制 0-63")),
                makeChoiceRequestField(QStringLiteral("loop_current_mode"), QStringLiteral("回路电流模式"),
                                       QStringLiteral("1"),
                                       {{0, QStringLiteral("禁用")}, {1, QStringLiteral("启用")}},
                                       QStringLiteral("Common Table 16"))};
    case 9:
        return {deviceVariablesField(8)};
    // 8 packed characters at 6 bits each fill exactly the 6 bytes the length rule expects.
    case 11:
        return {packedTextField(QStringLiteral("tag"), QStringLiteral("短 Tag"), 8)};
    // 32 packed characters at 6 bits each give the required 24 bytes.
    case 17:
        return {packedTextField(QStringLiteral("message"), QStringLiteral("Message"), 32)};
    // The tag (8 characters) and descriptor (16 characters) take 6 and 12 bytes, which leaves 3 of
    // the 21 bytes the length rule demands for the date.
    case 18:
        // The date field defaults to today's local date at the moment the list is built, in
        // yyyy-MM-dd form.
        return {packedTextField(QStringLiteral("tag"), QStringLiteral("短 Tag"), 8),
                packedTextField(QStringLiteral("descriptor"), QStringLiteral("描述符"), 16),
                makeField(Kind::Date, QStringLiteral("date"), QStringLiteral("日期"),
                          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                          QStringLiteral("格式 YYYY-MM-DD，可表示 1900-2155 年"))};
    // 16777215 is 2^24-1, the largest value that fits the 3 bytes the length rule allows.
    case 19:
        return {makeIntegerRequestField(QStringLiteral("final_assembly_number"), QStringLiteral("最终装配号"), 0,
                                        16777215, QStringLiteral("0"), QStringLiteral("十进制 0-16777215"))};
    case 21:
    case 22:
        return {longTagField()};
    case 33:
        return {deviceVariablesField(4)};
    case 34:
        return {makeRealRequestField(QStringLiteral("damping_seconds"), QStringLiteral("PV 阻尼"), QStringLiteral("1.0"),
                                     QStringLiteral("工程值，单位 s"))};
    // The unit comes first and the upper range comes before the lower; this list order is also the
    // editor order.
    case 35:
        return {makeUnitRequestField(QStringLiteral("unit_code"), QStringLiteral("PV 量程单位")),
                rangeValueField(QStringLiteral("upper_range"), QStringLiteral("量程上限 URV")),
                rangeValueField(QStringLiteral("lower_range"), QStringLiteral("量程下限 LRV"))};
    // Optional, with an empty default. When the request data ends up empty, buildHartRequestFrame
    // inserts the profile's counter if one is known.
    case 38: {
        HartRequestFieldSpec counter =
            makeIntegerRequestField(QStringLiteral("configuration_change_counter"), QStringLiteral("组态变更计数器"), 0,
                                    65535, QString(), counterHint(profile.configurationChangeCounter));
        counter.optional = true;
        return {counter};
    }
    // The default 0.0 is the value the hint gives for leaving fixed mode, so sending the form
    // unchanged leaves fixed mode.
    case 40:
        return {makeRealRequestField(QStringLiteral("fixed_current"), QStringLiteral("固定模拟输出"), QStringLiteral("0.0"),
                                     QStringLiteral("电流模式单位 mA；电压模式单位 V DC；0 表示退出固定模式"))};
    case 44:
        return {makeUnitRequestField(QStringLiteral("unit_code"), QStringLiteral("PV 单位"))};
    case 45:
        return {measuredOutputField(QStringLiteral("4.0"))};
    case 46:
        return {measuredOutputField(QStringLiteral("20.0"))};
    case 47:
        return {makeChoiceRequestField(QStringLiteral("transfer_function"), QStringLiteral("PV 传递函数"),
                                       QStringLiteral("0"), transferFunctionOptions(), QStringLiteral("Common Table 3"))};
    case 81:
        return {deviceVariableField()};
    // The 7-byte length rule leaves room for a 4-byte float and one byte for each of the other
    // three fields.
    case 82:
        return {deviceVariableField(),
                makeChoiceRequestField(QStringLiteral("trim_point"), QStringLiteral("校正点"), QStringLiteral("1"),
                                       {{1, QStringLiteral("低点")}, {2, QStringLiteral("高点")}},
                                       QStringLiteral("Common Table 22")),
                makeUnitRequestField(QStringLiteral("unit_code"), QStringLiteral("校正单位")),
                rangeValueField(QStringLiteral("trim_value"), QStringLiteral("当前施加值"))};
    case 105:
        return {burstMessageField()};
    // A 16-bit command number plus a message number, which is the 3-byte format of the length
    // rule.
    case 108:
        return {makeIntegerRequestField(QStringLiteral("burst_command"), QStringLiteral("Burst 命令号"), 0, 65535,
                                        QStringLiteral("1"), QStringLiteral("16 位十进制命令号")),
                burstMessageField()};
    // The control code, then the message number, which is the 2-byte format of the length rule.
    case 109:
        return {makeChoiceRequestField(QStringLiteral("burst_control"), QStringLiteral("Burst 控制"), QStringLiteral("0"),
                                       {{0, QStringLiteral("关闭")},
                                        {1, QStringLiteral("仅 Token-Passing 链路启用")},
                                        {2, QStringLiteral("仅 TDMA 链路启用")},
                                        {3, QStringLiteral("TDMA 与 Token-Passing 链路启用")},
                                        {4, QStringLiteral("HART-IP 连接启用")}},
                                       QStringLiteral("Common Table 9")),
                burstMessageField()};
    // Any other command, including 36, 37, 41 and 42, gets no form.
    default:
        return {};
    }
}
