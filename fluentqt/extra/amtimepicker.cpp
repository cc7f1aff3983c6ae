/*
 * Passes true as TimePicker's third argument; showSeconds goes through unchanged.
 */
#include "fluentqt/extra/amtimepicker.h"

namespace FluentQt {

AMTimePicker::AMTimePicker(QWidget *parent, bool showSeconds)
    : TimePicker(parent, showSeconds, true)
{
}

} // namespace FluentQt

#include "moc_amtimepicker.cpp"
