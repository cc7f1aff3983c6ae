#pragma once

#include <QMetaType>
#include <QString>

namespace FluentQt {

// When a pips pager shows its previous and next arrows.
enum class PipsScrollButtonDisplayMode : int { Always = 0, OnHover = 1, Never = 2 };

// "Always", "OnHover" or "Never"; the arrows' "displayMode" property holds it.
QString pipsScrollButtonDisplayModeName(PipsScrollButtonDisplayMode mode);

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::PipsScrollButtonDisplayMode)
