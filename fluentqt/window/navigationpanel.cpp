/*
 * Keeps the navigation items in a hash by route key. Each item is placed either in one of three
 * layouts (top, scrolling middle, bottom) or, for a tree item with a registered tree parent, under
 * that parent. Selection goes through setCurrentItem, which either starts the indicator glide and
 * lets finishIndicator mark the final selection, or sets the selected flags at once. Expand,
 * collapse and toggle change the display mode and drive a geometry animation; when it ends, the
 * panel takes the expanded width or the compact state. An event filter on the top-level window
 * collapses a menu-mode panel on outside clicks and switches modes as the window crosses the
 * minimum expand width.
 */
#include "fluentqt/window/navigationpanel.h"

#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acrylicsupport.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/window/navigationindicator.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/navigationtreewidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace FluentQt {

NavigationPanel::NavigationPanel(QWidget *parent)
    : QFrame(parent)
    , m_widthAni(new QPropertyAnimation(this, "geometry", this))
    , m_vBoxLayout(new QVBoxLayout(this))
    , m_topLayout(new QVBoxLayout)
    , m_bottomLayout(new QVBoxLayout)
    , m_scrollArea(new ScrollArea(this))
    , m_scrollWidget(new QWidget)
    , m_scrollLayout(new QVBoxLayout(m_scrollWidget))
    , m_returnButton(new NavigationToolButton(fluentIcon(FluentIcon::Return), this))
    , m_menuButton(new NavigationToolButton(fluentIcon(FluentIcon::Menu), this))
    , m_indicator(new NavigationIndicator(this))
    , m_acrylicBrush(std::make_unique<AcrylicBrush>(this, 30, QColor(242, 242, 242, 150), QColor(255, 255, 255, 10),
                                                    0.03))
{
    // Width changes animate the whole geometry over 150 ms; the finished handler picks between the
    // expanded width and the compact state.
    m_widthAni->setEasingCurve(QEasingCurve::OutQuad);
    m_widthAni->setDuration(150);
    connect(m_widthAni, &QAbstractAnimation::finished, this, &NavigationPanel::onWidthAnimationFinished);

    m_vBoxLayout->setContentsMargins(0, 5, 0, 5);
    m_vBoxLayout->setSpacing(4);
    for (QVBoxLayout *section : {m_topLayout, m_bottomLayout, m_scrollLayout}) {
        section->setContentsMargins(4, 0, 4, 0);
        section->setSpacing(4);
    }
    // Top alignment keeps a few items packed at the top of the scroll area instead of spread over
    // its height.
    m_scrollLayout->setAlignment(Qt::AlignTop);

    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_scrollWidget);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->enableTransparentBackground(true);
    m_scrollWidget->setObjectName(QStringLiteral("NavigationScrollWidget"));
    setStyleName(m_scrollWidget, QStringLiteral("NavigationScrollWidget"));

    // Only the scroll area gets stretch, so the top and bottom sections keep their natural height
    // and the middle one takes the rest.
    m_vBoxLayout->addLayout(m_topLayout, 0);
    m_vBoxLayout->addWidget(m_scrollArea, 1);
    m_vBoxLayout->addLayout(m_bottomLayout, 0);
    m_topLayout->addWidget(m_returnButton, 0, Qt::AlignTop);
    m_topLayout->addWidget(m_menuButton, 0, Qt::AlignTop);

    // The return button starts hidden and disabled; setReturnButtonVisible changes only its
    // visibility.
    m_returnButton->hide();
    m_returnButton->setDisabled(true);
    m_returnButton->setToolTip(tr("Back"));
    m_menuButton->setToolTip(tr("Open Navigation"));
    connect(m_menuButton, &NavigationWidget::clicked, this, &NavigationPanel::toggle);
    connect(m_returnButton, &NavigationWidget::clicked, this, &NavigationPanel::returnRequested);
    // A glide that ends by itself finishes with interrupted false, which applies the final
    // selection without checking the animation state.
    connect(m_indicator->animation(), &QAbstractAnimation::finished, this, [this] { finishIndicator(false); });

    setAttribute(Qt::WA_StyledBackground);
    setStyleName(this, QStringLiteral("NavigationPanel"));
    // Both style properties start as false, so style sheet selectors on them match from the first
    // polish.
    setProperty("menu", false);
    setProperty("transparent", false);
    // The display mode starts as Compact, so the width starts at the compact width.
    resize(compactWidth, height());
    // Called here and again on show, since window() may still be the panel itself while it has no
    // parent.
    watchWindow();
}

