#pragma once

#include "app/updatestate.h"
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
// wait for it. The installer logs to and awaits the new version's confirmation in the state
// folder, which is created here for this user only. The name is kept from the platform this
// first ran on.
UpdateLaunchResult launchWindowsUpdateHelper(const UpdateAsset &asset, const QString &packagePath,
                                             const QString &stateFolder = defaultUpdateStateFolder());

// Writes the installer script to a new file in the temporary folder that only this user can
// change; empty when it cannot.
QString writeInstallerScript();

// Why a program in this folder cannot be updated in place, as a short sentence; empty when it
// can: it must exist, be writable, and be none of the root, home, personal (Desktop, Downloads, …),
// system, temporary or PATH folders, as their other entries are not the program's.
QString programDirectoryProblem(const QString &directory);

// Whether the program folder may be updated: programDirectoryProblem() has nothing to say.
bool isReplaceableProgramDirectory(const QString &directory);

// The status to show before anything is downloaded when the running program's folder cannot be
// updated ("当前程序目录不适合自动替换。" and the reason); empty when it can.
QString programFolderRefusal();

// The status to show before anything is downloaded when the update cannot go ahead: the program
// folder's refusal, or "无法创建更新状态目录。" when the state folder cannot be made; empty when
// both are fine. The launch checks both again.
QString updateRefusal(const QString &stateFolder);
