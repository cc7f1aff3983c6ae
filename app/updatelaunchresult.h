#pragma once

#include "update/updateasset.h"

#include <QString>

// Outcome of handing a verified package to the installer helper.
struct UpdateLaunchResult
{
    bool ok = false;              // the helper process was started
    bool quitApplication = false; // the program must quit so that the helper can replace it
    QString message;
};

// Writes the installer script to the temporary folder and starts it detached with sh; does not
// wait for it. The name is kept from the platform this first ran on.
UpdateLaunchResult launchWindowsUpdateHelper(const UpdateAsset &asset, const QString &packagePath);

// Whether the program folder may be swapped as a whole: not a root, home, system or PATH
// folder, and both it and its parent writable.
bool isReplaceableProgramDirectory(const QString &directory);