NavigationPanel::~NavigationPanel()
{
    // The items go with QWidget after this part; their signals must not reach the panel then.
    for (const NavigationItemRecord &record : std::as_const(m_items)) {
        if (record.widget)
            record.widget->disconnect(this);
    }
}

// Moves the event filter to the current top-level window. Nothing happens when the window is
// unchanged. When the panel is its own window no filter is installed, since eventFilter only
// reacts to a window other than the panel.
void NavigationPanel::watchWindow()
{
    QWidget *w = window();
    if (w == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = w;
    if (w != this)
        w->installEventFilter(this);
}

void NavigationPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The panel may have been built before its window had it as a descendant.
    watchWindow();
}

// Any position other than Top and Bottom maps to the scroll section.
QVBoxLayout *NavigationPanel::layoutFor(NavigationItemPosition position) const
{
    if (position == NavigationItemPosition::Top)
        return m_topLayout;
    if (position == NavigationItemPosition::Bottom)
        return m_bottomLayout;
    return m_scrollLayout;
}

NavigationTreeWidget *NavigationPanel::addItem(const QString &routeKey, const QIcon &icon, const QString &text,
                                               NavigationItemPosition position, const QString &parentRouteKey,
                                               bool selectable)
{
    // widget() is null for a key whose item was deleted, so such a stale key passes here and is
    // then freed by the purge in insertWidget.
    if (routeKey.isEmpty() || widget(routeKey))
        return nullptr;
    auto *item = new NavigationTreeWidget(icon, text, selectable, this);
    insertWidget(-1, routeKey, item, position, parentRouteKey);
    return item;
}

NavigationWidget *NavigationPanel::insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                                NavigationItemPosition position, const QString &parentRouteKey)
{
    purgeDeletedItems();
    if (routeKey.isEmpty() || !widget || m_items.contains(routeKey))
        return nullptr;
    widget->setRouteKey(routeKey);
    // A new item takes the panel's current compact state so it matches the others at once.
    widget->setCompacted(m_displayMode == NavigationDisplayMode::Compact);

    // The parent is looked up before the record is stored, and a key naming itself has no
    // parent: otherwise the item would become its own child.
    NavigationTreeWidget *parentItem = parentRouteKey == routeKey ? nullptr : treeWidget(parentRouteKey);
    auto *treeItem = qobject_cast<NavigationTreeWidget *>(widget);
    // Only a tree item placed under a tree parent records that parent. Every other item is stored
    // as top level, which removeWidget uses to choose between removeChild and the layouts.
    const QString storedParent = parentItem && treeItem ? parentRouteKey : QString();
    m_items.insert(routeKey, NavigationItemRecord{routeKey, storedParent, widget});

    if (parentItem && treeItem) {
        parentItem->insertChild(index, treeItem);
    } else {
        QVBoxLayout *layout = layoutFor(position);
        // A negative index appends and a larger one is clamped: with 3 widgets in the section,
        // index 7 becomes 3.
        const int at = index < 0 ? layout->count() : std::min(index, layout->count());
        layout->insertWidget(at, widget, 0, Qt::AlignTop);
        widget->show();
    }

    // The QPointer guard keeps the lambda from passing a deleted item to onItemClicked.
    QPointer<NavigationWidget> guard(widget);
    connect(widget, qOverload<bool>(&NavigationWidget::clicked), this, [this, guard] {
        if (guard)
            onItemClicked(guard);
    });
    return widget;
}

