#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

// Finding the device's DD leaf directory and classifying and keying the files of a DD file set.

QList<QString> findDdLeafDirectories(const QString &root);

bool isDdObjectFile(const QFileInfo &file);
bool isDdDeviceMarkerFile(const QFileInfo &file);
bool isDdSummaryTextFile(const QFileInfo &file);
bool isDdBinaryOrSymbolFile(const QFileInfo &file);

// True for a path that exists but is neither a regular file (or a link to one) nor a
// directory: a pipe, socket or device would block the open or never end the read. The
// error, when given, receives the reader's text for it.
bool refuseSpecialFile(const QString &path, QString *error);

bool isPathInsideRoot(const QString &root, const QString &path);

QString ddFileBaseKey(const QFileInfo &file);
QString ddFileGroupKey(const QFileInfo &file);
QString ddRevisionTagFromName(const QString &fileName);
QString ddRevisionTagFromHeader(const QString &filePath);

// fm8 always; fm6 only when no fm8 file of the load shares its group key.
bool isPreferredDdBinary(const QFileInfo &file, const QSet<QString> &fm8GroupKeys);

bool isGridPositionCode(const QString &text);
bool isLanguageMarkerAt(const QByteArray &bytes, int position, int *letterCount);
