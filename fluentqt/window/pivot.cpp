/*
 * A horizontal tab strip of checkable buttons keyed by route key, with a 16 by 3 accent bar under
 * the current one. insertItem builds each button through createItem, adds it to an exclusive group
 * and the layout, and makes the first one current. Clicks go through setCurrentItem, which updates
 * each button's checked state and isSelected property and slides the bar over 100 ms. Resizes and
 * shows snap the bar into place without animation, because layout moves the buttons.
 */
#include "fluentqt/window/pivot.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/window/pivotitem.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

Pivot::Pivot(QWidget *parent)
    : QWidget(parent)
    , m_buttonGroup(new QButtonGroup(this))
    , m_hBoxLayout(new QHBoxLayout(this))
    , m_slideAnimation(new QPropertyAnimation(this, "indicatorGeometry", this))
{
    m_buttonGroup->setExclusive(true);
    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->setAlignment(Qt::AlignLeft);
    // The strip is never laid out narrower than its buttons need.
    m_hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_slideAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_slideAnimation->setDuration(100);
    // Each animation step repaints; setIndicatorGeometry itself does not.
    connect(m_slideAnimation, &QPropertyAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setStyleName(this, QStringLiteral("Pivot"));
}

QAbstractButton *Pivot::createItem(const QString &routeKey, const QString &text)
{
    auto *item = new PivotItem(this);
    item->setRouteKey(routeKey);
    item->setText(text);
    return item;
}

QAbstractButton *Pivot::insertItem(int index, const QString &routeKey, const QString &text)
{
    // Empty keys and keys still held by a button are refused with null.
    if (routeKey.isEmpty() || item(routeKey))
        return nullptr;
    // A key whose button was deleted is free again; so is the current slot it held.
    if (m_currentRouteKey == routeKey || (!m_currentRouteKey.isEmpty() && !item(m_currentRouteKey)))
        m_currentRouteKey.clear();

    QAbstractButton *button = createItem(routeKey, text);
    m_items.insert(routeKey, button);
    m_buttonGroup->addButton(button);
    // Example: index -5 inserts first; an index past the end appends.
    m_hBoxLayout->insertWidget(std::clamp(index, 0, m_hBoxLayout->count()), button, 1);
    // The key is captured by value, so each button reports its own key.
    connect(button, &QAbstractButton::clicked, this, [this, routeKey] {
        setCurrentItem(routeKey);
        emit itemClicked(routeKey);
    });
    // The first item, or the first after the current one was lost, becomes current and starts the
    // bar slide.
    if (m_currentRouteKey.isEmpty())
        setCurrentItem(routeKey);
    return button;
}

QAbstractButton *Pivot::addItem(const QString &routeKey, const QString &text)
{
    return insertItem(m_hBoxLayout->count(), routeKey, text);
}

QAbstractButton *Pivot::item(const QString &routeKey) const
{
    // A key that is not in the map gives null.
    return m_items.value(routeKey).data();
}

void Pivot::setCurrentItem(const QString &routeKey)
{
    // Unknown or already current keys return without a signal.
    if (!item(routeKey) || routeKey == m_currentRouteKey)
        return;
    m_currentRouteKey = routeKey;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QAbstractButton *button = it.value().data();
        if (!button)
            continue;
        const bool selected = it.key() == routeKey;
        button->setChecked(selected);
        // The property plus a repolish lets style rules keyed on isSelected apply at once.
        button->setProperty("isSelected", selected);
        repolishWidget(button);
    }
    m_slideAnimation->stop();
    // The slide starts from where the bar stands, even in the middle of another slide.
    m_slideAnimation->setStartValue(m_indicatorGeometry);
    m_slideAnimation->setEndValue(currentIndicatorRect());
    m_slideAnimation->start();
    emit currentItemChanged(routeKey);
}

QRect Pivot::currentIndicatorRect() const
{
    const QAbstractButton *button = item(m_currentRouteKey);
    if (!button)
        return QRect(0, 0, 0, 0);
    // Example: a button at x 100 and 80 wide gives a bar at x 100 + 32 = 132, on the bottom 3 px.
    return QRect(button->x() + (button->width() - 16) / 2, height() - 3, 16, 3);
}

void Pivot::setIndicatorGeometry(const QRect &rect)
{
    if (m_indicatorGeometry != rect)
        m_indicatorGeometry = rect;
}

void Pivot::snapIndicator()
{
    // A slide keeps writing the values it was given; begun before the items were laid out anew,
    // it would leave the bar where they stood then.
    m_slideAnimation->stop();
    setIndicatorGeometry(currentIndicatorRect());
    update();
}

void Pivot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    snapIndicator();
}

void Pivot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    snapIndicator();
}

void Pivot::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // With no current item, or the empty rect from currentIndicatorRect, no bar is painted.
    if (!item(m_currentRouteKey) || m_indicatorGeometry.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->accentColor());
    painter.drawRoundedRect(m_indicatorGeometry, 1.5, 1.5);
}

} // namespace FluentQt

#include "moc_pivot.cpp"
