#pragma once

#include <QString>

class QAbstractItemView;
class QListView;
class QMouseEvent;
class QTableView;
class QTreeView;

namespace FluentQt {

class TableItemDelegate;
class TreeItemDelegate;

// The set-up and event steps the library's list, table and tree views share.
namespace ItemViewSteps {

void setUpList(QListView *view, TableItemDelegate *delegate, const QString &styleName);
void setUpTable(QTableView *view, TableItemDelegate *delegate, const QString &styleName);
void setUpTree(QTreeView *view, TreeItemDelegate *delegate, const QString &styleName);

void updateSelectedRows(QAbstractItemView *view, TableItemDelegate *delegate);
// A press that does not select: the row under it only looks pressed. True when consumed.
bool consumeNonSelectingPress(QAbstractItemView *view, TableItemDelegate *delegate, QMouseEvent *event,
                              bool selectRightClickedRow);
void afterRelease(QAbstractItemView *view, TableItemDelegate *delegate, QMouseEvent *event);
void setBorderVisible(QAbstractItemView *view, bool visible);
void setBorderRadius(QAbstractItemView *view, const QString &selector, int radius);
// A press in the 10 px zone right of a tree node's branch toggles it. True when consumed.
bool toggleInExpandZone(QTreeView *view, QMouseEvent *event);
void leaveTree(QTreeView *view, TreeItemDelegate *delegate);

} // namespace ItemViewSteps
} // namespace FluentQt
