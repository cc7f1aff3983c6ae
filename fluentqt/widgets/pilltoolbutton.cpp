/*
 * Paints a pill-shaped face, then lets the toggle tool button draw its content over it.
 */
#include "fluentqt/widgets/pilltoolbutton.h"

#include "fluentqt/widgets/buttonstatus.h"

#include <QPainter>

namespace FluentQt {

PillToolButton::PillToolButton(QWidget *parent)
    : ToggleToolButton(parent)
{
    setUpToolButton(QStringLiteral("PillToolButton"));
}

void PillToolButton::paintEvent(QPaintEvent *event)
{
    {
        // Scoped, so this painter ends before the base paintEvent opens its own.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawPillFace(&painter, this);
    }
    ToggleToolButton::paintEvent(event);
}

} // namespace FluentQt

#include "moc_pilltoolbutton.cpp"
