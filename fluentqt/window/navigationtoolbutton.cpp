/*
 * An icon-only navigation button that keeps a 40 by 36 size in both panel widths. It tracks its
 * own press state, since the base class passes it over as not selectable, and emits clicked on
 * each left release. It paints the shared hover background and a 16 px tinted icon, dimmed while
 * disabled or pressed.
 */
#include "fluentqt/window/navigationtoolbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace FluentQt {

NavigationToolButton::NavigationToolButton(const QIcon &icon, QWidget *parent)
    : NavigationWidget(false, parent)
    , m_icon(icon)
{
    // The base picks an arrow cursor for non-selectable items; this replaces it with a hand.
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 36);
}

void NavigationToolButton::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void NavigationToolButton::setCompacted(bool)
{
    // Always the same 40 x 36 button, whatever the panel's width.
    setFixedSize(40, 36);
    update();
}

void NavigationToolButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // The base handlers act only for selectable items, so the press flag is set here instead.
    if (event->button() == Qt::LeftButton) {
        setPressed(true);
        event->accept();
        update();
    }
}

void NavigationToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        setPressed(false);
        event->accept();
        // Emitted on every left release, with no check that the press began on this button.
        emit clicked(true);
        update();
    }
}

void NavigationToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // Disabled wins over pressed: 0.4 rather than 0.7.
    if (!isEnabled())
        painter.setOpacity(0.4);
    else if (isPressed())
        painter.setOpacity(0.7);
    paintHoverBackground(&painter);
    // Top 10 centres the 16 px icon in the 36 px height: (36 - 16) / 2 = 10.
    if (!m_icon.isNull())
        drawTintedIcon(&painter, m_icon, QRectF(11.5, 10, 16, 16), themeGrey(255),
                       isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace FluentQt

#include "moc_navigationtoolbutton.cpp"
