/*
 * Converts month numbers 1 to 12 into their translated names and reads names or digits back to
 * numbers. Decoding tries the translated names exactly, then the English names, then the locale's
 * long and short names without regard to case, and falls back to the text's integer value.
 */
#include "fluentqt/extra/monthformatter.h"

#include <QCoreApplication>
#include <QLocale>

namespace FluentQt {

namespace {

// Marked for translation tools only; the strings stay English here and are translated in
// monthNames().
const char *const kEnglishMonths[12] = {
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "January"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "February"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "March"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "April"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "May"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "June"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "July"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "August"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "September"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "October"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "November"),
    QT_TRANSLATE_NOOP("FluentQt::MonthFormatter", "December"),
};

} // namespace

MonthFormatter::MonthFormatter(QObject *parent)
    : PickerColumnFormatter(parent)
{
}

QStringList MonthFormatter::monthNames()
{
    QStringList names;
    for (const char *name : kEnglishMonths)
        names.append(QCoreApplication::translate("FluentQt::MonthFormatter", name));
    return names;
}

QString MonthFormatter::encode(const QVariant &value)
{
    const int month = value.toInt();
    if (month >= 1 && month <= 12)
        return monthNames().at(month - 1);
    // Out of range, such as 13 or 0, the value's own text is returned.
    return value.toString();
}

QVariant MonthFormatter::decode(const QString &value)
{
    const qsizetype index = monthNames().indexOf(value);
    if (index >= 0)
        return QVariant(int(index) + 1);
    const QLocale locale;
    const QString trimmed = value.trimmed();
    for (int month = 1; month <= 12; ++month) {
        // The English names are matched against the untrimmed text.
        if (value.compare(QLatin1String(kEnglishMonths[month - 1]), Qt::CaseInsensitive) == 0)
            return QVariant(month);
        const QString names[] = {locale.standaloneMonthName(month, QLocale::LongFormat),
                                 locale.monthName(month, QLocale::LongFormat),
                                 locale.standaloneMonthName(month, QLocale::ShortFormat),
                                 locale.monthName(month, QLocale::ShortFormat)};
        for (const QString &name : names) {
            // Empty locale names are skipped, so blank input cannot match them.
            if (!name.isEmpty() && trimmed.compare(name, Qt::CaseInsensitive) == 0)
                return QVariant(month);
        }
    }
    // Text that is no number decodes to 0, as with "foo"; "7" decodes to 7.
    return QVariant(value.toInt());
}

} // namespace FluentQt

#include "moc_monthformatter.cpp"
