/*
 * Paints a pill-shaped face, then lets the toggle push button draw its content over it.
 */
#include "fluentqt/widgets/pillpushbutton.h"

#include "fluentqt/widgets/buttonstatus.h"

#include <QPainter>

namespace FluentQt {

PillPushButton::PillPushButton(QWidget *parent)
    : TogglePushButton(parent)
{
    setUpPushButton(QStringLiteral("PillPushButton"));
}

void PillPushButton::paintEvent(QPaintEvent *event)
{
    {
        // Scoped, so this painter ends before the base paintEvent opens its own.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawPillFace(&painter, this);
    }
    TogglePushButton::paintEvent(event);
}

} // namespace FluentQt

#include "moc_pillpushbutton.cpp"
