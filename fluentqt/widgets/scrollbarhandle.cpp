/*
 * Paints the thin, theme-coloured pill of an overlay scroll bar and fades it with an opacity
 * property animated over 150 ms. Unlike the groove it does not start hidden, and setOpacity only
 * repaints, without emitting any signal.
 */
#include "fluentqt/widgets/scrollbarhandle.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/arrowbutton.h"
#include "fluentqt/widgets/scrollbargroove.h"

#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

ScrollBarHandle::ScrollBarHandle(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setProperty("fqw", QStringLiteral("ScrollBarHandle"));
    if (orientation == Qt::Vertical)
        setFixedWidth(3);
    else
        setFixedHeight(3);
    m_opacityAnimation = new QPropertyAnimation(this, "opacity", this);
    m_opacityAnimation->setDuration(150);
}

void ScrollBarHandle::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // The +1.0 shift lets qFuzzyCompare treat values near 0 as equal to 0; an unchanged value
    // causes no repaint.
    if (qFuzzyCompare(opacity + 1.0, m_opacity + 1.0))
        return;
    m_opacity = opacity;
    update();
}

void ScrollBarHandle::setLightColor(const QColor &color)
{
    if (color == m_lightColor)
        return;
    m_lightColor = color;
    update();
}

void ScrollBarHandle::setDarkColor(const QColor &color)
{
    if (color == m_darkColor)
        return;
    m_darkColor = color;
    update();
}

void ScrollBarHandle::fadeIn()
{
    fadeOpacity(this, m_opacityAnimation, m_opacity, 1.0);
}

void ScrollBarHandle::fadeOut()
{
    fadeOpacity(this, m_opacityAnimation, m_opacity, 0.0);
}

void ScrollBarHandle::paintEvent(QPaintEvent *)
{
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(inheritedPaintOpacity(this) * m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? m_darkColor : m_lightColor);
    // Half the thickness across the bar: with the fixed 3 px width of a vertical handle the radius
    // is 1.5, giving round ends.
    const double radius = (m_orientation == Qt::Vertical ? width() : height()) / 2.0;
    painter.drawRoundedRect(rect(), radius, radius);
}

} // namespace FluentQt

#include "moc_scrollbarhandle.cpp"
