/*
 * Draws a single line across a 3-pixel-high, transparent strip, in translucent black whose alpha
 * themedColor picks from 19 or 50.
 */
#include "fluentqt/extra/groupseparator.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

GroupSeparator::GroupSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(3);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("GroupSeparator"));
}

void GroupSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(themedColor(QColor(0, 0, 0, 19), QColor(0, 0, 0, 50)));
    // A line at y = 1 sits in the middle row of the 3-pixel height.
    painter.drawLine(0, 1, width(), 1);
}

} // namespace FluentQt

#include "moc_groupseparator.cpp"
