/*
 * Checks how applyStartupConfiguration chooses and applies the per-user theme file, and how
 * prepareApplication sets the program's identity, style and icon. initTestCase isolates the tests
 * in m_home once and records the theme and colour the configuration holds before any file is
 * applied. After each test, cleanup deletes both the seed beside the executable and the per-user
 * configuration folder, so every test starts with neither file present. The returned target path
 * is always the per-user file, whichever case applies.
 */
#include "app/programicon.h"
#include "app/startupconfiguration.h"
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/thememanager.h"
#include "tests/app/ddlibrarytestsupport.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QSettings>
#include <QtTest>

// The per-user configuration a starting program reads: the seed copied once from beside the
// executable, a user's own file never overwritten, and the defaults without any file.
class TestStartupConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void defaultsWithoutFile();
    void seedCopiedOnFirstStart();
    void ownFileKept();
    void applicationPrepared();

private:
    static QString seedPath()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VelmorixStudio.fluent.json"));
    }
    // Builds the exact bytes of a theme file; config("Dark", "#ff8800") gives {"FluentQtWidgets":
    // {"ThemeMode": "Dark", "ThemeColor": "#ff8800"}}. The tests compare these bytes exactly, so a
    // copied or kept file must match byte for byte.
    static QByteArray config(const char *mode, const char *colour)
    {
        return QByteArray("{\"FluentQtWidgets\": {\"ThemeMode\": \"") + mode + "\", \"ThemeColor\": \"" + colour
            + "\"}}";
    }

    QTemporaryDir m_home;
    FluentQt::Theme m_defaultTheme = FluentQt::Theme::Light;
    QColor m_defaultColour;
};

void TestStartupConfiguration::initTestCase()
{
    QVERIFY(m_home.isValid());
    DdLibraryTest::isolate(m_home);
    // Starts from the native format so that defaultsWithoutFile can see applyStartupConfiguration
    // switch it to INI.
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    // Recorded before any test applies a file; with no file present the theme manager must still
    // hold these values.
    m_defaultTheme = FluentQt::FluentConfig::instance()->themeMode();
    m_defaultColour = FluentQt::FluentConfig::instance()->themeColor();
    // The seed must be absent at the start, or defaultsWithoutFile would not test the case without
    // any file.
    QVERIFY(!QFileInfo::exists(seedPath()));
}

void TestStartupConfiguration::cleanup()
{
    QFile::remove(seedPath());
    // Removes the folder along with any per-user file, so a file written by one test cannot be
    // kept by the next.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

void TestStartupConfiguration::defaultsWithoutFile()
{
    const QString target = applyStartupConfiguration();
    QCOMPARE(target, QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                         .filePath(QStringLiteral("VelmorixStudio.fluent.json")));
    QVERIFY(QFileInfo(target).absoluteDir().exists());
    // The folder for the per-user file exists, but no file is written when there is no seed.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(FluentQt::ThemeManager::instance()->theme(), m_defaultTheme);
    QCOMPARE(FluentQt::ThemeManager::instance()->accentColor(), m_defaultColour);
    // Every settings object opened without a format is an INI file from now on.
    QCOMPARE(QSettings::defaultFormat(), QSettings::IniFormat);
    QVERIFY(QSettings().fileName().endsWith(QStringLiteral(".ini")));
}

void TestStartupConfiguration::seedCopiedOnFirstStart()
{
    QVERIFY(DdTestFiles::writeBytes(seedPath(), config("Dark", "#ff8800")));
    const QString target = applyStartupConfiguration();
    QFile copy(target);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), config("Dark", "#ff8800"));
    QCOMPARE(FluentQt::ThemeManager::instance()->theme(), FluentQt::Theme::Dark);
    QCOMPARE(FluentQt::ThemeManager::instance()->accentColor(), QColor(QStringLiteral("#ff8800")));
}

void TestStartupConfiguration::ownFileKept()
{
    const QString target = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                               .filePath(QStringLiteral("VelmorixStudio.fluent.json"));
    QVERIFY(DdTestFiles::writeBytes(target, config("Light", "#00aa44")));
    QVERIFY(DdTestFiles::writeBytes(seedPath(), config("Dark", "#ff8800")));
    // The user's own file wins over the seed: the same path comes back, its bytes stay
    // Light/#00aa44, and the seed's Dark is not applied.
    QCOMPARE(applyStartupConfiguration(), target);
    QFile own(target);
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), config("Light", "#00aa44"));
    QCOMPARE(FluentQt::ThemeManager::instance()->theme(), FluentQt::Theme::Light);
    QCOMPARE(FluentQt::ThemeManager::instance()->accentColor(), QColor(QStringLiteral("#00aa44")));
}

// The program's identity (its settings and standard locations follow it), style and icon.
void TestStartupConfiguration::applicationPrepared()
{
    // A different name set first shows that prepareApplication overwrites the name rather than
    // leaving one that is already set.
    QCoreApplication::setApplicationName(QStringLiteral("other"));
    prepareApplication();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("quenmar"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VelmorixStudio"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("0.3.6"));
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QVERIFY(!QApplication::windowIcon().isNull());
    // Equal cache keys show the window icon is the one programIcon returns, not merely some icon.
    QCOMPARE(programIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(QFile::exists(QStringLiteral(":/fluentqt/qss/light/button.qss")));
}

QTEST_MAIN(TestStartupConfiguration)
#include "tst_startupconfiguration.moc"
