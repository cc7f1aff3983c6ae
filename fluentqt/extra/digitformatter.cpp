/*
 * Converts between ints and decimal text; for example, "07" decodes to 7 and encodes back as "7".
 */
#include "fluentqt/extra/digitformatter.h"

namespace FluentQt {

DigitFormatter::DigitFormatter(QObject *parent)
    : PickerColumnFormatter(parent)
{
}

QString DigitFormatter::encode(const QVariant &value)
{
    return QString::number(value.toInt());
}

QVariant DigitFormatter::decode(const QString &value)
{
    return QVariant(value.toInt());
}

} // namespace FluentQt

#include "moc_digitformatter.cpp"
