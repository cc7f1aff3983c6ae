/*
 * Animates an overlay scroll bar's value toward m_target, the value the next relative scroll adds
 * to. Wheel scrolling goes through scrollValue or scrollTo, which update the target and call
 * setValueWithAnimation; the animation then writes through the val property into setAnimatedValue.
 * Pointer presses and drags stop any glide and resync the target to the shown value.
 */
#include "fluentqt/widgets/smoothscrollbar.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

#include <algorithm>
#include <cstdlib>

namespace FluentQt {

SmoothScrollBar::SmoothScrollBar(QWidget *parent)
    : ScrollBar(Qt::Vertical, parent)
{
    setUpSmooth();
}

SmoothScrollBar::SmoothScrollBar(Qt::Orientation orientation, QWidget *parent)
    : ScrollBar(orientation, parent)
{
    setUpSmooth();
}

void SmoothScrollBar::setUpSmooth()
{
    setStyleName(this, QStringLiteral("SmoothScrollBar"));
    m_target = value();
    m_valueAnimation = new QPropertyAnimation(this, "val", this);
    m_valueAnimation->setDuration(m_duration);
    m_valueAnimation->setEasingCurve(m_easing);
    // A value set from outside (native bar, drag, paging) becomes the base of the next scroll.
    connect(this, &ScrollBar::valueChanged, this, [this](int v) {
        if (m_valueAnimation->state() != QAbstractAnimation::Running)
            m_target = v;
    });
}

void SmoothScrollBar::setScrollAnimation(int durationMs, QEasingCurve::Type easing)
{
    m_duration = std::max(durationMs, 0);
    m_easing = easing;
    m_valueAnimation->setDuration(m_duration);
    m_valueAnimation->setEasingCurve(easing);
}

void SmoothScrollBar::setAnimatedValue(int v)
{
    // Writes through the val property land here, one call per animation frame.
    v = clamped(v);
    if (v == value())
        return;
    applyValue(v);
    m_target = v;
}

void SmoothScrollBar::setValueWithAnimation(int v, bool useAnimation)
{
    v = clamped(v);
    if (v == value()) {
        m_target = v;
        return;
    }
    if (useAnimation && m_duration > 0) {
        m_valueAnimation->stop();
        const int distance = std::abs(v - value());
        // Short moves glide faster: under 50 units the time scales by distance/70, so 14 units at
        // 500 ms take 100 ms; a minimum of 1 ms keeps the duration positive.
        m_valueAnimation->setDuration(distance >= 50 ? m_duration : std::max(1, distance * m_duration / 70));
        m_valueAnimation->setStartValue(value());
        m_valueAnimation->setEndValue(v);
        m_valueAnimation->start();
        return;
    }
    applyValue(v);
    m_target = v;
}

void SmoothScrollBar::scrollValue(int delta, bool useAnimation)
{
    // Summing in 64 bits keeps a target near INT_MAX from wrapping when a delta is added; the sum
    // is cut back to int range before clamped().
    m_target = clamped(int(std::clamp<qint64>(qint64(m_target) + delta, INT_MIN, INT_MAX)));
    setValueWithAnimation(m_target, useAnimation);
}

void SmoothScrollBar::scrollTo(int v, bool useAnimation)
{
    m_target = clamped(v);
    setValueWithAnimation(m_target, useAnimation);
}

void SmoothScrollBar::resetValue(int v)
{
    m_target = clamped(v);
    m_valueAnimation->stop();
    applyValue(m_target);
}

void SmoothScrollBar::stopForPointer()
{
    m_valueAnimation->stop();
    // Syncing the target here makes the next wheel step start from where the pointer left the bar.
    m_target = value();
}

void SmoothScrollBar::mousePressEvent(QMouseEvent *event)
{
    stopForPointer();
    ScrollBar::mousePressEvent(event);
}

void SmoothScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (isSliderDown())
        stopForPointer();
    ScrollBar::mouseMoveEvent(event);
}

} // namespace FluentQt

#include "moc_smoothscrollbar.cpp"
