#pragma once

#include <QMetaType>
#include <QString>

namespace FluentQt {

// The type of an info bar; selects its icon, its "type" property and its background.
enum class InfoBarIcon : int { Info = 0, Success = 1, Warning = 2, Error = 3 };

// Where an info bar is placed on its parent; None leaves it where the caller puts it.
enum class InfoBarPosition : int { Top = 0, TopRight = 1, TopLeft = 2, Bottom = 3, BottomRight = 4, BottomLeft = 5, None = 6 };

// The severity that the status buttons and the info-bar icon accept.
enum class InfoBarSeverity : int { Info = 0, Success = 1, Warning = 2, Error = 3 };

// "Info", "Success", "Warning" or "Error"; any value outside 0-3 is "Info".
QString infoBarIconName(InfoBarIcon icon);

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::InfoBarIcon)
Q_DECLARE_METATYPE(FluentQt::InfoBarPosition)
Q_DECLARE_METATYPE(FluentQt::InfoBarSeverity)
