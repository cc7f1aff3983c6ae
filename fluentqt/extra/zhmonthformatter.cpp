/*
 * Sets the ZhFormatter suffix to 月, so month 3 is shown as "3月".
 */
#include "fluentqt/extra/zhmonthformatter.h"

namespace FluentQt {

ZhMonthFormatter::ZhMonthFormatter(QObject *parent)
    : ZhFormatter(parent)
{
    setSuffix(QStringLiteral("月"));
}

} // namespace FluentQt

#include "moc_zhmonthformatter.cpp"
