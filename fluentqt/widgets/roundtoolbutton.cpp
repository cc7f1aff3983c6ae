#include "fluentqt/widgets/roundtoolbutton.h"

#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/buttonstatus.h"

#include <QPainter>

namespace FluentQt {

RoundToolButton::RoundToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("RoundToolButton"));
    setMinimumSize(48, 48);
}

void RoundToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    const bool down = isDown();
    const QColor fg = stateAlphaColor(plainForegroundColor(), enabled, down, 0.36);
    drawButtonFace(&painter, buttonFaceRect(this), neutralStrokeColor(enabled, down),
                   neutralFillColor(enabled, underMouse(), down), height() * 0.5);
    drawCenteredTintedIcon(&painter, this, icon(), fg);
}

} // namespace FluentQt
