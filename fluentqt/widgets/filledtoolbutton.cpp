/*
 * An icon-only button filled with a status colour. A severity is mapped to a status, which
 * setStatus stores and passes to applyButtonStatusProperty. paintEvent has paintFilledFace draw
 * the face for m_status, then tints the centred icon with the foreground colour that
 * paintFilledFace returns.
 */
#include "fluentqt/widgets/filledtoolbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

namespace FluentQt {

FilledToolButton::FilledToolButton(QWidget *parent)
    : PrimaryToolButton(parent)
{
    registerButtonStatusTypes();
    setUpToolButton(QStringLiteral("FilledToolButton"));
    // The initial m_status is applied here, so it takes effect without a call to setStatus.
    applyButtonStatusProperty(this, m_status);
}

void FilledToolButton::setSeverity(InfoBarSeverity severity)
{
    setStatus(buttonStatusForSeverity(severity));
}

void FilledToolButton::setStatus(ButtonStatus status)
{
    m_status = status;
    applyButtonStatusProperty(this, status);
}

void FilledToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawStatusButtonIcon(painter, this, icon(), rect, plainForegroundColor(true), isPressed(), QIcon::Off);
}

void FilledToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor fg = paintFilledFace(&painter, this, m_status);
    // The icon is centred and tinted with the fill's foreground colour; no text is drawn.
    drawCenteredTintedIcon(&painter, this, icon(), fg);
}

} // namespace FluentQt

#include "moc_filledtoolbutton.cpp"
