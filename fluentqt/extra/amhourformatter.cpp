/*
 * encode takes the hour modulo 12, so 15 reads 3; a value that is no number converts to 0 and
 * reads 12.
 */
#include "fluentqt/extra/amhourformatter.h"

namespace FluentQt {

AMHourFormatter::AMHourFormatter(QObject *parent)
    : DigitFormatter(parent)
{
}

QString AMHourFormatter::encode(const QVariant &value)
{
    const int hour = value.toInt();
    if (hour == 0 || hour == 12)
        return QStringLiteral("12");
    return QString::number(hour % 12);
}

} // namespace FluentQt

#include "moc_amhourformatter.cpp"
