/*
 * Text helpers for DD labels: bilingual display forms for a few common enumeration entries, the
 * word sets of DD names, and a test that flags English labels sharing no word with their variable
 * name. nameTokens feeds ddLabelConflicts, which compares the two word sets.
 */
#include "hart/dd/hartddtext.h"

#include <QRegularExpression>
#include <QStringList>

QString translateEnumerationLabel(const DdBitField &bitField, quint64 value)
{
    // A value with no stored text gives an empty label; that matches no translation and is
    // returned empty.
    const QString label = bitField.optionTexts.value(value).trimmed();
    struct Translation
    {
        const char *english;
        const char *display;
    };
    static constexpr Translation translations[] = {
        {"DIRECT", "正作用（DIRECT）"},
        {"REVERSE", "反作用（REVERSE）"},
        {"Linear", "线性（Linear）"},
        {"EQ%", "等百分比（EQ%）"},
        {"Quick opening", "快开（Quick opening）"},
        {"User defined", "用户自定义（User defined）"},
        {"Heavy", "重（Heavy）"},
        {"Medium", "中（Medium）"},
        {"Light", "轻（Light）"},
    };
    for (const Translation &t : translations) {
        // Matching is case-insensitive, so "linear" and "LINEAR" get the same display form.
        if (label.compare(QLatin1String(t.english), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(t.display);
    }
    return label;
}

QSet<QString> nameTokens(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression trailingDigits(QStringLiteral("\\d+$"));
    static const QSet<QString> stopWords = {QStringLiteral("svp"), QStringLiteral("data"),
                                            QStringLiteral("byte"), QStringLiteral("value")};

    // Lower-casing comes first so the separator class splits at every character outside a-z and
    // 0-9, non-ASCII letters included. For example, "PV_Upper2_Value" gives {pv, upper}.
    QString text = name.toLower();
    text.replace(separators, QStringLiteral(" "));
    QSet<QString> tokens;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part.remove(trailingDigits);
        if (part.size() >= 2 && !stopWords.contains(part))
            tokens.insert(part);
    }
    return tokens;
}

bool ddLabelConflicts(const QString &name, const QString &label)
{
    static const QRegularExpression han(QStringLiteral("[\\p{Han}]"));
    // Chinese labels, identical strings and empty strings never conflict, and neither does a pair
    // where either side has no meaningful words.
    if (name.isEmpty() || label.isEmpty() || name == label || label.contains(han))
        return false;
    const QSet<QString> nameWords = nameTokens(name);
    const QSet<QString> labelWords = nameTokens(label);
    return !nameWords.isEmpty() && !labelWords.isEmpty() && !nameWords.intersects(labelWords);
}
