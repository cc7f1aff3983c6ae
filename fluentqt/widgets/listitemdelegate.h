#pragma once

#include "fluentqt/widgets/tableitemdelegate.h"

namespace FluentQt {

// The row painter of the library's lists: whole-row rounded backgrounds and the bar at x 0.
class ListItemDelegate : public TableItemDelegate
{
    Q_OBJECT

public:
    explicit ListItemDelegate(QObject *parent = nullptr);

    void drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace FluentQt
