#pragma once

#include <QMetaType>
#include <QString>

namespace FluentQt {

// Where a teaching tip's tail sits, and so on which side of its target the tip appears; any
// other value places the tip like None.
enum class TeachingTipTailPosition : int {
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomLeft = 6,
    BottomRight = 7,
    LeftTop = 8,
    LeftBottom = 9,
    RightTop = 10,
    RightBottom = 11,
    None = 12,
};

// The value's name ("Top" ... "None"); "Bottom" for values outside the list.
QString teachingTipTailPositionName(TeachingTipTailPosition position);
// Registers "FluentQt::TeachingTipTailPosition" with the meta-type system; safe to call repeatedly.
void registerTeachingTipTailPositionMetaType();

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::TeachingTipTailPosition)
