/*
 * Lays out the navigation strip as a fixed 72 px column with a top section, a scrolling middle and
 * a bottom section, and keeps a route-key map of the items beside them. Items enter through
 * insertWidget; insertItem builds a push button first and passes it on. Each item's click is
 * routed back to select it and to emit itemClicked. setCurrentItem is where selection changes: it
 * marks only the matching item selected and emits currentItemChanged. Bar-wide settings are stored
 * and copied onto every push button, and new buttons pick them up at creation.
 */
#include "fluentqt/window/navigationbar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/window/navigationbarpushbutton.h"

#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_vBoxLayout(new QVBoxLayout(this))
    , m_topLayout(new QVBoxLayout)
    , m_bottomLayout(new QVBoxLayout)
    , m_scrollArea(new ScrollArea(this))
    , m_scrollWidget(new QWidget)
    , m_scrollLayout(new QVBoxLayout(m_scrollWidget))
{
    m_vBoxLayout->setContentsMargins(0, 5, 0, 5);
    m_vBoxLayout->setSpacing(4);
    for (QVBoxLayout *section : {m_topLayout, m_bottomLayout, m_scrollLayout}) {
        section->setContentsMargins(4, 0, 4, 0);
        section->setSpacing(4);
    }
    m_topLayout->setAlignment(Qt::AlignTop);
    m_scrollLayout->setAlignment(Qt::AlignTop);
    m_bottomLayout->setAlignment(Qt::AlignBottom);

    // Scroll bars stay hidden. setWidgetResizable(true) lets the scroll widget take the viewport's
    // size, so its AlignTop items stay at its top.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_scrollWidget);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->enableTransparentBackground(true);
    m_scrollWidget->setObjectName(QStringLiteral("NavigationScrollWidget"));
    setStyleName(m_scrollWidget, QStringLiteral("NavigationScrollWidget"));

    // Stretch factors 0/1/0 give all spare height to the scroll area, which pushes the bottom
    // section to the strip's bottom edge.
    m_vBoxLayout->addLayout(m_topLayout, 0);
    m_vBoxLayout->addWidget(m_scrollArea, 1);
    m_vBoxLayout->addLayout(m_bottomLayout, 0);

    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(72);
    setStyleName(this, QStringLiteral("NavigationBar"));
}

// Any position other than Top or Bottom goes to the scrolling middle section.
QVBoxLayout *NavigationBar::layoutFor(NavigationItemPosition position) const
{
    if (position == NavigationItemPosition::Top)
        return m_topLayout;
    if (position == NavigationItemPosition::Bottom)
        return m_bottomLayout;
    return m_scrollLayout;
}

NavigationBarPushButton *NavigationBar::addItem(const QString &routeKey, const QIcon &icon, const QString &text,
                                                NavigationItemPosition position, const QIcon &selectedIcon,
                                                bool selectable)
{
    return insertItem(-1, routeKey, icon, text, position, selectedIcon, selectable);
}

NavigationBarPushButton *NavigationBar::insertItem(int index, const QString &routeKey, const QIcon &icon,
                                                   const QString &text, NavigationItemPosition position,
                                                   const QIcon &selectedIcon, bool selectable)
{
    // Checking before building the button means no button is created for an empty or already
    // registered key.
    if (routeKey.isEmpty() || widget(routeKey))
        return nullptr;
    auto *button = new NavigationBarPushButton(icon, text, selectable, selectedIcon, this);
    // New buttons copy the bar's current settings, because the bar-wide setters only reach buttons
    // already in m_items.
    button->setSelectedTextVisible(m_selectedTextVisible);
    button->setSelectedColor(m_lightSelectedColor, m_darkSelectedColor);
    insertWidget(index, routeKey, button, position);
    return button;
}

NavigationWidget *NavigationBar::addWidget(const QString &routeKey, NavigationWidget *widget,
                                           NavigationItemPosition position)
{
    return insertWidget(-1, routeKey, widget, position);
}

NavigationWidget *NavigationBar::insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                              NavigationItemPosition position)
{
    if (routeKey.isEmpty() || !widget || this->widget(routeKey))
        return nullptr;
    widget->setRouteKey(routeKey);
    m_items.insert(routeKey, widget);
    QVBoxLayout *layout = layoutFor(position);
    // A negative index appends and a too-large one is clamped. For example, index 9 in a section
    // holding 3 widgets inserts at 3.
    const int at = index < 0 ? layout->count() : std::min(index, layout->count());
    layout->insertWidget(at, widget, 0, Qt::AlignHCenter | Qt::AlignTop);
    widget->show();
    // The route key is read from the item at click time, so a later setRouteKey on it is honoured.
    // The guard skips the handler if the item is gone.
    QPointer<NavigationWidget> guard(widget);
    connect(widget, qOverload<bool>(&NavigationWidget::clicked), this, [this, guard] {
        if (!guard)
            return;
        const QString key = guard->routeKey();
        // Non-selectable items still emit itemClicked but leave the current item unchanged.
        if (guard->isSelectable())
            setCurrentItem(key);
        emit itemClicked(key);
    });
    return widget;
}

void NavigationBar::removeWidget(const QString &routeKey)
{
    NavigationWidget *item = widget(routeKey);
    // The map entry and a matching current key are cleared even when the stored item is already
    // destroyed, so the key can be registered again.
    m_items.remove(routeKey);
    if (routeKey == m_currentRouteKey)
        m_currentRouteKey.clear();
    if (!item)
        return;
    // Disconnecting from this bar drops the click handler before the deferred delete. removeWidget
    // runs on all three sections because the insertion position is not stored.
    item->disconnect(this);
    for (QVBoxLayout *layout : {m_topLayout, m_scrollLayout, m_bottomLayout})
        layout->removeWidget(item);
    item->hide();
    item->deleteLater();
}

NavigationWidget *NavigationBar::widget(const QString &routeKey) const
{
    return m_items.value(routeKey).data();
}

void NavigationBar::setCurrentItem(const QString &routeKey)
{
    // Re-selecting the current key does nothing, so currentItemChanged fires only on a real
    // change.
    if (routeKey.isEmpty() || !widget(routeKey) || routeKey == m_currentRouteKey)
        return;
    m_currentRouteKey = routeKey;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value())
            it.value()->setSelected(it.key() == routeKey);
    }
    emit currentItemChanged(routeKey);
}

void NavigationBar::setSelectedTextVisible(bool visible)
{
    if (visible == m_selectedTextVisible)
        return;
    m_selectedTextVisible = visible;
    // Only NavigationBarPushButton items take this setting; other navigation widgets are skipped.
    for (const QPointer<NavigationWidget> &item : std::as_const(m_items)) {
        if (auto *button = qobject_cast<NavigationBarPushButton *>(item.data()))
            button->setSelectedTextVisible(visible);
    }
}

// The colours are stored before the loop so that buttons added later receive them too. The buttons
// fall back to the accent colour when the themed result is invalid.
void NavigationBar::setSelectedColor(const QColor &light, const QColor &dark)
{
    m_lightSelectedColor = light;
    m_darkSelectedColor = dark;
    for (const QPointer<NavigationWidget> &item : std::as_const(m_items)) {
        if (auto *button = qobject_cast<NavigationBarPushButton *>(item.data()))
            button->setSelectedColor(light, dark);
    }
}

void NavigationBar::setIndicatorAnimationEnabled(bool enabled)
{
    m_isIndicatorAnimationEnabled = enabled;
}

} // namespace FluentQt

#include "moc_navigationbar.cpp"
