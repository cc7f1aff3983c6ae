#pragma once

#include "fluentqt/foundation/theme.h"
#include "fluentqt/foundation/thememanager.h"

#include <QColor>

namespace FluentQt {

// Painted widgets ask at every paint, so nothing caches a theme.
inline bool isDarkThemeNow()
{
    return ThemeManager::instance()->effectiveTheme() == Theme::Dark;
}

// The member of a light/dark pair for the effective theme.
inline QColor themedColor(const QColor &light, const QColor &dark)
{
    return isDarkThemeNow() ? dark : light;
}

} // namespace FluentQt
