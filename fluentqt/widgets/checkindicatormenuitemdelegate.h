#pragma once

#include "fluentqt/widgets/shortcutmenuitemdelegate.h"

namespace FluentQt {

// Draws a check mark in front of checked actions of a check list.
class CheckIndicatorMenuItemDelegate : public ShortcutMenuItemDelegate
{
    Q_OBJECT

public:
    using ShortcutMenuItemDelegate::ShortcutMenuItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The checked action of a row, null when the row is a separator or its action is unchecked.
QAction *checkedActionOfIndex(const QModelIndex &index);

} // namespace FluentQt
