/*
 * Sets the ZhFormatter suffix to 日, so day 5 is shown as "5日".
 */
#include "fluentqt/extra/zhdayformatter.h"

namespace FluentQt {

ZhDayFormatter::ZhDayFormatter(QObject *parent)
    : ZhFormatter(parent)
{
    setSuffix(QStringLiteral("日"));
}

} // namespace FluentQt

#include "moc_zhdayformatter.cpp"
