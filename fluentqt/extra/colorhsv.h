#pragma once

#include <QColor>

namespace FluentQt {

// The colour a widget works with: an invalid colour stands for the accent colour.
QColor normalizedColor(const QColor &color);
// The colour's HSV hue within 0..359; achromatic colours (hue -1) count as 0.
int boundedHue(const QColor &color);
// An HSV colour with every component bounded to its range.
QColor hsvColor(int hue, int saturation, int value, int alpha);
// An alpha of 0..255 as a whole percentage.
int alphaPercent(int alpha);

} // namespace FluentQt
