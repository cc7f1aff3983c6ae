/*
 * Builds the settings file path, falling back to the executable's folder when no configuration
 * location exists, and creates that folder.
 */
#include "app/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString settingsFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("velmorix-studio.ini"));
}
