#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

class DdImportControl;

// The per-user DD extraction cache and the limits every DD input must keep.
// DD packages come from outside: nothing is read from a tree before it passed the checks.

QString ddCacheRoot();
// reusedFromCache, when given, tells whether the package directory was already there (and so not
// unpacked by this call).
bool importDdZipToCache(const QString &zipPath, QString *extractedDirectory, QString *error,
                        DdImportControl *control = nullptr, bool *reusedFromCache = nullptr);
QString sha256HexOfFile(const QString &path, QString *error);
// Unpacks in this process, within the limits; on failure what was written stays in the destination.
bool extractZip(const QString &zipPath, const QString &destinationDirectory, QString *error,
                DdImportControl *control = nullptr);
bool checkExtractedDdArchive(const QString &directory, QString *error);
bool checkDdInputLimits(const QList<QFileInfo> &files, QString *error);
bool containsDdObjectFile(const QString &directory);
bool removePathRecursively(const QString &path);
// Removes the staging directories that interrupted imports left in the cache root (never one an
// import still works in) and returns how many it removed.
int removeStaleDdStagingDirectories();
