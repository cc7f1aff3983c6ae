/*
 * Turns raw value text from the page's cache (command number, then field name) into display text
 * for DD menu cards. formatMenuValue parses the text as a number and gives a few identity fields,
 * chosen by lower-cased object name, their own form. Otherwise it decodes ENUMERATED and
 * BIT_ENUMERATED codes through the DD value table, marks ASCII fields filled with '?', and returns
 * anything else as it came. device_type also needs manufacturer_id, which cachedValueByName finds
 * anywhere in the cache.
 */
#include "workspace/ddmenuvalues.h"

#include "hart/hartcommontables.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Pads to at least digits but never cuts: 0x1A5 with 2 digits gives "1A5".
QString upperHex(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// "labels · code (0xHEX)", the form of every decoded code. All placeholders are filled in one
// pass, so a DD label that itself holds "%2" stays as it is.
QString codeText(const QString &label, quint64 value, int hexDigits)
{
    return QStringLiteral("%1 · %2 (0x%3)").arg(label, QString::number(value), upperHex(value, hexDigits));
}

QString enumerationText(const DdObject &object, quint64 value, bool bitEnumerated)
{
    // Two hex digits per byte, clamped to 2..16, so a size of 0 still shows 2 digits and a size of
    // 4 shows 8.
    const int digits = qBound(2, 2 * object.sizeBytes, 16);
    QStringList labels;
    for (const DdEnumValue &entry : object.enumValues) {
        // Entry values compare as unsigned 32-bit, so -1 matches 0xFFFFFFFF. The first exact match
        // ends the loop even when its label is a placeholder, which leaves the bit fallback below
        // to try.
        if (quint64(quint32(entry.value)) != value)
            continue;
        const QString label = enumValueLabel(entry);
        if (!label.isEmpty())
            labels.append(label);
        break;
    }
    if (labels.isEmpty() && bitEnumerated) {
        for (const DdEnumValue &entry : object.enumValues) {
            const quint64 bits = quint32(entry.value);
            // Zero entries are skipped because they would match every value; 0x05 with entries
            // 0x01 and 0x04 gives both labels joined by " | ".
            if (bits == 0 || (value & bits) != bits)
                continue;
            const QString label = enumValueLabel(entry);
            if (!label.isEmpty() && !labels.contains(label))
                labels.append(label);
        }
    }
    if (!labels.isEmpty())
        return codeText(labels.join(QStringLiteral(" | ")), value, digits);
    const QString raw = object.enumValues.isEmpty() ? QStringLiteral("原码 %1（0x%2，DD 未提供枚举含义）")
                                                    : QStringLiteral("原码 %1（0x%2，DD 值表未列出该码）");
    return raw.arg(QString::number(value), upperHex(value, digits));
}

} // namespace

QString formatMenuValue(const DdObject &object, const QString &rawValue,
                        const QHash<int, QHash<QString, QString>> &values)
{
    if (rawValue.isEmpty())
        return QString();
    const QString key = object.name.trimmed().toLower();
    bool ok = false;
    // Base 0 takes "0x1A" as hex, a leading 0 as octal and anything else as decimal.
    const quint64 value = rawValue.toULongLong(&ok, 0);
    if (ok) {
        if (key == QLatin1String("manufacturer_id"))
            return codeText(manufacturerName(quint16(value & 0xFFFF)), value, 2);
        if (key == QLatin1String("device_type")) {
            bool manufacturerOk = false;
            // When manufacturer_id is missing or does not parse, device_type falls through to the
            // generic type handling below.
            const quint64 manufacturer = cachedValueByName(values, QStringLiteral("manufacturer_id"))
                                             .toULongLong(&manufacturerOk, 0);
            if (manufacturerOk)
                return codeText(deviceTypeName(quint16(manufacturer), quint16(value)), value, 2);
        } else if (key == QLatin1String("device_id")) {
            return QStringLiteral("0x%1 (%2)").arg(upperHex(value, 6), QString::number(value)).toUpper();
        } else if (key == QLatin1String("universal_revision") || key == QLatin1String("universal_rev")) {
            return QStringLiteral("HART %1").arg(value);
        } else if (key == QLatin1String("transmitter_revision") || key == QLatin1String("field_device_revision")
                   || key == QLatin1String("device_revision")) {
            return QStringLiteral("设备修订 %1").arg(value);
        } else if (key == QLatin1String("software_revision")) {
            return QStringLiteral("软件修订 %1").arg(value);
        }
    }

    // typeName wins over symbolType; both compare in upper case.
    const QString type = (object.typeName.isEmpty() ? object.symbolType : object.typeName).trimmed().toUpper();
    // A code that did not parse as a number skips decoding and is returned raw.
    if (ok && (type == QLatin1String("ENUMERATED") || type == QLatin1String("BIT_ENUMERATED")))
        return enumerationText(object, value, type == QLatin1String("BIT_ENUMERATED"));
    if (type == QLatin1String("ASCII") || type == QLatin1String("PACKED_ASCII")) {
        QString compact = rawValue;
        compact.remove(QLatin1Char(' '));
        // Only a value of '?' and spaces counts as unset; a value of spaces alone stays raw.
        if (!compact.isEmpty() && compact.count(QLatin1Char('?')) == compact.size())
            return QStringLiteral("未设置（设备返回 ? 填充）");
    }
    return rawValue;
}

QString enumValueLabel(const DdEnumValue &entry)
{
    // Generated labels such as PARAM3 or value_12 count as no label.
    static const QRegularExpression placeholder(QStringLiteral("^(?:PARAM|VALUE|ENUM|OPTION)_?\\d+$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString text = (entry.textZh.isEmpty() ? entry.textEn : entry.textZh).trimmed();
    return placeholder.match(text).hasMatch() ? QString() : text;
}

QString cachedValueByName(const QHash<int, QHash<QString, QString>> &values, const QString &name)
{
    // The lowest command number holding the name wins, so a case-insensitive match there beats an
    // exact match in a higher command.
    QList<int> numbers = values.keys();
    std::sort(numbers.begin(), numbers.end());
    for (const int number : std::as_const(numbers)) {
        const QHash<QString, QString> fields = values.value(number);
        const auto exact = fields.constFind(name);
        if (exact != fields.constEnd())
            return exact.value();
        // Several spellings of one name in one response: take them in a fixed order too.
        QStringList keys = fields.keys();
        std::sort(keys.begin(), keys.end());
        for (const QString &key : std::as_const(keys)) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return fields.value(key);
        }
    }
    return QString();
}
