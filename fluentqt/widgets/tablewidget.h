/*
 * Declares the item-based table widget and the state it keeps: whether a right-click selects its
 * row, and the paint and scroll delegates it creates in its constructor. The border flag lives in
 * a dynamic property rather than a member. Both delegates are exposed as read-only properties.
 */
#pragma once

#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/tableitemdelegate.h"

#include <QTableWidget>

namespace FluentQt {

// An item-based table with Fluent rows, overlay scroll bars and tool tips.
class TableWidget : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ selectRightClickedRow WRITE setSelectRightClickedRow)
    Q_PROPERTY(bool borderVisible READ isBorderVisible WRITE setBorderVisible)
    Q_PROPERTY(FluentQt::TableItemDelegate *delegate READ delegate)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelagate READ scrollDelagate)

public:
    explicit TableWidget(QWidget *parent = nullptr);

    bool selectRightClickedRow() const { return m_selectRightClickedRow; }
    // Only stores the flag; the next mouse press passes it to the press helper.
    void setSelectRightClickedRow(bool select) { m_selectRightClickedRow = select; }
    // Reads the dynamic property isBorderVisible; it gives false when the property was never set.
    bool isBorderVisible() const { return property("isBorderVisible").toBool(); }
    void setBorderVisible(bool visible);
    void setBorderRadius(int radius);
    TableItemDelegate *delegate() const { return m_delegate; }
    // Returns the scroll helper, which is created with this widget as its first argument.
    SmoothScrollDelegate *scrollDelagate() const { return m_scrollDelagate; }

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
    // Paints every cell; it is created in the constructor with this widget as its parent.
    TableItemDelegate *m_delegate = nullptr;
    SmoothScrollDelegate *m_scrollDelagate = nullptr;
};

} // namespace FluentQt
