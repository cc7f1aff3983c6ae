/*
 * Declares the item-based tree. It owns a TreeItemDelegate and a SmoothScrollDelegate that the
 * constructor creates, and it exposes both, with border visibility, as Qt properties.
 */
#pragma once

#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/treeitemdelegate.h"

#include <QTreeWidget>

namespace FluentQt {

// An item-based tree with Fluent rows, overlay scroll bars and tool tips.
class TreeWidget : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool borderVisible READ isBorderVisible WRITE setBorderVisible)
    Q_PROPERTY(FluentQt::TreeItemDelegate *delegate READ delegate)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelagate READ scrollDelagate)

public:
    explicit TreeWidget(QWidget *parent = nullptr);

    // Reads a dynamic property named "isBorderVisible" on the widget, not a member, so it returns
    // false until something stores that property.
    bool isBorderVisible() const { return property("isBorderVisible").toBool(); }
    void setBorderVisible(bool visible);
    void setBorderRadius(int radius);
    TreeItemDelegate *delegate() const { return m_delegate; }
    SmoothScrollDelegate *scrollDelagate() const { return m_scrollDelagate; }

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Both are created in the constructor with the widget as parent and never reassigned, so the
    // getters return non-null after construction.
    TreeItemDelegate *m_delegate = nullptr;
    SmoothScrollDelegate *m_scrollDelagate = nullptr;
};

} // namespace FluentQt
