#pragma once

#include "fluentqt/widgets/acrylicmenu.h"

namespace FluentQt {

// An acrylic menu for a tray icon.
class AcrylicSystemTrayMenu : public AcrylicMenu
{
    Q_OBJECT

public:
    explicit AcrylicSystemTrayMenu(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace FluentQt
