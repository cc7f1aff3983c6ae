/*
 * Turns the response payloads of common HART commands into display lines. decodeCommonResponse
 * picks a layout by command number, checks the payload length for that layout, and hands fixed
 * offsets to the row helpers. Those helpers read bytes, big-endian numbers, single-precision
 * floats, packed ASCII and unit codes. A payload that fails the length check, or a command without
 * a case, gives an empty list. byteAt and numberAt read 0 for any position outside the payload.
 * Unit and table texts come from lookups such as hartUnitText and commonTableEntryText.
 */
#include "hart/hartcommonresponses.h"

#include "hart/hartbytes.h"
#include "hart/hartcommontables.h"
#include "hart/hartpayloadencoder.h"

#include <QSet>

#include <cstring>

namespace {

const QString &invalidFloatText()
{
    static const QString text = QStringLiteral("NaN/无效");
    return text;
}

const QStringList &variableNames()
{
    static const QStringList names = {QStringLiteral("PV"), QStringLiteral("SV"), QStringLiteral("TV"),
                                      QStringLiteral("QV")};
    return names;
}

bool inside(const QByteArray &payload, int offset, int count)
{
    // The sum is taken in qsizetype so that a large offset plus count cannot overflow int.
    return offset >= 0 && count >= 0 && qsizetype(offset) + count <= payload.size();
}

// A byte outside the payload reads as 0; the row rules check lengths before they read, this
// only keeps a slip from reading past the end.
quint8 byteAt(const QByteArray &payload, int offset)
{
    return inside(payload, offset, 1) ? quint8(payload.at(offset)) : 0;
}

quint32 numberAt(const QByteArray &payload, int offset, int count)
{
    // A span that does not fit entirely gives 0, not the bytes that do fit.
    return inside(payload, offset, count) ? quint32(readBigEndianUnsigned(payload, offset, count)) : 0;
}

QString dec(qint64 value)
{
    return QString::number(value);
}

QString hex(quint32 value, int digits)
{
    // rightJustified pads with zeros but never cuts, so a value wider than digits keeps all of its
    // digits.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString hex2(quint8 value)
{
    return hex(value, 2);
}

QString floatAt(const QByteArray &payload, int offset, int unitOffset)
{
    return HartResponseDescriber::formatHartFloatWithUnitCode(payload, offset, unitOffset);
}

QString analogOutputLine(const QString &label, const QByteArray &payload)
{
    // The float at offset 0 carries no unit code, so the line names both possible units.
    return QStringLiteral("%1：%2（电流模式单位 mA；电压模式单位 V DC）")
        .arg(label, HartResponseDescriber::formatHartFloat(payload, 0, QString()));
}

QStringList identityLines(const QByteArray &p)
{
    const qsizetype len = p.size();
    // Device type and manufacturer are read up front. The manufacturer bytes at 17 and 18 are used
    // only once the payload reaches 19 bytes; otherwise the device type is shown as raw hex.
    const quint16 deviceType = quint16(numberAt(p, 1, 2));
    const quint16 manufacturer = quint16(numberAt(p, 17, 2));
    QStringList lines;
    if (len >= 19)
        lines << QStringLiteral("扩展设备类型：%1").arg(deviceTypeText(manufacturer, deviceType));
    else
        lines << QStringLiteral("扩展设备类型：0x%1").arg(hex(deviceType, 4));
    lines << QStringLiteral("最少请求前导符：%1").arg(dec(byteAt(p, 3)));
    lines << QStringLiteral("HART 修订：%1；设备修订：%2；软件修订：%3")
                 .arg(dec(byteAt(p, 4)), dec(byteAt(p, 5)), dec(byteAt(p, 6)));
    // Byte 7 packs the hardware revision in its upper five bits and the physical signal code in
    // its lower three: 0x2A gives revision 5 and code 2.
    const quint8 hardware = byteAt(p, 7);
    lines << QStringLiteral("硬件修订：%1；物理信号类型：%2（码 %3）")
                 .arg(dec(hardware >> 3), commonTableEntryText(QStringLiteral("10"), hardware & 7u), dec(hardware & 7));
    lines << QStringLiteral("设备标志：0x%1（%2）")
                 .arg(hex2(byteAt(p, 8)), commonTableFlagsText(QStringLiteral("11"), byteAt(p, 8)));
    lines << QStringLiteral("设备 ID：0x%1").arg(hex(numberAt(p, 9, 3), 6));
    // The remaining fields are optional tails, each shown only when the payload reaches the byte
    // it ends on.
    if (len >= 13)
        lines << QStringLiteral("响应前导符数：%1").arg(dec(byteAt(p, 12)));
    if (len >= 14)
        lines << QStringLiteral("最后设备变量码：%1").arg(dec(byteAt(p, 13)));
    if (len >= 16)
        lines << QStringLiteral("组态变更计数器：%1").arg(dec(numberAt(p, 14, 2)));
    if (len >= 17) {
        QString flags = commonTableFlagsText(QStringLiteral("17"), byteAt(p, 16));
        if (flags.isEmpty())
            flags = QStringLiteral("无已置位的标准状态");
        lines << QStringLiteral("扩展现场设备状态：0x%1（%2）").arg(hex2(byteAt(p, 16)), flags);
    }
    if (len >= 19)
        lines << QStringLiteral("制造商：%1").arg(manufacturerText(manufacturer));
    if (len >= 21)
        lines << QStringLiteral("私有标签分销商：0x%1").arg(hex(numberAt(p, 19, 2), 4));
    if (len >= 22)
        lines << QStringLiteral("设备 Profile：%1（码 %2）")
                     .arg(commonTableEntryText(QStringLiteral("57"), byteAt(p, 21)), dec(byteAt(p, 21)));
    return lines;
}

QStringList dynamicVariableLines(const QByteArray &p)
{
    QStringList lines = {analogOutputLine(QStringLiteral("模拟输出"), p)};
    // The analog output float sits at 0. Each variable k then has a unit byte at 4+5k and its
    // float at 5+5k, so it needs 9+5k bytes; a 14-byte payload shows PV and SV.
    for (int k = 0; k < 4 && p.size() >= 9 + 5 * k; ++k)
        lines << QStringLiteral("%1：%2").arg(variableNames().at(k), floatAt(p, 5 + 5 * k, 4 + 5 * k));
    return lines;
}

QStringList deviceVariableLines(const QByteArray &p)
{
    // Status byte 0 is followed by 8-byte slots (code, classification, unit, float, status) and
    // then a 4-byte timestamp. A 21-byte payload holds (21-5)/8 = 2 slots, with its timestamp at
    // 17..20.
    const int slotCount = int(p.size() - 5) / 8;
    QStringList lines = {QStringLiteral("扩展设备状态：0x%1").arg(hex2(byteAt(p, 0)))};
    for (int i = 0; i < slotCount; ++i) {
        const int s = 1 + 8 * i;
        lines << QStringLiteral("%1：%2；分类=%3；状态=0x%4")
                     .arg(HartResponseDescriber::deviceVariableText(byteAt(p, s), true), floatAt(p, s + 3, s + 2),
                          deviceVariableClassificationText(byteAt(p, s + 1)), hex2(byteAt(p, s + 7)));
    }
    const quint32 raw = numberAt(p, 1 + 8 * slotCount, 4);
    // The raw count is in 1/32 ms, so dividing by 32000 gives seconds: raw 32000 is 1 s.
    lines << QStringLiteral("时间戳：%1 s（raw=%2，1/32 ms）").arg(QString::number(raw / 32000.0, 'g', 10), dec(raw));
    return lines;
}

QStringList additionalStatusLines(const QByteArray &p)
{
    static const char *const names[] = {"标准状态 0", "标准状态 1", "模拟通道饱和", "标准状态 2", "标准状态 3",
                                        "模拟通道固定"};
    QStringList lines = {QStringLiteral("附加设备状态：%1").arg(hexBytes(p))};
    if (p.size() >= 7)
        lines << QStringLiteral("扩展设备状态：0x%1").arg(hex2(byteAt(p, 6)));
    if (p.size() >= 8)
        lines << QStringLiteral("设备工作模式：0x%1").arg(hex2(byteAt(p, 7)));
    // Bytes 8 to 13 take their names from the table at index j-8. The loop stops at byte 13 or at
    // the end of the payload, whichever comes first.
    for (int j = 8; j <= 13 && j < p.size(); ++j)
        lines << QStringLiteral("%1：0x%2").arg(QString::fromUtf8(names[j - 8]), hex2(byteAt(p, j)));
    return lines;
}

QString trimSupportText(quint8 code)
{
    // The common table text wins; the built-in wording covers only codes for which the table gives
    // empty text.
    const QString text = commonTableEntryText(QStringLiteral("22"), code);
    if (!text.isEmpty())
        return text;
    switch (code) {
    case 0:
        return QStringLiteral("不支持");
    case 1:
        return QStringLiteral("仅低点");
    case 2:
        return QStringLiteral("仅高点");
    case 3:
        return QStringLiteral("低点和高点");
    default:
        return QStringLiteral("未定义");
    }
}

} // namespace

namespace HartResponseDescriber {

// Tests membership in a fixed set and ignores the payload, so decodeCommonResponse can still
// return nothing for a listed number.
bool isCommonCommandDecoded(int command)
{
    static const QSet<int> decoded = {0,  1,  2,  3,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                      22, 33, 34, 35, 38, 40, 43, 44, 45, 46, 47, 48, 50, 81, 82, 105, 108, 109};
    return decoded.contains(command);
}

QStringList decodeCommonResponse(int command, const QByteArray &payload)
{
    const QByteArray &p = payload;
    const qsizetype len = p.size();
    // Each case checks the length its layout needs and breaks out to the empty result when the
    // payload is shorter, or not one of the allowed sizes.
    switch (command) {
    case 0:
    case 11:
    case 21:
        if (len >= 12)
            return identityLines(p);
        break;
    case 1:
        // Byte 0 is the PV unit code and bytes 1 to 4 hold the float.
        if (len >= 5)
            return {QStringLiteral("PV：%1").arg(floatAt(p, 1, 0))};
        break;
    case 2:
        if (len >= 8)
            return {analogOutputLine(QStringLiteral("模拟输出"), p),
                    QStringLiteral("量程百分比：%1").arg(formatHartFloat(p, 4, QStringLiteral("%")))};
        break;
    case 3:
        // Only the exact lengths for one to four dynamic variables are accepted.
        if (len == 9 || len == 14 || len == 19 || len == 24)
            return dynamicVariableLines(p);
        break;
    case 6:
    case 7:
        if (len >= 2)
            return {QStringLiteral("轮询地址：%1").arg(dec(byteAt(p, 0))),
                    QStringLiteral("回路电流模式：%1（码 %2 / 0x%3）")
                        .arg(loopCurrentModeText(byteAt(p, 1)), dec(byteAt(p, 1)), hex2(byteAt(p, 1)))};
        break;
    case 8:
        if (len >= 4) {
            QStringList lines;
            for (int k = 0; k < 4; ++k)
                lines << QStringLiteral("%1 分类：%2")
                             .arg(variableNames().at(k), deviceVariableClassificationText(byteAt(p, k)));
            return lines;
        }
        break;
    case 9:
        // 13 to 69 bytes in steps of 8 means one to eight slots plus the 5 bytes of status and
        // timestamp.
        if (len >= 13 && len <= 69 && (len - 5) % 8 == 0)
            return deviceVariableLines(p);
        break;
    case 12:
    case 17:
        if (len >= 1)
            return {QStringLiteral("Message：\"%1\"").arg(unpackPackedAscii(p, 0, int(qMin<qsizetype>(len, 24))))};
        break;
    case 13:
    case 18:
        // Tag takes packed bytes 0..5, Descriptor takes 6..17 and the date takes 18..20.
        if (len >= 21)
            return {QStringLiteral("Tag：%1").arg(unpackPackedAscii(p, 0, 6)),
                    QStringLiteral("Descriptor：%1").arg(unpackPackedAscii(p, 6, 12)),
                    QStringLiteral("Date：%1").arg(formatHartDate(p, 18))};
        break;
    case 14:
        if (len >= 16)
            return {QStringLiteral("PV 换能器序列号：%1（0x%2）").arg(dec(numberAt(p, 0, 3)), hex(numberAt(p, 0, 3), 6)),
                    QStringLiteral("传感器上限：%1").arg(floatAt(p, 4, 3)),
                    QStringLiteral("传感器下限：%1").arg(floatAt(p, 8, 3)),
                    QStringLiteral("最小量程：%1").arg(floatAt(p, 12, 3))};
        break;
    case 15:
        if (len >= 18)
            return {QStringLiteral("报警：%1（码 %2）；传递函数：%3（码 %4）")
                        .arg(commonTableEntryText(QStringLiteral("6"), byteAt(p, 0)), dec(byteAt(p, 0)),
                             commonTableEntryText(QStringLiteral("3"), byteAt(p, 1)), dec(byteAt(p, 1))),
                    QStringLiteral("量程上限：%1").arg(floatAt(p, 3, 2)),
                    QStringLiteral("量程下限：%1").arg(floatAt(p, 7, 2)),
                    QStringLiteral("阻尼：%1").arg(formatHartFloat(p, 11, QStringLiteral("s"))),
                    QStringLiteral("写保护：%1（码 %2）；保留码：%3；PV 模拟通道标志：0x%4")
                        .arg(commonTableEntryText(QStringLiteral("7"), byteAt(p, 15)), dec(byteAt(p, 15)),
                             dec(byteAt(p, 16)), hex2(byteAt(p, 17)))};
        break;
    case 16:
    case 19:
        if (len >= 3)
            return {QStringLiteral("最终装配号：%1（0x%2）").arg(dec(numberAt(p, 0, 3)), hex(numberAt(p, 0, 3), 6))};
        break;
    case 20:
    case 22:
        if (len >= 1)
            return {QStringLiteral("Long Tag：%1").arg(latin1UntilNul(p, 32))};
        break;
    case 33:
        // Each 6-byte slot is a variable code, a unit byte and a float.
        if (len == 6 || len == 12 || len == 18 || len == 24) {
            QStringList lines;
            for (int s = 0; s + 6 <= len; s += 6)
                lines << QStringLiteral("%1：%2").arg(deviceVariableText(byteAt(p, s), false), floatAt(p, s + 2, s + 1));
            return lines;
        }
        break;
    case 34:
        if (len >= 4)
            return {QStringLiteral("实际 PV 阻尼：%1").arg(formatHartFloat(p, 0, QStringLiteral("s")))};
        break;
    case 35:
        if (len >= 9)
            return {QStringLiteral("PV 量程上限：%1").arg(floatAt(p, 1, 0)),
                    QStringLiteral("PV 量程下限：%1").arg(floatAt(p, 5, 0))};
        break;
    case 38:
        if (len >= 2)
            return {QStringLiteral("组态变更计数器：%1").arg(dec(numberAt(p, 0, 2)))};
        break;
    case 40:
    case 45:
    case 46:
        if (len >= 4)
            return {analogOutputLine(QStringLiteral("实际模拟输出"), p)};
        break;
    case 44:
        if (len >= 1)
            return {QStringLiteral("PV 单位：%1（码 %2）").arg(unitCodeText(byteAt(p, 0), -1), dec(byteAt(p, 0)))};
        break;
    case 47:
        if (len >= 1)
            return {QStringLiteral("PV 传递函数：%1（码 %2）")
                        .arg(commonTableEntryText(QStringLiteral("3"), byteAt(p, 0)), dec(byteAt(p, 0)))};
        break;
    case 48:
        if (len >= 1)
            return additionalStatusLines(p);
        break;
    case 50:
        if (len >= 4)
            return {QStringLiteral("PV/SV/TV/QV 设备变量码：%1 / %2 / %3 / %4")
                        .arg(dec(byteAt(p, 0)), dec(byteAt(p, 1)), dec(byteAt(p, 2)), dec(byteAt(p, 3)))};
        break;
    case 81:
        if (len >= 23)
            return {QStringLiteral("设备变量码：%1；Trim 支持：%2（码 %3）")
                        .arg(dec(byteAt(p, 0)), trimSupportText(byteAt(p, 1)), dec(byteAt(p, 1))),
                    QStringLiteral("低点范围：%1 … %2").arg(floatAt(p, 3, 2), floatAt(p, 7, 2)),
                    QStringLiteral("高点范围：%1 … %2；最小差值：%3")
                        .arg(floatAt(p, 11, 2), floatAt(p, 15, 2), floatAt(p, 19, 2))};
        break;
    case 82:
        if (len >= 7)
            return {QStringLiteral("设备变量码：%1；Trim Point：%2（码 %3）；单位：%4（码 %5）")
                        .arg(dec(byteAt(p, 0)), commonTableEntryText(QStringLiteral("22"), byteAt(p, 1)),
                             dec(byteAt(p, 1)), unitCodeText(byteAt(p, 2), -1), dec(byteAt(p, 2))),
                    QStringLiteral("仪表采用的校正值：%1").arg(floatAt(p, 3, 2))};
        break;
    case 105:
        if (len >= 1) {
            qint64 burstCommand = -1;
            // When byte 1 is 31 and the payload reaches 14 bytes, the burst command is the
            // two-byte number at 12..13. A payload of 2 to 13 bytes shows byte 1 itself, even when
            // it is 31, and a 1-byte payload shows -1.
            if (len >= 14 && byteAt(p, 1) == 31)
                burstCommand = numberAt(p, 12, 2);
            else if (len >= 2)
                burstCommand = byteAt(p, 1);
            return {QStringLiteral("Burst 状态码：%1；命令：CMD %2").arg(dec(byteAt(p, 0)), dec(burstCommand))};
        }
        break;
    case 108:
        if (len >= 1)
            return {QStringLiteral("Burst 命令：CMD %1").arg(dec(len >= 3 ? numberAt(p, 0, 2) : byteAt(p, 0)))};
        break;
    case 109:
        // The message number comes from byte 1, which reads as 0 on a 1-byte payload.
        if (len >= 1)
            return {QStringLiteral("Burst 控制：%1（码 %2）；消息号：%3")
                        .arg(commonTableEntryText(QStringLiteral("9"), byteAt(p, 0)), dec(byteAt(p, 0)),
                             dec(byteAt(p, 1)))};
        break;
    default:
        break;
    }
    return {};
}

QString formatHartFloat(const QByteArray &payload, int offset, const QString &unit)
{
    if (!inside(payload, offset, 4))
        return invalidFloatText();
    const quint32 bits = quint32(readBigEndianUnsigned(payload, offset, 4));
    // An exponent field of all ones means infinity or NaN, and both are shown as the invalid text.
    if (((bits >> 23) & 0xFF) == 0xFF)
        return invalidFloatText();
    float value = 0;
    // memcpy reinterprets the assembled 32 bits as a float without a pointer cast; bits 0x3F800000
    // show as 1.
    std::memcpy(&value, &bits, sizeof value);
    const QString number = QString::number(double(value), 'g', 8);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString formatHartFloatWithUnitCode(const QByteArray &payload, int offset, int unitOffset)
{
    // A unit byte outside the payload leaves the number without a suffix.
    const QString unit = inside(payload, unitOffset, 1) ? hartUnitText(quint8(payload.at(unitOffset))) : QString();
    return formatHartFloat(payload, offset, unit);
}

QString formatHartDate(const QByteArray &payload, int offset)
{
    if (!inside(payload, offset, 3))
        return {};
    const QLatin1Char zero('0');
    // The bytes are day, month and year minus 1900, printed as zero-padded year-month-day.
    return QStringLiteral("%1-%2-%3")
        .arg(QStringLiteral("%1").arg(int(byteAt(payload, offset + 2)) + 1900, 4, 10, zero),
             QStringLiteral("%1").arg(int(byteAt(payload, offset + 1)), 2, 10, zero),
             QStringLiteral("%1").arg(int(byteAt(payload, offset)), 2, 10, zero));
}

QString unpackPackedAscii(const QByteArray &payload, int offset, int count)
{
    if (offset < 0 || count <= 0 || offset >= payload.size())
        return {};
    // count is clamped to the bytes left after offset.
    return unpackHartPackedAscii(payload.mid(offset, qMin<qsizetype>(count, payload.size() - offset)));
}

QString latin1UntilNul(const QByteArray &payload, int count)
{
    QByteArray text = payload.left(qMax(count, 0));
    // The text ends at the first NUL or after count bytes, whichever comes first.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return QString::fromLatin1(text);
}

QString deviceVariableText(quint8 code, bool legacy)
{
    // Codes 246 to 249 map to PV, SV, TV and QV in that order.
    if (code >= 246 && code <= 249)
        return QStringLiteral("%1（标准动态变量码 %2）").arg(variableNames().at(code - 246), dec(code));
    // With legacy set, as command 9 does, codes 0 to 3 also note their PV..QV mapping; command 33
    // passes false.
    if (legacy && code <= 3)
        return QStringLiteral("设备变量 %1（无设备变量表的旧设备可兼容映射为 %2）").arg(dec(code), variableNames().at(code));
    return QStringLiteral("设备变量 %1").arg(dec(code));
}

} // namespace HartResponseDescriber

QString hartUnitText(quint8 unitCode)
{
    // Code 250 gives empty text, so formatHartFloat prints the bare number. A code without a table
    // label is shown as "unit" followed by its number.
    if (unitCode == 250)
        return {};
    const QString label = unitCodeLabel(unitCode, -1);
    return label.isEmpty() ? QStringLiteral("unit %1").arg(unitCode) : label;
}
