#pragma once

#include <QStringList>

namespace FluentQt {

// The families the library asks for when nothing else is configured.
QStringList defaultFontFamilies();

// The requested families that are installed, in the requested spelling; never empty.
QStringList resolveFontFamilies(const QStringList &requested);

} // namespace FluentQt
