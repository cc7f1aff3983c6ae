/*
 * Turns an hour into the translated AM or PM marker for a picker column; the static amText and
 * pmText give the same translated texts without an instance.
 */
#include "fluentqt/extra/ampmformatter.h"

#include <QCoreApplication>

namespace FluentQt {

AMPMFormatter::AMPMFormatter(QObject *parent)
    : PickerColumnFormatter(parent)
{
}

// The bundle's translations use the plain class name as context.
QString AMPMFormatter::amText()
{
    return QCoreApplication::translate("AMPMFormatter", "AM");
}

QString AMPMFormatter::pmText()
{
    return QCoreApplication::translate("AMPMFormatter", "PM");
}

QString AMPMFormatter::encode(const QVariant &value)
{
    const QString text = value.toString();
    bool ok = false;
    // The value is read as text first, so an int hour and a numeric string give the same result.
    const int hour = text.toInt(&ok);
    if (!ok)
        return text;
    // Only the upper bound is tested, so negative numbers also read AM.
    return hour <= 11 ? amText() : pmText();
}

} // namespace FluentQt

#include "moc_ampmformatter.cpp"
