/*
 * Builds the item-based table: a TableItemDelegate draws its rows and a SmoothScrollDelegate
 * scrolls it. The press, release, key, selection and leave handlers each call an ItemViewSteps
 * helper after or instead of the base, which keeps the delegate's hover, pressed and selected row
 * numbers in step with the widget.
 */
#include "fluentqt/widgets/tablewidget.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

TableWidget::TableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    // Created before setUpTable because that call receives the delegate.
    m_delegate = new TableItemDelegate(this);
    m_scrollDelagate = new SmoothScrollDelegate(this, false);
    ItemViewSteps::setUpTable(this, m_delegate, QStringLiteral("TableWidget"));
    // Leaves 2 px above and below the rows inside the frame.
    setViewportMargins(0, 2, 0, 2);
}

void TableWidget::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
}

void TableWidget::setBorderRadius(int radius)
{
    // Passes QTableView as the class name, the same as TableView.
    ItemViewSteps::setBorderRadius(this, QStringLiteral("QTableView"), radius);
}

void TableWidget::mousePressEvent(QMouseEvent *event)
{
    // A consumed press never reaches the base handler, so it neither selects nor starts a drag.
    if (!ItemViewSteps::consumeNonSelectingPress(this, m_delegate, event, m_selectRightClickedRow))
        QAbstractItemView::mousePressEvent(event);
}

void TableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Release runs the base first, so the selection is final before afterRelease.
    QAbstractItemView::mouseReleaseEvent(event);
    ItemViewSteps::afterRelease(this, m_delegate, event);
}

void TableWidget::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView::keyPressEvent(event);
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void TableWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableWidget::selectionChanged(selected, deselected);
    // Every selection change, including programmatic ones, is copied into the delegate's selected
    // rows.
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void TableWidget::leaveEvent(QEvent *event)
{
    QTableWidget::leaveEvent(event);
    // Clears the hover tint once the pointer leaves the widget.
    m_delegate->setHoverRow(-1);
}

void TableWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Forces a full repaint after a resize so every row is drawn at the new width.
    viewport()->update();
}

} // namespace FluentQt

#include "moc_tablewidget.cpp"
