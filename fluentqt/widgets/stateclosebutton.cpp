/*
 * Paints a 12 x 12 close cross whose opacity follows the mouse: 1.0 at rest, 0.8 under the cursor
 * and 0.6 while pressed. The enter, leave, press and release handlers only set two flags and
 * request a repaint. Clicks are left to QToolButton.
 */
#include "fluentqt/widgets/stateclosebutton.h"

#include "fluentqt/foundation/fluenticon.h"

#include <QPainter>

namespace FluentQt {

StateCloseButton::StateCloseButton(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(12, 12);
}

double StateCloseButton::paintOpacity() const
{
    // Pressed takes priority over hover.
    if (m_isPressed)
        return 0.6;
    return m_isEnter ? 0.8 : 1.0;
}

void StateCloseButton::enterEvent(QEnterEvent *)
{
    m_isEnter = true;
    update();
}

void StateCloseButton::leaveEvent(QEvent *)
{
    // Leaving also clears the pressed flag, so dragging out with the button held returns to full
    // opacity.
    m_isPressed = false;
    m_isEnter = false;
    update();
}

void StateCloseButton::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = true;
    update();
    QToolButton::mousePressEvent(event);
}

void StateCloseButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPressed = false;
    update();
    QToolButton::mouseReleaseEvent(event);
}

void StateCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(paintOpacity());
    fluentIcon(FluentIcon::Close, Theme::Auto).paint(&painter, rect(), Qt::AlignCenter, QIcon::Normal, QIcon::On);
}

} // namespace FluentQt

#include "moc_stateclosebutton.cpp"
