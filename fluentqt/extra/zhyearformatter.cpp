/*
 * Sets the ZhFormatter suffix to 年, so year 12 is shown as "12年".
 */
#include "fluentqt/extra/zhyearformatter.h"

namespace FluentQt {

ZhYearFormatter::ZhYearFormatter(QObject *parent)
    : ZhFormatter(parent)
{
    setSuffix(QStringLiteral("年"));
}

} // namespace FluentQt

#include "moc_zhyearformatter.cpp"