void NavigationPanel::purgeDeletedItems()
{
    // An item deleted by its owner leaves its key free again.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->widget) {
            ++it;
            continue;
        }
        if (it.key() == m_currentRouteKey)
            m_currentRouteKey.clear();
        it = m_items.erase(it);
    }
}

// Records whose item is gone are skipped but not removed, since this method is const.
QStringList NavigationPanel::routeKeys() const
{
    QStringList keys;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it->widget)
            keys.append(it.key());
    }
    return keys;
}

NavigationWidget *NavigationPanel::widget(const QString &routeKey) const
{
    const auto it = m_items.constFind(routeKey);
    // A stale record yields null through its QPointer, the same as an unknown key.
    return it == m_items.cend() ? nullptr : it->widget.data();
}

NavigationTreeWidget *NavigationPanel::treeWidget(const QString &routeKey) const
{
    return qobject_cast<NavigationTreeWidget *>(widget(routeKey));
}

// Items that are not selectable still emit itemClicked, but they leave the current item alone and
// keep a menu-mode panel open.
void NavigationPanel::onItemClicked(NavigationWidget *item)
{
    const QString routeKey = item->routeKey();
    if (routeKey.isEmpty())
        return;
    const bool selectable = item->isSelectable();
    if (selectable)
        setCurrentItem(routeKey);
    emit itemClicked(routeKey);
    if (m_displayMode == NavigationDisplayMode::Menu && selectable)
        collapse(true);
}

// Walks up from the item, so the first ancestor visible within the panel stands in for an item
// hidden inside a collapsed tree. Reaching a widget that is not a NavigationWidget ends the walk
// with null.
NavigationWidget *NavigationPanel::firstShownAncestor(NavigationWidget *item) const
{
    for (QWidget *w = item; w; w = w->parentWidget()) {
        auto *navigation = qobject_cast<NavigationWidget *>(w);
        if (!navigation)
            return nullptr;
        if (navigation->isVisibleTo(this))
            return navigation;
    }
    return nullptr;
}

// The indicator is a 3 by 16 bar at the item's left edge, 10 px below its top: an item at (4, 50)
// in panel coordinates gives (4, 60, 3, 16). A hidden or null item gives an invalid rect, which
// rules out the glide.
QRectF NavigationPanel::indicatorRect(NavigationWidget *item) const
{
    if (!item || !item->isVisibleTo(this))
        return QRectF();
    return QRectF(QPointF(item->mapTo(this, QPoint(0, 0))) + QPointF(0, 10), QSizeF(3, 16));
}

bool NavigationPanel::isIndicatorRunning() const
{
    return m_indicator->animation()->state() == QAbstractAnimation::Running;
}

// With interrupted true it acts only on a running glide, stopping and hiding it. In either case
// the current item is then marked selected and the about-selected mark leaves its first shown
// ancestor, so the state ends as if the glide had finished.
void NavigationPanel::finishIndicator(bool interrupted)
{
    if (interrupted) {
        if (!isIndicatorRunning())
            return;
        m_indicator->animation()->stop();
        m_indicator->hide();
    }
    if (NavigationWidget *current = widget(m_currentRouteKey)) {
        current->setSelected(true);
        if (NavigationWidget *shown = firstShownAncestor(current))
            shown->setAboutSelected(false);
    }
    m_indicator->hide();
}

