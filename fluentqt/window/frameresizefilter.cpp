/*
 * Resizes a frameless window by filtering events of both the QWidget window and its native
 * QWindow. The widget's Show, WinIdChange and Hide events keep the handle attached and the cursor
 * restored; the handle's mouse events drive the resize. A left press on a border first asks the
 * window manager for a system resize. If that fails, the edges, press point and start geometry are
 * stored, each move sets the geometry from resizedGeometry, and the release clears the edges.
 * m_cursorOverridden keeps each setOverrideCursor matched by exactly one restore.
 */
#include "fluentqt/window/frameresizefilter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace FluentQt {

FrameResizeFilter::FrameResizeFilter(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // With a null window nothing is installed and the filter stays inert.
    if (!window)
        return;
    window->installEventFilter(this);
    // The native handle may not exist before the first show; the Show and WinIdChange branch of
    // eventFilter calls this again.
    attachWindowHandle();
}

FrameResizeFilter::~FrameResizeFilter()
{
    restoreCursor();
}

void FrameResizeFilter::attachWindowHandle()
{
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    // An unchanged handle needs nothing; otherwise the old handle is unhooked before the new one
    // is hooked.
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    // The native window sees every mouse event of the window, also those over child widgets.
    if (handle)
        handle->installEventFilter(this);
}

void FrameResizeFilter::showEdgeCursor(FrameHitArea area)
{
    // Areas without edges drop any override instead of setting one.
    const Qt::Edges edges = frameEdges(area);
    if (!edges) {
        restoreCursor();
        return;
    }
    const QCursor cursor(frameCursor(area));
    // QGuiApplication stacks override cursors, so an active override is changed in place rather
    // than pushed again; restoreCursor then needs only one pop.
    if (m_cursorOverridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_cursorOverridden = true;
    }
}

void FrameResizeFilter::restoreCursor()
{
    if (!m_cursorOverridden)
        return;
    m_cursorOverridden = false;
    QGuiApplication::restoreOverrideCursor();
}

QRect FrameResizeFilter::resizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &offset,
                                         const QSize &minimum, const QSize &maximum)
{
    QRect g = start;
    // std::max keeps the clamp bounds ordered when the maximum is below the minimum; in that case
    // the minimum wins.
    auto clampLength = [](int length, int low, int high) { return std::clamp(length, low, std::max(low, high)); };
    if (edges & Qt::LeftEdge) {
        const int width = clampLength(start.width() - offset.x(), minimum.width(), maximum.width());
        // Left and top drags keep the opposite edge fixed. Example: x 100..999 (width 900) with
        // offset.x -50 gives width 950 and left = 999 + 1 - 950 = 50.
        g.setLeft(start.right() + 1 - width);
    } else if (edges & Qt::RightEdge) {
        // Right and bottom drags keep the left or top edge and change only the size.
        g.setWidth(clampLength(start.width() + offset.x(), minimum.width(), maximum.width()));
    }
    if (edges & Qt::TopEdge) {
        const int height = clampLength(start.height() - offset.y(), minimum.height(), maximum.height());
        g.setTop(start.bottom() + 1 - height);
    } else if (edges & Qt::BottomEdge) {
        g.setHeight(clampLength(start.height() + offset.y(), minimum.height(), maximum.height()));
    }
    return g;
}

bool FrameResizeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // WinIdChange means a new native window, so the filter moves over to it.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attachWindowHandle();
        else if (event->type() == QEvent::Hide)
            restoreCursor();
        // Events of the widget itself are never consumed.
        return false;
    }
    if (watched != m_handle || !m_window)
        return false;

    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Each move is measured from the press point against the start geometry, not from the last
        // move, so errors don't add up. The move is consumed so widgets don't see the drag.
        if (isResizing()) {
            const QPoint offset = mouse->globalPosition().toPoint() - m_pressGlobal;
            m_window->setGeometry(resizedGeometry(m_startGeometry, m_resizeEdges, offset, m_window->minimumSize(),
                                                  m_window->maximumSize()));
            return true;
        }
        // Edge cursors are shown only while no button is held, so drags inside the window leave
        // the cursor alone.
        if (mouse->buttons() == Qt::NoButton)
            showEdgeCursor(frameHitTest(m_window, nullptr, mouse->position().toPoint()));
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Qt::Edges edges = frameEdges(frameHitTest(m_window, nullptr, mouse->position().toPoint()));
        if (!edges)
            return false;
        // When the window manager takes the resize, m_resizeEdges stays empty and later moves pass
        // through. The press is consumed either way, so widgets under the border never get it.
        if (!m_handle->startSystemResize(edges)) {
            m_resizeEdges = edges;
            m_pressGlobal = mouse->globalPosition().toPoint();
            m_startGeometry = m_window->geometry();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!isResizing())
            return false;
        m_resizeEdges = {};
        return true;
    case QEvent::Leave:
        // During a manual resize the resize cursor stays even after the pointer leaves the window.
        if (!isResizing())
            restoreCursor();
        return false;
    default:
        return false;
    }
}

} // namespace FluentQt

#include "moc_frameresizefilter.cpp"
