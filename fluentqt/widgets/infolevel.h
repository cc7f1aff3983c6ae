#pragma once

#include <QMetaType>
#include <QString>

namespace FluentQt {

// Level of a status badge and of the pages' status signals.
enum class InfoLevel : int { Info = 0, Success = 1, Attention = 2, Warning = 3, Error = 4 };

// The "level" property text the badge template selects on; "Info" for values outside the enumeration.
QString infoLevelName(InfoLevel level);
// Registers "FluentQt::InfoLevel" with the meta-type system; safe to call repeatedly.
void registerInfoLevelMetaType();

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::InfoLevel)
