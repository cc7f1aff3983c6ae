/*
 * Draws a one-pixel themed line across a fixed 3 px high strip, faint black in the light theme and
 * translucent white in the dark one.
 */
#include "fluentqt/widgets/cardseparator.h"

#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

CardSeparator::CardSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(3);
}

void CardSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(themedColor(QColor(0, 0, 0, 12), QColor(255, 255, 255, 46)));
    // The line lies at y = 1, the middle of the strip, 2 px in from either end.
    painter.drawLine(2, 1, width() - 2, 1);
}

} // namespace FluentQt

#include "moc_cardseparator.cpp"
