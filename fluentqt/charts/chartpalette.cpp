/*
 * Maps an index to one of six series colours: five fixed colours, and the current accent colour at
 * position zero.
 */
#include "fluentqt/charts/chartpalette.h"

#include "fluentqt/foundation/thememanager.h"

namespace FluentQt {

QColor chartPaletteColor(int index)
{
    // For example, index 7 maps to entry 1.
    switch (index < 0 ? 0 : index % 6) {
    case 1:
        return QColor(22, 163, 74);
    case 2:
        return QColor(245, 158, 11);
    case 3:
        return QColor(239, 68, 68);
    case 4:
        return QColor(139, 92, 246);
    case 5:
        return QColor(14, 165, 233);
    default: {
        QColor accent = ThemeManager::instance()->accentColor();
        // The alpha is forced to 255 so that series stay opaque even when the accent colour is
        // translucent.
        accent.setAlpha(255);
        return accent;
    }
    }
}

QList<QColor> chartPalette()
{
    QList<QColor> colors;
    colors.reserve(6);
    for (int i = 0; i < 6; ++i)
        colors.append(chartPaletteColor(i));
    return colors;
}

} // namespace FluentQt
