/*
 * Turns the data bytes of a HART response into display fields by matching the command to one DD
 * template in the catalog and walking that template's response item ids in order. findTemplate
 * picks the template, and decodingContext gathers the command definition, objects and variables of
 * the same DD source. dataStart places the first value byte after the status bytes, and also after
 * the 254 expansion code of command 0 unless the template names it. Each kept item takes its type,
 * length, offset, bit mask and options from the definition field at the same index when a
 * definition exists, else from its DD object. formatDdValue then turns the field's bytes into
 * text, and the remaining functions build display lines and type descriptions from the decoded
 * fields.
 */
#include "hart/dd/ddresponsedecoder.h"

#include "hart/dd/ddcommanddefinitions.h"
#include "hart/dd/ddpayloadfields.h"
#include "hart/hartbytes.h"
#include "hart/hartpayloadencoder.h"
#include "hart/dd/hartddhelpers.h"

#include <QHash>
#include <QStringList>

#include <cstring>

namespace {

// Exact, case-sensitive comparison; every caller in this file passes an upper-cased type name.
bool isOneOf(const QString &type, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (type == QLatin1String(name))
            return true;
    }
    return false;
}

bool isTextType(const QString &type)
{
    return isOneOf(type, {"PACKED_ASCII", "ASCII", "PASSWORD"});
}

bool isTimeType(const QString &type)
{
    return isOneOf(type, {"TIME_VALUE", "TIME"});
}

bool isCodeType(const QString &type)
{
    return isOneOf(type, {"ENUMERATED", "BIT_ENUMERATED", "UNSIGNED", "INDEX"});
}

// Upper-case hex, left-filled with zeros to two digits per byte, and a longer number is kept
// whole. For example, value 0x1A with byteCount 2 gives "001A", and a negative byteCount pads
// nothing.
QString paddedHex(quint64 value, int byteCount)
{
    return QString::number(value, 16).toUpper().rightJustified(qMax(byteCount, 0) * 2, QLatin1Char('0'));
}

// Uses the first option whose value equals the low 32 bits of value taken as qint32. If
// payloadFieldOptionText gives "Linear" for option 3, a one-byte value 3 shows as "Linear (3,
// 0x03)"; with no match or an empty label it shows as "3 (0x03)".
QString enumerationText(quint64 value, int byteCount, const QList<HartPayloadOption> &options)
{
    const QString hex = paddedHex(value, byteCount);
    QString label;
    for (const HartPayloadOption &option : options) {
        if (option.value == qint32(quint32(value))) {
            label = payloadFieldOptionText(option);
            break;
        }
    }
    if (label.isEmpty())
        return QStringLiteral("%1 (0x%2)").arg(QString::number(value), hex);
    return QStringLiteral("%1 (%2, 0x%3)").arg(label, QString::number(value), hex);
}

// Collects every option whose bits are all set in value, in option order and without repeated
// labels, using the option text or else its name; an option of value 0 matches only a value of 0.
// For example, value 0x05 with options 1 "A", 4 "B" and 2 "C" gives "A | B (5, 0x05)".
QString bitEnumerationText(quint64 value, int byteCount, const QList<HartPayloadOption> &options)
{
    const QString hex = paddedHex(value, byteCount);
    QStringList labels;
    for (const HartPayloadOption &option : options) {
        const quint64 bits = quint32(option.value);
        const bool matches = bits != 0 ? (value & bits) == bits : value == 0;
        const QString label = option.text.isEmpty() ? option.name : option.text;
        if (matches && !label.isEmpty() && !labels.contains(label))
            labels.append(label);
    }
    if (labels.isEmpty())
        return QStringLiteral("%1 (0x%2)").arg(QString::number(value), hex);
    return QStringLiteral("%1 (%2, 0x%3)").arg(labels.join(QStringLiteral(" | ")), QString::number(value), hex);
}

// The part of count bytes at start that lies inside bytes.
QByteArray clampedSlice(const QByteArray &bytes, int start, int count)
{
    const qint64 size = bytes.size();
    // Both ends are clamped to 0..size in 64-bit arithmetic, so a negative start, a negative count
    // or start plus count beyond int range never reaches outside. For example, with size 5, start
    // 3 and count 4, bytes 3 and 4 are returned.
    const qint64 from = qBound(qint64(0), qint64(start), size);
    const qint64 to = qBound(from, qint64(start) + qMax(count, 0), size);
    return bytes.mid(from, to - from);
}

