/*
 * Implements the drop-menu logic shared by the combo boxes, working on a box's own members through
 * references. toggle chooses between ignoring the click, showing a menu and closing the open one.
 * show builds a fresh menu row by row, wires each row to the activate callback, and opens it below
 * or above the box.
 */
#include "fluentqt/widgets/combodropmenu.h"

#include "fluentqt/widgets/menuplacement.h"

#include <QAction>

namespace FluentQt {

ComboDropMenu::ComboDropMenu(QWidget *box, QPointer<ComboBoxMenu> &dropMenu, bool &menuClosedByPress,
                             ArrowAnimation *arrowAni)
    : m_box(box)
    , m_dropMenu(dropMenu)
    , m_menuClosedByPress(menuClosedByPress)
    , m_arrowAni(arrowAni)
{
}

void ComboDropMenu::toggle(const std::function<void()> &show)
{
    // This click follows a press that already closed the menu, so it is swallowed once.
    if (m_menuClosedByPress) {
        m_menuClosedByPress = false;
        return;
    }
    if (!m_dropMenu) {
        show();
        return;
    }
    if (m_arrowAni)
        animateArrowClose(m_arrowAni);
    // The box's pointer is cleared before close, so the menu's closed handler finds it no longer
    // current and leaves the flag and the arrow alone.
    ComboBoxMenu *menu = m_dropMenu;
    m_dropMenu = nullptr;
    menu->close();
    m_menuClosedByPress = false;
}

void ComboDropMenu::show(const QList<ComboItem> &items, int maxVisibleItems, int currentIndex,
                         const std::function<ComboBoxMenu *()> &create, const std::function<void(int)> &activate)
{
    // An empty list opens nothing and leaves the arrow still.
    if (items.isEmpty())
        return;
    if (m_arrowAni)
        animateArrowOpen(m_arrowAni);
    ComboBoxMenu *menu = create();
    m_dropMenu = menu;
    for (int i = 0; i < items.size(); ++i) {
        const ComboItem &item = items.at(i);
        QAction *action = menu->addAction(item.icon, item.text);
        action->setEnabled(item.isEnabled);
        // The row number i is captured by value, and the box is the connection's context, so the
        // connection ends with the box.
        QObject::connect(action, &QAction::triggered, m_box, [activate, i] { activate(i); });
    }
    prepareComboMenu(menu, m_box, maxVisibleItems, currentIndex);
    // The lambda outlives this helper but not the box (the box is its context): keep the box's members.
    QWidget *box = m_box;
    QPointer<ComboBoxMenu> *dropMenu = &m_dropMenu;
    bool *closedByPress = &m_menuClosedByPress;
    ArrowAnimation *arrow = m_arrowAni;
    QObject::connect(menu, &RoundMenu::closedSignal, box, [box, dropMenu, closedByPress, arrow, menu] {
        // A menu closed by the toggle was already let go; its late signal changes nothing.
        if (*dropMenu != menu)
            return;
        if (arrow)
            animateArrowClose(arrow);
        *closedByPress = closedByPressOn(box);
        *dropMenu = nullptr;
    });
    execMenuBelowOrAbove(menu, box);
}

} // namespace FluentQt
