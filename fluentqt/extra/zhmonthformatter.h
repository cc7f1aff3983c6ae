#pragma once

#include "fluentqt/extra/zhformatter.h"

namespace FluentQt {

// Months with the suffix "月".
class ZhMonthFormatter : public ZhFormatter
{
    Q_OBJECT

public:
    explicit ZhMonthFormatter(QObject *parent = nullptr);
};

} // namespace FluentQt
