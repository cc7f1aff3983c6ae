/*
 * Context menu for a line edit that replaces its view with the acrylic list and sets its own style
 * name.
 */
#include "fluentqt/widgets/acryliclineeditmenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"

namespace FluentQt {

AcrylicLineEditMenu::AcrylicLineEditMenu(QLineEdit *parent)
    : LineEditMenu(parent)
{
    setView(new AcrylicMenuActionListWidget(this));
    setStyleName(this, QStringLiteral("AcrylicLineEditMenu"));
}

} // namespace FluentQt

#include "moc_acryliclineeditmenu.cpp"
