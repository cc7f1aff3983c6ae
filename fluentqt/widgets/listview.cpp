/*
 * Sets up a QListView with the list delegate, a smooth-scroll delegate and the shared item-view
 * steps. Mouse, key and selection events are then routed through those steps so the delegate's row
 * state follows the view.
 */
#include "fluentqt/widgets/listview.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

ListView::ListView(QWidget *parent)
    : QListView(parent)
{
    m_delegate = new ListItemDelegate(this);
    m_scrollDelegate = new SmoothScrollDelegate(this, false);
    ItemViewSteps::setUpList(this, m_delegate, QStringLiteral("ListView"));
    // 2 px top and bottom margins, growing to 3 px while a border shows.
    setViewportMargins(0, 2, 0, 2);
    setAlternatingRowColors(false);
    setProperty("isBorderVisible", false);
}

void ListView::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
    setViewportMargins(0, visible ? 3 : 2, 0, visible ? 3 : 2);
}

void ListView::mousePressEvent(QMouseEvent *event)
{
    // When the helper consumes the press, no base handler runs; other presses skip QListView and
    // go to QAbstractItemView.
    if (!ItemViewSteps::consumeNonSelectingPress(this, m_delegate, event, m_selectRightClickedRow))
        QAbstractItemView::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    ItemViewSteps::afterRelease(this, m_delegate, event);
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView::keyPressEvent(event);
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void ListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void ListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    // -1 clears the hover, so no row keeps a hover background after the pointer leaves.
    m_delegate->setHoverRow(-1);
}

void ListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    viewport()->update();
}

} // namespace FluentQt

#include "moc_listview.cpp"
