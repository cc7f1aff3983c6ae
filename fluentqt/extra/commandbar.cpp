/*
 * Places a row of widgets, mostly command buttons built from actions, by hand rather than through
 * a layout. Widgets that do not fit the current width are hidden, and their actions are offered in
 * a menu behind the more button. Two hashes tie actions and buttons together and are kept in step.
 * Every held action and placed widget carries its own stored destroyed() connection, so outside
 * deletions clean up the lists and removals can cut exactly that connection. After any structural
 * change, afterChange recomputes the height, then the layout, then the geometry.
 */
#include "fluentqt/extra/commandbar.h"

#include "fluentqt/extra/commandbutton.h"
#include "fluentqt/extra/commandmenu.h"
#include "fluentqt/extra/commandseparator.h"
#include "fluentqt/extra/moreactionsbutton.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QAction>
#include <QHBoxLayout>

#include <algorithm>

namespace FluentQt {

namespace {

// The width a widget claims: its own or its hint's, whichever is larger.
int claimedWidth(const QWidget *widget)
{
    // An invalid size hint (a negative side) falls back to the minimum hint. A widget not yet
    // resized therefore still claims the width of its hint.
    const QSize hint = widget->sizeHint().isValid() ? widget->sizeHint() : widget->minimumSizeHint();
    return std::max(widget->width(), hint.width());
}

// Same rule as claimedWidth, applied to heights; updateBarHeight takes the tallest.
int claimedHeight(const QWidget *widget)
{
    const QSize hint = widget->sizeHint().isValid() ? widget->sizeHint() : widget->minimumSizeHint();
    return std::max(widget->height(), hint.height());
}

} // namespace

CommandBar::CommandBar(QWidget *parent)
    : QFrame(parent)
{
    // A fixed vertical policy, because updateBarHeight sets the height itself.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("CommandBar"));
    // The more button is created hidden and stays outside m_widgets. updateLayout shows it only
    // when something overflows or hidden actions exist.
    m_moreButton = new MoreActionsButton(this);
    m_moreButton->hide();
    connect(m_moreButton, &QAbstractButton::clicked, this, &CommandBar::openMoreActionsMenu);
    // With no widgets yet this fixes the height to 0.
    updateBarHeight();
}

CommandBar::~CommandBar()
{
    // The children die after this body; their destroyed() must not reach a half-gone bar.
    for (const QMetaObject::Connection &watch : std::as_const(m_widgetWatch))
        disconnect(watch);
    // Every button is detached from its action before the child widgets are destroyed.
    for (CommandButton *button : commandButtons())
        button->setAction(nullptr);
    // Unwatching cuts the destroyed() lambda and every other connection from these actions to the
    // bar.
    for (QAction *action : m_actions + m_hiddenActions)
        unwatchAction(action);
}

QList<CommandButton *> CommandBar::commandButtons() const
{
    QList<CommandButton *> buttons;
    for (QWidget *widget : m_widgets) {
        if (auto *button = qobject_cast<CommandButton *>(widget))
            buttons.append(button);
    }
    return buttons;
}

// Both lists are checked, so one action can never be shown and hidden at once.
bool CommandBar::holdsAction(QAction *action) const
{
    return m_actions.contains(action) || m_hiddenActions.contains(action);
}

void CommandBar::watchAction(QAction *action)
{
    // The typed pointer is captured while the action lives; at destroyed() only its value is used.
    m_actionWatch.insert(action, connect(action, &QObject::destroyed, this, [this, action] { onActionDestroyed(action); }));
}

void CommandBar::unwatchAction(QAction *action)
{
    // take() also removes the entry. Disconnecting an empty connection, returned when no entry
    // exists, does nothing.
    disconnect(m_actionWatch.take(action));
    // Also drops any other connection from the action to this bar, whatever slot it targets.
    disconnect(action, nullptr, this, nullptr);
}

// Runs after the action is gone, so only its address is used: it is purged from both lists, and
// its button is unlisted and deleted later.
void CommandBar::onActionDestroyed(QAction *action)
{
    m_actionWatch.remove(action);
    m_actions.removeAll(action);
    m_hiddenActions.removeAll(action);
    if (CommandButton *button = m_buttonOfAction.take(action)) {
        m_actionOfButton.remove(button);
        // The button's watch is cut before deleteLater, so its deletion does not re-enter
        // onWidgetDestroyed.
        disconnect(m_widgetWatch.take(button));
        m_widgets.removeAll(button);
        m_hiddenWidgets.removeAll(button);
        button->deleteLater();
    }
    afterChange();
}

void CommandBar::onWidgetDestroyed(QWidget *widget)
{
    m_widgetWatch.remove(widget);
    // A widget no longer listed returns early and triggers no relayout.
    if (!m_widgets.contains(widget))
        return;
    m_widgets.removeAll(widget);
    m_hiddenWidgets.removeAll(widget);
    // A destroyed command button takes its action off the shown list and unwatches it. The action
    // itself is not deleted.
    if (QAction *action = m_actionOfButton.take(widget)) {
        m_buttonOfAction.remove(action);
        m_actions.removeAll(action);
        unwatchAction(action);
    }
    afterChange();
}

// An out-of-range index, including -1, appends: with 3 widgets, index 7 becomes 3.
void CommandBar::insertWidgetAt(int index, QWidget *widget)
{
    // Reparenting makes the bar the widget's owner, so it is deleted with the bar.
    widget->setParent(this);
    if (index < 0 || index > m_widgets.size())
        index = m_widgets.size();
    m_widgets.insert(index, widget);
    m_widgetWatch.insert(widget, connect(widget, &QObject::destroyed, this, [this, widget] { onWidgetDestroyed(widget); }));
    // show() is needed because setParent hides a widget; updateLayout may still hide it again if
    // it overflows.
    widget->show();
}

CommandButton *CommandBar::addAction(QAction *action)
{
    return insertAction(nullptr, action);
}

void CommandBar::addActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        addAction(action);
}

