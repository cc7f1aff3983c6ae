/*
 * Draws a tool button whose glyph is painted by hand on top of the base button and shrinks while
 * the mouse is held down. The button filters its own events to track press and release, and any
 * state or icon change schedules a repaint.
 */
#include "fluentqt/extra/scrollbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QEvent>
#include <QPainter>

namespace FluentQt {

ScrollButton::ScrollButton(FluentIcon icon, QWidget *parent)
    : QToolButton(parent)
    , m_icon(icon)
{
    // The glyph is painted by hand, in the column's own grey.
    setIcon(QIcon());
    setProperty("pickerOperation", true);
    setStyleName(this, QStringLiteral("ScrollButton"));
    // Filtering its own events lets the press state change before the base button handles the
    // event.
    installEventFilter(this);
}

void ScrollButton::setFluentIcon(FluentIcon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

bool ScrollButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_isPressed = true;
            update();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_isPressed = false;
            update();
        }
    }
    // No event is swallowed here; the base filter decides.
    return QToolButton::eventFilter(watched, event);
}

void ScrollButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The square is 8 px while pressed and 10 px otherwise. On a 30 px wide button it starts at x
    // = 11 when pressed and x = 10 when not, so the glyph stays centred.
    const int side = m_isPressed ? 8 : 10;
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor tint = themedColor(QColor(94, 94, 94), QColor(255, 255, 255));
    FluentQt::fluentIcon(m_icon, tint).paint(&painter, square, Qt::AlignCenter, QIcon::Normal);
}

} // namespace FluentQt

#include "moc_scrollbutton.cpp"
