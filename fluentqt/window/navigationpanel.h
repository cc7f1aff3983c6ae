/*
 * Declares the side panel, its compact width of 48 px and the state it keeps. That state is a hash
 * of item records by route key, the current key, the display mode with its menu and expanding
 * flags, and the widths that decide between expanding beside the pages and over them. The item
 * pointers in the records are QPointers, so an item deleted elsewhere reads as null until the
 * panel purges it. Selection, removal and the mode changes are slots; the signals report mode
 * changes, item clicks and the return button.
 */
#pragma once

#include "fluentqt/window/navigationitemrecord.h"
#include "fluentqt/window/navigationtypes.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QPointer>

#include <memory>

class QPropertyAnimation;
class QVBoxLayout;

namespace FluentQt {

class AcrylicBrush;
class NavigationIndicator;
class NavigationToolButton;
class NavigationTreeWidget;
class ScrollArea;

// The side panel: navigation items by route key in three sections under a return and a menu
// button, with a selection bar that glides to the new current item. 48 px wide while compact;
// expanded beside the pages or, in a narrow window, over them.
class NavigationPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool menu READ isMenu WRITE setMenu)
    Q_PROPERTY(bool acrylicEnabled READ isAcrylicEnabled WRITE setAcrylicEnabled)

public:
    // Also the limit at or below which setExpandWidth and setMinimumExpandWidth ignore a value.
    static constexpr int compactWidth = 48;

    explicit NavigationPanel(QWidget *parent = nullptr);
    ~NavigationPanel() override;

    // Null for an empty or registered key. A parent key equal to the key itself means no parent.
    NavigationTreeWidget *addItem(const QString &routeKey, const QIcon &icon, const QString &text,
                                  NavigationItemPosition position = NavigationItemPosition::Top,
                                  const QString &parentRouteKey = QString(), bool selectable = true);
    // Null for an empty key, a null widget or a key held by a live item. Index -1 appends, and a
    // larger index is clamped to the end.
    NavigationWidget *insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                   NavigationItemPosition position = NavigationItemPosition::Top,
                                   const QString &parentRouteKey = QString());

    NavigationWidget *widget(const QString &routeKey) const;
    NavigationTreeWidget *treeWidget(const QString &routeKey) const;
    // The keys of the registered items that still exist.
    QStringList routeKeys() const;

    QString currentRouteKey() const { return m_currentRouteKey; }
    NavigationDisplayMode displayMode() const { return m_displayMode; }
    bool isMenu() const { return m_isMenu; }
    bool isAcrylicEnabled() const { return m_isAcrylicEnabled; }
    // Acrylic is painted: enabled, supported and over the pages.
    bool isAcrylicInUse() const;
    bool isIndicatorAnimationEnabled() const { return m_isIndicatorAnimationEnabled; }
    bool isExpanding() const { return m_isExpanding; }
    int expandWidth() const { return m_expandWidth; }
    int minimumExpandWidth() const { return m_minimumExpandWidth; }

    NavigationToolButton *returnButton() const { return m_returnButton; }
    NavigationToolButton *menuButton() const { return m_menuButton; }
    NavigationIndicator *indicator() const { return m_indicator; }
    QPropertyAnimation *widthAnimation() const { return m_widthAni; }
    AcrylicBrush *acrylicBrush() const { return m_acrylicBrush.get(); }
    QVBoxLayout *topLayout() const { return m_topLayout; }
    QVBoxLayout *scrollLayout() const { return m_scrollLayout; }
    QVBoxLayout *bottomLayout() const { return m_bottomLayout; }
    ScrollArea *scrollArea() const { return m_scrollArea; }

public slots:
    void setMenu(bool menu);
    void setAcrylicEnabled(bool enabled);
    void setIndicatorAnimationEnabled(bool enabled);
    void setExpandWidth(int width);
    void setMinimumExpandWidth(int width);
    void setMenuButtonVisible(bool visible);
    void setReturnButtonVisible(bool visible);
    // Ignores empty, unknown or already current keys.
    void setCurrentItem(const QString &routeKey);
    // Also drops the records of all nested tree children and deletes the item later.
    void removeWidget(const QString &routeKey);
    // Opens beside the pages when the window is wide enough, otherwise as a menu over them.
    void expand(bool animated = true);
    void collapse(bool animated = true);
    void toggle();

signals:
    // Emitted as an animated expand starts, after an unanimated expand resizes, and when the
    // compact state is applied.
    void displayModeChanged(FluentQt::NavigationDisplayMode mode);
    void menuChanged(bool menu);
    // Emitted for every clicked item with a route key, selectable or not.
    void itemClicked(const QString &routeKey);
    void returnRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onItemClicked(NavigationWidget *item);
    void purgeDeletedItems();
    void onWidthAnimationFinished();
    void applyCompactState();
    void setItemsCompacted(bool compacted);
    void refreshAcrylicState();
    void finishIndicator(bool interrupted);
    bool isIndicatorRunning() const;
    NavigationWidget *firstShownAncestor(NavigationWidget *item) const;
    QRectF indicatorRect(NavigationWidget *item) const;
    QVBoxLayout *layoutFor(NavigationItemPosition position) const;
    void watchWindow();

    QPropertyAnimation *m_widthAni = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
    QVBoxLayout *m_topLayout = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    ScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollWidget = nullptr;
    QVBoxLayout *m_scrollLayout = nullptr;
    NavigationToolButton *m_returnButton = nullptr;
    NavigationToolButton *m_menuButton = nullptr;
    NavigationIndicator *m_indicator = nullptr;
    std::unique_ptr<AcrylicBrush> m_acrylicBrush;
    // Keyed by route key; records of deleted items stay until a purge or a removal.
    QHash<QString, NavigationItemRecord> m_items;
    QString m_currentRouteKey;
    NavigationDisplayMode m_displayMode = NavigationDisplayMode::Compact;
    bool m_isMenu = false;
    bool m_isAcrylicEnabled = false;
    bool m_isIndicatorAnimationEnabled = true;
    bool m_isMenuButtonVisible = true;
    bool m_isReturnButtonVisible = false;
    // True from expand until collapse; decides what the end of the width animation applies.
    bool m_isExpanding = false;
    // Defaults of 322 px expanded width and 1008 px of window width, below which an expanded panel
    // collapses.
    int m_expandWidth = 322;
    int m_minimumExpandWidth = 1008;
    // The window holding the event filter; a QPointer, so a destroyed window is not touched when
    // the filter moves.
    QPointer<QWidget> m_watchedWindow;
};

} // namespace FluentQt
