/*
 * A QTreeView with the library's row painting and scrolling: the constructor installs a
 * TreeItemDelegate and a SmoothScrollDelegate and lets ItemViewSteps finish the setup. The press
 * and leave handlers pass through the same helpers, so this view and TreeWidget behave alike.
 */
#include "fluentqt/widgets/treeview.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

TreeView::TreeView(QWidget *parent)
    : QTreeView(parent)
{
    m_delegate = new TreeItemDelegate(this);
    m_scrollDelagate = new SmoothScrollDelegate(this, false);
    ItemViewSteps::setUpTree(this, m_delegate, QStringLiteral("TreeView"));
    // Leaves 2 px between the widget's top and bottom edges and the first and last rows.
    setViewportMargins(0, 2, 0, 2);
}

void TreeView::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
}

void TreeView::setBorderRadius(int radius)
{
    ItemViewSteps::setBorderRadius(this, QStringLiteral("QTreeView"), radius);
}

void TreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QRect moved(rect);
    // moveLeft keeps the width, so a branch rect at x 0 and 40 wide is drawn from x 15 to 54,
    // whatever the row's depth.
    moved.moveLeft(15);
    QTreeView::drawBranches(painter, moved, index);
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    // When the helper reports that it handled the press, QTreeView's own press handling, selection
    // included, is skipped.
    if (!ItemViewSteps::toggleInExpandZone(this, event))
        QTreeView::mousePressEvent(event);
}

void TreeView::leaveEvent(QEvent *event)
{
    QTreeView::leaveEvent(event);
    // The base handler runs first, then the helper is given the delegate, which holds the hover
    // index.
    ItemViewSteps::leaveTree(this, m_delegate);
}

} // namespace FluentQt

#include "moc_treeview.cpp"
