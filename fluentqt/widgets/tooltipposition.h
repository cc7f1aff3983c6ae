#pragma once

namespace FluentQt {

// Where a tool-tip filter puts its tool tip relative to the watched widget.
enum class ToolTipPosition : int {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomLeft = 6,
    BottomRight = 7,
};

} // namespace FluentQt
