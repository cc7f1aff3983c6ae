/*
 * Paints each row as the shortcut delegate does, then adds a 5 px dot for a row whose action is
 * checked, centred 24.5 px from the row's left edge and at its vertical middle, black or white by
 * theme.
 */
#include "fluentqt/widgets/radioindicatormenuitemdelegate.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/checkindicatormenuitemdelegate.h"

#include <QPainter>

namespace FluentQt {

void RadioIndicatorMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    ShortcutMenuItemDelegate::paint(painter, option, index);
    if (!checkedActionOfIndex(index))
        return;
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option.state & QStyle::State_MouseOver))
        painter->setOpacity(dark ? 0.75 : 0.65);
    painter->setPen(Qt::NoPen);
    painter->setBrush(dark ? Qt::white : Qt::black);
    const double x = option.rect.x();
    const double cy = option.rect.center().y();
    painter->drawEllipse(QRectF(x + 22, cy - 2.5, 5, 5));
    painter->restore();
}

} // namespace FluentQt

#include "moc_radioindicatormenuitemdelegate.cpp"
