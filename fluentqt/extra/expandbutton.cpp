/*
 * Paints a 30×30 flat button with a chevron rotated by the animatable angle property. A click
 * turns it between 0 and 180 degrees through a 200 ms QPropertyAnimation that drives the property
 * by name. Hover and pressed flags, set from mouse events, choose a translucent tint, and each
 * setter repaints only when its value changes.
 */
#include "fluentqt/extra/expandbutton.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace FluentQt {

ExpandButton::ExpandButton(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_rotationAnimation = new QPropertyAnimation(this, "angle", this);
    m_rotationAnimation->setDuration(200);
    // Any angle under 180 counts as collapsed, so a click at 90 degrees heads to 180 whichever way
    // the turn was running.
    connect(this, &QToolButton::clicked, this, [this] { setExpand(m_angle < 180); });
    setStyleName(this, QStringLiteral("ExpandButton"));
}

void ExpandButton::setAngle(double angle)
{
    if (qFuzzyCompare(m_angle, angle))
        return;
    m_angle = angle;
    update();
}

void ExpandButton::setHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    update();
}

void ExpandButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    update();
}

void ExpandButton::setExpand(bool expanded)
{
    const double target = expanded ? 180 : 0;
    // With no animation object, the angle jumps straight to the target.
    if (!m_rotationAnimation) {
        setAngle(target);
        return;
    }
    // Stopping first and starting from the current angle lets a new toggle begin wherever a
    // running turn left off.
    m_rotationAnimation->stop();
    m_rotationAnimation->setStartValue(m_angle);
    m_rotationAnimation->setEndValue(target);
    m_rotationAnimation->start();
}

void ExpandButton::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QToolButton::enterEvent(event);
}

void ExpandButton::leaveEvent(QEvent *event)
{
    setHover(false);
    QToolButton::leaveEvent(event);
}

void ExpandButton::mousePressEvent(QMouseEvent *event)
{
    setPressed(true);
    QToolButton::mousePressEvent(event);
}

void ExpandButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler, which emits clicked, runs before the flag is cleared, so setExpand starts
    // while the button is still drawn pressed.
    QToolButton::mouseReleaseEvent(event);
    setPressed(false);
}

void ExpandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    QColor background(Qt::transparent);
    if (!isEnabled()) {
        // When disabled, everything is drawn at 36% opacity with no tint.
        painter.setOpacity(0.36);
    } else if (m_pressed || m_hover) {
        // White on a dark theme, black on a light one, with alpha 10 of 255 while pressed and 14
        // while hovered.
        background = isDarkThemeNow() ? QColor(255, 255, 255) : QColor(0, 0, 0);
        background.setAlpha(m_pressed ? 10 : 14);
    }
    painter.setBrush(background);
    painter.drawRoundedRect(rect(), 4, 4);

    // Moving the origin to the centre makes the rotation turn the chevron about its middle; the
    // 10×10 icon rect is centred on that point.
    painter.translate(width() * 0.5, height() * 0.5);
    painter.rotate(m_angle);
    fluentIcon(FluentIcon::ChevronDown, Theme::Auto)
        .paint(&painter, QRect(-5, -5, 10, 10), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_expandbutton.cpp"
