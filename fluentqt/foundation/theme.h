#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The namespace carries the library's meta-object, so enumerations of the library that
// travel through signals and properties are declared here with Q_ENUM_NS.
namespace FluentQt {
Q_NAMESPACE

enum class Theme { Light = 0, Dark = 1, Auto = 2 };
Q_ENUM_NS(Theme)

// The word of a theme as the qss folders use it.
QString themeName(Theme theme);

} // namespace FluentQt
