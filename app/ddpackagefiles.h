#pragma once

#include <QString>

class DdImportControl;
class DdZipStamp;

// Files of the managed DD device library: package ids, the library folder and its copies.
// Copying takes a DdImportControl when it runs for an import: it reports the bytes read of the
// file on it and stops with "DD 导入已取消。" once it asks it to. (An import's hash comes from the
// DD cache, which reads the same open file.)

// Lower-case hexadecimal SHA-256 of the file (the package id); empty with a message on failure.
QString ddPackageIdOfFile(const QString &path, QString *error);
// "dd-library" in the application data location; empty when there is no such location.
QString ddLibraryDirectory();
// The file's trimmed base name without its last suffix, or "DD 设备".
QString displayNameFromArchive(const QString &path);
// Makes the managed copy of source under <library>/<id>/, or reuses an identical one already there.
// A failed or stopped copy leaves no folder of its own behind. sourceFd, when given, is source
// already open: the bytes are read from its start, not from whatever lies at the path now.
// sourceStamp, when given, is the stamp the source had as its id was taken: a source written to
// since is not copied.
bool copyToManagedLibrary(const QString &source, const QString &id, QString *managedPath, bool *created,
                          QString *error, DdImportControl *control = nullptr, int sourceFd = -1,
                          const DdZipStamp *sourceStamp = nullptr);
// Copies source to target through an atomic save: the target is whole or keeps its earlier state.
// With sourceStamp the copy is kept only when the source still has that stamp once it was read.
bool writeManagedCopy(const QString &source, const QString &target, QString *error,
                      DdImportControl *control = nullptr, int sourceFd = -1, const DdZipStamp *sourceStamp = nullptr);
// Whether path lies strictly inside directory. Letter case counts: on this platform "DD-library"
// is another folder than "dd-library".
bool isPathInsideDirectory(const QString &path, const QString &directory);
