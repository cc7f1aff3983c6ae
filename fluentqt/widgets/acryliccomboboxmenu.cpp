/*
 * Swaps the combo-box menu's view for the acrylic list, then runs the combo-specific view setup
 * and sets its style name.
 */
#include "fluentqt/widgets/acryliccomboboxmenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"

namespace FluentQt {

AcrylicComboBoxMenu::AcrylicComboBoxMenu(QWidget *parent)
    : ComboBoxMenu(parent)
{
    setView(new AcrylicMenuActionListWidget(this));
    // Runs after setView, so whatever this setup applies lands on the acrylic list.
    setUpComboView();
    setStyleName(this, QStringLiteral("AcrylicComboBoxMenu"));
}

} // namespace FluentQt

#include "moc_acryliccomboboxmenu.cpp"
