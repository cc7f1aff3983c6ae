#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// The per-user DD extraction cache and the limits every DD input must keep.
// DD packages come from outside: nothing is read from a tree before it passed the checks.

QString ddCacheRoot();
bool importDdZipToCache(const QString &zipPath, QString *extractedDirectory, QString *error);
QString sha256HexOfFile(const QString &path, QString *error);
bool extractZip(const QString &zipPath, const QString &destinationDirectory, QString *error);
bool checkExtractedDdArchive(const QString &directory, QString *error);
bool checkDdInputLimits(const QList<QFileInfo> &files, QString *error);
bool containsDdObjectFile(const QString &directory);
bool removePathRecursively(const QString &path);
