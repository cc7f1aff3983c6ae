#pragma once

#include <QString>

// The per-user configuration of a starting program: creates the configuration folder, copies a
// seed "VelmorixStudio.fluent.json" from beside the executable when the user has none yet,
// makes INI the default settings format and applies the configured theme and colour. Returns the
// widget-library configuration file used. Needs the application identity set first.
QString applyStartupConfiguration();
