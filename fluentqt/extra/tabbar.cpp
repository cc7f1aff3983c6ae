/*
 * Manages a row of TabItem widgets inside a frameless scroll area, followed by an add button.
 * m_items holds the tabs in display order, which m_itemLayout must mirror. m_currentIndex indexes
 * that list and is -1 only when the bar is empty; inserts, removes and moves adjust it so the same
 * tab stays current where it survives. After changes, the bar reapplies selection, tab minimum
 * widths and the view's minimum width. Drags reorder tabs only within this bar, matched by a
 * per-bar UUID mark in the mime data.
 */
#include "fluentqt/extra/tabbar.h"

#include "fluentqt/extra/tabitem.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>
#include <QWheelEvent>

namespace FluentQt {

namespace {
// Carries the dragged tab's position as decimal text, which draggedIndex parses back.
const QString kIndexFormat = QStringLiteral("application/x-fluent-tab-index");
// Names the bar a dragged tab belongs to; other bars and other programs do not know the mark.
const QString kBarFormat = QStringLiteral("application/x-fluent-tab-bar");
} // namespace

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
    , m_dragMark(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    setAcceptDrops(true);
    m_hBoxLayout = new QHBoxLayout(this);
    m_scrollArea = new QScrollArea(this);
    m_view = new QWidget(m_scrollArea);
    m_view->setObjectName(QStringLiteral("view"));
    m_itemLayout = new QHBoxLayout(m_view);
    m_addButton = new TransparentToolButton(fluentIcon(FluentIcon::Add, Theme::Auto), this);

    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hBoxLayout->addWidget(m_scrollArea, 1);
    m_hBoxLayout->addSpacing(3);
    m_hBoxLayout->addWidget(m_addButton, 0, Qt::AlignVCenter);

    m_itemLayout->setContentsMargins(5, 5, 5, 5);
    m_itemLayout->setSpacing(0);
    m_itemLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The view stretches to the viewport. adjustViewWidth's minimum width makes it wider than the
    // viewport when tabs overflow.
    m_scrollArea->setWidgetResizable(true);
    // Both scroll bars stay hidden; wheelEvent moves the horizontal bar when the bar is
    // scrollable.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_view);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_view->setAutoFillBackground(false);

    m_addButton->setFixedSize(32, 28);
    m_addButton->setIconSize(QSize(12, 12));
    // The bundle's translations use the plain class name as context.
    m_addButton->setToolTip(QCoreApplication::translate("TabBar", "New tab"));
    setStyleName(m_addButton, QStringLiteral("TabAddButton"));
    connect(m_addButton, &QToolButton::clicked, this, &TabBar::tabAddRequested);
    connect(m_scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TabBar::adjustViewWidth);
    // After a theme change, tab widths and the view width are reapplied.
    connect(ThemeManager::instance(), &ThemeManager::effectiveThemeChanged, this, [this] {
        applyTabWidths();
        adjustViewWidth();
    });

    setStyleName(this, QStringLiteral("TabBar"));
    adjustViewWidth();
}

bool TabBar::isAddButtonVisible() const
{
    return m_addButton && m_addButton->isVisible();
}

TabItem *TabBar::tabItem(int index) const
{
    // Out-of-range indices, including -1 on an empty bar, give null; currentTab relies on this.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

TabItem *TabBar::addTab(const QString &routeKey, const QString &text, const QIcon &icon)
{
    return insertTab(count(), routeKey, text, icon);
}

TabItem *TabBar::insertTab(int index, const QString &routeKey, const QString &text, const QIcon &icon)
{
    // The index is clamped: -5 becomes 0, and 99 on a three-tab bar becomes 3, which appends.
    index = qBound(0, index, count());
    auto *item = new TabItem(text, m_view, icon);
    item->setRouteKey(routeKey);
    item->setCloseButtonDisplayMode(m_closeButtonDisplayMode);
    item->setShadowEnabled(m_tabShadowEnabled);
    m_items.insert(index, item);
    // A stretch of 1 lets tabs share spare width, each between its minimum and 240.
    m_itemLayout->insertWidget(index, item, 1, Qt::AlignVCenter);

    // The index is looked up when the signal fires rather than captured, because later inserts,
    // removes and moves shift positions.
    connect(item, &QPushButton::pressed, this, [this, item] {
        const int i = int(m_items.indexOf(item));
        setCurrentIndex(i);
        emit tabBarClicked(i);
    });
    connect(item, &TabItem::doubleClicked, this, [this, item] { emit tabBarDoubleClicked(int(m_items.indexOf(item))); });
    connect(item, &TabItem::closed, this, [this, item] { emit tabCloseRequested(int(m_items.indexOf(item))); });

    // Inserting at or before the current tab moves its index up; for example, current 2 with an
    // insert at 1 becomes 3. On an empty bar, -1 stays -1 because the inserted index is 0.
    if (m_currentIndex >= index)
        ++m_currentIndex;
    // The first tab becomes current through setCurrentIndex, which emits currentChanged. Otherwise
    // only the selection look is refreshed, with no signal.
    if (m_currentIndex < 0)
        setCurrentIndex(0);
    else
        applySelection();
    applyTabWidths();
    adjustViewWidth();
    return item;
}

void TabBar::removeTab(int index)
{
    TabItem *item = tabItem(index);
    if (!item)
        return;
    m_items.removeAt(index);
    m_itemLayout->removeWidget(item);
    // Deletion is deferred because removeTab can run inside a slot reached from this item's own
    // closed or pressed signal.
    item->hide();
    item->deleteLater();
    // Removing a tab before the current one shifts the index down silently. Removing the current
    // tab selects the tab now at the same index, or the previous one when the removed tab was
    // last. For example, removing current 2 of 3 makes 1 current, and removing the only tab leaves
    // -1. In both current-tab cases, currentChanged fires.
    if (index < m_currentIndex) {
        --m_currentIndex;
    } else if (index == m_currentIndex) {
        m_currentIndex = qMin(index, count() - 1);
        applySelection();
        emit currentChanged(m_currentIndex);
    }
    adjustViewWidth();
}

void TabBar::setCurrentIndex(int index)
{
    // An out-of-range or unchanged index is ignored without a signal, so -1 cannot be set here.
    if (index < 0 || index >= count() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    applySelection();
    emit currentChanged(index);
}

void TabBar::setCurrentTab(const QString &routeKey)
{
    // The first tab with a matching route key wins; an unknown key leaves the current tab
    // unchanged.
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i)->routeKey() == routeKey) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TabBar::applySelection()
{
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_currentIndex;
        if (m_items.at(i)->isSelected() != selected)
            m_items.at(i)->setSelected(selected);
    }
    applyTabWidths();
}

void TabBar::applyTabWidths()
{
    for (TabItem *item : std::as_const(m_items))
        item->setMinimumWidth(m_scrollable ? m_tabMaximumWidth : 64);
}

void TabBar::setTabsClosable(bool closable)
{
    m_tabsClosable = closable;
    const TabCloseButtonDisplayMode mode = closable ? TabCloseButtonDisplayMode::Always : TabCloseButtonDisplayMode::Never;
    // Closable maps to Always and not closable to Never; existing items are updated only when the
    // mode actually changes.
    if (mode == m_closeButtonDisplayMode)
        return;
    m_closeButtonDisplayMode = mode;
    for (TabItem *item : std::as_const(m_items))
        item->setCloseButtonDisplayMode(mode);
}

void TabBar::setAddButtonVisible(bool visible)
{
    m_addButton->setVisible(visible);
}

void TabBar::setMovable(bool movable)
{
    // Read by draggedIndex on every drag event, and by TabItem before it starts a drag.
    m_movable = movable;
}

void TabBar::setScrollable(bool scrollable)
{
    if (scrollable == m_scrollable)
        return;
    m_scrollable = scrollable;
    applyTabWidths();
    adjustViewWidth();
}

void TabBar::setTabShadowEnabled(bool enabled)
{
    if (enabled == m_tabShadowEnabled)
        return;
    m_tabShadowEnabled = enabled;
    for (TabItem *item : std::as_const(m_items)) {
        if (item->isShadowEnabled() != enabled)
            item->setShadowEnabled(enabled);
    }
}

void TabBar::adjustViewWidth()
{
    if (!m_scrollArea || !m_view)
        return;
    m_view->adjustSize();
    int sum = 0;
    // Each tab counts at the larger of its size hint and minimum width, plus spacing, and one
    // spacing is removed after the loop. For example, three 240-wide tabs with spacing 0 and
    // margins 5 + 5 give 730.
    for (const TabItem *item : std::as_const(m_items))
        sum += qMax(item->sizeHint().width(), item->minimumWidth()) + m_itemLayout->spacing();
    if (!m_items.isEmpty())
        sum -= m_itemLayout->spacing();
    const QMargins m = m_itemLayout->contentsMargins();
    m_view->setMinimumWidth(m.left() + m.right() + sum);
    updateGeometry();
}

void TabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    adjustViewWidth();
}

