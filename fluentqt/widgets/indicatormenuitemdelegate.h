#pragma once

#include "fluentqt/widgets/menuitemdelegate.h"

namespace FluentQt {

// Marks the selected row of a combo or completer menu with a short accent bar.
class IndicatorMenuItemDelegate : public MenuItemDelegate
{
    Q_OBJECT

public:
    using MenuItemDelegate::MenuItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace FluentQt
