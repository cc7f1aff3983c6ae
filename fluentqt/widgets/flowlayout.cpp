/*
 * A layout that places items left to right and wraps to a new row when the next item would pass
 * the right edge; each item gets the larger of its size hint and its minimum size. With animation
 * on, each widget has a geometry animation in one parallel group. Moves only update the
 * animations' end values and then restart the group, and a single-shot timer debounces resizes.
 * The "flowAni" property on each widget points to its animation. In tight mode, hidden widgets
 * take no space.
 */
#include "fluentqt/widgets/flowlayout.h"

#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace FluentQt {

FlowLayout::FlowLayout(QWidget *parent, bool animationEnabled, bool tight)
    : QLayout(parent)
    , m_watchedWidget(parent)
    , m_animationEnabled(animationEnabled)
    , m_tight(tight)
{
    m_animationGroup = new QParallelAnimationGroup(this);
    m_debounceTimer = new QTimer(this);
    m_debounceTimer->setSingleShot(true);
    // Fires 80 ms after the last setGeometry while animation is on, so a burst of resizes leads to
    // a single animated layout.
    connect(m_debounceTimer, &QTimer::timeout, this, [this] { doLayout(geometry(), true); });
    // Watching the parent's Show event lays the items out as soon as the parent appears.
    if (parent)
        parent->installEventFilter(this);
}

FlowLayout::~FlowLayout()
{
    while (!m_itemList.isEmpty()) {
        QLayoutItem *item = m_itemList.takeFirst();
        removeWidgetAnimation(item->widget());
        invalidate();
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem *item)
{
    if (!item)
        return;
    m_itemList.append(item);
    // Widgets get an animation only while animation is enabled; setAnimationEnabled adds
    // animations for widgets that lack one later.
    if (item->widget() && m_animationEnabled)
        addWidgetAnimation(item, -1);
}

void FlowLayout::addWidgetAnimation(QLayoutItem *item, int index)
{
    QWidget *widget = item ? item->widget() : nullptr;
    if (!widget || !m_animationEnabled)
        return;
    // A layout built without a parent watches the first animated widget's parent instead.
    if (!m_watchedWidget && widget->parentWidget()) {
        m_watchedWidget = widget->parentWidget();
        m_watchedWidget->installEventFilter(this);
    }
    auto *animation = new QPropertyAnimation(widget, "geometry", this);
    animation->setDuration(m_duration);
    animation->setEasingCurve(m_easing);
    // The first end value is the widget's size at the origin, so the first real layout sees a
    // different target and starts an animation.
    animation->setEndValue(QRect(0, 0, widget->width(), widget->height()));
    widget->setProperty("flowAni", QVariant::fromValue(animation));
    m_animationGroup->addAnimation(animation);
    // A negative or out-of-range index appends the animation.
    if (index < 0 || index > m_animations.size())
        m_animations.append(animation);
    else
        m_animations.insert(index, animation);
}

void FlowLayout::removeWidgetAnimation(QWidget *widget)
{
    if (!widget)
        return;
    for (int i = 0; i < m_animations.size(); ++i) {
        QPropertyAnimation *animation = m_animations.at(i);
        if (animation->targetObject() != widget)
            continue;
        m_animations.removeAt(i);
        m_animationGroup->removeAnimation(animation);
        widget->setProperty("flowAni", QVariant());
        // The deletion is deferred because the animation may still be running or referenced by the
        // current event.
        animation->deleteLater();
        return;
    }
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_itemList.size())
        return nullptr;
    QLayoutItem *item = m_itemList.takeAt(index);
    removeWidgetAnimation(item->widget());
    invalidate();
    return item;
}

int FlowLayout::count() const
{
    return m_itemList.size();
}

bool FlowLayout::isSkipped(QLayoutItem *item) const
{
    // Outside tight mode, hidden widgets keep their place in the flow.
    return m_tight && item->widget() && !item->widget()->isVisible();
}

QSize FlowLayout::itemSize(QLayoutItem *item)
{
    // Example: hint 80x20 and minimum 100x16 give 100x20.
    return item->sizeHint().expandedTo(item->minimumSize());
}

