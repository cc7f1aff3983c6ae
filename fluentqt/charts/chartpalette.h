#pragma once

#include <QColor>
#include <QList>

namespace FluentQt {

// The six series colours of the plots and charts, the first being the accent colour of the
// moment, so that series without a colour of their own follow accent changes.
QList<QColor> chartPalette();
// Entry index modulo 6 of the palette (entry 0 for a negative index).
QColor chartPaletteColor(int index);

} // namespace FluentQt
