#include "app/startupconfiguration.h"

#include "app/programicon.h"
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fluentresources.h"
#include "fluentqt/foundation/fluenttranslator.h"
#include "fluentqt/foundation/thememanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// Installs one of Qt's own catalogues (as shipped by the distribution) once per application.
void installQtTranslation(const QString &catalogue, const QLocale &locale)
{
    const QString name = QStringLiteral("qt-translation-") + catalogue;
    if (qApp->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *translator = new QTranslator(qApp);
    translator->setObjectName(name);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
        qWarning("No %s translation for %s in %s", qPrintable(catalogue), qPrintable(locale.name()),
                 qPrintable(folder));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

} // namespace

void installChineseTranslations()
{
    // Every text of the program is Simplified Chinese, so the dialogs of Qt and of the widget
    // library, and the numbers and dates they format, follow it whatever the system is set to. The
    // library's translator picks its file from the default locale, so that is set first.
    const QLocale locale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    QLocale::setDefault(locale);
    if (!qApp->findChild<FluentQt::FluentTranslator *>(QString(), Qt::FindDirectChildrenOnly))
        QCoreApplication::installTranslator(new FluentQt::FluentTranslator(qApp));
    installQtTranslation(QStringLiteral("qtbase"), locale);
    installQtTranslation(QStringLiteral("qtserialport"), locale);
}

void prepareApplication()
{
    initFluentResources();
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("quenmar"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmorixStudio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.3.6"));
    installChineseTranslations();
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
