/*
 * Gives a frameless window native frame behaviour. On Windows the window's nativeEvent feeds every
 * message to handleMessage. It drops the system frame in WM_NCCALCSIZE, fits maximized size in
 * WM_GETMINMAXINFO and answers WM_NCHITTEST through frameHitTest. Non-client clicks over the title
 * bar's maximize button become synthetic Qt presses and releases on that button, so the system
 * sees HTMAXBUTTON there while the Qt button still works; m_pressedButton ties each press to its
 * release. On other platforms handleMessage does nothing and a FrameResizeFilter handles border
 * resizing.
 */
#include "fluentqt/window/nativeframehandler.h"

#include "fluentqt/foundation/windowtitlebar.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/framehittest.h"
#include "fluentqt/window/titlebartoolbutton.h"

#include <QAbstractButton>
#include <QWidget>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <qt_windows.h>
#else
#include "fluentqt/window/frameresizefilter.h"
#endif

namespace FluentQt {

NativeFrameHandler::NativeFrameHandler(QWidget *window)
    : m_window(window)
{
#ifndef Q_OS_WIN
    // No native frame answers hit tests here; the filter gives the borders their resizing.
    if (window)
        new FrameResizeFilter(window);
#endif
}

void NativeFrameHandler::setTitleBar(QWidget *titleBar)
{
    // A replaced title bar is passed to setWindowTitleBar with false before the new one is set;
    // setting the same bar again skips that step.
    if (m_titleBar && m_titleBar != titleBar)
        setWindowTitleBar(m_titleBar, false);
    m_titleBar = titleBar;
    setWindowTitleBar(titleBar);
}

QAbstractButton *NativeFrameHandler::maximizeButton() const
{
    // Only a FluentTitleBar has a maximize button. Any other bar gives null, which turns off the
    // button routing in handleMessage.
    const auto *bar = qobject_cast<const FluentTitleBar *>(m_titleBar.data());
    return bar ? bar->maximizeButton() : nullptr;
}

void NativeFrameHandler::resetMaximizeButton()
{
    if (!m_pressedButton)
        return;
    m_pressedButton->setDown(false);
    m_pressedButton->update();
    m_pressedButton = nullptr;
}

bool NativeFrameHandler::isMaximizedOrFullScreen() const
{
    return m_window && (m_window->isMaximized() || m_window->isFullScreen());
}

#ifdef Q_OS_WIN

namespace {

QPoint frameInsets()
{
    // The frame thickness in physical pixels is frame plus padded border; 8 is the fallback when a
    // metric is zero or less.
    int cx = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    int cy = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    if (cx < 1)
        cx = 8;
    if (cy < 1)
        cy = 8;
    return QPoint(cx, cy);
}

bool nearestMonitorInfo(HWND hwnd, MONITORINFO *info)
{
    info->cbSize = sizeof(MONITORINFO);
    // The nearest monitor still gives information for a window that is partly or wholly off
    // screen.
    HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    return monitor && GetMonitorInfoW(monitor, info);
}

void sendSyntheticClick(QAbstractButton *button, QEvent::Type type)
{
    if (!button)
        return;
    const QPointF local = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(local);
    // A left-button event at the button's centre, so the button reacts as to a real click.
    QMouseEvent event(type, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(button, &event);
}

int hitTestCode(FrameHitArea area)
{
    switch (area) {
    case FrameHitArea::MaxButton:
        return HTMAXBUTTON;
    case FrameHitArea::TopLeft:
        return HTTOPLEFT;
    case FrameHitArea::TopRight:
        return HTTOPRIGHT;
    case FrameHitArea::BottomLeft:
        return HTBOTTOMLEFT;
    case FrameHitArea::BottomRight:
        return HTBOTTOMRIGHT;
    case FrameHitArea::Left:
        return HTLEFT;
    case FrameHitArea::Right:
        return HTRIGHT;
    case FrameHitArea::Top:
        return HTTOP;
    case FrameHitArea::Bottom:
        return HTBOTTOM;
    case FrameHitArea::Caption:
        return HTCAPTION;
    case FrameHitArea::Client:
        return HTCLIENT;
    default:
        return HTNOWHERE;
    }
}

} // namespace

bool NativeFrameHandler::handleMessage(void *message, qintptr *result)
{
    auto *msg = static_cast<MSG *>(message);
    if (!msg || !result || !m_window)
        return false;
    HWND hwnd = msg->hwnd;

    // Returning from WM_NCCALCSIZE without enlarging the proposed rectangle makes the whole window
    // client area. A maximized window reaches past its monitor by the frame thickness, so the
    // rectangle shrinks by the insets; a window that covers the monitor exactly is left as it is.
    if (msg->message == WM_NCCALCSIZE && msg->lParam) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(WINDOWPLACEMENT);
        const bool maximized = GetWindowPlacement(hwnd, &placement) && placement.showCmd == SW_SHOWMAXIMIZED;
        RECT windowRect{};
        MONITORINFO info{};
        const bool coversMonitor = GetWindowRect(hwnd, &windowRect) && nearestMonitorInfo(hwnd, &info)
                                   && EqualRect(&windowRect, &info.rcMonitor);
        if (maximized && !coversMonitor) {
            const QPoint insets = frameInsets();
            auto *rect = reinterpret_cast<RECT *>(msg->lParam);
            rect->top += insets.y();
            rect->bottom -= insets.y();
            rect->left += insets.x();
            rect->right -= insets.x();
        }
        *result = msg->wParam ? WVR_REDRAW : 0;
        return true;
    }

