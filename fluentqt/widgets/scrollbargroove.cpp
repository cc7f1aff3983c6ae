/*
 * Draws the rounded, theme-coloured track of an overlay scroll bar with an arrow button at each
 * end, and fades the whole thing in and out. Opacity is the one shared value: setOpacity stores
 * it, passes it to both arrow buttons and repaints. fadeIn and fadeOut animate that same property
 * through fadeOpacity, so animated and direct changes take the same path.
 */
#include "fluentqt/widgets/scrollbargroove.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/arrowbutton.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

void fadeOpacity(QObject *target, QPropertyAnimation *animation, double current, double to)
{
    // Without an animation the property is set at once; for the groove and handle this still
    // reaches setOpacity through their opacity property.
    if (!animation) {
        target->setProperty("opacity", to);
        return;
    }
    // Stopping first lets a fade reverse midway: a fade-in cut off at 0.4 restarts as a fade-out
    // from 0.4 rather than from its old start value.
    animation->stop();
    animation->setStartValue(current);
    animation->setEndValue(to);
    animation->start();
}

ScrollBarGroove::ScrollBarGroove(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setProperty("fqw", QStringLiteral("ScrollBarGroove"));
    if (orientation == Qt::Vertical) {
        setFixedWidth(12);
        m_upButton = new ArrowButton(0, this);
        m_downButton = new ArrowButton(137, this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 3, 0, 3);
        layout->setSpacing(0);
        layout->addWidget(m_upButton, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        layout->addWidget(m_downButton, 0, Qt::AlignHCenter);
    } else {
        setFixedHeight(12);
        m_upButton = new ArrowButton(119, this);
        m_downButton = new ArrowButton(141, this);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(3, 0, 3, 0);
        layout->setSpacing(0);
        layout->addWidget(m_upButton, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        layout->addWidget(m_downButton, 0, Qt::AlignVCenter);
    }
    m_opacityAnimation = new QPropertyAnimation(this, "opacity", this);
    m_opacityAnimation->setDuration(150);
    // m_opacity starts at 1.0, so this call really changes it and pushes 0 to both arrow buttons;
    // a new groove starts hidden.
    setOpacity(0);
}

void ScrollBarGroove::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Adding 1.0 keeps qFuzzyCompare usable near zero, where comparing 0 with a tiny value
    // directly would never match; an unchanged value skips the signal and repaint.
    if (qFuzzyCompare(opacity + 1.0, m_opacity + 1.0))
        return;
    m_opacity = opacity;
    m_upButton->setOpacity(opacity);
    m_downButton->setOpacity(opacity);
    emit opacityChanged(opacity);
    update();
}

void ScrollBarGroove::setLightBackgroundColor(const QColor &color)
{
    if (color == m_lightBackgroundColor)
        return;
    m_lightBackgroundColor = color;
    update();
}

void ScrollBarGroove::setDarkBackgroundColor(const QColor &color)
{
    if (color == m_darkBackgroundColor)
        return;
    m_darkBackgroundColor = color;
    update();
}

void ScrollBarGroove::fadeIn()
{
    fadeOpacity(this, m_opacityAnimation, m_opacity, 1.0);
}

void ScrollBarGroove::fadeOut()
{
    fadeOpacity(this, m_opacityAnimation, m_opacity, 0.0);
}

void ScrollBarGroove::paintEvent(QPaintEvent *)
{
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(inheritedPaintOpacity(this) * m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? m_darkBackgroundColor : m_lightBackgroundColor);
    // A radius of 6 is half of the fixed 12 px thickness, so both ends are fully round.
    painter.drawRoundedRect(rect(), 6, 6);
}

} // namespace FluentQt

#include "moc_scrollbargroove.cpp"
