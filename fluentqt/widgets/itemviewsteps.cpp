/*
 * Shared set-up and event helpers for the library's list, table and tree views. The set-up
 * functions enable mouse tracking, install the delegate, apply a style name and wire hover and
 * press signals into the delegate, which draws the hover and pressed look. The views call the
 * event helpers from their own mouse handlers: consumeNonSelectingPress on press and afterRelease
 * on release, plus toggleInExpandZone and leaveTree for trees.
 */
#include "fluentqt/widgets/itemviewsteps.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/tableitemdelegate.h"
#include "fluentqt/widgets/treeitemdelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>

namespace FluentQt::ItemViewSteps {

namespace {
void connectRowSteps(QAbstractItemView *view, TableItemDelegate *delegate)
{
    // entered only fires with mouse tracking on, which each set-up function enables before calling
    // this.
    QObject::connect(view, &QAbstractItemView::entered, delegate, [view, delegate](const QModelIndex &index) {
        delegate->setHoverRow(index.row());
        view->viewport()->update();
    });
    QObject::connect(view, &QAbstractItemView::pressed, delegate, [view, delegate](const QModelIndex &index) {
        // Views that cannot select show no pressed row.
        if (view->selectionMode() == QAbstractItemView::NoSelection)
            return;
        delegate->setPressedRow(index.row());
        view->viewport()->update();
    });
}
} // namespace

void setUpList(QListView *view, TableItemDelegate *delegate, const QString &styleName)
{
    view->setMouseTracking(true);
    view->setUniformItemSizes(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setItemDelegate(delegate);
    setStyleName(view, styleName);
    connectRowSteps(view, delegate);
}

void setUpTable(QTableView *view, TableItemDelegate *delegate, const QString &styleName)
{
    view->setShowGrid(false);
    view->setMouseTracking(true);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setItemDelegate(delegate);
    view->setProperty("isBorderVisible", false);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setHighlightSections(false);
    view->verticalHeader()->setDefaultSectionSize(38);
    setStyleName(view, styleName);
    connectRowSteps(view, delegate);
    // A click on a row's header selects that whole row.
    QObject::connect(view->verticalHeader(), &QHeaderView::sectionClicked, view, &QTableView::selectRow);
}

void setUpTree(QTreeView *view, TreeItemDelegate *delegate, const QString &styleName)
{
    view->setMouseTracking(true);
    view->setIconSize(QSize(16, 16));
    view->setAlternatingRowColors(false);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setItemDelegate(delegate);
    view->setProperty("isBorderVisible", false);
    view->header()->setHighlightSections(false);
    view->header()->setDefaultAlignment(Qt::AlignCenter);
    view->header()->setStretchLastSection(true);
    setStyleName(view, styleName);
    // Trees track the hovered index rather than the row, and get no pressed-row wiring.
    QObject::connect(view, &QAbstractItemView::entered, delegate, [view, delegate](const QModelIndex &index) {
        // The viewport repaints whether or not the hovered index changed.
        delegate->setHoverIndex(index);
        view->viewport()->update();
    });
}

void updateSelectedRows(QAbstractItemView *view, TableItemDelegate *delegate)
{
    // With no selection model the delegate gets an empty list.
    delegate->setSelectedRows(view->selectionModel() ? view->selectionModel()->selectedIndexes() : QModelIndexList());
}

bool consumeNonSelectingPress(QAbstractItemView *view, TableItemDelegate *delegate, QMouseEvent *event,
                              bool selectRightClickedRow)
{
    // Left presses, and every press when right-clicked rows may be selected, go on to normal
    // handling. Example: a right click with selectRightClickedRow false marks the row pressed and
    // returns true, so the caller skips selection.
    if (event->button() == Qt::LeftButton || selectRightClickedRow)
        return false;
    const QModelIndex index = view->indexAt(event->position().toPoint());
    if (index.isValid()) {
        delegate->setPressedRow(index.row());
        view->viewport()->update();
    }
    // Accepted even when no item is under the press, so the caller still skips selection.
    event->accept();
    return true;
}

void afterRelease(QAbstractItemView *view, TableItemDelegate *delegate, QMouseEvent *event)
{
    updateSelectedRows(view, delegate);
    // A left release on an item keeps the pressed look; a release off items or with the right
    // button clears it.
    if (!view->indexAt(event->position().toPoint()).isValid() || event->button() == Qt::RightButton)
        delegate->setPressedRow(-1);
}

void setBorderVisible(QAbstractItemView *view, bool visible)
{
    view->setProperty("isBorderVisible", visible);
    // Repolished so that style-sheet rules on the property pick up the new value.
    repolishWidget(view);
}

void setBorderRadius(QAbstractItemView *view, const QString &selector, int radius)
{
    // Example: selector "QTableView" and radius 8 give "QTableView { border-radius: 8px; }",
    // passed as both sheets.
    const QString qss = QStringLiteral("%1 { border-radius: %2px; }").arg(selector).arg(radius);
    setCustomStyleSheet(view, qss, qss);
}

bool toggleInExpandZone(QTreeView *view, QMouseEvent *event)
{
    const QModelIndex index = view->indexAt(event->position().toPoint());
    if (!index.isValid() || !view->model() || !view->model()->hasChildren(index))
        return false;
    // Depth counts ancestors, so top-level items have depth 0.
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    const int x = event->position().toPoint().x();
    const int start = depth * view->indentation();
    // Example: indentation 20 at depth 1 gives start 20, so only 40 < x < 50 toggles.
    if (!(start + 20 < x && x < start + 30))
        return false;
    view->setExpanded(index, !view->isExpanded(index));
    event->accept();
    return true;
}

void leaveTree(QTreeView *view, TreeItemDelegate *delegate)
{
    // Repaints only when the delegate reports that clearing the hover changed it.
    if (delegate->setHoverIndex(QModelIndex()))
        view->viewport()->update();
}

} // namespace FluentQt::ItemViewSteps
