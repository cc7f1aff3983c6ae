#pragma once

#include "fluentqt/widgets/treeitemdelegate.h"

#include <QFont>
#include <QHash>
#include <QSize>

// Paints the one-line text columns of the DD tree like the tree's own delegate, but remembers
// each text's size: a tree with rows of varying height measures every row of every column
// whenever it lays itself out, and these columns repeat a handful of short texts.
class DdTreeCellDelegate : public FluentQt::TreeItemDelegate
{
    Q_OBJECT

public:
    explicit DdTreeCellDelegate(QTreeView *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Sizes measured under an earlier theme or font are dropped.
    void clearSizeCache();

private:
    mutable QHash<QString, QSize> m_sizes;
    mutable QFont m_font;
};