    if (msg->message == WM_GETMINMAXINFO && msg->lParam) {
        MONITORINFO info{};
        if (nearestMonitorInfo(hwnd, &info)) {
            const QPoint insets = frameInsets();
            auto *minMax = reinterpret_cast<MINMAXINFO *>(msg->lParam);
            // Example: work area at the monitor origin and insets of 8 give position (-8, -8) and
            // a size 16 px wider and taller than the work area. After WM_NCCALCSIZE takes 8 px
            // from each side, the client fills the work area exactly.
            minMax->ptMaxPosition.x = info.rcWork.left - info.rcMonitor.left - insets.x();
            minMax->ptMaxPosition.y = info.rcWork.top - info.rcMonitor.top - insets.y();
            minMax->ptMaxSize.x = info.rcWork.right - info.rcWork.left + 2 * insets.x();
            minMax->ptMaxSize.y = info.rcWork.bottom - info.rcWork.top + 2 * insets.y();
            *result = 0;
            return true;
        }
    }

    // lParam holds physical screen pixels; Qt maps device-independent ones.
    const qreal ratio = m_window->devicePixelRatioF() > 0 ? m_window->devicePixelRatioF() : 1.0;
    // The short casts keep negative coordinates on monitors left of or above the primary.
    const QPoint physical(short(LOWORD(msg->lParam)), short(HIWORD(msg->lParam)));
    // Example: ratio 1.5 and physical (300, 150) give (200, 100).
    const QPoint p = (QPointF(physical) / ratio).toPoint();

    QAbstractButton *hoveredMaxButton = nullptr;
    // The button counts as hovered only while the bar and button are visible, the button is
    // enabled and the point is inside it.
    if (QAbstractButton *button = maximizeButton(); button && m_titleBar->isVisible() && button->isVisible()
                                                    && button->isEnabled()
                                                    && button->rect().contains(button->mapFromGlobal(p))) {
        hoveredMaxButton = button;
    }

    switch (msg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (hoveredMaxButton) {
            // The press is remembered so that a release elsewhere can still clear the pressed
            // look.
            m_pressedButton = hoveredMaxButton;
            sendSyntheticClick(hoveredMaxButton, QEvent::MouseButtonPress);
            *result = 0;
            return true;
        }
        break;
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        if (m_pressedButton) {
            QAbstractButton *pressed = m_pressedButton;
            m_pressedButton = nullptr;
            // A release away from the pressed button only clears its down state, so no click
            // happens; a release on it completes the click.
            if (hoveredMaxButton != pressed) {
                pressed->setDown(false);
                pressed->update();
            } else {
                sendSyntheticClick(pressed, QEvent::MouseButtonRelease);
            }
            *result = 0;
            return true;
        }
        if (hoveredMaxButton) {
            sendSyntheticClick(hoveredMaxButton, QEvent::MouseButtonRelease);
            *result = 0;
            return true;
        }
        break;
    case WM_CANCELMODE:
        // When the system cancels the mouse mode, the half-done press is dropped.
        if (m_pressedButton) {
            resetMaximizeButton();
            *result = 0;
            return true;
        }
        break;
    case WM_NCMOUSELEAVE:
        // Leaving the non-client area clears the pressed look. The message still goes on to Qt.
        if (QAbstractButton *button = maximizeButton()) {
            button->setDown(false);
            button->update();
        }
        return false;
    default:
        break;
    }

    // A double-click on the bare title bar toggles maximize here and is consumed, even when the
    // bar is not a FluentTitleBar. Double-clicks on the maximize button were already handled above
    // as a press.
    if (msg->message == WM_NCLBUTTONDBLCLK && m_titleBar && m_titleBar->isVisible()) {
        const QPoint local = m_titleBar->mapFromGlobal(p);
        if (m_titleBar->rect().contains(local) && !m_titleBar->childAt(local)) {
            if (auto *bar = qobject_cast<FluentTitleBar *>(m_titleBar.data()))
                bar->toggleMaximized();
            *result = 0;
            return true;
        }
    }

    if (msg->message != WM_NCHITTEST)
        return false;
    // Points frameHitTest calls None fall back to Qt's default handling.
    const FrameHitArea area =
        frameHitTest(m_window, m_titleBar, m_window->mapFromGlobal(p), hoveredMaxButton != nullptr);
    if (area == FrameHitArea::None)
        return false;
    *result = hitTestCode(area);
    return true;
}

#else

bool NativeFrameHandler::handleMessage(void *, qintptr *)
{
    return false;
}

#endif

} // namespace FluentQt
