#pragma once

#include "fluentqt/extra/tabclosebuttondisplaymode.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QMimeData;
class QScrollArea;

namespace FluentQt {

class TabItem;
class TransparentToolButton;

// A row of tabs in a horizontal scroll area, followed by an add button; one tab is current and,
// when movable, tabs can be dragged to another place in the same bar.
class TabBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(bool tabsClosable READ tabsClosable WRITE setTabsClosable)
    Q_PROPERTY(bool addButtonVisible READ isAddButtonVisible WRITE setAddButtonVisible)
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)
    Q_PROPERTY(bool scrollable READ isScrollable WRITE setScrollable)
    Q_PROPERTY(bool tabShadowEnabled READ isTabShadowEnabled WRITE setTabShadowEnabled)

public:
    explicit TabBar(QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    bool tabsClosable() const { return m_tabsClosable; }
    bool isAddButtonVisible() const;
    bool isMovable() const { return m_movable; }
    bool isScrollable() const { return m_scrollable; }
    bool isTabShadowEnabled() const { return m_tabShadowEnabled; }
    int tabMaximumWidth() const { return m_tabMaximumWidth; }
    TabCloseButtonDisplayMode closeButtonDisplayMode() const { return m_closeButtonDisplayMode; }

    int count() const { return int(m_items.size()); }
    QList<TabItem *> items() const { return m_items; }
    TabItem *tabItem(int index) const;
    TabItem *currentTab() const { return tabItem(m_currentIndex); }
    QWidget *view() const { return m_view; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    TransparentToolButton *addButton() const { return m_addButton; }

    // A new tab takes the bar's close-button mode, shadow flag and width; the first tab becomes current.
    TabItem *addTab(const QString &routeKey, const QString &text, const QIcon &icon = QIcon());
    TabItem *insertTab(int index, const QString &routeKey, const QString &text, const QIcon &icon = QIcon());
    void removeTab(int index);

    // The drag data of one of this bar's tabs: its place in the bar and a mark that only this bar
    // accepts; null for a tab of another bar.
    QMimeData *createTabDragData(TabItem *item) const;

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);
    void tabBarDoubleClicked(int index);
    void tabCloseRequested(int index);
    void tabAddRequested();
    void tabMoved(int from, int to);

public slots:
    void setCurrentIndex(int index);
    void setCurrentTab(const QString &routeKey);
    void setTabsClosable(bool closable);
    void setAddButtonVisible(bool visible);
    void setMovable(bool movable);
    void setScrollable(bool scrollable);
    void setTabShadowEnabled(bool enabled);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applySelection();
    // The template's minimum returns with every re-polish; the bar's width for its tabs wins.
    void applyTabWidths();
    void adjustViewWidth();
    void moveTab(int from, int to);
    // The index a drag of this bar's own tab carries, or -1 for any other drag.
    int draggedIndex(const QMimeData *data) const;

    QList<TabItem *> m_items;
    int m_currentIndex = -1;
    bool m_tabsClosable = true;
    bool m_movable = false;
    bool m_scrollable = false;
    bool m_tabShadowEnabled = true;
    int m_tabMaximumWidth = 240;
    TabCloseButtonDisplayMode m_closeButtonDisplayMode = TabCloseButtonDisplayMode::Always;
    QHBoxLayout *m_hBoxLayout = nullptr;
    QHBoxLayout *m_itemLayout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TransparentToolButton *m_addButton = nullptr;
    QWidget *m_view = nullptr;
    QByteArray m_dragMark;
};

} // namespace FluentQt
