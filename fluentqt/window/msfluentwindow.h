/*
 * Declares a frameless QMainWindow that pairs a navigation bar with a page stack. Pages enter by
 * route key through addSubInterface, and the window keeps their keys in stack order. The native
 * frame handler is owned through unique_ptr; the title bar, bar and stack are Qt children of the
 * window.
 */
#pragma once

#include "fluentqt/window/navigationtypes.h"

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QStackedWidget;

namespace FluentQt {

class FluentTitleBar;
class NativeFrameHandler;
class NavigationBar;

// The frameless window of the second style: a 72 px navigation bar beside a plain page stack.
class MSFluentWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(bool micaEffectEnabled READ micaEffectEnabled WRITE setMicaEffectEnabled)

public:
    explicit MSFluentWindow(QWidget *parent = nullptr);
    ~MSFluentWindow() override;

    // Adds the page under a non-empty, unused route key with its bar item; the page's index or -1.
    int addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey,
                        const QIcon &selectedIcon = QIcon(),
                        NavigationItemPosition position = NavigationItemPosition::Top);

    NavigationBar *navigationBar() const { return m_navigationBar; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    FluentTitleBar *titleBar() const { return m_titleBar; }
    NativeFrameHandler *frameHandler() const { return m_frameHandler.get(); }
    // Returns a copy of the keys in stack order.
    QStringList routeKeys() const { return m_routeKeys; }
    bool micaEffectEnabled() const { return m_micaEnabled; }

public slots:
    void setMicaEffectEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;

private:
    // Both are connected in the constructor: the first to the bar's itemClicked, the second to the
    // stack's currentChanged.
    void onBarItemClicked(const QString &routeKey);
    void onStackChanged(int index);

    QWidget *m_contentWidget = nullptr;
    NavigationBar *m_navigationBar = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    FluentTitleBar *m_titleBar = nullptr;
    std::unique_ptr<NativeFrameHandler> m_frameHandler;
    // Entry i is the route key of stack page i. Keys are appended in addSubInterface before their
    // page, and no shown code removes one.
    QStringList m_routeKeys;
    // True only when mica was requested and the system is Windows 11 or later.
    bool m_micaEnabled = false;
};

} // namespace FluentQt
