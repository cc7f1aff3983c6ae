#pragma once

#include <QString>

// The hand-over between the installer script and the program: a folder private to this user in
// which the installer leaves the reason of a failed update and the new version confirms that it
// started.

// AppLocalDataLocation/update.
QString defaultUpdateStateFolder();

// Creates the folder for this user only (mode 0700) or narrows an existing one to that; false
// when it cannot be used, e.g. when it is a link.
bool prepareUpdateStateFolder(const QString &folder);

// What the last update's log tells, a completion apart from failures. The installer logs a
// reason key with its details ("[time] new-exited 127"); each known key is told as a Chinese
// sentence (without its detail part when none was written), anything else as it was written. The
// log is removed, so that it is told once; both parts are empty when there was none.
struct UpdateLogReport
{
    // A start of the program completed an interrupted update: the new version is installed. Told
    // once, however many times the log holds it.
    QString completion;
    // The other records, one line each in the order logged; "未记录原因。" for a log that holds no
    // record at all.
    QString failure;
};

UpdateLogReport takeUpdateLog(const QString &folder);

// takeUpdateLog told in one text, or empty. *completed is set when the log only tells a
// completion: no failure. A log holding both is told with the completion on the first line and
// the failures on the lines after it, and *completed is false.
QString takeUpdateFailure(const QString &folder, bool *completed = nullptr);

// When the installer waits for this start (VELMORIX_UPDATE_CONFIRM names a file), creates that
// file. Failures are ignored: the start goes on either way.
void confirmUpdatedStart();
