/*
 * Draws a fixed 9×34 separator as one vertical line at x 5, inset 2 px at each end, in a faint
 * colour that depends on the theme.
 */
#include "fluentqt/extra/commandseparator.h"

#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

CommandSeparator::CommandSeparator(QWidget *parent)
    : QWidget(parent)
{
    setProperty("fqw", QStringLiteral("CommandSeparator"));
    setFixedSize(9, 34);
}

void CommandSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(themedColor(QColor(0, 0, 0, 15), QColor(255, 255, 255, 21)));
    painter.drawLine(5, 2, 5, height() - 2);
}

} // namespace FluentQt

#include "moc_commandseparator.cpp"
