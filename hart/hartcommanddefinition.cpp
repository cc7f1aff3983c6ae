/*
 * Builds builtin command definitions and turns the payload fields of DD-derived commands into text
 * for the user: option labels, initial input values and field labels. When no better label exists,
 * a DD identifier is rewritten as capitalised words.
 */
#include "hart/hartcommanddefinition.h"

#include "hart/dd/hartddtext.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// DD limits and defaults are untrusted doubles: NaN counts as 0 and values beyond the 64-bit
// range saturate, so the conversion stays defined.
qint64 roundHalfAwayFromZero(double value)
{
    if (std::isnan(value))
        return 0;
    // Adding or subtracting one half and then truncating toward zero rounds ties away from zero:
    // 2.5 gives 3 and -2.5 gives -3.
    const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The bounds are tested before the cast because converting a double outside the qint64 range
    // is undefined behaviour.
    if (rounded >= limit)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

QString formatFieldNumber(const HartPayloadField &field, double value)
{
    // Only FLOAT and DOUBLE keep fractions, to eight significant digits; every other type is
    // rounded, so 12.5 shows as 13.
    const QString type = field.typeName.toUpper();
    if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE"))
        return QString::number(value, 'g', 8);
    return QString::number(roundHalfAwayFromZero(value));
}

} // namespace

HartCommandDefinition makeBuiltinCommand(const QString &id, int commandNumber, const QString &title,
                                         const QString &commandClass, const QString &kind,
                                         const QString &description, bool pollable,
                                         const QString &payloadHint, const QByteArray &defaultRequest)
{
    HartCommandDefinition definition;
    definition.id = id;
    definition.commandNumber = commandNumber;
    definition.title = title;
    definition.commandClass = commandClass;
    definition.kind = kind;
    definition.description = description;
    definition.pollable = pollable;
    definition.payloadHint = payloadHint;
    definition.defaultRequest = defaultRequest;
    // origin is left at 0, the builtin value, and the DD fields keep their empty defaults.
    definition.sourceLabel = QStringLiteral("内置定义");
    definition.sendable = true;
    definition.sendStatus = QStringLiteral("内置命令");
    return definition;
}

QString payloadFieldOptionText(const HartPayloadOption &option)
{
    // Same replacement table as the bit-field texts, so route through them.
    DdBitField single;
    // Casting through qint64 sign-extends negative values, so -1 becomes key 0xFFFFFFFFFFFFFFFF.
    const quint64 key = quint64(qint64(option.value));
    single.optionTexts.insert(key, option.text.isEmpty() ? option.name : option.text);
    return translateEnumerationLabel(single, key);
}

QString payloadFieldDefaultText(const HartPayloadField &field)
{
    // Sources are tried in a fixed order: the declared default, the first option's value printed
    // as it is, the minimum, and finally 0.
    if (field.hasDefault)
        return formatFieldNumber(field, field.defaultValue);
    if (!field.options.isEmpty())
        return QString::number(field.options.first().value);
    if (field.hasMin)
        return formatFieldNumber(field, field.minValue);
    return QStringLiteral("0");
}

QString humanizeDdName(const QString &name)
{
    static const QRegularExpression dataSuffix(QStringLiteral("_data\\d+$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    QString text = trimmed;
    text.remove(dataSuffix);
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text = text.simplified();
    // If only separators and the suffix remained, the name comes back unchanged and untrimmed.
    if (text.isEmpty())
        return name;

    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        // Words of up to three characters that are already all upper case, such as PV, stay as
        // they are. Other words get an upper-case first letter with the rest untouched, so
        // pv_units gives Pv Units.
        if (word.size() <= 3 && word == word.toUpper())
            continue;
        word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QString payloadFieldLabel(const HartPayloadField &field)
{
    if (!field.labelZh.isEmpty())
        return field.labelZh;
    if (field.label.isEmpty())
        return humanizeDdName(field.name);

    // A conflicting label is replaced only when it adds nothing: it has no units, options, bits or
    // limits, or it looks like a print format such as %4.2f, or it is under four characters once
    // trimmed. The result is then the humanized name with the label kept in the note.
    if (ddLabelConflicts(field.name, field.label)) {
        static const QRegularExpression printFormat(QStringLiteral("^%?[0-9]*\\.?[0-9]*[a-zA-Z]$"));
        const QString trimmed = field.label.trimmed();
        const bool noFurtherMeaning = field.unitsText.isEmpty() && field.options.isEmpty()
                                      && field.bitFields.isEmpty() && !field.hasMin && !field.hasMax;
        if (noFurtherMeaning || printFormat.match(trimmed).hasMatch() || trimmed.size() < 4)
            return QStringLiteral("%1（DD 标签冲突：%2）").arg(humanizeDdName(field.name), field.label);
    }
    return field.label;
}