void TabBar::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = m_scrollArea ? m_scrollArea->horizontalScrollBar() : nullptr;
    if (m_scrollable && bar) {
        // The horizontal delta is tried first, then the vertical one, so a plain mouse wheel also
        // scrolls sideways. For example, one notch down (y = -120) raises the scroll value by 120.
        int delta = event->angleDelta().x();
        if (delta == 0)
            delta = event->angleDelta().y();
        if (delta != 0) {
            bar->setValue(bar->value() - delta);
            event->accept();
            return;
        }
    }
    // Non-scrollable bars and zero deltas fall through to the base handler.
    QWidget::wheelEvent(event);
}

QMimeData *TabBar::createTabDragData(TabItem *item) const
{
    // A tab not in this bar gives null, and TabItem then starts no drag.
    const qsizetype index = m_items.indexOf(item);
    if (index < 0)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(kIndexFormat, QByteArray::number(index));
    data->setData(kBarFormat, m_dragMark);
    return data;
}

int TabBar::draggedIndex(const QMimeData *data) const
{
    // Drags are rejected when the bar is not movable, the index format is missing, or the mark is
    // another bar's. The parsed index is range-checked against the current count.
    if (!m_movable || !data || !data->hasFormat(kIndexFormat) || data->data(kBarFormat) != m_dragMark)
        return -1;
    bool ok = false;
    const int index = data->data(kIndexFormat).toInt(&ok);
    return ok && index >= 0 && index < count() ? index : -1;
}

