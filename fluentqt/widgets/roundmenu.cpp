/*
 * Implements a frameless popup menu whose rows live in a MenuActionListWidget: each added QAction
 * gets a list item, and each sub-menu gets an item carrying a SubMenuItemWidget arrow. Maps
 * between items, actions and sub-menus keep rows in step, so an action's changes refresh its row
 * and a removal detaches it. Hovering a sub-menu row starts a 400 ms timer that opens the sub-menu
 * beside it. Clicking an action row hides the menu, triggers the action, then closes the menu or
 * its whole parent chain. The menu's fixed size is the view's plus the layout margins, where
 * paintEvent draws a layered shadow.
 */
#include "fluentqt/widgets/roundmenu.h"

#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"
#include "fluentqt/widgets/menuanimationmanager.h"
#include "fluentqt/widgets/shortcutmenuitemdelegate.h"

#include <QAction>
#include <QActionEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace FluentQt {

RoundMenu::RoundMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
    setUp();
    setTitle(title);
}

RoundMenu::RoundMenu(QWidget *parent)
    : QMenu(parent)
{
    setUp();
}

RoundMenu::~RoundMenu()
{
    // Destroyed by the handler of a chosen action: the list is still inside its own mouse
    // handling, so it lives on, detached, until the event loop comes back.
    if (m_choosing && m_view) {
        m_view->disconnect(this);
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    // Detach every action so none keeps a connection or "item" property that refers to this menu.
    for (QAction *action : std::as_const(m_actions))
        detachAction(action);
    // Sub-menus may be our children and die after our members; they must not call back.
    for (const QMetaObject::Connection &connection : std::as_const(m_subMenuDestroyed))
        disconnect(connection);
    for (const QPointer<RoundMenu> &menu : std::as_const(m_subMenus))
        if (menu)
            menu->m_menuItem = nullptr;
}

void RoundMenu::setUp()
{
    // No native shadow; the translucent background lets the shadow painted in paintEvent show, and
    // mouse tracking delivers moves without a pressed button to mouseMoveEvent.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);

    // A single-shot hover delay before a sub-menu opens, restarted on each new hover.
    m_subMenuTimer = new QTimer(this);
    m_subMenuTimer->setSingleShot(true);
    m_subMenuTimer->setInterval(400);
    connect(m_subMenuTimer, &QTimer::timeout, this, &RoundMenu::onSubMenuTimeout);

    m_layout = new QHBoxLayout(this);
    // The wider bottom margin leaves room for the shadow's default 8 px downward offset.
    m_layout->setContentsMargins(12, 8, 12, 20);
    m_view = new MenuActionListWidget(this);
    m_layout->addWidget(m_view, 1, Qt::AlignCenter);
    resetShadow();
    setStyleName(this, QStringLiteral("RoundMenu"));
    connectView();
}

void RoundMenu::connectView()
{
    connect(m_view, &QListWidget::itemClicked, this, &RoundMenu::onItemClicked);
    connect(m_view, &QListWidget::itemEntered, this, &RoundMenu::onItemEntered);
}

void RoundMenu::resetShadow()
{
    m_shadowBlurRadius = 30;
    m_shadowOffset = QPoint(0, 8);
    // Any graphics effect on the view is removed; the shadow is painted by this menu instead.
    m_view->setGraphicsEffect(nullptr);
    update();
}

void RoundMenu::setShadowEffect(int blurRadius, int offsetX, int offsetY)
{
    // A negative blur becomes 0, which turns the painted shadow off.
    m_shadowBlurRadius = std::max(0, blurRadius);
    m_shadowOffset = QPoint(offsetX, offsetY);
    m_view->setGraphicsEffect(nullptr);
    update();
}

void RoundMenu::setView(MenuActionListWidget *view)
{
    if (!view || view == m_view)
        return;
    // The old view is disconnected before its deferred deletion; a new view without a parent is
    // adopted.
    disconnect(m_view, nullptr, this, nullptr);
    m_layout->removeWidget(m_view);
    m_view->deleteLater();
    m_view = view;
    if (!view->parent())
        view->setParent(this);
    m_layout->addWidget(view, 1, Qt::AlignCenter);
    resetShadow();
    connectView();
    adjustSize();
}

bool RoundMenu::hasIcons() const
{
    return std::any_of(m_actions.cbegin(), m_actions.cend(), [](QAction *a) { return !a->icon().isNull(); });
}

QIcon RoundMenu::itemIcon(const QAction *action) const
{
    // With no icons anywhere there is no icon column; otherwise an action without an icon gets a
    // transparent pixmap of the view's icon size so its text lines up with the others.
    if (!hasIcons())
        return QIcon();
    if (action && !action->icon().isNull())
        return action->icon();
    QPixmap pixmap(m_view->iconSize());
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

void RoundMenu::updateItemText(QListWidgetItem *item, const QAction *action)
{
    int shortcutWidth = 0;
    // Only with a ShortcutMenuItemDelegate: the widest shortcut of all actions, rounded up, plus a
    // 22 px gap; 40.3 px becomes 63.
    if (qobject_cast<ShortcutMenuItemDelegate *>(m_view->itemDelegate())) {
        for (QAction *a : std::as_const(m_actions))
            shortcutWidth = std::max(shortcutWidth, int(std::ceil(shortcutTextWidth(a))));
        if (shortcutWidth > 0)
            shortcutWidth += 22;
    }
    const QFontMetrics metrics = m_view->fontMetrics();
    int width = 0;
    if (hasIcons()) {
        // The leading space separates the text from the icon, and its advance is taken back out: a
        // 30 px "Open" with no shortcuts gets 94 with icons and 70 without.
        const QString text = QLatin1Char(' ') + action->text();
        item->setText(text);
        width = shortcutWidth + metrics.horizontalAdvance(text) - metrics.horizontalAdvance(QLatin1Char(' ')) + 64;
    } else {
        item->setText(action->text());
        width = shortcutWidth + metrics.horizontalAdvance(action->text()) + 40;
    }
    // A view with this object name gets 26 px more for its check column.
    if (m_view->objectName() == QLatin1String("checkableListWidget"))
        width += 26;
    item->setSizeHint(QSize(width, m_itemHeight));
}

void RoundMenu::applyToolTip(QListWidgetItem *item, const QAction *action)
{
    if (action->toolTip() != action->text())
        item->setToolTip(action->toolTip());
}

void RoundMenu::createActionItem(QAction *action)
{
    // Registering with QWidget makes a later removeAction deliver ActionRemoved to actionEvent.
    m_actions.append(action);
    QWidget::addAction(action);

    auto *item = new QListWidgetItem(itemIcon(action), action->text());
    updateItemText(item, action);
    // A disabled action's row has no flags, so it can be neither selected nor clicked.
    if (!action->isEnabled())
        item->setFlags(Qt::NoItemFlags);
    applyToolTip(item, action);
    // Three links tie row and action together: UserRole, the action's "item" property and the map;
    // detachAction and removeItem undo them.
    item->setData(Qt::UserRole, QVariant::fromValue(action));
    action->setProperty("item", QVariant::fromValue(item));
    m_itemOfAction.insert(action, item);
    connect(action, &QAction::changed, this, &RoundMenu::onActionChanged, Qt::UniqueConnection);

    m_view->addItem(item);
    adjustSize();
}

void RoundMenu::addAction(QAction *action)
{
    // A null action or one already in the menu is ignored.
    if (!action || m_actions.contains(action))
        return;
    createActionItem(action);
}

QAction *RoundMenu::addAction(const QIcon &icon, const QString &text)
{
    // The menu owns the actions it creates.
    auto *action = new QAction(icon, text, this);
    createActionItem(action);
    return action;
}

QAction *RoundMenu::addTextAction(const QString &text)
{
    auto *action = new QAction(text, this);
    createActionItem(action);
    return action;
}

QAction *RoundMenu::addCheckableAction(const QString &text, bool checked)
{
    QAction *action = addTextAction(text);
    action->setCheckable(true);
    // setChecked has an effect only after setCheckable, so this order is required.
    action->setChecked(checked);
    return action;
}

void RoundMenu::onActionChanged()
{
    // An unknown sender finds no item in the map and is ignored.
    auto *action = qobject_cast<QAction *>(sender());
    QListWidgetItem *item = m_itemOfAction.value(action);
    if (!action || !item)
        return;
    item->setIcon(itemIcon(action));
    applyToolTip(item, action);
    updateItemText(item, action);
    // A re-enabled action gets its selectable and enabled flags back.
    item->setFlags(action->isEnabled() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
    // The view re-sizes in place with no animation.
    m_view->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
    adjustSize();
}

void RoundMenu::addSeparator()
{
    auto *item = new QListWidgetItem();
    item->setFlags(Qt::NoItemFlags);
    const QMargins m = m_view->contentsMargins();
    // The separator spans the view's inner width and is 9 px high; its DecorationRole holds the
    // string "seperator" rather than an icon.
    item->setSizeHint(QSize(m_view->width() - m.left() - m.right(), 9));
    item->setData(Qt::DecorationRole, QStringLiteral("seperator"));
    m_view->addItem(item);
    adjustSize();
}

void RoundMenu::addMenu(RoundMenu *menu)
{
    if (!menu)
        return;
    // The parent link is what the timeout, mouseMoveEvent and closeParentChain use.
    menu->m_parentMenu = this;

    auto *item = new QListWidgetItem(itemIcon(menu->menuAction()), menu->title());
    const QFontMetrics metrics = m_view->fontMetrics();
    int width = 0;
    if (hasIcons()) {
        item->setText(QLatin1Char(' ') + menu->title());
        // 72 px with icons and 60 without, beyond the text, leave room for the arrow widget.
        width = metrics.horizontalAdvance(item->text()) + 72;
    } else {
        width = metrics.horizontalAdvance(menu->title()) + 60;
    }
    item->setSizeHint(QSize(width, m_itemHeight));
    menu->m_isSubMenu = true;
    menu->m_menuItem = item;
    item->setData(Qt::UserRole, QVariant::fromValue(menu));
    m_subMenuOfItem.insert(item, menu);
    m_subMenus.append(menu);
    m_subMenuItems.append(item);
    // A sub-menu destroyed first must not leave a dangling pointer in its row.
    m_subMenuDestroyed.insert(item, connect(menu, &QObject::destroyed, this, [this, item] {
        if (m_subMenuOfItem.contains(item))
            item->setData(Qt::UserRole, QVariant());
    }));

    // The arrow widget is a child of the view, placed on the row with setItemWidget.
    auto *widget = new SubMenuItemWidget(menu, item, m_view);
    connect(widget, &SubMenuItemWidget::showMenuSignal, this, &RoundMenu::onShowSubMenuSignal);
    widget->resize(item->sizeHint());
    m_view->addItem(item);
    m_view->setItemWidget(item, widget);
    adjustSize();
}

QList<RoundMenu *> RoundMenu::subMenus() const
{
    QList<RoundMenu *> menus;
    // The QPointer skips sub-menus that were already destroyed.
    for (const QPointer<RoundMenu> &menu : m_subMenus)
        if (menu)
            menus.append(menu);
    return menus;
}

void RoundMenu::detachAction(QAction *action)
{
    disconnect(action, nullptr, this, nullptr);
    QListWidgetItem *item = m_itemOfAction.value(action);
    // The property is cleared only while it still points at this menu's row, so the same action in
    // another RoundMenu keeps that menu's link.
    if (item && action->property("item").value<QListWidgetItem *>() == item)
        action->setProperty("item", QVariant());
}

void RoundMenu::removeItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const int row = m_view->row(item);
    if (row < 0)
        return;
    // Row widgets are deleted later, not at once.
    if (QWidget *widget = m_view->itemWidget(item)) {
        m_view->removeItemWidget(item);
        widget->deleteLater();
    }
    // Clearing the hover pointers keeps the timer from opening a removed row.
    if (item == m_hoveredItem)
        m_hoveredItem = nullptr;
    if (item == m_hoveredSubMenuItem)
        m_hoveredSubMenuItem = nullptr;
    m_subMenuOfItem.remove(item);
    // take() drops the entry; for a row without one, disconnecting the empty connection does
    // nothing.
    disconnect(m_subMenuDestroyed.take(item));
    m_view->takeItem(row);
    item->setData(Qt::UserRole, QVariant());
    delete item;
    // The view sized itself before the row went; size it again without it.
    m_view->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

void RoundMenu::actionEvent(QActionEvent *event)
{
    QMenu::actionEvent(event);
    // Only removals need work here; additions go through createActionItem.
    if (event->type() != QEvent::ActionRemoved)
        return;
    QAction *action = event->action();
    if (!m_actions.contains(action))
        return;
    detachAction(action);
    QListWidgetItem *item = m_itemOfAction.take(action);
    removeItem(item);
    m_actions.removeAll(action);
    adjustSize();
}

void RoundMenu::clear()
{
    // Working from the end, each action is detached and its row removed before
    // QWidget::removeAction; the ActionRemoved that call sends finds the action gone from
    // m_actions and returns early.
    while (!m_actions.isEmpty()) {
        QAction *action = m_actions.constLast();
        detachAction(action);
        removeItem(m_itemOfAction.take(action));
        m_actions.removeLast();
        QWidget::removeAction(action);
    }
    // Sub-menu rows are removed and their menus unlinked, but the menus themselves are not
    // deleted.
    while (!m_subMenus.isEmpty()) {
        QPointer<RoundMenu> menu = m_subMenus.takeLast();
        QListWidgetItem *item = m_subMenuItems.takeLast();
        if (menu)
            menu->m_menuItem = nullptr;
        removeItem(item);
    }
    adjustSize();
}

void RoundMenu::setCurrentAction(QAction *action)
{
    // Only actions of this menu can become current.
    if (!action || !m_actions.contains(action))
        return;
    if (QListWidgetItem *item = m_itemOfAction.value(action))
        m_view->setCurrentItem(item);
}

void RoundMenu::setItemHeight(int height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    m_view->setItemHeight(height);
    adjustSize();
}

void RoundMenu::setMaxVisibleItems(int count)
{
    m_view->setMaxVisibleItems(count);
    m_view->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

void RoundMenu::adjustSize()
{
    const QMargins m = m_layout->contentsMargins();
    // Example: a 200x150 view with the default margins gives a 224x178 menu.
    setFixedSize(m_view->width() + m.left() + m.right(), m_view->height() + m.top() + m.bottom());
}

void RoundMenu::adjustSizeAt(const QPoint &pos, MenuAnimationType type)
{
    m_view->adjustSizeAt(pos, type);
    adjustSize();
}

void RoundMenu::exec(const QPoint &pos, bool ani, MenuAnimationType type)
{
    m_animationType = type;
    MenuAnimationManager *manager = nullptr;
    // An animation manager only when animation is requested and the type is not None; the two fade
    // types add the opacity animation to its group.
    if (ani && type != MenuAnimationType::None) {
        manager = MenuAnimationManager::create(type, this);
        if (manager && (type == MenuAnimationType::FadeInDropDown || type == MenuAnimationType::FadeInPullUp))
            manager->group()->addAnimation(manager->opacityAnimation());
    }
    // The final position is worked out first so the acrylic background can be grabbed there before
    // show().
    const QPoint target = manager ? manager->targetPosition(pos) : pos;
    if (auto *acrylic = qobject_cast<AcrylicMenuActionListWidget *>(m_view))
        acrylic->acrylicBrush()->grabImage(QRect(target, m_layout->sizeHint()));
    if (manager)
        manager->start(pos);
    else
        move(pos);
    show();
    // While a sub-menu is open its row in the parent stays selected.
    if (m_isSubMenu && m_menuItem)
        m_menuItem->setSelected(true);
}

RoundMenu *RoundMenu::subMenuOfItem(QListWidgetItem *item) const
{
    // data() gives null for a sub-menu that has been destroyed.
    return item ? m_subMenuOfItem.value(item).data() : nullptr;
}

void RoundMenu::onItemEntered(QListWidgetItem *item)
{
    m_hoveredItem = item;
    // Only sub-menu rows restart the timer; entering any other row just moves m_hoveredItem, so
    // the pending timeout finds a mismatch and opens nothing.
    if (subMenuOfItem(item)) {
        m_hoveredSubMenuItem = item;
        m_subMenuTimer->stop();
        m_subMenuTimer->start();
    }
}

void RoundMenu::onShowSubMenuSignal(QListWidgetItem *item)
{
    // The arrow widget's signal restarts the same delay as hovering the row.
    if (!m_subMenuOfItem.contains(item))
        return;
    m_hoveredItem = item;
    m_hoveredSubMenuItem = item;
    m_subMenuTimer->stop();
    m_subMenuTimer->start();
}

void RoundMenu::onSubMenuTimeout()
{
    QListWidgetItem *item = m_hoveredSubMenuItem;
    // Opens only if the pointer is still on the same sub-menu row when the timer fires.
    if (!item || item != m_hoveredItem || !m_subMenuOfItem.contains(item))
        return;
    auto *widget = qobject_cast<SubMenuItemWidget *>(m_view->itemWidget(item));
    RoundMenu *menu = widget ? widget->menu() : nullptr;
    // A sub-menu never opens under a hidden parent.
    if (!menu || !menu->m_parentMenu || menu->m_parentMenu->isHidden())
        return;

    const QPoint g = widget->mapToGlobal(QPoint(0, 0));
    const QSize s = menu->sizeHint();
    // It goes 5 px right of the row and 5 px above it. If it would overflow the right edge it
    // flips to the left side, if it overflows the bottom it moves up, and it never goes above the
    // top. Example: right edge 1919, x 1800, width 200 puts it at g.x - 205.
    int x = g.x() + widget->width() + 5;
    int y = g.y() - 5;
    const QRect r = availableGeometryAt(QPoint(x, y));
    if (r.right() < x + s.width())
        x = std::max(r.left(), g.x() - s.width() - 5);
    if (r.bottom() < y + s.height())
        y = r.bottom() - s.height();
    y = std::max(r.top(), y);
    menu->exec(QPoint(x, y), true, MenuAnimationType::DropDown);
}

void RoundMenu::onItemClicked(QListWidgetItem *item)
{
    // The QPointer tells whether the action's handler destroyed this menu.
    QPointer<RoundMenu> self(this);
    if (!item || !m_view || subMenuOfItem(item))
        return;
    QAction *action = actionOfIndex(m_view->indexFromItem(item));
    if (!action || !m_actions.contains(action) || !action->isEnabled())
        return;
    // A row with an item widget triggers only when its action's "selectable" property is true.
    if (m_view->itemWidget(item) && !action->property("selectable").toBool())
        return;

    const bool wasSubMenu = m_isSubMenu;
    // Cleared so that the hide() below does not close the parent chain from hideEvent.
    m_hiddenBySystem = false;
    m_view->clearSelection();
    hide();
    // Tells the destructor that a trigger is under way.
    m_choosing = true;
    action->activate(QAction::Trigger);
    // If the handler destroyed this menu, no member may be touched.
    if (!self)
        return;
    m_choosing = false;
    // A sub-menu closes itself and every parent; a top-level menu closes only itself.
    if (wasSubMenu)
        closeParentChain();
    else
        close();
}

void RoundMenu::closeParentChain()
{
    QPointer<RoundMenu> parent = m_parentMenu;
    close();
    // Walks up through m_parentMenu and stops at a destroyed menu or at the top.
    while (parent) {
        QPointer<RoundMenu> next = parent->m_parentMenu;
        parent->close();
        parent = next;
    }
}

void RoundMenu::dismiss(bool bySystem)
{
    // A sub-menu is only hidden; when bySystem is true its hideEvent then closes the parent chain.
    m_hiddenBySystem = bySystem;
    m_view->clearSelection();
    if (m_isSubMenu)
        hide();
    else
        close();
}

void RoundMenu::mousePressEvent(QMouseEvent *event)
{
    QWidget *child = childAt(event->position().toPoint());
    // A press in the margins outside the view dismisses the menu as a system hide.
    if (child && (child == m_view || m_view->isAncestorOf(child))) {
        QMenu::mousePressEvent(event);
        return;
    }
    dismiss(true);
}

void RoundMenu::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isSubMenu)
        return;
    const QPoint p(int(std::lround(event->globalPosition().x())), int(std::lround(event->globalPosition().y())));
    RoundMenu *parent = m_parentMenu;
    // When the pointer is over the parent but off this menu's own row and outside this menu, the
    // sub-menu dismisses itself; bySystem is false, so the parents stay open.
    if (parent && m_menuItem && parent->m_subMenuOfItem.contains(m_menuItem)) {
        MenuActionListWidget *parentView = parent->view();
        const QMargins margins = parentView->contentsMargins();
        // The row rect in global coordinates, shifted by the parent view's margins plus 2 px.
        const QRect itemRect = parentView->visualItemRect(m_menuItem)
                                   .translated(parentView->mapToGlobal(QPoint(0, 0)))
                                   .translated(margins.left(), margins.top() + 2);
        if (parent->geometry().contains(p) && !itemRect.contains(p) && !geometry().contains(p)) {
            parentView->clearSelection();
            dismiss(false);
        }
    }
    QMenu::mouseMoveEvent(event);
}

void RoundMenu::hideEvent(QHideEvent *event)
{
    // A system hide of a sub-menu closes the whole chain; the flag is then reset to true as the
    // default for the next hide.
    if (m_hiddenBySystem && m_isSubMenu)
        closeParentChain();
    m_hiddenBySystem = true;
    clearMask();
    QMenu::hideEvent(event);
}

void RoundMenu::closeEvent(QCloseEvent *event)
{
    // The close is accepted here and QMenu::closeEvent is not called.
    event->accept();
    emit closedSignal();
    clearMask();
    m_view->clearSelection();
}

void RoundMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void RoundMenu::paintEvent(QPaintEvent *)
{
    if (!m_view || m_shadowBlurRadius <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = QRectF(m_view->geometry()).translated(m_shadowOffset);
    // Blur divided by 4, clamped to 4..12 layers: the default blur of 30 gives 7.
    const int n = std::max(4, std::min(12, m_shadowBlurRadius / 4));
    for (int i = n; i >= 1; --i) {
        const double f = double(i) / n;
        // Layers are drawn from the outside in. With 7 layers the outermost (f = 1) gets alpha 2
        // and spreads 15 px; the innermost (f = 1/7) gets about 24.
        const int alpha = std::clamp(int(std::lround(30 * (1 - f) * (1 - f) + 2)), 0, 30);
        const double spread = f * m_shadowBlurRadius * 0.5;
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawRoundedRect(base.adjusted(-spread, -spread, spread, spread), spread + 9, spread + 9);
    }
}

SubMenuItemWidget::SubMenuItemWidget(RoundMenu *menu, QListWidgetItem *item, QWidget *parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_item(item)
{
}

void SubMenuItemWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Entering the arrow widget emits its row, which reaches onShowSubMenuSignal.
    emit showMenuSignal(m_item);
}

void SubMenuItemWidget::paintEvent(QPaintEvent *)
{
    const Theme theme = ThemeManager::instance()->effectiveTheme();
    const QColor color = theme == Theme::Dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 130);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity follows the colour's alpha, about 0.59 dark and 0.51 light; the 9 px arrow sits
    // 14 px from the right edge, centred vertically.
    painter.setOpacity(color.alphaF());
    fluentIcon(FluentIcon::RightArrow, theme, color)
        .paint(&painter, QRect(width() - 14, int(height() * 0.5 - 4.5), 9, 9), Qt::AlignCenter, QIcon::Normal,
               QIcon::On);
}

} // namespace FluentQt

#include "moc_roundmenu.cpp"
