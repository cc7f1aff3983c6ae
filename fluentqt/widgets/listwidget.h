/*
 * Declares the list widget's state: the flag for selecting on right-click, and the row delegate
 * and scroll delegate, both created and parented by the constructor. The border flag lives in a
 * dynamic property, not in a member.
 */
#pragma once

#include "fluentqt/widgets/listitemdelegate.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

#include <QListWidget>

namespace FluentQt {

// An item-based list with Fluent rows, overlay scroll bars and tool tips.
class ListWidget : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ selectRightClickedRow WRITE setSelectRightClickedRow)
    Q_PROPERTY(bool borderVisible READ isBorderVisible WRITE setBorderVisible)
    Q_PROPERTY(FluentQt::ListItemDelegate *delegate READ delegate)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelegate READ scrollDelegate)

public:
    explicit ListWidget(QWidget *parent = nullptr);

    bool selectRightClickedRow() const { return m_selectRightClickedRow; }
    // Only stores the flag, which is read on the next mouse press.
    void setSelectRightClickedRow(bool select) { m_selectRightClickedRow = select; }
    // Reads the dynamic property that the constructor sets to false.
    bool isBorderVisible() const { return property("isBorderVisible").toBool(); }
    void setBorderVisible(bool visible);
    ListItemDelegate *delegate() const { return m_delegate; }
    SmoothScrollDelegate *scrollDelegate() const { return m_scrollDelegate; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

protected slots:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    bool m_selectRightClickedRow = false;
    // Owned by the list as its parent; the accessor gives out this same instance.
    ListItemDelegate *m_delegate = nullptr;
    SmoothScrollDelegate *m_scrollDelegate = nullptr;
};

} // namespace FluentQt
