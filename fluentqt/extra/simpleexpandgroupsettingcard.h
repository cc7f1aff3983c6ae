#pragma once

#include "fluentqt/extra/expandgroupsettingcard.h"

namespace FluentQt {

// An expandable group card with the plain look of its own style name.
class SimpleExpandGroupSettingCard : public ExpandGroupSettingCard
{
    Q_OBJECT

public:
    SimpleExpandGroupSettingCard(const QIcon &icon, const QString &title, const QString &content = QString(),
                                 QWidget *parent = nullptr);
    SimpleExpandGroupSettingCard(FluentIcon icon, const QString &title, const QString &content = QString(),
                                 QWidget *parent = nullptr);
};

} // namespace FluentQt
