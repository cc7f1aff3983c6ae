/*
 * Paints checked menu rows: the shortcut delegate draws the row first, then a check-mark icon is
 * painted over it when the row's action is checked.
 */
#include "fluentqt/widgets/checkindicatormenuitemdelegate.h"

#include "fluentqt/foundation/fluenticon.h"

#include <QAction>
#include <QPainter>

namespace FluentQt {

QAction *checkedActionOfIndex(const QModelIndex &index)
{
    // Separator rows are skipped before any action lookup.
    if (isSeparatorItem(index))
        return nullptr;
    QAction *action = actionOfIndex(index);
    return action && action->isChecked() ? action : nullptr;
}

void CheckIndicatorMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    ShortcutMenuItemDelegate::paint(painter, option, index);
    if (!checkedActionOfIndex(index))
        return;
    // save and restore keep the antialiasing and opacity from leaking into later rows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Rows not under the mouse get the mark at 75% opacity, and the hovered row gets it at full
    // opacity.
    if (!(option.state & QStyle::State_MouseOver))
        painter->setOpacity(0.75);
    const int x = option.rect.x();
    const int cy = option.rect.center().y();
    // An 11 px square 19 px in from the row's left edge: with the row centre at y 16, the square's
    // top is 11.
    fluentIcon(FluentIcon::Accept, Theme::Auto)
        .paint(painter, QRect(x + 19, cy - 5, 11, 11), Qt::AlignCenter, QIcon::Normal, QIcon::On);
    painter->restore();
}

} // namespace FluentQt

#include "moc_checkindicatormenuitemdelegate.cpp"
