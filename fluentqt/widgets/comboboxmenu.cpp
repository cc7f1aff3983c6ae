/*
 * Sets up the combo drop-down: a rounded menu whose list uses the indicator delegate, hides its
 * vertical scroll bar and has 33 px rows.
 */
#include "fluentqt/widgets/comboboxmenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/indicatormenuitemdelegate.h"

namespace FluentQt {

ComboBoxMenu::ComboBoxMenu(QWidget *parent)
    : RoundMenu(QString(), parent)
{
    setStyleName(this, QStringLiteral("ComboBoxMenu"));
    setUpComboView();
}

void ComboBoxMenu::setUpComboView()
{
    // 2 px above and 6 px below the list rows.
    view()->setViewportMargins(0, 2, 0, 6);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view()->setItemDelegate(new IndicatorMenuItemDelegate(view()));
    view()->setObjectName(QStringLiteral("comboListWidget"));
    // The 33 px height is set on both the menu and its view.
    setItemHeight(33);
    view()->setItemHeight(33);
}

} // namespace FluentQt

#include "moc_comboboxmenu.cpp"
