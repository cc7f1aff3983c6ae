#pragma once

#include "fluentqt/extra/zhformatter.h"

namespace FluentQt {

// Days with the suffix "日".
class ZhDayFormatter : public ZhFormatter
{
    Q_OBJECT

public:
    explicit ZhDayFormatter(QObject *parent = nullptr);
};

} // namespace FluentQt
