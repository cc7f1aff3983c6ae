#pragma once

#include <QColor>
#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace FluentQt {

class ItemViewToolTipDelegate;

// Paints the rows of the library's tables: hover, pressed, selected and alternate backgrounds,
// an accent bar at the selected row, a Fluent check box, and a Fluent line edit as editor.
class TableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableItemDelegate(QObject *parent = nullptr);

    int margin() const { return m_margin; }
    int hoverRow() const { return m_hoverRow; }
    int pressedRow() const { return m_pressedRow; }
    QSet<int> selectedRows() const { return m_selectedRows; }
    ItemViewToolTipDelegate *tooltipDelegate() const { return m_tooltipDelegate; }
    QColor lightCheckedColor() const { return m_lightCheckedColor; }
    QColor darkCheckedColor() const { return m_darkCheckedColor; }
    // The colour of the accent bar and the filled check box for the effective theme.
    QColor checkedColor() const;

    void setHoverRow(int row);
    void setPressedRow(int row);
    void setSelectedRows(const QModelIndexList &indexes);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    virtual void drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual void drawIndicator(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    // kind of the tool-tip delegate: 0 list, 1 table, 2 tree; -1 chooses by the parent's class.
    TableItemDelegate(QObject *parent, int toolTipKind);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // The check box of a row; a tree places it further right when the style gives no rectangle.
    void paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                       bool tree) const;
    void updateParentViewport() const;

private:
    ItemViewToolTipDelegate *m_tooltipDelegate = nullptr;
    int m_margin = 2;
    int m_hoverRow = -1;
    int m_pressedRow = -1;
    QSet<int> m_selectedRows;
    QColor m_lightCheckedColor;
    QColor m_darkCheckedColor;
};

} // namespace FluentQt