void NavigationPanel::setCurrentItem(const QString &routeKey)
{
    // Empty, unknown or already current keys are ignored, so selecting the current item again
    // neither restarts a glide nor resets the flags.
    if (routeKey.isEmpty() || !widget(routeKey) || routeKey == m_currentRouteKey)
        return;
    // A glide still running is settled first, so its items do not keep a half-finished selection.
    finishIndicator(true);

    NavigationWidget *oldItem = widget(m_currentRouteKey);
    m_currentRouteKey = routeKey;
    NavigationWidget *newItem = widget(routeKey);
    NavigationWidget *oldShown = oldItem ? firstShownAncestor(oldItem) : nullptr;
    NavigationWidget *newShown = firstShownAncestor(newItem);
    const QRectF from = indicatorRect(oldShown);
    const QRectF to = indicatorRect(newShown);

    if (m_isIndicatorAnimationEnabled && oldItem && oldShown && newShown && from.isValid() && to.isValid()) {
        oldItem->setSelected(false);
        oldShown->setSelected(false);
        newShown->setAboutSelected(true);
        const QColor accent = ThemeManager::instance()->accentColor();
        m_indicator->setColors(accent, accent);
        m_indicator->raise();
        m_indicator->startAnimation(from, to);
        return;
    }

    // Without a glide every item is updated at once, and only the record with the new key ends up
    // selected.
    for (const NavigationItemRecord &record : std::as_const(m_items)) {
        if (!record.widget)
            continue;
        record.widget->setAboutSelected(false);
        record.widget->setSelected(record.routeKey == routeKey);
    }
    if (newShown)
        newShown->update();
}

// Unknown keys are ignored. The record is taken first, so a record whose widget is already gone is
// simply dropped.
void NavigationPanel::removeWidget(const QString &routeKey)
{
    purgeDeletedItems();
    if (!m_items.contains(routeKey))
        return;
    finishIndicator(true);

    const NavigationItemRecord record = m_items.take(routeKey);
    if (routeKey == m_currentRouteKey)
        m_currentRouteKey.clear();
    NavigationWidget *item = record.widget;
    if (!item)
        return;

    // The children go with their parent widget, so their records go too; otherwise they would
    // point at deleted items.
    QSet<NavigationWidget *> descendants;
    // A depth-first walk over treeChildren collects every nested item, not only the direct
    // children.
    QList<NavigationTreeWidget *> pending;
    if (auto *tree = qobject_cast<NavigationTreeWidget *>(item))
        pending.append(tree);
    while (!pending.isEmpty()) {
        for (NavigationTreeWidget *child : pending.takeLast()->treeChildren()) {
            descendants.insert(child);
            pending.append(child);
        }
    }
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->widget && descendants.contains(it->widget.data())) {
            if (it.key() == m_currentRouteKey)
                m_currentRouteKey.clear();
            it->widget->disconnect(this);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }

    NavigationTreeWidget *parentItem = treeWidget(record.parentRouteKey);
    auto *treeItem = qobject_cast<NavigationTreeWidget *>(item);
    // Disconnecting before deleteLater keeps a click from the dying item out of onItemClicked.
    item->disconnect(this);
    if (treeItem && parentItem) {
        parentItem->removeChild(treeItem);
    } else {
        // A top-level item sits in one of the three layouts; removing it from all of them avoids
        // looking up which one.
        for (QVBoxLayout *layout : {m_topLayout, m_scrollLayout, m_bottomLayout})
            layout->removeWidget(item);
    }
    item->hide();
    item->deleteLater();
}

bool NavigationPanel::isAcrylicInUse() const
{
    // Acrylic applies only in menu mode, while the panel floats over the pages.
    return m_isAcrylicEnabled && m_acrylicBrush && isAcrylicSupported() && m_displayMode == NavigationDisplayMode::Menu;
}

void NavigationPanel::refreshAcrylicState()
{
    const bool inUse = isAcrylicInUse();
    // The property feeds the style sheet; repolishing only on a real change avoids needless
    // restyling.
    if (property("transparent").toBool() == inUse)
        return;
    setProperty("transparent", inUse);
    repolishWidget(this);
}

