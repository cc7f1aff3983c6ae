/*
 * Implements a checkable, icon-only tool button with an outlined face in its status colour. The
 * icon is drawn centred and tinted with the foreground colour that the face painting returns.
 * setSeverity maps a severity onto a status, and setStatus stores it and applies it as a widget
 * property.
 */
#include "fluentqt/widgets/outlinedtoolbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

#include <algorithm>

namespace FluentQt {

OutlinedToolButton::OutlinedToolButton(QWidget *parent)
    : ToolButton(parent)
{
    registerButtonStatusTypes();
    setUpToolButton(QStringLiteral("OutlinedToolButton"));
    setCheckable(true);
    // A 48 by 48 floor keeps the rounded face from shrinking below a usable size.
    setMinimumSize(48, 48);
    applyButtonStatusProperty(this, m_status);
}

void OutlinedToolButton::setSeverity(InfoBarSeverity severity)
{
    setStatus(buttonStatusForSeverity(severity));
}

void OutlinedToolButton::setStatus(ButtonStatus status)
{
    m_status = status;
    applyButtonStatusProperty(this, status);
}

void OutlinedToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawStatusButtonIcon(painter, this, icon(), rect, statusForegroundColor(m_status), isPressed(), isChecked() ? QIcon::On : QIcon::Off);
}

void OutlinedToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Uses the shorter side, so a 60 by 48 button gets 24 and the rounding never exceeds half of
    // either side.
    const QColor fg = paintOutlinedFace(&painter, this, m_status, std::min(width(), height()) * 0.5);
    drawCenteredTintedIcon(&painter, this, icon(), fg);
}

} // namespace FluentQt

#include "moc_outlinedtoolbutton.cpp"
