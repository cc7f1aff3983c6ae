/*
 * Gives the command bar inside a CommandBarView an overflow menu that joins up with the view.
 * openMoreActionsMenu marks the view's menu as visible, builds the menu and, when the menu opens
 * upwards, drops its shadow and moves it onto the view. buildMoreActionsMenu widens the list to at
 * least the view's width, and clears the view's flag when the menu closes. The menu's direction is
 * carried by the menu animation type, which setMenuDropDown switches.
 */
#include "fluentqt/extra/commandviewbar.h"

#include "fluentqt/extra/commandbarview.h"
#include "fluentqt/extra/commandviewmenu.h"
#include "fluentqt/extra/moreactionsbutton.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QHBoxLayout>
#include <QPointer>

namespace FluentQt {

CommandViewBar::CommandViewBar(QWidget *parent)
    : CommandBar(parent)
{
    setProperty("fqw", QStringLiteral("CommandViewBar"));
    setMenuAnimation(MenuAnimationType::FadeInDropDown);
}

void CommandViewBar::setMenuDropDown(bool down)
{
    setMenuAnimation(down ? MenuAnimationType::FadeInDropDown : MenuAnimationType::FadeInPullUp);
}

CommandMenu *CommandViewBar::buildMoreActionsMenu()
{
    auto *menu = new CommandViewMenu(moreButton());
    fillMoreActionsMenu(menu);
    auto *view = qobject_cast<CommandBarView *>(parentWidget());
    if (!view)
        return menu;
    QListWidget *list = menu->view();
    // The long and dropDown properties are read by the style sheet, and repolish makes new values
    // take effect. long is true when the list is more than 5 px wider than the view.
    list->setProperty("long", view->width() + 5 < list->width());
    list->setProperty("dropDown", isMenuDropDown());
    repolishWidget(list);
    // A list narrower than the view is stretched to the view's width, and the menu is re-sized
    // with no animation.
    if (list->width() < view->width()) {
        list->setFixedWidth(view->width());
        menu->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
    }
    const QPointer<CommandBarView> guard(view);
    // When the menu closes, the view's menu flag is cleared, but only if the guard shows the view
    // still exists.
    connect(menu, &RoundMenu::closedSignal, view, [guard] {
        if (guard)
            guard->setMenuVisible(false);
    });
    return menu;
}

void CommandViewBar::openMoreActionsMenu()
{
    if (!moreButton() || !hasMoreActions())
        return;
    moreButton()->clearState();
    // The flag is set before the menu is built, so the view squares its corners while the menu is
    // shown.
    if (auto *view = qobject_cast<CommandBarView *>(parentWidget()); view && !view->isMenuVisible())
        view->setMenuVisible(true);
    CommandMenu *menu = buildMoreActionsMenu();
    // The menu is deleted on close, so each opening builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPoint pos = moreMenuPosition(menu, moreButton()->height());
    if (!isMenuDropDown()) {
        // Opening upwards the menu sits flush on the view, without a shadow between them.
        menu->setShadowEffect(0, 0, 0);
        menu->menuLayout()->setContentsMargins(12, 20, 12, 8);
        menu->adjustSize();
        // This y is in the more button's coordinates and replaces the one from moreMenuPosition;
        // the x is kept.
        pos.setY(-13);
    }
    menu->exec(moreButton()->mapToGlobal(pos), true, menuAnimation());
}

} // namespace FluentQt

#include "moc_commandviewbar.cpp"
