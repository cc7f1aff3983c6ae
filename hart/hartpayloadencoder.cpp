/*
 * Builds the request data bytes for built-in commands from text fields keyed by name, and supplies
 * the field readers and the HART packed-ASCII conversion they use. encodingPlan maps a command
 * number to an ordered list of steps; encodeBuiltinRequestPayload runs readStep on each step and
 * appends its bytes, so field order in the payload follows the plan. Each reader validates its
 * text and, on failure, writes a message through the context's error pointer and returns false,
 * which ends the whole encoding with an empty payload.
 */
#include "hart/hartpayloadencoder.h"

#include "hart/hartbytes.h"
#include "hart/hartdeviceprofile.h"
#include "hart/hartpayloadsize.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

enum class Reader { Unsigned, Float, PackedAscii, Latin1, CodeList, Date, Counter };

// One value of a command's request data, in payload order. For Unsigned, first..second is the
// range and width the byte count; PackedAscii: first characters into second bytes; Latin1:
// first characters; CodeList: first codes at most.
struct EncodingStep
{
    QString key;
    Reader reader;
    QString label;
    quint64 first = 0;
    quint64 second = 0;
    // Only Unsigned steps use width; steps built with braces leave it 0.
    int width = 0;
};

EncodingStep unsignedStep(const QString &key, const QString &label, quint64 minimum, quint64 maximum, int width)
{
    return {key, Reader::Unsigned, label, minimum, maximum, width};
}

EncodingStep floatStep(const QString &key, const QString &label)
{
    return {key, Reader::Float, label};
}

EncodingStep byteStep(const QString &key, const QString &label)
{
    return unsignedStep(key, label, 0, 255, 1);
}

// An empty plan means the command takes no request fields; encoding then yields an empty payload
// with a cleared error.
QList<EncodingStep> encodingPlan(int commandNumber)
{
    const QString deviceVariables = QStringLiteral("device_variables");
    const QString deviceVariable = QStringLiteral("device_variable");
    const QString burstMessage = QStringLiteral("burst_message");
    switch (commandNumber) {
    case 6:
        return {unsignedStep(QStringLiteral("polling_address"), QStringLiteral("轮询地址"), 0, 63, 1),
                unsignedStep(QStringLiteral("loop_current_mode"), QStringLiteral("回路电流模式"), 0, 1, 1)};
    case 9:
        // Up to eight codes for command 9 and four for command 33, so the payload length follows
        // the number of codes given.
        return {{deviceVariables, Reader::CodeList, QStringLiteral("设备变量码"), 8}};
    case 11:
        // Eight 6-bit characters take 48 bits, so six bytes; the message and descriptor use the
        // same 4-to-3 ratio (32 to 24, 16 to 12).
        return {{QStringLiteral("tag"), Reader::PackedAscii, QStringLiteral("短 Tag"), 8, 6}};
    case 17:
        return {{QStringLiteral("message"), Reader::PackedAscii, QStringLiteral("Message"), 32, 24}};
    case 18:
        return {{QStringLiteral("tag"), Reader::PackedAscii, QStringLiteral("短 Tag"), 8, 6},
                {QStringLiteral("descriptor"), Reader::PackedAscii, QStringLiteral("描述符"), 16, 12},
                {QStringLiteral("date"), Reader::Date, QString()}};
    case 19:
        return {unsignedStep(QStringLiteral("final_assembly_number"), QStringLiteral("最终装配号"), 0, 16777215, 3)};
    case 21:
    case 22:
        return {{QStringLiteral("long_tag"), Reader::Latin1, QStringLiteral("Long Tag"), 32}};
    case 33:
        return {{deviceVariables, Reader::CodeList, QStringLiteral("设备变量码"), 4}};
    case 34:
        return {floatStep(QStringLiteral("damping_seconds"), QStringLiteral("PV 阻尼"))};
    case 35:
        return {byteStep(QStringLiteral("unit_code"), QStringLiteral("PV 量程单位码")),
                floatStep(QStringLiteral("upper_range"), QStringLiteral("量程上限 URV")),
                floatStep(QStringLiteral("lower_range"), QStringLiteral("量程下限 LRV"))};
    case 38:
        return {{QStringLiteral("configuration_change_counter"), Reader::Counter, QStringLiteral("组态变更计数器")}};
    case 40:
        return {floatStep(QStringLiteral("fixed_current"), QStringLiteral("固定回路电流"))};
    case 44:
        return {byteStep(QStringLiteral("unit_code"), QStringLiteral("PV 单位码"))};
    case 45:
    case 46:
        return {floatStep(QStringLiteral("measured_current"), QStringLiteral("外部实测电流"))};
    case 47:
        return {byteStep(QStringLiteral("transfer_function"), QStringLiteral("PV 传递函数"))};
    case 81:
        return {byteStep(deviceVariable, QStringLiteral("设备变量码"))};
    case 82:
        return {byteStep(deviceVariable, QStringLiteral("设备变量码")),
                unsignedStep(QStringLiteral("trim_point"), QStringLiteral("校正点"), 1, 2, 1),
                byteStep(QStringLiteral("unit_code"), QStringLiteral("校正单位码")),
                floatStep(QStringLiteral("trim_value"), QStringLiteral("当前施加值"))};
    case 105:
        return {byteStep(burstMessage, QStringLiteral("Burst 消息号"))};
    case 108:
        return {unsignedStep(QStringLiteral("burst_command"), QStringLiteral("Burst 命令号"), 0, 65535, 2),
                byteStep(burstMessage, QStringLiteral("Burst 消息号"))};
    case 109:
        return {unsignedStep(QStringLiteral("burst_control"), QStringLiteral("Burst 控制"), 0, 4, 1),
                byteStep(burstMessage, QStringLiteral("Burst 消息号"))};
    default:
        return {};
    }
}

