/*
 * Builds a check-mark menu whose item list is the acrylic list widget, painted through a
 * check-indicator delegate, and gives the menu its own style name.
 */
#include "fluentqt/widgets/acryliccheckablemenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"
#include "fluentqt/widgets/checkindicatormenuitemdelegate.h"

namespace FluentQt {

AcrylicCheckableMenu::AcrylicCheckableMenu(QWidget *parent)
    : CheckableMenu(parent)
{
    auto *list = new AcrylicMenuActionListWidget(this);
    list->setItemDelegate(new CheckIndicatorMenuItemDelegate(list));
    // A fixed object name lets style-sheet selectors match this list.
    list->setObjectName(QStringLiteral("checkableListWidget"));
    setView(list);
    setStyleName(this, QStringLiteral("AcrylicCheckableMenu"));
}

} // namespace FluentQt

#include "moc_acryliccheckablemenu.cpp"
