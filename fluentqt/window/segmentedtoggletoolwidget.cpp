/*
 * Manages a row of icon toggle buttons keyed by route key, with an accent rounded box painted
 * behind the current one. insertItem creates each button, records it in an ordered list and a key
 * map, and wires its click to setCurrentItem. setCurrentItem updates each live button's checked
 * and selected state and moves the box. The box lives in the selectionGeometry property: the slide
 * animation drives it from the old to the new button geometry and repaints on each step. Resize
 * and show snap it to the current button without a slide.
 */
#include "fluentqt/window/segmentedtoggletoolwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/transparenttoggletoolbutton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

SegmentedToggleToolWidget::SegmentedToggleToolWidget(QWidget *parent)
    : QWidget(parent)
    , m_buttonGroup(new QButtonGroup(this))
    , m_hBoxLayout(new QHBoxLayout(this))
    , m_slideAnimation(new QPropertyAnimation(this, "selectionGeometry", this))
{
    // Only one button can be checked; setCurrentItem also sets each button's checked state itself.
    m_buttonGroup->setExclusive(true);
    m_hBoxLayout->setContentsMargins(0, 0, 0, 0);
    m_hBoxLayout->setSpacing(0);
    m_hBoxLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hBoxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_slideAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_slideAnimation->setDuration(100);
    // Each animated step repaints, because setSelectionGeometry does not call update.
    connect(m_slideAnimation, &QPropertyAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setStyleName(this, QStringLiteral("SegmentedToolWidget"));
    setAttribute(Qt::WA_StyledBackground);
}

QAbstractButton *SegmentedToggleToolWidget::insertItem(int index, const QString &routeKey, const QIcon &icon)
{
    if (routeKey.isEmpty() || item(routeKey))
        return nullptr;
    // Buttons their owner deleted turn into null pointers here and are purged, so the clamped
    // index counts only live buttons.
    m_itemList.removeAll(nullptr);
    // The current key is reset when it is the key being reused after its button was deleted, or
    // when the current button is gone, so the new item becomes current below.
    if (m_currentRouteKey == routeKey || (!m_currentRouteKey.isEmpty() && !item(m_currentRouteKey)))
        m_currentRouteKey.clear();

    auto *button = new TransparentToggleToolButton(this);
    button->setIcon(icon);
    button->setProperty("routeKey", routeKey);
    button->setProperty("isSelected", false);
    setStyleName(button, QStringLiteral("SegmentedToolItem"));

    // Example: with three buttons, index 7 becomes 3 and index -2 becomes 0; the layout index is
    // clamped against the layout's own count.
    const int at = std::clamp(index, 0, int(m_itemList.size()));
    m_itemList.insert(at, button);
    m_itemMap.insert(routeKey, button);
    m_buttonGroup->addButton(button);
    m_hBoxLayout->insertWidget(std::clamp(index, 0, m_hBoxLayout->count()), button);
    // Clicking the button that is already current still emits itemClicked, but setCurrentItem
    // returns early and emits no currentItemChanged.
    connect(button, &QAbstractButton::clicked, this, [this, routeKey] {
        setCurrentItem(routeKey);
        emit itemClicked(routeKey);
    });
    if (m_currentRouteKey.isEmpty())
        setCurrentItem(routeKey);
    return button;
}

QAbstractButton *SegmentedToggleToolWidget::addItem(const QString &routeKey, const QIcon &icon)
{
    return insertItem(m_hBoxLayout->count(), routeKey, icon);
}

QAbstractButton *SegmentedToggleToolWidget::item(const QString &routeKey) const
{
    return qobject_cast<QAbstractButton *>(m_itemMap.value(routeKey).data());
}

void SegmentedToggleToolWidget::setCurrentItem(const QString &routeKey)
{
    // Unknown or deleted keys, and the key already current, do nothing.
    if (!m_itemMap.value(routeKey) || routeKey == m_currentRouteKey)
        return;
    m_currentRouteKey = routeKey;
    for (QAbstractButton *button : std::as_const(m_itemList)) {
        if (!button)
            continue;
        const bool selected = button->property("routeKey").toString() == m_currentRouteKey;
        button->setChecked(selected);
        button->setProperty("isSelected", selected);
        repolishWidget(button);
    }

    const QRect target = currentItemGeometry();
    if (target.isNull() || m_selectionGeometry.isNull()) {
        // The first selection jumps; there is nothing to slide from.
        setSelectionGeometry(target);
        update();
    } else {
        // Stopping first restarts the slide from wherever the box is now, even mid-slide.
        m_slideAnimation->stop();
        m_slideAnimation->setStartValue(m_selectionGeometry);
        m_slideAnimation->setEndValue(target);
        m_slideAnimation->start();
    }
    emit currentItemChanged(routeKey);
}

QRect SegmentedToggleToolWidget::currentItemGeometry() const
{
    const QWidget *current = m_itemMap.value(m_currentRouteKey).data();
    // A deleted or missing button gives the null rect, which paintEvent skips.
    return current ? current->geometry() : QRect(0, 0, 0, 0);
}

void SegmentedToggleToolWidget::setSelectionGeometry(const QRect &rect)
{
    if (m_selectionGeometry != rect)
        m_selectionGeometry = rect;
}

void SegmentedToggleToolWidget::snapSelection()
{
    setSelectionGeometry(currentItemGeometry());
}

void SegmentedToggleToolWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Layout changes move the buttons without a slide, so the box jumps to the current button's
    // new place.
    snapSelection();
}

void SegmentedToggleToolWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The buttons may have been laid out by the time the widget is shown, so the box is placed
    // again here.
    snapSelection();
}

void SegmentedToggleToolWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // An item its owner deleted leaves no box behind.
    if (!m_itemMap.value(m_currentRouteKey))
        return;
    // Until a selection is stored, the box falls back to the current button's geometry.
    const QRect rect = m_selectionGeometry.isNull() ? currentItemGeometry() : m_selectionGeometry;
    if (rect.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->accentColor());
    painter.drawRoundedRect(rect, 4, 4);
}

} // namespace FluentQt

#include "moc_segmentedtoggletoolwidget.cpp"