// A null error pointer is allowed; the message is then dropped and only the false return reports
// the failure.
void setError(const HartFieldReadContext &context, const QString &message)
{
    if (context.error)
        *context.error = message;
}

bool isDecimalDigits(const QString &text)
{
    // Only ASCII digits match, so empty text, signs, spaces inside the number and other scripts'
    // digits are rejected before conversion.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// The text as code points, so that a character outside the BMP counts and is named whole.
QList<uint> codePoints(const QString &text)
{
    return text.toUcs4();
}

QString characterText(uint c)
{
    const char32_t codePoint = c;
    return QString::fromUcs4(&codePoint, 1);
}

bool readDate(const HartFieldReadContext &context, QByteArray *value)
{
    static const QRegularExpression isoDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString text = context.values.value(QStringLiteral("date")).trimmed();
    const QDate date = isoDate.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
    // The year is sent as year minus 1900 in one byte, so 1900 gives 0 and 2155 gives 255, the
    // largest byte value.
    if (!date.isValid() || date.year() < 1900 || date.year() > 2155) {
        setError(context, QStringLiteral("日期必须是 1900-01-01 至 2155-12-31 范围内的 YYYY-MM-DD。"));
        return false;
    }
    *value = QByteArray();
    value->append(char(date.day()));
    value->append(char(date.month()));
    value->append(char(date.year() - 1900));
    return true;
}

bool readCounter(const HartFieldReadContext &context, const EncodingStep &step, const HartDeviceProfile &profile,
                 QByteArray *value)
{
    if (context.values.value(step.key).trimmed().isEmpty()) {
        // An untouched field sends the counter read by CMD 0; without one the frame writer decides.
        const int counter = profile.configurationChangeCounter;
        *value = counter >= 0 && counter <= 65535 ? bigEndianBytes(quint64(counter), 2) : QByteArray();
        return true;
    }
    quint64 counter = 0;
    if (!readUnsignedField(context, step.key, step.label, 0, 65535, &counter))
        return false;
    *value = bigEndianBytes(counter, 2);
    return true;
}

bool readStep(const HartFieldReadContext &context, const EncodingStep &step, const HartDeviceProfile &profile,
              QByteArray *bytes)
{
    switch (step.reader) {
    case Reader::Unsigned: {
        quint64 number = 0;
        if (!readUnsignedField(context, step.key, step.label, step.first, step.second, &number))
            return false;
        *bytes = bigEndianBytes(number, step.width);
        return true;
    }
    // The float's bit pattern is copied into an integer with memcpy and sent as four big-endian
    // bytes, which is the single-precision layout on the usual IEEE-754 platforms.
    case Reader::Float: {
        float number = 0;
        if (!readFloatField(context, step.key, step.label, &number))
            return false;
        quint32 pattern = 0;
        std::memcpy(&pattern, &number, sizeof pattern);
        *bytes = bigEndianBytes(pattern, 4);
        return true;
    }
    case Reader::PackedAscii:
        return readPackedAsciiField(context, step.key, step.label, int(step.first), int(step.second), bytes);
    case Reader::Latin1:
        return readLatin1Field(context, step.key, step.label, int(step.first), bytes);
    case Reader::CodeList:
        return readCodeListField(context, step.key, step.label, int(step.first), bytes);
    case Reader::Date:
        return readDate(context, bytes);
    case Reader::Counter:
        return readCounter(context, step, profile, bytes);
    }
    // Reached only for an enum value outside the listed cases.
    return false;
}

} // namespace

