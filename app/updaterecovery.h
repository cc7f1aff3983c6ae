#pragma once

#include <QString>

class SingleInstanceLock;

// An installer that was stopped (killed, a logout or shut-down) leaves its work folder in the
// program folder. A later start finishes its job through the installer script's recovery,
// which holds the installer's lock on the folder meanwhile: a swap the new version had confirmed
// is completed, anything else undone; the outcome goes to the update log that the software
// update page tells once.
class UpdateRecovery
{
public:
    enum class Result {
        Nothing,          // no work folder was left
        Done,             // work folders removed; the program's entries were not moved
        ProgramChanged,   // entries of the program folder were moved
        InstallerRunning, // an installer still holds the folder
        Failed,           // the recovery could not run or did not finish
    };

    // A recovery that could not run or did not finish is added to the update log as
    // "recovery-failed" with a short detail, so that the software update page tells it once;
    // the program goes on either way.
    static Result run(const QString &programFolder, const QString &stateFolder);

    // On the running program's folder. When its entries changed under the running image, the
    // program starts again from the folder (once), so that all of it is one version; the
    // instance lock is handed over.
    static void atStart(SingleInstanceLock &instanceLock);
};
