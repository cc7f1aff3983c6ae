#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

class DdImportControl;

// The per-user DD extraction cache and the limits every DD input must keep.
// DD packages come from outside: nothing is read from a tree before it passed the checks.

QString ddCacheRoot();
// Unpacks a zip into the cache folder named by its SHA-256 (the package id, given in packageId), or
// reuses that folder. The zip is opened once: the hash and the unpacking read the same open file.
// A file written to in place meanwhile (its DdZipStamp moved) is refused with nothing kept.
// With a control it goes through the stages Hashing, Unpacking and Checking, and a cancel stops it
// with nothing new left in the cache. reusedFromCache, when given, tells whether the package
// directory was already there (and so not unpacked by this call).
bool importDdZipToCache(const QString &zipPath, QString *extractedDirectory, QString *error,
                        DdImportControl *control = nullptr, bool *reusedFromCache = nullptr,
                        QString *packageId = nullptr);
// The same from a zip the caller has open; zipFd is read from its start and stays open.
bool importDdZipToCache(int zipFd, QString *extractedDirectory, QString *error, DdImportControl *control = nullptr,
                        bool *reusedFromCache = nullptr, QString *packageId = nullptr);
// Opens a DD zip for reading; -1 with a message when it is no file or cannot be read.
int openDdZip(const QString &zipPath, QString *error);
QString sha256HexOfFile(const QString &path, QString *error);
// Lower-case hexadecimal SHA-256 of an open file, read from its start block by block (the offset
// of fd is left alone). With a control it is the Hashing stage: every block is reported and the
// hashing stops at the next block once a cancel is asked for. Empty on failure, with the cancel
// message or readFailure (%1: the system's reason) in error.
QString sha256HexOfOpenFile(int fd, const QString &readFailure, QString *error, DdImportControl *control = nullptr);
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
// Removes the unpacked packages of the cache root whose id no entry of keptIds names (letter case
// aside) and returns how many it removed. Staging directories are left to the function above.
int removeUnusedDdPackages(const QStringList &keptIds);
