#pragma once

#include <QString>

// "velmorix-studio.ini" beside the executable, where earlier releases kept their settings; only
// read, when the library is migrated.
QString legacySettingsFilePath();
