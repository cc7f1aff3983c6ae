#pragma once

#include <QMetaType>

namespace FluentQt {

// When a tab shows its close button: always, while hovered or selected, or never.
enum class TabCloseButtonDisplayMode : int { Always = 0, OnHover = 1, Never = 2 };

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::TabCloseButtonDisplayMode)
