/*
 * Passes values through: encode returns the variant's string form and decode wraps text as a
 * string variant, for subclasses to refine.
 */
#include "fluentqt/extra/pickercolumnformatter.h"

namespace FluentQt {

PickerColumnFormatter::PickerColumnFormatter(QObject *parent)
    : QObject(parent)
{
}

QString PickerColumnFormatter::encode(const QVariant &value)
{
    return value.toString();
}

QVariant PickerColumnFormatter::decode(const QString &value)
{
    return QVariant(value);
}

} // namespace FluentQt

#include "moc_pickercolumnformatter.cpp"
