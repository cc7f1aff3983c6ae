#pragma once

#include <QStringList>

namespace FluentQt {

// The families the library asks for when nothing else is configured.
QStringList defaultFontFamilies();

// The requested families that are installed, in the requested spelling; never empty. Without
// any of them: the first installed default family, else the first installed Simplified Chinese
// family (Noto Sans CJK SC on Linux), else the application font's family, else "sans-serif".
QStringList resolveFontFamilies(const QStringList &requested);

} // namespace FluentQt
