/*
 * A push button filled with a status colour. setSeverity maps a severity to a status through
 * buttonStatusForSeverity, and setStatus stores it in m_status and passes it to
 * applyButtonStatusProperty. paintEvent has paintFilledFace draw the face for m_status and uses
 * the colour it returns for both the icon and the text.
 */
#include "fluentqt/widgets/filledpushbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

namespace FluentQt {

FilledPushButton::FilledPushButton(QWidget *parent)
    : PrimaryPushButton(parent)
{
    registerButtonStatusTypes();
    setUpPushButton(QStringLiteral("FilledPushButton"));
    // The constructor applies the initial status, so it takes effect before any call to setStatus.
    applyButtonStatusProperty(this, m_status);
}

void FilledPushButton::setSeverity(InfoBarSeverity severity)
{
    setStatus(buttonStatusForSeverity(severity));
}

void FilledPushButton::setStatus(ButtonStatus status)
{
    m_status = status;
    applyButtonStatusProperty(this, status);
}

void FilledPushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawStatusButtonIcon(painter, this, icon(), rect, plainForegroundColor(true), isPressed(), QIcon::Off);
}

void FilledPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor fg = paintFilledFace(&painter, this, m_status);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt

#include "moc_filledpushbutton.cpp"