CommandButton *CommandBar::insertAction(QAction *before, QAction *action)
{
    // clear() deletes every held action, so a second entry would be deleted twice.
    if (!action || holdsAction(action))
        return nullptr;
    CommandButton *button = buildCommandButton(action);
    // "before" counts only when it is a shown action; a hidden or unknown one gives -1, and the
    // action is appended.
    const int actionIndex = before ? m_actions.indexOf(before) : -1;
    // The position comes from before's button in the widget list, so separators and other widgets
    // keep their places. Example: with widgets [A, sep, B], inserting before B's action puts the
    // new button at index 2.
    const int widgetIndex = actionIndex >= 0 ? m_widgets.indexOf(m_buttonOfAction.value(before)) : -1;
    if (actionIndex >= 0)
        m_actions.insert(actionIndex, action);
    else
        m_actions.append(action);
    m_buttonOfAction.insert(action, button);
    m_actionOfButton.insert(button, action);
    watchAction(action);
    insertWidgetAt(widgetIndex, button);
    afterChange();
    return button;
}

void CommandBar::addSeparator()
{
    insertSeparator(-1);
}

void CommandBar::insertSeparator(int index)
{
    insertWidgetAt(index, new CommandSeparator(this));
    afterChange();
}

void CommandBar::addWidget(QWidget *widget)
{
    // The more button is refused because it is placed outside the widget list.
    if (!widget || widget == m_moreButton || m_widgets.contains(widget))
        return;
    insertWidgetAt(-1, widget);
    afterChange();
}

void CommandBar::removeAction(QAction *action)
{
    // Only shown actions are handled here; hidden ones go through removeHiddenAction.
    if (!action || !m_actions.contains(action))
        return;
    m_actions.removeAll(action);
    unwatchAction(action);
    if (CommandButton *button = m_buttonOfAction.take(action)) {
        m_actionOfButton.remove(button);
        m_widgets.removeAll(button);
        m_hiddenWidgets.removeAll(button);
        disconnect(m_widgetWatch.take(button));
        button->setAction(nullptr);
        button->hide();
        button->deleteLater();
    }
    afterChange();
}

void CommandBar::removeWidget(QWidget *widget)
{
    if (!widget || !m_widgets.contains(widget))
        return;
    // A command button that is its action's current button is removed together with the action,
    // keeping the hashes in step. Any other widget is only unlisted and hidden.
    if (auto *button = qobject_cast<CommandButton *>(widget); button && button->action()
        && m_buttonOfAction.value(button->action()) == button) {
        removeAction(button->action());
        return;
    }
    m_widgets.removeAll(widget);
    m_hiddenWidgets.removeAll(widget);
    disconnect(m_widgetWatch.take(widget));
    widget->hide();
    afterChange();
}

bool CommandBar::addHiddenAction(QAction *action)
{
    // Hidden actions get no button; they appear only in the overflow menu.
    if (!action || holdsAction(action))
        return false;
    m_hiddenActions.append(action);
    watchAction(action);
    afterChange();
    return true;
}

void CommandBar::addHiddenActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        addHiddenAction(action);
}

