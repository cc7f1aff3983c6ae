/*
 * Paints menu rows with the base delegate, then draws a small rounded accent bar at the left of
 * any selected row, with the painter state saved and restored so the added pen, brush and hints do
 * not affect later painting.
 */
#include "fluentqt/widgets/indicatormenuitemdelegate.h"

#include "fluentqt/foundation/thememanager.h"

#include <QPainter>

namespace FluentQt {

void IndicatorMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    MenuItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_Selected))
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ThemeManager::instance()->accentColor());
    // The bar sits at x = 6 and is 3 px wide and 15 px tall, 11 px below the row's top; a 1.5 px
    // radius is half its width, so its ends are fully round.
    painter->drawRoundedRect(QRectF(6, option.rect.y() + 11, 3, 15), 1.5, 1.5);
    painter->restore();
}

} // namespace FluentQt

#include "moc_indicatormenuitemdelegate.cpp"