// True exactly when encodingPlan lists at least one step for the command.
bool builtinCommandHasRequestFields(int commandNumber)
{
    return !encodingPlan(commandNumber).isEmpty();
}

QByteArray encodeBuiltinRequestPayload(int commandNumber, const QHash<QString, QString> &values,
                                       const HartDeviceProfile &profile, QString *error)
{
    // Cleared first, because the readers write the error only when they fail; after success it
    // stays empty.
    if (error)
        error->clear();
    const HartFieldReadContext context{values, error};
    QByteArray payload;
    for (const EncodingStep &step : encodingPlan(commandNumber)) {
        QByteArray bytes;
        if (!readStep(context, step, profile, &bytes))
            return {};
        payload.append(bytes);
    }
    return payload;
}

QByteArray packHartPackedAscii(const QString &text, int byteCount)
{
    if (byteCount <= 0)
        return {};
    // Slot i holds character i, or a blank past the end of the text. 64-bit positions: a DD
    // field may ask for any length.
    const auto code = [&text](qint64 slot) -> quint8 {
        const char16_t c = slot < text.size() ? text.at(slot).unicode() : u' ';
        // A character above 0xFF becomes 0 and is then replaced by a blank, like control
        // characters and anything above underscore after lower-case letters are folded.
        int latin1 = c > 0xFF ? 0 : int(c);
        if (latin1 >= 'a' && latin1 <= 'z')
            latin1 -= 'a' - 'A';
        if (latin1 < 0x20 || latin1 > 0x5F)
            latin1 = 0x20;
        // Keeping the low six bits maps 0x40–0x5F to 0x00–0x1F and keeps 0x20–0x3F as is: 'A'
        // gives 0x01, a blank 0x20.
        return quint8(latin1 & 0x3F);
    };
    QByteArray packed(byteCount, '\0');
    // Four 6-bit codes fill three bytes; a remainder of one or two bytes stays 0x00.
    for (qint64 group = 0; group < byteCount / 3; ++group) {
        const quint8 c0 = code(group * 4);
        const quint8 c1 = code(group * 4 + 1);
        const quint8 c2 = code(group * 4 + 2);
        const quint8 c3 = code(group * 4 + 3);
        // The shifts overflow eight bits on purpose; the char conversion keeps only the low byte
        // of each.
        packed[group * 3] = char((c0 << 2) | (c1 >> 4));
        packed[group * 3 + 1] = char((c1 << 4) | (c2 >> 2));
        packed[group * 3 + 2] = char((c2 << 6) | c3);
    }
    return packed;
}

QString unpackHartPackedAscii(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() / 3 * 4);
    // A trailing one or two bytes that do not make a whole group are ignored.
    for (qsizetype group = 0; group + 3 <= bytes.size(); group += 3) {
        const quint32 bits = (quint32(quint8(bytes.at(group))) << 16) | (quint32(quint8(bytes.at(group + 1))) << 8)
                             | quint32(quint8(bytes.at(group + 2)));
        for (int shift = 18; shift >= 0; shift -= 6) {
            const quint32 code = (bits >> shift) & 0x3F;
            // Codes with bit 0x20 set stand for 0x20–0x3F themselves, the others get 0x40 added,
            // so 04 28 20 unpacks to "AB" plus two blanks.
            text.append(QChar(char16_t((code & 0x20) ? code : (code | 0x40))));
        }
    }
    // Trailing blanks, including those added as padding by packHartPackedAscii, are removed.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString payloadSizeMessage(int actualSize, int expectedSize, const QString &message)
{
    // The same text as the size rules of the frame writer.
    return exactPayloadSizeText(actualSize, expectedSize, message);
}

