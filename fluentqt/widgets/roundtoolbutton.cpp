/*
 * Paints a round, icon-only tool button at least 48 by 48 pixels: the shared round-face painter
 * fills the background and returns the foreground colour used to tint the centred icon.
 */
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
    const QColor fg = paintRoundFace(&painter, this);
    drawCenteredTintedIcon(&painter, this, icon(), fg);
}

} // namespace FluentQt

#include "moc_roundtoolbutton.cpp"
