/*
 * Acrylic round menu for tray icons that takes its size hint from the shared tray-menu helper and
 * sets a separate style name.
 */
#include "fluentqt/widgets/acrylicsystemtraymenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/systemtraymenu.h"

namespace FluentQt {

AcrylicSystemTrayMenu::AcrylicSystemTrayMenu(QWidget *parent)
    : AcrylicMenu(parent)
{
    setStyleName(this, QStringLiteral("AcrylicSystemTrayMenu"));
}

QSize AcrylicSystemTrayMenu::sizeHint() const
{
    return systemTrayMenuSizeHint(this);
}

} // namespace FluentQt

#include "moc_acrylicsystemtraymenu.cpp"
