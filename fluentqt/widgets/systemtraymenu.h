#pragma once

#include "fluentqt/widgets/roundmenu.h"

namespace FluentQt {

// The size a tray icon's menu asks for: its layout without the bottom shadow margin.
QSize systemTrayMenuSizeHint(const QWidget *menu);

// A menu for a tray icon.
class SystemTrayMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit SystemTrayMenu(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace FluentQt
