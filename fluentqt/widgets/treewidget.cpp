/*
 * The same Fluent setup as TreeView, for the item-based QTreeWidget. The constructor builds the
 * delegates and runs ItemViewSteps::setUpTree, and the overrides shift the branch arrows and send
 * presses and leave events through ItemViewSteps.
 */
#include "fluentqt/widgets/treewidget.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

TreeWidget::TreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    m_delegate = new TreeItemDelegate(this);
    m_scrollDelagate = new SmoothScrollDelegate(this, false);
    ItemViewSteps::setUpTree(this, m_delegate, QStringLiteral("TreeWidget"));
    setViewportMargins(0, 2, 0, 2);
}

void TreeWidget::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
}

void TreeWidget::setBorderRadius(int radius)
{
    // The selector name passed here is "QTreeView" rather than the class name, matching TreeView.
    ItemViewSteps::setBorderRadius(this, QStringLiteral("QTreeView"), radius);
}

void TreeWidget::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QRect moved(rect);
    // Every branch rect starts at x 15 and keeps its width: x 0 with width 30 becomes x 15 to 44.
    moved.moveLeft(15);
    QTreeWidget::drawBranches(painter, moved, index);
}

void TreeWidget::mousePressEvent(QMouseEvent *event)
{
    // A press the helper consumes never reaches QTreeWidget, so it does not change the selection.
    if (!ItemViewSteps::toggleInExpandZone(this, event))
        QTreeWidget::mousePressEvent(event);
}

void TreeWidget::leaveEvent(QEvent *event)
{
    QTreeWidget::leaveEvent(event);
    // The helper runs after the base leave handling and receives the delegate that holds the hover
    // state.
    ItemViewSteps::leaveTree(this, m_delegate);
}

} // namespace FluentQt

#include "moc_treewidget.cpp"