// Everything decoding needs from one DD source: the chosen template, the matching command
// definition (valid only when hasDefinition is true), and that source's objects and variables
// keyed by item id.
struct DecodingContext
{
    DdCommand templateCommand;
    HartCommandDefinition definition;
    bool hasDefinition = false;
    QHash<quint32, DdObject> objects;
    QHash<quint32, DdVariable> variables;
};

// The template that answers for the command, or false when none or more than one source does.
bool findTemplate(const DdCatalog &catalog, int commandNumber, const QString &sourceTag, DdCommand *found)
{
    const QString wantedSource = canonicalDdDeviceKey(sourceTag);
    QList<DdCommand> candidates;
    QStringList sources;
    // Only templates that list response items count, and with a sourceTag only those whose
    // canonical source key equals the canonical tag.
    for (const DdCommand &command : catalog.commands()) {
        if (command.commandNumber != commandNumber || command.responseItemIds.isEmpty())
            continue;
        const QString source = canonicalDdDeviceKey(command.source);
        if (!sourceTag.isEmpty() && source != wantedSource)
            continue;
        candidates.append(command);
        if (!sources.contains(source))
            sources.append(source);
    }
    // Templates for the same command number from two distinct sources are ambiguous, so nothing is
    // decoded; several templates from one source are allowed.
    if (candidates.isEmpty() || sources.size() > 1)
        return false;
    *found = candidates.first();
    // Among one source's candidates, the first whose parse status starts with "fm8 template
    // parsed" is preferred, and otherwise the first one found is kept.
    for (const DdCommand &command : std::as_const(candidates)) {
        if (command.parseStatus.startsWith(QLatin1String("fm8 template parsed"))) {
            *found = command;
            break;
        }
    }
    return true;
}

// Takes the first definition that matches the command number, the template's item id and its
// source, and has at least one response field. A repeated object item id replaces the earlier
// entry through QHash::insert, while the contains check keeps the first variable with a given id.
DecodingContext decodingContext(const DdCatalog &catalog, const DdCommand &templateCommand)
{
    DecodingContext context;
    context.templateCommand = templateCommand;
    const QString source = canonicalDdDeviceKey(templateCommand.source);
    for (const HartCommandDefinition &definition : ddCommandDefinitions(catalog)) {
        if (definition.commandNumber == templateCommand.commandNumber && definition.ddItemId == templateCommand.itemId
            && canonicalDdDeviceKey(definition.ddRevision) == source && !definition.responseFields.isEmpty()) {
            context.definition = definition;
            context.hasDefinition = true;
            break;
        }
    }
    for (const DdObject &object : catalog.objects()) {
        if (canonicalDdDeviceKey(object.source) == source)
            context.objects.insert(object.itemId, object);
    }
    for (const DdVariable &variable : catalog.variables()) {
        if (canonicalDdDeviceKey(variable.source) == source && !context.variables.contains(variable.itemId))
            context.variables.insert(variable.itemId, variable);
    }
    return context;
}

int dataStart(const DecodingContext &context, int commandNumber, const QByteArray &data)
{
    // Value bytes normally follow the two status bytes; an extended command (number 256 and up)
    // also carries its two command number bytes there, so its values start at 4.
    const int start = commandNumber < 256 ? 2 : 4;
    if (commandNumber != 0 || data.size() < 3 || quint8(data.at(2)) != 254)
        return start;
    // Command 0 answers of HART 5 and later carry the 254 expansion code first; skip it unless the
    // template itself names it as a field.
    for (const quint32 id : context.templateCommand.responseItemIds) {
        const QString name = context.objects.value(id).name;
        if (isStatusFieldName(name) || (context.hasDefinition && name.isEmpty()))
            continue;
        const QString lowered = name.trimmed().toLower();
        if (lowered == QLatin1String("expansion_code") || lowered == QLatin1String("expansion_byte")
            || lowered == QLatin1String("cmd0_expansion_code"))
            return start;
        break;
    }
    return 3;
}

} // namespace

