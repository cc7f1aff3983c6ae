/*
 * Derives colours from the accent and the effective theme: accent shades, small HSV shifts, fixed
 * semantic colours per theme, and fallbacks to ThemeManager's accent when a given colour is
 * invalid. Theme::Auto becomes Light or Dark through resolvedTheme, so results follow the
 * manager's effective theme.
 */
#include "fluentqt/foundation/themecolor.h"

#include "fluentqt/foundation/thememanager.h"

#include <algorithm>

namespace FluentQt {

QColor themeColorShade(const QColor &accent, AccentShade shade, Theme theme)
{
    // An invalid accent comes back unchanged, as does the Primary shade.
    if (!accent.isValid() || shade == AccentShade::Primary)
        return accent;

    float hue = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    float alpha = 1.0f;
    accent.getHsvF(&hue, &s, &v, &alpha);

    // In dark mode, value is set to fixed levels rather than scaled, and saturation is first cut
    // to 84%. For example, s = 0.5 with Dark2 becomes 0.5 × 0.84 × 0.977 ≈ 0.41, at value 0.82.
    // Light shades keep value 1.0.
    if (resolvedTheme(theme) == Theme::Dark) {
        v = 1.0f;
        s *= 0.84f;
        switch (shade) {
        case AccentShade::Dark1:
            v = 0.9f;
            break;
        case AccentShade::Dark2:
            s *= 0.977f;
            v = 0.82f;
            break;
        case AccentShade::Dark3:
            s *= 0.95f;
            v = 0.7f;
            break;
        case AccentShade::Light1:
            s *= 0.92f;
            break;
        case AccentShade::Light2:
            s *= 0.78f;
            break;
        case AccentShade::Light3:
            s *= 0.65f;
            break;
        default:
            break;
        }
    } else {
        // In light mode, value and saturation are scaled from the accent's own. For example, v =
        // 0.8 gives 0.6 with Dark1 and 0.84 with Light1.
        switch (shade) {
        case AccentShade::Dark1:
            v *= 0.75f;
            break;
        case AccentShade::Dark2:
            s *= 1.05f;
            v *= 0.5f;
            break;
        case AccentShade::Dark3:
            s *= 1.1f;
            v *= 0.4f;
            break;
        case AccentShade::Light1:
            v *= 1.05f;
            break;
        case AccentShade::Light2:
            s *= 0.75f;
            v *= 1.05f;
            break;
        case AccentShade::Light3:
            s *= 0.65f;
            v *= 1.05f;
            break;
        default:
            break;
        }
    }
    // The factors 1.05 and 1.1 can push a value past 1.0, so both values are clamped. For example,
    // v = 0.98 with Light1 gives 1.029, which is stored as 1.0.
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    return QColor::fromHsvF(hue, s, v, alpha).toRgb();
}

QColor adjustColorHsv(const QColor &color, int valueDelta, int saturationDelta)
{
    if (!color.isValid())
        return color;
    int hue = 0;
    int s = 0;
    int v = 0;
    int alpha = 255;
    color.getHsv(&hue, &s, &v, &alpha);
    // Each result is clamped separately; for example, v = 250 with a valueDelta of 20 ends at 255.
    s = std::clamp(s + saturationDelta, 0, 255);
    v = std::clamp(v + valueDelta, 0, 255);
    return QColor::fromHsv(hue, s, v, alpha).toRgb();
}

QColor semanticColor(SemanticColor kind, Theme theme)
{
    // Auto is resolved through the manager, so each kind gives one of its two fixed colours.
    const bool dark = resolvedTheme(theme) == Theme::Dark;
    switch (kind) {
    case SemanticColor::Success:
        return QColor(dark ? "#6ccb5f" : "#0f7b0f");
    case SemanticColor::Caution:
        return QColor(dark ? "#fce100" : "#9d5d00");
    case SemanticColor::Critical:
        return QColor(dark ? "#ff99a4" : "#c42b1c");
    case SemanticColor::SuccessBackground:
        return QColor(dark ? "#393d1b" : "#dff6dd");
    case SemanticColor::CautionBackground:
        return QColor(dark ? "#433519" : "#fff4ce");
    case SemanticColor::CriticalBackground:
        return QColor(dark ? "#442726" : "#fde7e9");
    }
    // Reached only for a value outside the enumeration.
    return QColor();
}

QColor customColorOrAccent(const QColor &light, const QColor &dark)
{
    // The pair is chosen by the manager's effective theme, not by a theme argument.
    const QColor chosen = ThemeManager::instance()->effectiveTheme() == Theme::Dark ? dark : light;
    return chosen.isValid() ? chosen : currentAccentColor();
}

QColor colorOrAccent(const QColor &color)
{
    return color.isValid() ? color : currentAccentColor();
}

QColor currentAccentColor()
{
    // The manager's accent starts as #009faa until setAccentColor replaces it.
    return ThemeManager::instance()->accentColor();
}

QColor validColorOr(const QColor &first, const QColor &fallback)
{
    return first.isValid() ? first : fallback;
}

} // namespace FluentQt
