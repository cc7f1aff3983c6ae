#pragma once

#include "fluentqt/widgets/treeitemdelegate.h"

// Paints the first column of the DD tree: the Chinese display name in bold and, below it, the
// DD's own name in grey.
class CommandNameDelegate : public FluentQt::TreeItemDelegate
{
    Q_OBJECT

public:
    explicit CommandNameDelegate(QTreeView *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
