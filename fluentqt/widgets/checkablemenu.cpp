/*
 * Builds a rounded menu whose list draws an indicator before checked actions: a radio dot for
 * indicator type 1, a check mark for any other value.
 */
#include "fluentqt/widgets/checkablemenu.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/checkindicatormenuitemdelegate.h"
#include "fluentqt/widgets/radioindicatormenuitemdelegate.h"

namespace FluentQt {

CheckableMenu::CheckableMenu(const QString &title, QWidget *parent, int indicatorType)
    : RoundMenu(title, parent)
{
    if (indicatorType == 1)
        view()->setItemDelegate(new RadioIndicatorMenuItemDelegate(view()));
    else
        view()->setItemDelegate(new CheckIndicatorMenuItemDelegate(view()));
    // The object name and style name let style sheets single out this list and menu.
    view()->setObjectName(QStringLiteral("checkableListWidget"));
    setStyleName(this, QStringLiteral("CheckableMenu"));
}

// Empty title and indicator type 0, which gives the check mark.
CheckableMenu::CheckableMenu(QWidget *parent)
    : CheckableMenu(QString(), parent, 0)
{
}

} // namespace FluentQt

#include "moc_checkablemenu.cpp"
