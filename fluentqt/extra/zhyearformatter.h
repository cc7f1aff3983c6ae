#pragma once

#include "fluentqt/extra/zhformatter.h"

namespace FluentQt {

// Years with the suffix "年".
class ZhYearFormatter : public ZhFormatter
{
    Q_OBJECT

public:
    explicit ZhYearFormatter(QObject *parent = nullptr);
};

} // namespace FluentQt
