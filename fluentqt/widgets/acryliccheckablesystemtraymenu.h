#pragma once

#include "fluentqt/widgets/acryliccheckablemenu.h"

namespace FluentQt {

// An acrylic check-mark menu for a tray icon; it keeps the base menu's size hint.
class AcrylicCheckableSystemTrayMenu : public AcrylicCheckableMenu
{
    Q_OBJECT

public:
    explicit AcrylicCheckableSystemTrayMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
