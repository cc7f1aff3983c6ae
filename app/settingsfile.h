#pragma once

#include <QString>

// The program's own INI file "velmorix-studio.ini" in the configuration location, or beside the
// executable when there is none; creates the configuration folder on every call.
QString settingsFilePath();
