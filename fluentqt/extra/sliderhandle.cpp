/*
 * Paints a 22 px round handle: an outlined disc with an accent-coloured dot. The dot's radius
 * animates over 100 ms, to 6.5 on hover and after release, to 5 on leave, and to 4 while pressed.
 * Press and release are accepted and passed on as signals for the owning slider.
 */
#include "fluentqt/extra/sliderhandle.h"

#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace FluentQt {

SliderHandle::SliderHandle(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(22, 22);
    // The animation drives the radius property through setRadius, which repaints at each step.
    m_radiusAnimation = new QPropertyAnimation(this, "radius", this);
    m_radiusAnimation->setDuration(100);
}

void SliderHandle::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void SliderHandle::setLightHandleColor(const QColor &color)
{
    m_lightHandleColor = color;
    update();
}

void SliderHandle::setDarkHandleColor(const QColor &color)
{
    m_darkHandleColor = color;
    update();
}

void SliderHandle::animateRadiusTo(double radius)
{
    m_radiusAnimation->stop();
    // Starting from the current radius lets an interrupted animation go on smoothly from where it
    // stopped.
    m_radiusAnimation->setStartValue(m_radius);
    m_radiusAnimation->setEndValue(radius);
    m_radiusAnimation->start();
}

void SliderHandle::enterEvent(QEnterEvent *)
{
    animateRadiusTo(6.5);
}

void SliderHandle::leaveEvent(QEvent *)
{
    animateRadiusTo(5);
}

void SliderHandle::mousePressEvent(QMouseEvent *event)
{
    animateRadiusTo(4);
    emit pressed();
    // Accepting the press keeps it from reaching the parent slider.
    event->accept();
}

void SliderHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // No pointer check is made; the dot always goes back to the hover size.
    animateRadiusTo(6.5);
    emit released();
    event->accept();
}

void SliderHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const bool dark = isDarkThemeNow();
    painter.setPen(dark ? QColor(0, 0, 0, 90) : QColor(0, 0, 0, 25));
    painter.setBrush(dark ? QColor(69, 69, 69) : QColor(Qt::white));
    // The disc is inset by 1 px so the outline pen fits inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));

    painter.setPen(Qt::NoPen);
    painter.setBrush(customColorOrAccent(m_lightHandleColor, m_darkHandleColor));
    // The centre is fixed at (11, 11), half the fixed 22 px size.
    painter.drawEllipse(QPointF(11, 11), m_radius, m_radius);
}

} // namespace FluentQt

#include "moc_sliderhandle.cpp"
