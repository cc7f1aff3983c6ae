#pragma once

#include "fluentqt/extra/datepicker.h"

namespace FluentQt {

// The year-month-day date field with the suffixes 年, 月 and 日.
class ZhDatePicker : public DatePicker
{
    Q_OBJECT

public:
    explicit ZhDatePicker(QWidget *parent = nullptr);
};

} // namespace FluentQt
