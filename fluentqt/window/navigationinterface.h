#pragma once

#include "fluentqt/window/navigationtypes.h"

#include <QFrame>
#include <QIcon>
#include <QStringList>

class QVBoxLayout;

namespace FluentQt {

class NavigationPanel;
class PopUpAniStackedWidget;

// The body of a Fluent window: pages under route keys in a sliding stack, each with a tree item
// in the side panel that floats over the left edge.
class NavigationInterface : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QString currentRouteKey READ currentRouteKey WRITE setCurrentRouteKey)

public:
    explicit NavigationInterface(QWidget *parent = nullptr, bool showReturnButton = false);

    // The page's stack index, or -1 for a null page or a route key already in use. Without a
    // route key the page's object name is used, without that a fresh UUID.
    int addSubInterface(QWidget *widget, const QString &text, const QIcon &icon, const QString &routeKey = QString(),
                        NavigationItemPosition position = NavigationItemPosition::Top,
                        const QString &parentRouteKey = QString());
    bool removeInterface(const QString &routeKey, bool deleteWidget = true);
    bool removeInterfaceAt(int index, bool deleteWidget = true);

    bool contains(const QString &routeKey) const { return m_routeKeys.contains(routeKey); }
    int currentIndex() const;
    QString currentRouteKey() const { return routeKeyAt(currentIndex()); }
    QWidget *currentWidget() const;
    QString routeKeyAt(int index) const;
    QWidget *widget(const QString &routeKey) const;
    QStringList routeKeys() const { return m_routeKeys; }
    int contentTopMargin() const { return m_contentTopMargin; }

    NavigationPanel *panel() const { return m_panel; }
    PopUpAniStackedWidget *stackedWidget() const { return m_stackedWidget; }
    QWidget *spacer() const { return m_spacer; }

public slots:
    void setCurrentIndex(int index);
    void setCurrentRouteKey(const QString &routeKey);
    void setContentTopMargin(int margin);
    void setAcrylicEnabled(bool enabled);
    void setMinimumExpandWidth(int width);

signals:
    void currentIndexChanged(int index);
    void currentRouteKeyChanged(const QString &routeKey);
    void navigationItemClicked(int index, const QString &routeKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPanelItemClicked(const QString &routeKey);
    void updateSpacerWidth();

    NavigationPanel *m_panel = nullptr;
    QWidget *m_spacer = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    PopUpAniStackedWidget *m_stackedWidget = nullptr;
    QStringList m_routeKeys;
    int m_contentTopMargin = 0;
};

} // namespace FluentQt
