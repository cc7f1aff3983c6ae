/*
 * Paints a push button with fully rounded ends: the shared round-face painter fills the background
 * and returns the foreground colour, which then tints both the icon and the text.
 */
#include "fluentqt/widgets/roundpushbutton.h"

#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/buttonstatus.h"

#include <QPainter>

namespace FluentQt {

RoundPushButton::RoundPushButton(QWidget *parent)
    : PushButton(parent)
{
    setUpPushButton(QStringLiteral("RoundPushButton"));
}

void RoundPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor fg = paintRoundFace(&painter, this);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt

#include "moc_roundpushbutton.cpp"
