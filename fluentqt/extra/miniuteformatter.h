#pragma once

#include "fluentqt/extra/digitformatter.h"

namespace FluentQt {

// Minutes and seconds with two digits at least ("05").
class MiniuteFormatter : public DigitFormatter
{
    Q_OBJECT

public:
    explicit MiniuteFormatter(QObject *parent = nullptr);

    QString encode(const QVariant &value) override;
};

} // namespace FluentQt
