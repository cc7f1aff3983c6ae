#include "app/startupconfiguration.h"

#include "app/programicon.h"
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fluentresources.h"
#include "fluentqt/foundation/thememanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>

void prepareApplication()
{
    initFluentResources();
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("quenmar"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmorixStudio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.3.6"));
}

QString applyStartupConfiguration()
{
    QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (configDir.isEmpty())
        configDir = QCoreApplication::applicationDirPath();
    QDir().mkpath(configDir);

    // The seed next to the executable is copied once; a user's own file is never overwritten.
    const QString fileName = QStringLiteral("VelmorixStudio.fluent.json");
    const QString target = QDir(configDir).filePath(fileName);
    const QString seed = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (!QFile::exists(target) && QFile::exists(seed))
        QFile::copy(seed, target);

    QSettings::setDefaultFormat(QSettings::IniFormat);

    FluentQt::FluentConfig *config = FluentQt::FluentConfig::instance();
    config->setFileName(target);
    config->load();
    FluentQt::ThemeManager::instance()->setTheme(config->themeMode());
    FluentQt::ThemeManager::instance()->setAccentColor(config->themeColor());
    return target;
}
