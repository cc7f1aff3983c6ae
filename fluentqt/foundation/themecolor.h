#pragma once

#include "fluentqt/foundation/theme.h"

#include <QColor>

namespace FluentQt {

enum class AccentShade : int { Primary = 0, Dark1 = 1, Dark2 = 2, Dark3 = 3, Light1 = 4, Light2 = 5, Light3 = 6 };

enum class SemanticColor : int {
    Success = 0,
    Caution = 1,
    Critical = 2,
    SuccessBackground = 3,
    CautionBackground = 4,
    CriticalBackground = 5,
};

// The accent shades the style sheets and painted widgets use for hover and pressed states.
QColor themeColorShade(const QColor &accent, AccentShade shade, Theme theme);
// Shifts value and saturation (0..255 scale), keeping hue and alpha.
QColor adjustColorHsv(const QColor &color, int valueDelta, int saturationDelta);
// Fixed success, caution and critical colours; invalid for an unknown kind.
QColor semanticColor(SemanticColor kind, Theme theme);
// The member of a light/dark pair for the effective theme, or the accent when it is invalid.
QColor customColorOrAccent(const QColor &light, const QColor &dark);
QColor colorOrAccent(const QColor &color);
QColor currentAccentColor();
QColor validColorOr(const QColor &first, const QColor &fallback);

} // namespace FluentQt