void NavigationPanel::setMenu(bool menu)
{
    if (menu == m_isMenu)
        return;
    m_isMenu = menu;
    setProperty("menu", menu);
    repolishWidget(this);
    emit menuChanged(menu);
}

void NavigationPanel::setAcrylicEnabled(bool enabled)
{
    if (enabled == m_isAcrylicEnabled)
        return;
    m_isAcrylicEnabled = enabled;
    refreshAcrylicState();
    update();
}

void NavigationPanel::setIndicatorAnimationEnabled(bool enabled)
{
    if (enabled == m_isIndicatorAnimationEnabled)
        return;
    if (!enabled)
        finishIndicator(true);
    m_isIndicatorAnimationEnabled = enabled;
}

void NavigationPanel::setExpandWidth(int width)
{
    // Widths at or below the compact width of 48 are ignored.
    if (width > compactWidth)
        m_expandWidth = width;
}

void NavigationPanel::setMinimumExpandWidth(int width)
{
    if (width > compactWidth)
        m_minimumExpandWidth = width;
}

void NavigationPanel::setMenuButtonVisible(bool visible)
{
    m_isMenuButtonVisible = visible;
    m_menuButton->setVisible(visible);
}

void NavigationPanel::setReturnButtonVisible(bool visible)
{
    m_isReturnButtonVisible = visible;
    m_returnButton->setVisible(visible);
}

// The set makes sure each widget is compacted once. The records are handled first, then any layout
// widget without a record, such as the return and menu buttons.
void NavigationPanel::setItemsCompacted(bool compacted)
{
    QSet<NavigationWidget *> handled;
    for (const NavigationItemRecord &record : std::as_const(m_items)) {
        if (record.widget && !handled.contains(record.widget.data())) {
            handled.insert(record.widget.data());
            record.widget->setCompacted(compacted);
        }
    }
    for (QVBoxLayout *layout : {m_topLayout, m_scrollLayout, m_bottomLayout}) {
        for (int i = 0; i < layout->count(); ++i) {
            auto *item = qobject_cast<NavigationWidget *>(layout->itemAt(i)->widget());
            if (item && !handled.contains(item)) {
                handled.insert(item);
                item->setCompacted(compacted);
            }
        }
    }
}

void NavigationPanel::expand(bool animated)
{
    finishIndicator(true);
    QWidget *w = window();
    // The threshold is m_expandWidth + m_minimumExpandWidth - 322. With the default expand width
    // of 322 it equals the minimum expand width, 1008 by default; an expand width of 400 raises it
    // to 1086. A panel that is its own window always opens as a menu.
    const bool wide = w != this && w->width() >= m_expandWidth + m_minimumExpandWidth - 322;
    const NavigationDisplayMode mode = wide ? NavigationDisplayMode::Expand : NavigationDisplayMode::Menu;
    if (mode != m_displayMode) {
        m_displayMode = mode;
        refreshAcrylicState();
    }
    setMenu(mode == NavigationDisplayMode::Menu);
    // Items are uncompacted before the width grows, so their text is laid out while the animation
    // runs.
    setItemsCompacted(false);
    m_isExpanding = true;

    if (animated) {
        emit displayModeChanged(mode);
        m_widthAni->stop();
        m_widthAni->setStartValue(QRect(pos(), QSize(compactWidth, height())));
        m_widthAni->setEndValue(QRect(pos(), QSize(m_expandWidth, height())));
        // The brush grabs the screen area the expanded panel will cover before the panel starts to
        // grow.
        if (isAcrylicInUse())
            m_acrylicBrush->grabImage(QRect(mapToGlobal(QPoint(0, 0)), QSize(m_expandWidth, height())));
        m_widthAni->start();
    } else {
        resize(m_expandWidth, height());
        emit displayModeChanged(mode);
    }
    m_menuButton->setToolTip(tr("Close Navigation"));
}