// Dispatches on the upper-cased type. FLOAT and DOUBLE need all 4 or 8 bytes whatever count says,
// text types show whatever arrived, dates need 3 bytes, and integer-like types need all count
// bytes. Every other type, and every shortfall, returns the raw hex.
QString formatDdValue(const QString &typeName, const QByteArray &bytes, int start, int count, bool *decoded,
                      const QList<HartPayloadOption> &options)
{
    if (decoded)
        *decoded = true;
    const QString type = typeName.toUpper();
    const qint64 size = bytes.size();
    // Checks in 64-bit arithmetic that length bytes starting at start fit inside bytes.
    const auto present = [&](qint64 length) { return start >= 0 && length >= 0 && qint64(start) + length <= size; };
    // Whatever of the requested bytes exists, shown as hex when the value cannot be read.
    const auto raw = [&]() {
        if (decoded)
            *decoded = false;
        return hexBytes(clampedSlice(bytes, start, count));
    };

    if (type == QLatin1String("FLOAT")) {
        if (!present(4))
            return raw();
        // The big-endian bit pattern is copied into a float with memcpy rather than converted as a
        // number, so 0x3F800000 shows as 1; seven significant digits suit single precision.
        const quint32 bits = quint32(readBigEndianUnsigned(bytes, start, 4));
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return QString::number(value, 'g', 7);
    }
    if (type == QLatin1String("DOUBLE")) {
        if (!present(8))
            return raw();
        const quint64 bits = readBigEndianUnsigned(bytes, start, 8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return QString::number(value, 'g', 12);
    }
    // A cut text still shows what arrived, but is not reported as a complete value.
    if (isTextType(type) && decoded && !present(qMax(count, 0)))
        *decoded = false;
    if (type == QLatin1String("PACKED_ASCII"))
        return unpackHartPackedAscii(clampedSlice(bytes, start, count));
    if (type == QLatin1String("ASCII") || type == QLatin1String("PASSWORD")) {
        QByteArray text = clampedSlice(bytes, start, count);
        // Text ends at the first NUL byte, and everything after it is dropped.
        const qsizetype zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        return QString::fromLatin1(text);
    }
    if (type == QLatin1String("DATE") || type == QLatin1String("HART_DATE")) {
        if (!present(3))
            return raw();
        // The day is at start, the month next and the year, stored as an offset from 1900, last;
        // the output is printed year-month-day with zero fill.
        return QStringLiteral("%1-%2-%3")
            .arg(int(quint8(bytes.at(start + 2))) + 1900, 4, 10, QLatin1Char('0'))
            .arg(int(quint8(bytes.at(start + 1))), 2, 10, QLatin1Char('0'))
            .arg(int(quint8(bytes.at(start))), 2, 10, QLatin1Char('0'));
    }

    const bool known = isOneOf(type, {"INTEGER", "UNSIGNED", "INDEX", "ENUMERATED", "BIT_ENUMERATED", "TIME_VALUE",
                                      "TIME"});
    if (!known || !present(qMax(count, 0)))
        return raw();
    // A count of 0 reads as value 0 without touching the bytes.
    const quint64 value = count > 0 ? readBigEndianUnsigned(bytes, start, count) : 0;
    if (type == QLatin1String("INTEGER")) {
        qint64 signedValue = qint64(value);
        // Sign extension for fields of 1 to 7 bytes: when the field's top bit is set, all higher
        // bits are filled, so the two bytes FF FE give -2. An 8-byte value already carries its
        // sign through the cast.
        if (count > 0 && count < 8 && (value >> (8 * count - 1)) & 1)
            signedValue = qint64(value | (~quint64(0) << (8 * count)));
        return QString::number(signedValue);
    }
    if (type == QLatin1String("ENUMERATED"))
        return enumerationText(value, count, options);
    if (type == QLatin1String("BIT_ENUMERATED"))
        return bitEnumerationText(value, count, options);
    if (isTimeType(type))
        return QString::number(double(value) * 0.03125, 'g', 12);
    // UNSIGNED and INDEX print as plain unsigned decimal.
    return QString::number(value);
}

QList<DdDecodedField> decodeResponseFields(const DdCatalog &catalog, int commandNumber, const QByteArray &data,
                                           const QString &sourceTag)
{
    QList<DdDecodedField> fields;
    DdCommand templateCommand;
    // A negative command number, or the lack of exactly one answering template source, gives an
    // empty list.
    if (commandNumber < 0 || !findTemplate(catalog, commandNumber, sourceTag, &templateCommand))
        return fields;
    const DecodingContext context = decodingContext(catalog, templateCommand);
    const int start = dataStart(context, commandNumber, data);
    const QList<HartPayloadField> &definitionFields = context.definition.responseFields;

    // position is the offset of the next sequential field. A field with an explicit definition
    // offset is placed at start plus that offset and does not move position.
    qint64 position = start;
    qsizetype fieldIndex = 0;
    for (const quint32 id : templateCommand.responseItemIds) {
        const DdObject object = context.objects.value(id);
        // The definition left out items that resolve to no object (status items imported from the
        // standard DD often do); skipping them here too keeps each item on its own field.
        if (context.hasDefinition && object.name.isEmpty())
            continue;
        // The "var_<id>" fallback name is reached only without a definition, because with one,
        // unnamed items were already skipped.
        const QString name = object.name.isEmpty() ? QStringLiteral("var_%1").arg(id) : object.name;
        if (isStatusFieldName(name))
            continue;
        // fieldIndex advances only for kept items, so the nth kept item pairs with the nth
        // definition field. Once the definition runs out, later items fall back to their DD
        // object's type, size and bit fields.
        const bool hasField = context.hasDefinition && fieldIndex < definitionFields.size();
        const HartPayloadField definitionField = hasField ? definitionFields.at(fieldIndex) : HartPayloadField();
        ++fieldIndex;

        DdDecodedField field;
        field.name = name;
        field.labelZh = object.labelZh;
        field.typeName = hasField ? definitionField.typeName : object.typeName;
        field.byteLength = hasField ? definitionField.byteLength : object.sizeBytes;
        // Limits, units and display format always come from the object; empty units and format are
        // filled from the variable below.
        field.hasMin = object.hasMin;
        field.hasMax = object.hasMax;
        field.minValue = object.minValue;
        field.maxValue = object.maxValue;
        field.unitsText = object.unitsText;
        field.displayFormat = object.displayFormat;
        field.typeDescription = describeDdValueType(field.typeName);
        field.bitFields = hasField ? definitionField.bitFields : object.bitFields;

        if (field.byteLength < 1) {
            // Nothing after a field of unknown length can be placed.
            field.valueText = QStringLiteral("(未知长度)");
            fields.append(field);
            break;
        }
        const bool explicitOffset = hasField && definitionField.byteOffset >= 0;
        const qint64 at = explicitOffset ? qint64(definitionField.byteOffset) + start : position;
        // A bit-masked field reads a single byte whatever its DD length. For example, mask 0x70
        // with shift 4 on byte 0x5A yields 5.
        const qint64 taken = hasField && definitionField.bitMask != 0 ? 1 : field.byteLength;
        // A short answer marks only this field and leaves position where it was. The loop
        // continues because later fields with explicit offsets may still lie inside data.
        if (data.size() < at + taken) {
            field.valueText = QStringLiteral("(数据不足)");
            fields.append(field);
            continue;
        }

        const DdVariable variable = context.variables.value(id);
        // Units and display format that the object leaves empty are taken from the variable with
        // the same item id.
        if (field.unitsText.isEmpty())
            field.unitsText = variable.unitsText;
        if (field.displayFormat.isEmpty())
            field.displayFormat = variable.displayFormat;

        // Options come from the definition field when there is one, else from the object and its
        // variable.
        const QList<HartPayloadOption> options =
            hasField ? definitionField.options : ddEnumerationOptions(object, variable);

        const QByteArray takenBytes = data.mid(at, taken);
        // rawHex always shows the frame bytes as read, before any masking.
        field.rawHex = hexBytes(takenBytes);
        QByteArray valueBytes = takenBytes;
        if (hasField && definitionField.bitMask != 0) {
            const quint64 bits = (readBigEndianUnsigned(takenBytes, 0, int(taken)) & definitionField.bitMask)
                                 >> (unsigned(definitionField.bitShift) % 64);
            // The masked value fits 8 bytes; a larger DD size would only add leading zeros, and an
            // untrusted size must not decide how much is allocated.
            valueBytes = bigEndianBytes(bits, qMin(field.byteLength, 8));
        }

        // Formatting covers the whole of valueBytes, so for a masked field it is the shifted value
        // that gets formatted, not the frame byte.
        field.valueText =
            formatDdValue(field.typeName, valueBytes, 0, int(valueBytes.size()), &field.decoded, options);
        const QString type = field.typeName.toUpper();
        // For code types, numericText is the bare unsigned number even when valueText carries an
        // enumeration label; other types reuse valueText.
        field.numericText = isCodeType(type)
                                ? QString::number(readBigEndianUnsigned(valueBytes, 0, int(valueBytes.size())))
                                : field.valueText;
        // Bit-field text is built only when the value fits in 8 bytes and can be read as one
        // integer.
        if (!field.bitFields.isEmpty() && field.byteLength <= 8)
            field.bitFieldText =
                enumerationValueText(field.bitFields, readBigEndianUnsigned(valueBytes, 0, int(valueBytes.size())));
        // Time values with no units get "ms", which matches the ÷32 scaling in formatDdValue.
        if (isTimeType(type) && field.unitsText.isEmpty())
            field.unitsText = QStringLiteral("ms");
        if (!explicitOffset)
            position = at + taken;
        fields.append(field);
    }
    return fields;
}

// A decoded text is quoted, and an empty decoded text gets a marker. Text that was cut off is
// shown as it arrived, without quotes. Other values get their units only when fully decoded, then
// the bit-field meaning in full-width parentheses.
QString decodedFieldValueText(const DdDecodedField &field)
{
    if (isTextType(field.typeName.toUpper())) {
        if (!field.decoded)
            return field.valueText;
        if (field.valueText.isEmpty())
            return QStringLiteral("\"\"（空/全空格）");
        return QLatin1Char('"') + field.valueText + QLatin1Char('"');
    }
    QString value = field.valueText;
    if (!field.unitsText.isEmpty() && field.decoded)
        value = QStringLiteral("%1 %2").arg(field.valueText, field.unitsText);
    if (!field.bitFieldText.isEmpty())
        return QStringLiteral("%1（%2）").arg(value, field.bitFieldText);
    return value;
}

// Each line holds the name (with the Chinese label when present), the value text, the type ("?" if
// unknown), the byte length and, when any, the raw hex. Time fields add a second line with their
// conversion rule.
QString formatDecodedResponse(const QList<DdDecodedField> &fields)
{
    QStringList lines;
    for (const DdDecodedField &field : fields) {
        const QString title =
            field.labelZh.isEmpty() ? field.name : QStringLiteral("%1（%2）").arg(field.name, field.labelZh);
        const QString type = field.typeName.isEmpty() ? QStringLiteral("?") : field.typeName;
        const QString raw = field.rawHex.isEmpty() ? QString() : QStringLiteral(", raw=%1").arg(field.rawHex);
        lines.append(QStringLiteral("· %1：%2  [%3, %4B%5]")
                         .arg(title, decodedFieldValueText(field), type, QString::number(field.byteLength), raw));
        if (isTimeType(field.typeName.toUpper()) && !field.typeDescription.isEmpty())
            lines.append(QStringLiteral("  换算：%1").arg(field.typeDescription));
    }
    return lines.join(QLatin1Char('\n'));
}

QString describeDdValueType(const QString &typeName)
{
    // The type name is trimmed as well as upper-cased here, so a name with stray spaces still
    // finds its description.
    const QString type = typeName.trimmed().toUpper();
    if (type == QLatin1String("FLOAT"))
        return QStringLiteral("IEEE-754 单精度，大端；工程值直接读取（缩放 ×1，偏移 0）");
    if (type == QLatin1String("DOUBLE"))
        return QStringLiteral("IEEE-754 双精度，大端；工程值直接读取（缩放 ×1，偏移 0）");
    if (type == QLatin1String("INTEGER"))
        return QStringLiteral("有符号大端整数；数值直接读取（缩放 ×1，偏移 0）");
    if (isOneOf(type, {"UNSIGNED", "INDEX"}))
        return QStringLiteral("无符号大端整数；数值直接读取（缩放 ×1，偏移 0）");
    if (type == QLatin1String("ENUMERATED"))
        return QStringLiteral("无符号大端枚举码；按 DD 枚举表解释，不做数值缩放");
    if (type == QLatin1String("BIT_ENUMERATED"))
        return QStringLiteral("无符号大端位掩码；按 DD 位定义组合解释，不做数值缩放");
    if (isTimeType(type))
        return QStringLiteral("无符号大端计数；工程值(ms) = 原始整数 ÷ 32");
    if (isOneOf(type, {"DATE", "HART_DATE"}))
        return QStringLiteral("3 字节日期：日、月、年减 1900；不做数值缩放");
    if (type == QLatin1String("PACKED_ASCII"))
        return QStringLiteral("HART 6-bit Packed ASCII；每 3 字节解出 4 个字符");
    if (isTextType(type))
        return QStringLiteral("定长 Latin-1/ASCII 文本；不做数值缩放");
    return QStringLiteral("DD 未给出可确认的数值换算；保留原始字节");
}
