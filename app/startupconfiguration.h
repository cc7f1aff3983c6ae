#pragma once

#include <QString>

// The per-user configuration of a starting program: creates the configuration folder, copies a
// seed "VelmorixStudio.fluent.json" from beside the executable when the user has none yet,
// makes INI the default settings format and applies the configured theme and colour. Returns the
// widget-library configuration file used. Needs the application identity set first.
QString applyStartupConfiguration();

// What the program sets up before reading its configuration: the widget library's resources,
// the program icon, the Fusion style, the application's name, organisation and version, and the
// Simplified Chinese locale with the translations of the widget library and of Qt (qtbase,
// qtserialport), whatever the system locale. Needs the application object; a second call
// installs nothing twice.
void prepareApplication();

// The Simplified Chinese locale and the translations of the widget library and of Qt (part of
// prepareApplication). A second call installs nothing twice.
void installChineseTranslations();