void NavigationPanel::collapse(bool animated)
{
    // A collapse requested while the width animation runs is dropped. The mode, the menu flag and
    // the compact items change only in applyCompactState, which runs either now or when the shrink
    // animation ends.
    if (m_widthAni->state() == QAbstractAnimation::Running)
        return;
    finishIndicator(true);
    m_isExpanding = false;
    if (animated) {
        m_widthAni->setStartValue(geometry());
        m_widthAni->setEndValue(QRect(x(), y(), compactWidth, height()));
        m_widthAni->start();
    } else {
        applyCompactState();
    }
    m_menuButton->setToolTip(tr("Open Navigation"));
}

void NavigationPanel::toggle()
{
    if (m_displayMode == NavigationDisplayMode::Compact)
        expand(true);
    else
        collapse(true);
}

// m_isExpanding is set by expand and cleared by collapse, and tells which animation has ended.
void NavigationPanel::onWidthAnimationFinished()
{
    if (m_isExpanding)
        resize(m_expandWidth, height());
    else
        applyCompactState();
}

// Ends every collapse in the same order: compact mode, menu flag off, items compacted, width 48,
// then the signal.
void NavigationPanel::applyCompactState()
{
    if (m_displayMode != NavigationDisplayMode::Compact) {
        m_displayMode = NavigationDisplayMode::Compact;
        refreshAcrylicState();
    }
    setMenu(false);
    setItemsCompacted(true);
    resize(compactWidth, height());
    emit displayModeChanged(m_displayMode);
}

bool NavigationPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of a separate top-level window are handled, and every event is passed on.
    if (watched == window() && watched != this) {
        if (event->type() == QEvent::MouseButtonPress && m_displayMode == NavigationDisplayMode::Menu) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The panel's rect in window coordinates; a menu-mode click outside it collapses the
            // panel.
            const QRect panelInWindow(mapTo(window(), QPoint(0, 0)), size());
            if (!panelInWindow.contains(mouse->position().toPoint()))
                collapse(true);
        } else if (event->type() == QEvent::Resize) {
            const int width = static_cast<QResizeEvent *>(event)->size().width();
            // With the default minimum of 1008, an expanded panel collapses when the window
            // narrows to 1000. A compact one expands when the window widens to 1008 or more, but
            // only while the menu button is hidden.
            if (width < m_minimumExpandWidth && m_displayMode == NavigationDisplayMode::Expand)
                collapse(true);
            else if (width >= m_minimumExpandWidth && m_displayMode == NavigationDisplayMode::Compact
                     && !m_isMenuButtonVisible)
                expand(true);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void NavigationPanel::paintEvent(QPaintEvent *event)
{
    if (isAcrylicInUse()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        // Under the winding fill, the rounded rect plus an 8 px wide strip from y 8 to height
        // minus 8 squares off the left corners; at height 600 the strip is (0, 8, 8, 584).
        path.addRoundedRect(QRectF(0, 1, width() - 1, height() - 1), 7, 7);
        path.addRect(QRectF(0, 8, 8, std::max(height() - 16, 0)));
        // The tint follows the theme in use at each paint.
        if (isDarkThemeNow()) {
            m_acrylicBrush->setTintColor(QColor(32, 32, 32, 200));
            m_acrylicBrush->setLuminosityColor(QColor(0, 0, 0, 0));
        } else {
            m_acrylicBrush->setTintColor(QColor(255, 255, 255, 180));
            m_acrylicBrush->setLuminosityColor(QColor(255, 255, 255, 0));
        }
        // Setting the path repaints the panel; doing that on every paint would never stop.
        if (path != m_acrylicBrush->clipPath())
            m_acrylicBrush->setClipPath(path);
        m_acrylicBrush->paint(&painter);
    }
    // The frame's own painting runs on top of the acrylic layer.
    QFrame::paintEvent(event);
}

} // namespace FluentQt

#include "moc_navigationpanel.cpp"