void TabBar::dragEnterEvent(QDragEnterEvent *event)
{
    if (draggedIndex(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void TabBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (draggedIndex(event->mimeData()) >= 0)
        event->acceptProposedAction();
}

void TabBar::dropEvent(QDropEvent *event)
{
    const int from = draggedIndex(event->mimeData());
    if (from < 0) {
        event->ignore();
        return;
    }
    // The drop point is mapped into the view so scrolling is accounted for.
    const QPoint pos = m_view->mapFrom(this, event->position().toPoint());
    // Tabs are walked left to right, stopping at the first whose midpoint lies right of the drop.
    // For example, with widths 100, 100, 100 and x = 160: 160 is not below 50 or 150, but is below
    // 250, so i = 2.
    int i = 0;
    int before = 0;
    for (; i < count(); ++i) {
        const int w = m_items.at(i)->width();
        if (pos.x() < before + w / 2)
            break;
        before += w;
    }
    // A drop past the last midpoint leaves i equal to count, which is clamped to the last index.
    // The count is at least 1 here because draggedIndex accepted an index.
    const int to = qBound(0, i, count() - 1);
    if (from != to) {
        moveTab(from, to);
        emit tabMoved(from, to);
    }
    event->acceptProposedAction();
}

void TabBar::moveTab(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // The layout has no move, so every item is removed and re-added in the new list order.
    m_items.move(from, to);
    for (TabItem *item : std::as_const(m_items))
        m_itemLayout->removeWidget(item);
    for (TabItem *item : std::as_const(m_items))
        m_itemLayout->addWidget(item, 1, Qt::AlignVCenter);
    // The current index follows the same tab. For example, with current 1, a move 0→2 leaves it at
    // 0; with current 1, a move 3→0 pushes it to 2.
    if (from == m_currentIndex)
        m_currentIndex = to;
    else if (from < m_currentIndex && m_currentIndex <= to)
        --m_currentIndex;
    else if (to <= m_currentIndex && m_currentIndex < from)
        ++m_currentIndex;
    applySelection();
    // currentChanged fires even when the index ends up unchanged.
    emit currentChanged(m_currentIndex);
    adjustViewWidth();
}

} // namespace FluentQt

#include "moc_tabbar.cpp"
