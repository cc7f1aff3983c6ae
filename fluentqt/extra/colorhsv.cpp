/*
 * Colour helpers that clamp every value into its range, so callers may pass out-of-range or
 * achromatic input. An invalid colour falls back to the theme's accent colour.
 */
#include "fluentqt/extra/colorhsv.h"

#include "fluentqt/foundation/thememanager.h"

#include <QtGlobal>

namespace FluentQt {

QColor normalizedColor(const QColor &color)
{
    return color.isValid() ? color : ThemeManager::instance()->accentColor();
}

int boundedHue(const QColor &color)
{
    return qBound(0, color.hsvHue(), 359);
}

QColor hsvColor(int hue, int saturation, int value, int alpha)
{
    QColor color;
    color.setHsv(qBound(0, hue, 359), qBound(0, saturation, 255), qBound(0, value, 255), qBound(0, alpha, 255));
    return color;
}

int alphaPercent(int alpha)
{
    // Example: alpha 128 gives 128 / 255 * 100 = 50.2, which rounds to 50.
    return qBound(0, qRound(alpha / 255.0 * 100), 100);
}

} // namespace FluentQt
