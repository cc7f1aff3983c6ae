#pragma once

#include "fluentqt/widgets/tableitemdelegate.h"

#include <QPersistentModelIndex>

class QTreeView;

namespace FluentQt {

// The row painter of the library's trees; the translucent state background goes over the text.
class TreeItemDelegate : public TableItemDelegate
{
    Q_OBJECT

public:
    explicit TreeItemDelegate(QTreeView *parent = nullptr);

    QPersistentModelIndex hoverIndex() const { return m_hoverIndex; }
    // True when the index changed.
    bool setHoverIndex(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPersistentModelIndex m_hoverIndex;
};

} // namespace FluentQt
