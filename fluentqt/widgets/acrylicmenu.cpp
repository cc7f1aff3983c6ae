/*
 * A round menu that installs the acrylic list as its view and sets its own style name.
 */
#include "fluentqt/widgets/acrylicmenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"

namespace FluentQt {

AcrylicMenu::AcrylicMenu(QWidget *parent)
    : RoundMenu(parent)
{
    setView(new AcrylicMenuActionListWidget(this));
    setStyleName(this, QStringLiteral("AcrylicMenu"));
}

} // namespace FluentQt

#include "moc_acrylicmenu.cpp"
