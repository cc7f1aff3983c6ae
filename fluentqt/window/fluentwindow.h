#pragma once

#include "fluentqt/window/navigationtypes.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QStackedWidget;

namespace FluentQt {

class FluentTitleBar;
class NativeFrameHandler;
class NavigationHistory;
class NavigationInterface;

// The frameless main window: a side panel with sliding pages under a title bar that starts right
// of the collapsed panel, and a back button that walks the page history.
class FluentWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(bool micaEffectEnabled READ micaEffectEnabled WRITE setMicaEffectEnabled)

public:
    explicit FluentWindow(QWidget *parent = nullptr);
    ~FluentWindow() override;

    // The page's stack index, or -1 when the page is null or its route key is in use. A
    // transparent page shows without the page stack's card while it is current.
    int addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey,
                        NavigationItemPosition position, const QString &parentRouteKey = QString(),
                        bool isTransparent = false);
    // The same in the scrolling section, without a parent item.
    int addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey = QString(),
                        bool isTransparent = false);
    bool switchTo(const QString &routeKey);
    QWidget *currentInterface() const;
    bool removeInterface(const QString &routeKey, bool deleteWidget = true);

    QStackedWidget *stackedWidget() const;
    NavigationInterface *navigationInterface() const { return m_navigationInterface; }
    FluentTitleBar *titleBar() const { return m_titleBar; }
    NavigationHistory *history() const { return m_history; }
    NativeFrameHandler *frameHandler() const { return m_frameHandler.get(); }
    QWidget *splashScreen() const { return m_splashScreen; }
    bool micaEffectEnabled() const { return m_micaEnabled; }
    int titleBarOffset() const { return m_titleBarOffset; }
    int contentTopMargin() const { return m_contentTopMargin; }

    // The stack's "isTransparent" follows the page's "isStackedTransparent"; re-polished on change.
    static void followPageTransparency(QStackedWidget *stack, QWidget *page);

public slots:
    void setMicaEffectEnabled(bool enabled);
    void setSplashScreen(QWidget *splashScreen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void changeEvent(QEvent *event) override;

    // Where the title bar starts (a negative offset means 48) and the top margin of the pages.
    void setTitleBarOffset(int offset);
    void setContentTopMargin(int margin);
    void placeTitleBar();

private:
    void onCurrentRouteKeyChanged(const QString &routeKey);
    void goBack();
    void updateStackedTransparency();

    QWidget *m_contentWidget = nullptr;
    NavigationInterface *m_navigationInterface = nullptr;
    NavigationHistory *m_history = nullptr;
    FluentTitleBar *m_titleBar = nullptr;
    std::unique_ptr<NativeFrameHandler> m_frameHandler;
    QPointer<QWidget> m_splashScreen;
    bool m_isGoingBack = false;
    int m_titleBarOffset = -1;
    int m_contentTopMargin = 48;
    bool m_micaEnabled = false;
};

} // namespace FluentQt
