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

// The reason the last update failed, or empty. The installer logs a reason key with its details
// ("[time] new-exited 127"); each known key is told as a Chinese sentence (without its detail
// part when none was written), anything else as it was written; one line per record. The log is removed, so that each failure is told once. *completed is set when the
// log only tells that a start of the program completed an interrupted update: no failure.
QString takeUpdateFailure(const QString &folder, bool *completed = nullptr);

// When the installer waits for this start (VELMORIX_UPDATE_CONFIRM names a file), creates that
// file. Failures are ignored: the start goes on either way.
void confirmUpdatedStart();
