#pragma once

#include "fluentqt/widgets/shortcutmenuitemdelegate.h"

namespace FluentQt {

// Draws a small dot in front of checked actions of a radio list.
class RadioIndicatorMenuItemDelegate : public ShortcutMenuItemDelegate
{
    Q_OBJECT

public:
    using ShortcutMenuItemDelegate::ShortcutMenuItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace FluentQt
