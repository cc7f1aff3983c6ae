/*
 * Builds a QTableView that paints through a TableItemDelegate and scrolls through a
 * SmoothScrollDelegate. Mouse, key, selection and leave events are forwarded to ItemViewSteps
 * helpers, so the delegate's hover, pressed and selected rows follow the view.
 */
#include "fluentqt/widgets/tableview.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

TableView::TableView(QWidget *parent)
    : QTableView(parent)
{
    // The delegate must exist before setUpTable, which receives it.
    m_delegate = new TableItemDelegate(this);
    m_scrollDelagate = new SmoothScrollDelegate(this, false);
    ItemViewSteps::setUpTable(this, m_delegate, QStringLiteral("TableView"));
    setViewportMargins(0, 2, 0, 2);
}

void TableView::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
}

void TableView::setBorderRadius(int radius)
{
    ItemViewSteps::setBorderRadius(this, QStringLiteral("QTableView"), radius);
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    // The base press runs only when the helper does not consume the event; m_selectRightClickedRow
    // is passed in on every press.
    if (!ItemViewSteps::consumeNonSelectingPress(this, m_delegate, event, m_selectRightClickedRow))
        QAbstractItemView::mousePressEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base release runs first, so afterRelease sees the selection the release produced.
    QAbstractItemView::mouseReleaseEvent(event);
    ItemViewSteps::afterRelease(this, m_delegate, event);
}

void TableView::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView::keyPressEvent(event);
    // Keyboard navigation can move the selection, so selected rows are synced after the base
    // handler.
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void TableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void TableView::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    // Without this, the last row under the pointer would keep its hover tint.
    m_delegate->setHoverRow(-1);
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The whole viewport is repainted so row backgrounds match the new width.
    viewport()->update();
}

} // namespace FluentQt

#include "moc_tableview.cpp"