bool readUnsignedField(const HartFieldReadContext &context, const QString &key, const QString &label,
                       quint64 minimum, quint64 maximum, quint64 *value)
{
    const QString text = context.values.value(key).trimmed();
    bool ok = isDecimalDigits(text);
    // The conversion still reports failure for digit strings too large for 64 bits, such as twenty
    // nines.
    const quint64 number = ok ? text.toULongLong(&ok, 10) : 0;
    // Both bounds are inclusive; "300" for a one-byte field fails with a message that shows the
    // 0-255 range.
    if (!ok || number < minimum || number > maximum) {
        setError(context, QStringLiteral("%1必须是 %2-%3 的十进制整数。").arg(label, QString::number(minimum), QString::number(maximum)));
        return false;
    }
    *value = number;
    return true;
}

bool readFloatField(const HartFieldReadContext &context, const QString &key, const QString &label, float *value)
{
    QLocale c = QLocale::c();
    // "1,5" or "1,500" must not pass as a grouped number.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(context.values.value(key).trimmed(), &ok);
    // A double that is finite but outside float range, such as 1e39, becomes infinite when
    // narrowed and is rejected by the second finiteness test.
    const float narrowed = ok && std::isfinite(number) ? float(number) : 0.0f;
    if (!ok || !std::isfinite(number) || !std::isfinite(narrowed)) {
        setError(context, QStringLiteral("%1必须是有效的十进制数值。").arg(label));
        return false;
    }
    *value = narrowed;
    return true;
}

bool readPackedAsciiField(const HartFieldReadContext &context, const QString &key, const QString &label,
                          int maxCharacters, int byteCount, QByteArray *value)
{
    const QList<uint> characters = codePoints(context.values.value(key));
    // The length is counted in code points before folding, so the limit is the number of
    // characters the user typed.
    if (characters.size() > maxCharacters) {
        setError(context, QStringLiteral("%1最多允许 %2 个字符。").arg(label, QString::number(maxCharacters)));
        return false;
    }
    QString upper;
    for (const uint c : characters) {
        const uint folded = QChar::toUpper(c);
        // Lower-case letters fold into range, but characters such as a backtick, braces or a tilde
        // stay above 0x5F and are refused.
        if (folded < 0x20 || folded > 0x5F) {
            setError(context, QStringLiteral("%1包含 HART Packed ASCII 不支持的字符：%2").arg(label, characterText(c)));
            return false;
        }
        upper.append(QChar(char16_t(folded)));
    }
    // Pack the folded text, so that a letter accepted through its upper-case form (such as the
    // dotless i) is sent as that letter rather than as a blank.
    *value = packHartPackedAscii(upper, byteCount);
    return true;
}

bool readLatin1Field(const HartFieldReadContext &context, const QString &key, const QString &label,
                     int maxCharacters, QByteArray *value)
{
    const QList<uint> characters = codePoints(context.values.value(key));
    if (characters.size() > maxCharacters) {
        setError(context, QStringLiteral("%1最多允许 %2 个字符。").arg(label, QString::number(maxCharacters)));
        return false;
    }
    // The field always takes maxCharacters bytes: "AB" with a limit of 32 gives 'A', 'B' and
    // thirty zero bytes.
    QByteArray bytes(maxCharacters, '\0');
    for (int i = 0; i < characters.size(); ++i) {
        if (characters.at(i) > 0xFF) {
            setError(context, QStringLiteral("%1包含 ISO Latin-1 不支持的字符：%2").arg(label, characterText(characters.at(i))));
            return false;
        }
        bytes[i] = char(characters.at(i));
    }
    *value = bytes;
    return true;
}

bool readCodeListField(const HartFieldReadContext &context, const QString &key, const QString &label, int maxCount,
                       QByteArray *value)
{
    // Codes may be separated by white space, ASCII or full-width commas, or ASCII or full-width
    // semicolons, in any mix; "1, 2；3" gives 01 02 03.
    static const QRegularExpression separators(QStringLiteral("[\\s,，;；]+"));
    const QStringList parts = context.values.value(key).trimmed().split(separators, Qt::SkipEmptyParts);
    // Blank input fails here, since at least one code is required.
    if (parts.isEmpty() || parts.size() > maxCount) {
        setError(context, QStringLiteral("%1必须包含 1-%2 个十进制码。").arg(label, QString::number(maxCount)));
        return false;
    }
    QByteArray bytes;
    for (const QString &part : parts) {
        bool ok = isDecimalDigits(part);
        const quint64 code = ok ? part.toULongLong(&ok, 10) : 0;
        if (!ok || code > 255) {
            setError(context, QStringLiteral("%1中的“%2”不是 0-255 的十进制码。").arg(label, part));
            return false;
        }
        bytes.append(char(code));
    }
    *value = bytes;
    return true;
}
