/*
 * Implements a checkable push button drawn with an outlined face in its status colour. Painting
 * returns a foreground colour, and the icon and the text are both tinted with it. setSeverity maps
 * a severity onto a status, and setStatus stores the status and applies it as a widget property.
 */
#include "fluentqt/widgets/outlinedpushbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

namespace FluentQt {

OutlinedPushButton::OutlinedPushButton(QWidget *parent)
    : PushButton(parent)
{
    registerButtonStatusTypes();
    setUpPushButton(QStringLiteral("OutlinedPushButton"));
    setCheckable(true);
    // Applies the default m_status at construction, as setStatus does for every later change.
    applyButtonStatusProperty(this, m_status);
}

void OutlinedPushButton::setSeverity(InfoBarSeverity severity)
{
    setStatus(buttonStatusForSeverity(severity));
}

void OutlinedPushButton::setStatus(ButtonStatus status)
{
    m_status = status;
    applyButtonStatusProperty(this, status);
}

void OutlinedPushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawStatusButtonIcon(painter, this, icon(), rect, statusForegroundColor(m_status), isPressed(), isChecked() ? QIcon::On : QIcon::Off);
}

void OutlinedPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Passes half the height as the face's rounding argument, so a 32-pixel-tall button gets 16.
    const QColor fg = paintOutlinedFace(&painter, this, m_status, height() * 0.5);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt

#include "moc_outlinedpushbutton.cpp"
