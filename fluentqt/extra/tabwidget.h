/*
 * Declares the tab widget's interface: page-per-tab insertion and removal by index, a notifying
 * currentIndex property, a movable switch handed to the bar, and signals that relay the bar's
 * clicks, close requests and add requests.
 */
#pragma once

#include <QIcon>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace FluentQt {

class TabBar;

// A tab bar above a stack of pages; the page shown follows the current tab.
class TabWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)

public:
    explicit TabWidget(QWidget *parent = nullptr);

    int currentIndex() const;
    bool isMovable() const;
    void setMovable(bool movable);
    int count() const;
    QWidget *widget(int index) const;
    TabBar *tabBar() const { return m_tabBar; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }

    // An empty route key falls back to the text.
    int addTab(QWidget *page, const QString &text, const QIcon &icon = QIcon(), const QString &routeKey = QString());
    // Returns the clamped index used, or -1 for a null page.
    int insertTab(int index, QWidget *page, const QString &text, const QIcon &icon = QIcon(),
                  const QString &routeKey = QString());
    void removeTab(int index);

signals:
    void currentChanged(int index);
    void tabBarClicked(int index);
    void tabBarDoubleClicked(int index);
    void tabCloseRequested(int index);
    void tabAddRequested();

public slots:
    void setCurrentIndex(int index);

private:
    // Target of the bar's tabMoved signal.
    void onTabMoved(int from, int to);

    // All three children are created in the constructor with this widget as parent.
    TabBar *m_tabBar = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
};

} // namespace FluentQt
