/*
 * A year-month-day DatePicker whose column names and formatters are replaced by the 年, 月 and 日
 * versions, so that each value is shown with its suffix in the columns.
 */
#include "fluentqt/extra/zhdatepicker.h"

#include "fluentqt/extra/zhdayformatter.h"
#include "fluentqt/extra/zhmonthformatter.h"
#include "fluentqt/extra/zhyearformatter.h"

namespace FluentQt {

ZhDatePicker::ZhDatePicker(QWidget *parent)
    : DatePicker(parent, YyyyMmDd, true)
{
    setColumnNames(QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"));
    setYearFormatter(new ZhYearFormatter(this));
    setMonthFormatter(new ZhMonthFormatter(this));
    setDayFormatter(new ZhDayFormatter(this));
}

} // namespace FluentQt

#include "moc_zhdatepicker.cpp"
