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
    const bool enabled = isEnabled();
    const bool down = isDown();
    const QColor fg = stateAlphaColor(plainForegroundColor(), enabled, down, 0.36);
    drawButtonFace(&painter, buttonFaceRect(this), neutralStrokeColor(enabled, down),
                   neutralFillColor(enabled, underMouse(), down), height() * 0.5);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt
