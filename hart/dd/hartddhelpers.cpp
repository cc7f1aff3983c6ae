/*
 * Small shared helpers for DD data: status-item detection, bit-field and option text, canonical
 * device keys for matching DD sources, identifier splitting into words, and a filter for burst
 * frames that carry process values. The label helpers pass straight through to nameTokens and
 * ddLabelConflicts. The scoped keys build on the canonical key, so keys written in different forms
 * for the same revision land on the same entry.
 */
#include "hart/dd/hartddhelpers.h"

#include "dd/ddkeys.h"
#include "hart/hartcommanddefinition.h"
#include "hart/dd/hartddtext.h"
#include "hart/hartframe.h"

#include <QRegularExpression>
#include <QStringList>

bool isStatusFieldName(const QString &name)
{
    // Case-insensitive, so "Response_Code" also counts as a status item.
    return name.compare(QLatin1String("response_code"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("device_status"), Qt::CaseInsensitive) == 0;
}

QSet<QString> labelWordSet(const QString &text)
{
    return nameTokens(text);
}

bool labelsConflict(const QString &name, const QString &label)
{
    return ddLabelConflicts(name, label);
}

QString enumerationValueText(const QList<DdBitField> &fields, quint64 value)
{
    QStringList lines;
    for (const DdBitField &field : fields) {
        // A zero mask takes the whole value; otherwise the masked bits are shifted down, with the
        // shift taken modulo 64 to stay within range. For example, mask 0x0C with shift 2 on 0x0B
        // gives 2.
        const quint64 part = field.mask != 0 ? (value & field.mask) >> (unsigned(field.shift) % 64) : value;
        QString line = QStringLiteral("%1=%2").arg(humanizeDdName(field.name), QString::number(part));
        const QString label = translateEnumerationLabel(field, part);
        if (!label.isEmpty())
            line += QStringLiteral("（%1）").arg(label);
        else if (!field.options.isEmpty() && !field.options.contains(part))
            line += QStringLiteral("（METHOD 未列出该码）");
        lines.append(line);
    }
    return lines.join(QStringLiteral("；"));
}

QString enumerationOptionsText(const DdBitField &field)
{
    QStringList items;
    for (const quint64 code : field.options) {
        const QString label = translateEnumerationLabel(field, code);
        items.append(label.isEmpty() ? QString::number(code) : QStringLiteral("%1=%2").arg(QString::number(code), label));
    }
    return items.join(QStringLiteral(", "));
}

QString canonicalDdDeviceKey(const QString &key)
{
    // A key that parses as a number is split into its high and low 16 bits, each as four
    // lower-case hex digits, so 0x00120003 gives "0012/0003". Any other key is compared trimmed
    // and case-folded.
    const DdSourceTagNumber number = parseSourceTagNumber(key);
    if (!number.ok)
        return key.trimmed().toCaseFolded();
    return QStringLiteral("%1/%2")
        .arg(number.value >> 16, 4, 16, QLatin1Char('0'))
        .arg(number.value & 0xFFFF, 4, 16, QLatin1Char('0'));
}

QString ddScopedKey(const QString &deviceKey, int number)
{
    // U+001F separates the device key from the number, so the two parts cannot run together.
    return canonicalDdDeviceKey(deviceKey) + QChar(0x1F) + QString::number(number);
}

QString ddScopedKey(const QString &deviceKey, uint number)
{
    return canonicalDdDeviceKey(deviceKey) + QChar(0x1F) + QString::number(number);
}

QString splitIdentifierWords(const QString &text)
{
    // The order matters. Acronym runs are split before their last capital ("PVUpper" becomes "PV
    // Upper"), then lower-to-upper boundaries, then letter/digit boundaries both ways, and every
    // other run of non-letters and non-digits becomes one space.
    static const QRegularExpression acronymWord(QStringLiteral("([A-Z]+)([A-Z][a-z])"));
    static const QRegularExpression lowerUpper(QStringLiteral("([a-z0-9])([A-Z])"));
    static const QRegularExpression letterDigit(QStringLiteral("([A-Za-z])([0-9])"));
    static const QRegularExpression digitLetter(QStringLiteral("([0-9])([A-Za-z])"));
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QString split = QStringLiteral("\\1 \\2");
    QString words = text;
    words.replace(acronymWord, split);
    words.replace(lowerUpper, split);
    words.replace(letterDigit, split);
    words.replace(digitLetter, split);
    words.replace(nonWord, QStringLiteral(" "));
    return words.toLower().simplified();
}

QString splitAsciiIdentifierWords(const QString &text)
{
    static const QRegularExpression lowerUpper(QStringLiteral("([a-z0-9])([A-Z])"));
    static const QRegularExpression nonWord(QStringLiteral("[^A-Za-z0-9]+"));
    QString words = text;
    words.replace(lowerUpper, QStringLiteral("\\1 \\2"));
    words.replace(nonWord, QStringLiteral(" "));
    return words.simplified().toLower();
}

bool isBurstVariableFrame(const HartFrame &frame)
{
    // A frame that is not a response, has a bad check byte, or has fewer than the two status bytes
    // is rejected before the command number is checked.
    if (!frame.isBurst() || !frame.isResponse || !frame.checksumOk || frame.data.size() < 2)
        return false;
    const int command = frame.commandNumber();
    return command == 1 || command == 2 || command == 3 || command == 33;
}
