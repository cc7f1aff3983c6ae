/*
 * Paints tree rows on top of the standard item painting. It adds a check box when the model gives
 * a check state, and a faint rounded highlight across the view width on hovered or selected rows.
 * On a selected first column it also draws a short accent bar at the left edge, but only while the
 * view is scrolled fully left. setHoverIndex stores the hovered index and reports whether it
 * changed.
 */
#include "fluentqt/widgets/treeitemdelegate.h"

#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

namespace FluentQt {

TreeItemDelegate::TreeItemDelegate(QTreeView *parent)
    : TableItemDelegate(parent, 2)
{
}

bool TreeItemDelegate::setHoverIndex(const QModelIndex &index)
{
    // Returns false for an unchanged index, so a caller can skip the repaint.
    if (QModelIndex(m_hoverIndex) == index)
        return false;
    m_hoverIndex = index;
    return true;
}

void TreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QStyledItemDelegate::paint(painter, opt, index);

    if (index.data(Qt::CheckStateRole).isValid())
        drawCheckBox(painter, opt, index);

    // A row counts as hovered when it is the stored index or when the style marks it as under the
    // mouse.
    const bool hovered = QModelIndex(m_hoverIndex) == index || opt.state.testFlag(QStyle::State_MouseOver);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    if (!hovered && !selected)
        return;
    // Saving the painter keeps pen and brush changes from leaking into later items.
    painter->save();
    painter->setPen(Qt::NoPen);
    // White in the dark theme and black otherwise, at alpha 9, lightly shades the row in either
    // theme.
    const int v = isDarkThemeNow() ? 255 : 0;
    painter->setBrush(QColor(v, v, v, 9));
    drawBackground(painter, opt, index);
    const auto *tree = qobject_cast<const QTreeView *>(parent());
    // The bar sits at a fixed x of 4, so it is skipped once the view scrolls sideways.
    if (selected && index.column() == 0 && tree && tree->horizontalScrollBar()->value() == 0)
        drawIndicator(painter, opt, index);
    painter->restore();
}

void TreeItemDelegate::drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const auto *tree = qobject_cast<const QTreeView *>(parent());
    const int w = tree ? tree->width() : option.rect.width();
    // Spans from x 4 to the tree width minus 4, whatever the column: a 300 px tree and a row at y
    // 40, 32 high, give (4, 42, 292, 28).
    painter->drawRoundedRect(QRect(4, option.rect.y() + 2, w - 8, option.rect.height() - 4), 4, 4);
}

void TreeItemDelegate::drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    painter->setBrush(checkedColor());
    // For a 32 px row the bar is 3 px wide and 15 px tall, starting 9 px below the row top.
    painter->drawRoundedRect(QRectF(4, option.rect.y() + 9, 3, option.rect.height() - 17), 1.5, 1.5);
}

void TreeItemDelegate::drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    paintCheckBox(painter, option, index, true);
}

} // namespace FluentQt

#include "moc_treeitemdelegate.cpp"
