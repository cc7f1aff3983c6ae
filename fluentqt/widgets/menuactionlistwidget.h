#pragma once

#include "fluentqt/widgets/menuanimationtype.h"

#include <QListWidget>

namespace FluentQt {

class SmoothScrollDelegate;

// The item list inside every RoundMenu; it sizes itself to its rows and to the room on screen.
class MenuActionListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit MenuActionListWidget(QWidget *parent = nullptr);

    void adjustSizeAt(const QPoint &pos, MenuAnimationType type);
    QSize availableSizeAt(const QPoint &pos, MenuAnimationType type) const;
    int visibleHeightAt(const QPoint &pos, MenuAnimationType type) const;
    // The names the drop-down buttons and edit menus use for adjustSizeAt and visibleHeightAt.
    using QListWidget::adjustSize;
    void adjustSize(const QPoint &pos, MenuAnimationType type) { adjustSizeAt(pos, type); }
    int heightForAnimation(const QPoint &pos, MenuAnimationType type) const { return visibleHeightAt(pos, type); }
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }
    void setMaxVisibleItems(int count) { m_maxVisibleItems = count; }
    int maxVisibleItems() const { return m_maxVisibleItems; }
    void setViewportMargins(int left, int top, int right, int bottom);
    using QAbstractScrollArea::viewportMargins;
    SmoothScrollDelegate *scrollDelegate() const { return m_scrollDelegate; }

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    int m_itemHeight = 28;
    int m_maxVisibleItems = -1;
    SmoothScrollDelegate *m_scrollDelegate = nullptr;
};

// The available geometry of the screen at a point, else of the primary screen, else empty.
QRect availableGeometryAt(const QPoint &pos);
// The largest menu view allowed at a point: room below it for the drop-down types, above it for the
// pull-up ones, the screen less 100 px otherwise; always 100 px narrower than the screen.
QSize menuViewSizeAt(const QPoint &pos, MenuAnimationType type);

} // namespace FluentQt
