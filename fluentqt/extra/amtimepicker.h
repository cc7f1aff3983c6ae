#pragma once

#include "fluentqt/extra/timepicker.h"

namespace FluentQt {

// The time field in 12-hour form with an AM/PM column.
class AMTimePicker : public TimePicker
{
    Q_OBJECT

public:
    explicit AMTimePicker(QWidget *parent = nullptr, bool showSeconds = false);
};

} // namespace FluentQt
