#pragma once

#include <QStyledItemDelegate>

namespace FluentQt {

// True for a menu row that stands for a separator.
bool isSeparatorItem(const QModelIndex &index);

// Paints menu rows; separators as a thin line.
class MenuItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace FluentQt
