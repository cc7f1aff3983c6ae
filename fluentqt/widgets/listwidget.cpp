/*
 * Gives QListWidget the same setup and event routing as ListView: the list delegate, smooth
 * scrolling, border-dependent viewport margins, and item-view steps run after presses, releases,
 * keys and selection changes.
 */
#include "fluentqt/widgets/listwidget.h"

#include "fluentqt/widgets/itemviewsteps.h"

#include <QMouseEvent>

namespace FluentQt {

ListWidget::ListWidget(QWidget *parent)
    : QListWidget(parent)
{
    m_delegate = new ListItemDelegate(this);
    m_scrollDelegate = new SmoothScrollDelegate(this, false);
    // The style name passed here differs from ListView's, so the two can be styled apart.
    ItemViewSteps::setUpList(this, m_delegate, QStringLiteral("ListWidget"));
    setViewportMargins(0, 2, 0, 2);
    setAlternatingRowColors(false);
    setProperty("isBorderVisible", false);
}

void ListWidget::setBorderVisible(bool visible)
{
    ItemViewSteps::setBorderVisible(this, visible);
    setViewportMargins(0, visible ? 3 : 2, 0, visible ? 3 : 2);
}

void ListWidget::mousePressEvent(QMouseEvent *event)
{
    // A press the helper consumes never reaches a base handler; the rest go straight to
    // QAbstractItemView and skip the list classes' handlers.
    if (!ItemViewSteps::consumeNonSelectingPress(this, m_delegate, event, m_selectRightClickedRow))
        QAbstractItemView::mousePressEvent(event);
}

void ListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    ItemViewSteps::afterRelease(this, m_delegate, event);
}

void ListWidget::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView::keyPressEvent(event);
    // Runs after the base so the delegate sees the selection the key produced.
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void ListWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListWidget::selectionChanged(selected, deselected);
    ItemViewSteps::updateSelectedRows(this, m_delegate);
}

void ListWidget::leaveEvent(QEvent *event)
{
    QListWidget::leaveEvent(event);
    m_delegate->setHoverRow(-1);
}

void ListWidget::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    viewport()->update();
}

} // namespace FluentQt

#include "moc_listwidget.cpp"
