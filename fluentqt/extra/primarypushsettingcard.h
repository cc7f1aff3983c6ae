#pragma once

#include "fluentqt/extra/pushsettingcard.h"

namespace FluentQt {

// A push setting card whose button carries the accent colour.
class PrimaryPushSettingCard : public PushSettingCard
{
    Q_OBJECT

public:
    PrimaryPushSettingCard(const QString &text, FluentIcon icon, const QString &title,
                           const QString &content = QString(), QWidget *parent = nullptr);
};

} // namespace FluentQt
