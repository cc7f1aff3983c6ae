/*
 * The path is built from the folder of the running executable, not from the working directory.
 */
#include "app/legacysettingsfile.h"

#include <QCoreApplication>
#include <QDir>

QString legacySettingsFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmorix-studio.ini"));
}
