/*
 * Completion menu for a line edit, shown on the acrylic list; after the shared view setup it pins
 * each row to 33 pixels.
 */
#include "fluentqt/widgets/acryliccompletermenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"

namespace FluentQt {

AcrylicCompleterMenu::AcrylicCompleterMenu(QLineEdit *lineEdit)
    : CompleterMenu(lineEdit)
{
    setView(new AcrylicMenuActionListWidget(this));
    setUpView();
    // Set after setUpView, so this height is the one that stays.
    view()->setItemHeight(33);
    setStyleName(this, QStringLiteral("AcrylicCompleterMenu"));
}

} // namespace FluentQt

#include "moc_acryliccompletermenu.cpp"
