/*
 * Turns a theme into its lowercase word; Light, and any value outside the enumeration, both give
 * "light".
 */
#include "fluentqt/foundation/theme.h"

namespace FluentQt {

QString themeName(Theme theme)
{
    switch (theme) {
    case Theme::Dark:
        return QStringLiteral("dark");
    case Theme::Auto:
        return QStringLiteral("auto");
    case Theme::Light:
        break;
    }
    return QStringLiteral("light");
}

} // namespace FluentQt

#include "moc_theme.cpp"