void CommandBar::removeHiddenAction(QAction *action)
{
    if (!action || !m_hiddenActions.contains(action))
        return;
    m_hiddenActions.removeAll(action);
    unwatchAction(action);
    afterChange();
}

CommandButton *CommandBar::buildCommandButton(QAction *action)
{
    auto *button = new CommandButton(this);
    button->setAction(action);
    button->setToolButtonStyle(m_toolButtonStyle);
    button->setTight(m_buttonTight);
    button->setIconSize(m_iconSize);
    button->setFont(font());
    // Fixed to its hint so the width claimed in layout stays stable. applyToButtons fixes it again
    // after a style, tightness or icon-size change.
    button->setFixedSize(button->sizeHint());
    return button;
}

bool CommandBar::isMenuDropDown() const
{
    return m_menuAnimation == MenuAnimationType::DropDown || m_menuAnimation == MenuAnimationType::FadeInDropDown;
}

bool CommandBar::hasMoreActions() const
{
    return !m_hiddenActions.isEmpty() || !m_hiddenWidgets.isEmpty();
}

// Example: two 32-wide buttons, hidden actions with a 32-wide more button, spacing 4 and zero
// margins give 96 + 4 * 2 = 104.
int CommandBar::suitableWidth() const
{
    int width = 0;
    int items = 0;
    for (const QWidget *widget : m_widgets) {
        width += claimedWidth(widget);
        ++items;
    }
    if (!m_hiddenActions.isEmpty()) {
        // A temporary MoreActionsButton supplies the width only when the member is null.
        width += m_moreButton ? m_moreButton->width() : MoreActionsButton().sizeHint().width();
        ++items;
    }
    const QMargins m = contentsMargins();
    return width + m_spacing * std::max(0, items - 1) + m.left() + m.right();
}

void CommandBar::resizeToSuitableWidth()
{
    setFixedWidth(suitableWidth());
}

void CommandBar::updateBarHeight()
{
    int height = 0;
    for (const QWidget *widget : m_widgets)
        height = std::max(height, claimedHeight(widget));
    if (!m_hiddenActions.isEmpty() && m_moreButton)
        height = std::max(height, m_moreButton->height());
    // Margins are added only when something has a height, so an empty bar stays 0 tall.
    if (height > 0)
        height += contentsMargins().top() + contentsMargins().bottom();
    setFixedHeight(height);
}

void CommandBar::updateLayout()
{
    // Overflow is recomputed from scratch on every call.
    m_hiddenWidgets.clear();
    if (!m_moreButton)
        return;
    m_moreButton->hide();

    const QMargins margins = contentsMargins();
    int visible = m_widgets.size();
    // When everything fits, all widgets show, and the more button appears only for hidden actions.
    if (suitableWidth() > width()) {
        // The more button and the spacing before it are reserved first; the margins count too,
        // so the button always lies inside the bar.
        const int room = width() - margins.left() - margins.right();
        int w = m_moreButton->width() + m_spacing;
        visible = 0;
        // Example: width 96, zero margins, a 32-wide more button, spacing 4 and three 30-wide
        // widgets. w starts at 36, then reaches 66, which fits, and then 100, which exceeds 96, so
        // only the first widget shows.
        for (int i = 0; i < m_widgets.size(); ++i) {
            w += claimedWidth(m_widgets.at(i));
            if (i > 0)
                w += m_spacing;
            if (w > room)
                break;
            visible = i + 1;
        }
    }

    int x = margins.left();
    const int h = height();
    for (int i = 0; i < m_widgets.size(); ++i) {
        QWidget *widget = m_widgets.at(i);
        const QSize hint = widget->sizeHint();
        // A widget that was never sized gets its hint first, so the positioning below uses a real
        // size.
        if (widget->size().isEmpty() && hint.isValid())
            widget->resize(hint);
        if (i < visible) {
            widget->show();
            // Each widget is centred vertically in the bar.
            widget->move(x, (h - widget->height()) / 2);
            x += widget->width() + m_spacing;
        } else {
            widget->hide();
            // Overflowed widgets are listed in order, so the menu offers them left to right.
            m_hiddenWidgets.append(widget);
        }
    }
    if (!m_hiddenActions.isEmpty() || visible < m_widgets.size()) {
        // x already includes the spacing after the last visible widget, so the more button sits
        // right after it.
        m_moreButton->move(x, (h - m_moreButton->height()) / 2);
        m_moreButton->show();
    }
}

void CommandBar::afterChange()
{
    // updateLayout centres widgets on height(), so the height is settled first; updateGeometry
    // then tells any parent layout that the hint changed.
    updateBarHeight();
    updateLayout();
    updateGeometry();
}

