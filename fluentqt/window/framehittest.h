#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

namespace FluentQt {

// What a point of a frameless window stands for: a resize border, the caption, the maximize
// button or plain client area.
enum class FrameHitArea {
    None,
    Client,
    Caption,
    MaxButton,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The resize border lies inside the window, this many pixels wide.
constexpr int frameBorderWidth = 5;

// The area at pos (window coordinates). Borders first (none while maximized or full screen),
// then the bare title bar as caption; title bar labels and buttons stay client points.
FrameHitArea frameHitTest(const QWidget *window, const QWidget *titleBar, const QPoint &pos,
                          bool overMaxButton = false);
// The window edges a border area resizes; none for the other areas.
Qt::Edges frameEdges(FrameHitArea area);
// The cursor shown over a border area; Qt::ArrowCursor elsewhere.
Qt::CursorShape frameCursor(FrameHitArea area);

} // namespace FluentQt
