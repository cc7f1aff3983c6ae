/*
 * Paints menu rows. Ordinary rows go to the styled delegate, and separator rows are drawn as a 1
 * px line, translucent white in the dark theme and translucent black otherwise.
 */
#include "fluentqt/widgets/menuitemdelegate.h"

#include "fluentqt/foundation/thememanager.h"

#include <QPainter>

namespace FluentQt {

bool isSeparatorItem(const QModelIndex &index)
{
    // A row is a separator only when its decoration text matches this exact string, spelled as it
    // stands.
    return index.data(Qt::DecorationRole).toString() == QLatin1String("seperator");
}

void MenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isSeparatorItem(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    // Saving and restoring the painter keeps the separator pen from reaching the rows painted
    // next.
    painter->save();
    QPen pen(dark ? QColor(255, 255, 255, 25) : QColor(0, 0, 0, 25), 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    const int y = option.rect.y();
    // The line lies 4 px below the row top, starts at x 0 and runs 12 px past the row width; the
    // cosmetic pen stays 1 px wide under any transform.
    painter->drawLine(0, y + 4, option.rect.width() + 12, y + 4);
    painter->restore();
}

} // namespace FluentQt

#include "moc_menuitemdelegate.cpp"
