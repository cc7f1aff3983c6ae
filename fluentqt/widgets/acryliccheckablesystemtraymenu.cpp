/*
 * A tray variant of the acrylic check-mark menu that differs only in its style name, so style
 * sheets can tell it apart.
 */
#include "fluentqt/widgets/acryliccheckablesystemtraymenu.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

AcrylicCheckableSystemTrayMenu::AcrylicCheckableSystemTrayMenu(QWidget *parent)
    : AcrylicCheckableMenu(parent)
{
    setStyleName(this, QStringLiteral("AcrylicCheckableSystemTrayMenu"));
}

} // namespace FluentQt

#include "moc_acryliccheckablesystemtraymenu.cpp"
