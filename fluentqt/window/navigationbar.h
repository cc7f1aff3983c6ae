/*
 * Declares the navigation strip's interface. It offers route-keyed adding, inserting and removing
 * of items, one current route key exposed as a property, and bar-wide styling that reaches the
 * push buttons. Items live both in the three section layouts, which are exposed for direct access,
 * and in a hash of guarded pointers keyed by route.
 */
#pragma once

#include "fluentqt/window/navigationtypes.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace FluentQt {

class NavigationBarPushButton;
class NavigationWidget;
class ScrollArea;

// The narrow vertical navigation strip: items by route key in three sections, one current.
class NavigationBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentRouteKey READ currentRouteKey WRITE setCurrentItem)
    Q_PROPERTY(bool selectedTextVisible READ isSelectedTextVisible WRITE setSelectedTextVisible)

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // A push button under the route key; null for an empty or registered key.
    NavigationBarPushButton *addItem(const QString &routeKey, const QIcon &icon, const QString &text,
                                     NavigationItemPosition position = NavigationItemPosition::Top,
                                     const QIcon &selectedIcon = QIcon(), bool selectable = true);
    // index counts widgets within the chosen section. A negative index appends and a larger one is
    // clamped to the end.
    NavigationBarPushButton *insertItem(int index, const QString &routeKey, const QIcon &icon, const QString &text,
                                        NavigationItemPosition position = NavigationItemPosition::Top,
                                        const QIcon &selectedIcon = QIcon(), bool selectable = true);
    // Any navigation item under the route key; its click selects it (when selectable) and is
    // reported through itemClicked. Null for an empty or registered key or a null widget.
    NavigationWidget *insertWidget(int index, const QString &routeKey, NavigationWidget *widget,
                                   NavigationItemPosition position = NavigationItemPosition::Top);
    // Same as insertWidget at the end of the section.
    NavigationWidget *addWidget(const QString &routeKey, NavigationWidget *widget,
                                NavigationItemPosition position = NavigationItemPosition::Top);
    // The item is deleted later. An unknown key only clears the map entry and, if that key was
    // current, the current key.
    void removeWidget(const QString &routeKey);
    // Null for an unknown key or for an item that has already been destroyed.
    NavigationWidget *widget(const QString &routeKey) const;

    QString currentRouteKey() const { return m_currentRouteKey; }
    bool isSelectedTextVisible() const { return m_selectedTextVisible; }
    bool isIndicatorAnimationEnabled() const { return m_isIndicatorAnimationEnabled; }
    QColor lightSelectedColor() const { return m_lightSelectedColor; }
    QColor darkSelectedColor() const { return m_darkSelectedColor; }
    QVBoxLayout *topLayout() const { return m_topLayout; }
    QVBoxLayout *scrollLayout() const { return m_scrollLayout; }
    QVBoxLayout *bottomLayout() const { return m_bottomLayout; }

public slots:
    // Ignores an empty, unknown or already current key. Otherwise it selects that item alone and
    // emits currentItemChanged.
    void setCurrentItem(const QString &routeKey);
    void setSelectedTextVisible(bool visible);
    void setIndicatorAnimationEnabled(bool enabled);
    void setSelectedColor(const QColor &light, const QColor &dark);

signals:
    // Emitted for every item click, selectable or not, after selection has been updated.
    void itemClicked(const QString &routeKey);
    void currentItemChanged(const QString &routeKey);

private:
    QVBoxLayout *layoutFor(NavigationItemPosition position) const;

    QVBoxLayout *m_vBoxLayout = nullptr;
    QVBoxLayout *m_topLayout = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    ScrollArea *m_scrollArea = nullptr;
    QWidget *m_scrollWidget = nullptr;
    QVBoxLayout *m_scrollLayout = nullptr;
    // QPointer values become null if an item is destroyed elsewhere; lookups and loops check for
    // that.
    QHash<QString, QPointer<NavigationWidget>> m_items;
    // Empty until an item is selected, and cleared again when the current item is removed.
    QString m_currentRouteKey;
    // Invalid until setSelectedColor is called, and passed to every button as it is.
    QColor m_lightSelectedColor;
    QColor m_darkSelectedColor;
    // Copied into each new push button at insertion.
    bool m_selectedTextVisible = true;
    bool m_isIndicatorAnimationEnabled = true;
};

} // namespace FluentQt