QSize FlowLayout::minimumSize() const
{
    // This is the largest single item plus margins, not the area of the whole flow; the height
    // comes from heightForWidth.
    QSize size(-1, -1);
    for (QLayoutItem *item : m_itemList) {
        if (isSkipped(item))
            continue;
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // doLayout is non-const, but with move false it places nothing and only measures the height.
    return const_cast<FlowLayout *>(this)->doLayout(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_animationEnabled)
        m_debounceTimer->start(80);
    else
        doLayout(rect, true);
}

bool FlowLayout::eventFilter(QObject *watched, QEvent *event)
{
    // A Show event lays the items out at once, without the debounce delay.
    if (watched == m_watchedWidget && event->type() == QEvent::Show)
        doLayout(geometry(), true);
    return QLayout::eventFilter(watched, event);
}

bool FlowLayout::placeItem(int index, QLayoutItem *item, const QRect &target)
{
    // With an animation, only the end value is changed, and only when the target differs; a true
    // result asks the caller to restart the group. Without an animation, the geometry is set
    // directly.
    if (m_animationEnabled && index < m_animations.size() && m_animations.at(index)) {
        QPropertyAnimation *animation = m_animations.at(index);
        if (animation->endValue().toRect() != target) {
            animation->stop();
            animation->setEndValue(target);
            return true;
        }
        return false;
    }
    item->setGeometry(target);
    return false;
}

void FlowLayout::restartAnimations()
{
    // Stopping first restarts the group even if it is running. Animations with no start value
    // begin from the widget's current geometry, so a layout change in mid-animation continues from
    // where each widget is.
    m_animationGroup->stop();
    m_animationGroup->start();
}

int FlowLayout::doLayout(const QRect &rect, bool move)
{
    const QMargins m = contentsMargins();
    int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    int rowHeight = 0;
    bool changed = false;
    for (int i = 0; i < m_itemList.size(); ++i) {
        QLayoutItem *item = m_itemList.at(i);
        if (isSkipped(item))
            continue;
        const QSize s = itemSize(item);
        // The row wraps only if it already holds an item, so an item wider than the rect still
        // gets a row to itself. Example: rect x 0, width 200, no margins, horizontal spacing 10,
        // items 90 wide: the third item starts at x 200, and 290 > 199 = rect.right(), so it
        // wraps.
        if (x + s.width() > rect.right() - m.right() && rowHeight > 0) {
            x = rect.x() + m.left();
            y += rowHeight + m_verticalSpacing;
            rowHeight = 0;
        }
        if (move)
            changed = placeItem(i, item, QRect(QPoint(x, y), s)) || changed;
        x += s.width() + m_horizontalSpacing;
        rowHeight = qMax(rowHeight, s.height());
    }
    if (m_animationEnabled && changed)
        restartAnimations();
    // Example: two rows 30 px high, vertical spacing 10 and no margins leave y at 40 and return
    // 70.
    return y + rowHeight + m.bottom() - rect.y();
}

void FlowLayout::setHorizontalSpacing(int spacing)
{
    // An unchanged value returns early, so the layout is not invalidated.
    if (spacing == m_horizontalSpacing)
        return;
    m_horizontalSpacing = spacing;
    invalidate();
}

void FlowLayout::setVerticalSpacing(int spacing)
{
    if (spacing == m_verticalSpacing)
        return;
    m_verticalSpacing = spacing;
    invalidate();
}

void FlowLayout::setTight(bool tight)
{
    if (tight == m_tight)
        return;
    m_tight = tight;
    invalidate();
}

void FlowLayout::setAnimationEnabled(bool enabled)
{
    if (enabled == m_animationEnabled)
        return;
    m_animationEnabled = enabled;
    if (enabled) {
        // Widgets that kept their animation from an earlier switch-on reuse it.
        for (int i = 0; i < m_itemList.size(); ++i) {
            QWidget *widget = m_itemList.at(i)->widget();
            // The "flowAni" property tells which widgets still own an animation from an earlier
            // switch-on; each new one is inserted at its item's index.
            if (widget && !widget->property("flowAni").value<QPropertyAnimation *>())
                addWidgetAnimation(m_itemList.at(i), i);
        }
    } else {
        // Stops the group and each animation, so widgets stay where they are until the next layout
        // places them directly.
        m_animationGroup->stop();
        for (QPropertyAnimation *animation : std::as_const(m_animations))
            animation->stop();
    }
    invalidate();
}

void FlowLayout::setAnimation(int durationMs, QEasingCurve::Type easing)
{
    // Negative durations are clamped to 0; the new settings are applied to existing animations and
    // to those created later.
    m_duration = qMax(durationMs, 0);
    m_easing = easing;
    for (QPropertyAnimation *animation : std::as_const(m_animations)) {
        animation->setDuration(m_duration);
        animation->setEasingCurve(m_easing);
    }
}

void FlowLayout::setAnimation(int durationMs)
{
    // The one-argument form always resets the easing curve to Linear.
    setAnimation(durationMs, QEasingCurve::Linear);
}

} // namespace FluentQt

#include "moc_flowlayout.cpp"
