#pragma once

#include "fluentqt/extra/digitformatter.h"

namespace FluentQt {

// Hours 0 to 23 on the 12-hour clock face: 0 and 12 read "12".
class AMHourFormatter : public DigitFormatter
{
    Q_OBJECT

public:
    explicit AMHourFormatter(QObject *parent = nullptr);

    QString encode(const QVariant &value) override;
};

} // namespace FluentQt
