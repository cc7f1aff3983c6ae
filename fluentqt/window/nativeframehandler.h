#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QtGlobal>

class QWidget;

namespace FluentQt {

// Keeps a frameless window working like a framed one. On Windows it answers the native frame
// messages (no non-client area, work-area sized maximizing, resize borders, caption and the
// maximize button for the hit test); elsewhere it installs a resize filter for the borders and
// leaves every message to the window.
class NativeFrameHandler
{
public:
    explicit NativeFrameHandler(QWidget *window);

    void setTitleBar(QWidget *titleBar);
    QWidget *titleBar() const { return m_titleBar; }
    QWidget *window() const { return m_window; }
    QAbstractButton *pressedButton() const { return m_pressedButton; }

    // message is the platform's native message (an MSG on Windows). True when it was handled
    // and result holds the answer; false leaves it to the window's base class.
    bool handleMessage(void *message, qintptr *result);
    // Releases a maximize button the system left pressed; called on every window-state change.
    void resetMaximizeButton();
    bool isMaximizedOrFullScreen() const;

private:
    QAbstractButton *maximizeButton() const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_titleBar;
    QPointer<QAbstractButton> m_pressedButton;
};

} // namespace FluentQt
