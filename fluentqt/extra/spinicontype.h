#pragma once

#include <QMetaType>

class QPixmap;

namespace FluentQt {

// The arrow a spin button shows.
enum class SpinIconType : int { Up = 0, Down = 1 };

// The arrow for the effective theme, scaled to side x side; blank when it cannot be loaded.
QPixmap spinIconPixmap(SpinIconType type, int side);

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::SpinIconType)
