#include "workspace/ddtreecelldelegate.h"

#include <QTreeView>

DdTreeCellDelegate::DdTreeCellDelegate(QTreeView *parent)
    : FluentQt::TreeItemDelegate(parent)
{
}

QSize DdTreeCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Plain text only: a cell with an icon, a check box or its own font is measured every time.
    if (index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid()
        || index.data(Qt::FontRole).isValid())
        return FluentQt::TreeItemDelegate::sizeHint(option, index);
    if (option.font != m_font) {
        m_sizes.clear();
        m_font = option.font;
    }
    // A cell without text measures narrower than one with an empty text.
    const QVariant text = index.data(Qt::DisplayRole);
    const QString key = text.isValid() ? QLatin1Char('=') + text.toString() : QString();
    const auto cached = m_sizes.constFind(key);
    if (cached != m_sizes.constEnd())
        return *cached;
    const QSize size = FluentQt::TreeItemDelegate::sizeHint(option, index);
    m_sizes.insert(key, size);
    return size;
}

void DdTreeCellDelegate::clearSizeCache()
{
    m_sizes.clear();
}

#include "moc_ddtreecelldelegate.cpp"
