/*
 * Sorts a point of a frameless window into a resize border, the caption, the maximize button or
 * plain client area. It also turns a border area into the window edges to resize and the cursor to
 * show. Only frameHitTest looks at widgets; frameEdges and frameCursor are plain switches over its
 * result, so a caller tests a point once and maps the area as it needs.
 */
#include "fluentqt/window/framehittest.h"

#include <QWidget>

namespace FluentQt {

FrameHitArea frameHitTest(const QWidget *window, const QWidget *titleBar, const QPoint &pos, bool overMaxButton)
{
    if (!window)
        return FrameHitArea::None;
    // The maximize-button flag beats everything else, even a border pixel under the button,
    // because the caller has already measured the button itself.
    if (overMaxButton)
        return FrameHitArea::MaxButton;

    // A maximized or full-screen window gets no border, so its edge pixels fall through to the
    // caption or client tests.
    if (!window->isMaximized() && !window->isFullScreen()) {
        const int w = window->width();
        const int h = window->height();
        const bool left = pos.x() >= 0 && pos.x() < frameBorderWidth;
        // Example: a width of 900 gives left for x 0..4 and right for x 896..900; x equal to the
        // width still counts as right border.
        const bool right = pos.x() > w - frameBorderWidth && pos.x() <= w;
        const bool top = pos.y() >= 0 && pos.y() < frameBorderWidth;
        const bool bottom = pos.y() > h - frameBorderWidth && pos.y() <= h;
        // Corners are tested before single edges, so a point that is both top and left resizes
        // diagonally.
        if (top && left)
            return FrameHitArea::TopLeft;
        if (top && right)
            return FrameHitArea::TopRight;
        if (bottom && left)
            return FrameHitArea::BottomLeft;
        if (bottom && right)
            return FrameHitArea::BottomRight;
        if (left)
            return FrameHitArea::Left;
        if (right)
            return FrameHitArea::Right;
        if (top)
            return FrameHitArea::Top;
        if (bottom)
            return FrameHitArea::Bottom;
    }

    // A title bar placed in another window never counts as caption here. Points over its child
    // widgets stay client so those widgets keep their clicks.
    if (titleBar && titleBar->isVisible() && titleBar->window() == window) {
        const QPoint local = titleBar->mapFrom(window, pos);
        if (titleBar->rect().contains(local) && !titleBar->childAt(local))
            return FrameHitArea::Caption;
    }
    // Points outside the window report None.
    return window->rect().contains(pos) ? FrameHitArea::Client : FrameHitArea::None;
}

Qt::Edges frameEdges(FrameHitArea area)
{
    switch (area) {
    case FrameHitArea::Left:
        return Qt::LeftEdge;
    case FrameHitArea::Right:
        return Qt::RightEdge;
    case FrameHitArea::Top:
        return Qt::TopEdge;
    case FrameHitArea::Bottom:
        return Qt::BottomEdge;
    case FrameHitArea::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case FrameHitArea::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case FrameHitArea::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case FrameHitArea::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

Qt::CursorShape frameCursor(FrameHitArea area)
{
    switch (area) {
    case FrameHitArea::Left:
    case FrameHitArea::Right:
        return Qt::SizeHorCursor;
    case FrameHitArea::Top:
    case FrameHitArea::Bottom:
        return Qt::SizeVerCursor;
    case FrameHitArea::TopLeft:
    case FrameHitArea::BottomRight:
        return Qt::SizeFDiagCursor;
    case FrameHitArea::TopRight:
    case FrameHitArea::BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace FluentQt