template <typename Apply>
void CommandBar::applyToButtons(Apply apply)
{
    // Each button is fixed to its new hint after the change, and then a single afterChange relays
    // out the whole bar.
    for (CommandButton *button : commandButtons()) {
        apply(button);
        button->setFixedSize(button->sizeHint());
    }
    afterChange();
}

void CommandBar::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == m_toolButtonStyle)
        return;
    // Stored before applying, so buttons built later also receive it through buildCommandButton.
    m_toolButtonStyle = style;
    applyToButtons([style](CommandButton *button) { button->setToolButtonStyle(style); });
}

void CommandBar::setButtonTight(bool tight)
{
    if (tight == m_buttonTight)
        return;
    m_buttonTight = tight;
    applyToButtons([tight](CommandButton *button) { button->setTight(tight); });
}

void CommandBar::setIconSize(QSize size)
{
    // An invalid size, with a negative side, is ignored.
    if (!size.isValid() || size == m_iconSize)
        return;
    m_iconSize = size;
    applyToButtons([size](CommandButton *button) { button->setIconSize(size); });
}

void CommandBar::setSpacing(int spacing)
{
    // Negative spacing clamps to 0. Only the layout changes, so the height is not recomputed.
    spacing = std::max(0, spacing);
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    updateLayout();
    updateGeometry();
}

void CommandBar::setSpaing(int spacing)
{
    setSpacing(spacing);
}

void CommandBar::setMenuDropDown(bool down)
{
    // Only DropDown or PullUp can be reached here; setMenuAnimation can set any type.
    m_menuAnimation = down ? MenuAnimationType::DropDown : MenuAnimationType::PullUp;
}

void CommandBar::clear()
{
    const QList<QAction *> actions = m_actions + m_hiddenActions;
    m_actions.clear();
    m_hiddenActions.clear();
    m_hiddenWidgets.clear();
    m_buttonOfAction.clear();
    m_actionOfButton.clear();
    // Buttons are detached from their actions before those actions are deleted.
    for (CommandButton *button : commandButtons())
        button->setAction(nullptr);
    for (QAction *action : actions) {
        // Each action is unwatched before delete, so onActionDestroyed never runs for it.
        unwatchAction(action);
        delete action;
    }
    // Every listed widget is deleted later, including ones a caller added. Their watches are cut
    // first so the deletions do not re-enter onWidgetDestroyed.
    for (QWidget *widget : std::as_const(m_widgets)) {
        disconnect(m_widgetWatch.take(widget));
        widget->hide();
        widget->deleteLater();
    }
    m_widgets.clear();
    m_moreButton->hide();
    afterChange();
}

void CommandBar::fillMoreActionsMenu(CommandMenu *menu) const
{
    // Overflowed separators and plain widgets are skipped; only buttons that have an action
    // produce menu entries.
    for (QWidget *widget : m_hiddenWidgets) {
        if (auto *button = qobject_cast<CommandButton *>(widget); button && button->action())
            menu->addAction(button->action());
    }
    for (QAction *action : m_hiddenActions) {
        if (action->isSeparator())
            menu->addSeparator();
        else
            menu->addAction(action);
    }
}

CommandMenu *CommandBar::buildMoreActionsMenu()
{
    // The menu is a child of the more button.
    auto *menu = new CommandMenu(m_moreButton);
    fillMoreActionsMenu(menu);
    return menu;
}

QPoint CommandBar::moreMenuPosition(CommandMenu *menu, int y) const
{
    // Example: right margin 10, button 32 and menu 200 give 10 + 32 - 200 + 18 = -140, which
    // extends the menu leftward from the button.
    const int x = menu->menuLayout()->contentsMargins().right() + m_moreButton->width() - menu->width() + 18;
    return QPoint(x, y);
}

void CommandBar::openMoreActionsMenu()
{
    if (!m_moreButton || !hasMoreActions())
        return;
    m_moreButton->clearState();
    CommandMenu *menu = buildMoreActionsMenu();
    // The menu is built again on every open and freed when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A drop-down menu opens at the button's bottom edge; otherwise y is -5.
    const QPoint pos = moreMenuPosition(menu, isMenuDropDown() ? m_moreButton->height() : -5);
    menu->exec(m_moreButton->mapToGlobal(pos), true, m_menuAnimation);
}

void CommandBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Overflow depends on the width, so each resize re-runs the layout.
    updateLayout();
}

void CommandBar::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Layout also runs on show, so the positions are current when the bar first appears.
    updateLayout();
}

} // namespace FluentQt

#include "moc_commandbar.cpp"
