/*
 * Paints list rows as rounded rectangles and draws the selection bar as a 3 px rounded strip at
 * the left edge, which is shorter while its row is pressed.
 */
#include "fluentqt/widgets/listitemdelegate.h"

#include <QPainter>

#include <cmath>

namespace FluentQt {

ListItemDelegate::ListItemDelegate(QObject *parent)
    : TableItemDelegate(parent, 0)
{
}

void ListItemDelegate::drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    painter->drawRoundedRect(option.rect, 5, 5);
}

void ListItemDelegate::drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const int h = option.rect.height();
    // With a row height of 33, the inset of 8 gives a 17 px bar, and the pressed inset of 12 gives
    // a 9 px bar.
    const int inset = int(std::lround(h * (index.row() == pressedRow() ? 0.35 : 0.257)));
    painter->setBrush(checkedColor());
    painter->drawRoundedRect(QRectF(0, option.rect.y() + inset, 3, h - 2 * inset), 1.5, 1.5);
}

} // namespace FluentQt

#include "moc_listitemdelegate.cpp"
