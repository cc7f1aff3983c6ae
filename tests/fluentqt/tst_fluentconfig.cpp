/*
 * Tests FluentConfig, which reads settings from a JSON file into typed values, normalises and
 * clamps them, emits a change signal per property and pushes the theme mode and accent colour into
 * the shared ThemeManager. writeFile puts each file in a temporary directory and load reads it,
 * first from the FluentQtWidgets group and then from per-key fallback groups such as FluentQt,
 * MainWindow, Folders and Material. Data-driven slots feed one raw JSON value at a time so each
 * conversion rule, including the wrong-type cases, is checked alone. init restores the light theme
 * and the default accent before every slot because loads change that shared manager.
 */
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/thememanager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace FluentQt;

namespace {

// JSON written with single quotes keeps the test texts readable.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestFluentConfig : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole test object, so every file stays on disk until all slots have
    // run.
    QTemporaryDir m_dir;

    QString writeFile(const QByteArray &content)
    {
        // The static counter gives every file a fresh name across all slots, so a load never reads
        // a file written by an earlier test.
        static int counter = 0;
        const QString path = m_dir.filePath(QStringLiteral("config%1.json").arg(++counter));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return path;
    }

private slots:
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        // The accent is reset too, because the signal counts in themeColorValues assume the
        // config's default colour matches the manager's.
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#009faa")));
    }

    void defaults()
    {
        FluentConfig config;
        QCOMPARE(config.themeMode(), Theme::Light);
        QCOMPARE(config.themeColor(), QColor(QStringLiteral("#009faa")));
        QCOMPARE(config.fontFamilies(),
                 (QStringList{QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("PingFang SC")}));
        QCOMPARE(config.localeName(), QStringLiteral("Auto"));
        QCOMPARE(config.dpiScale(), QStringLiteral("Auto"));
        QCOMPARE(config.downloadFolder(), QStringLiteral("app/download"));
        // Mica defaults to the platform check, which the assertions below show is false where
        // these tests run.
        QCOMPARE(config.micaEnabled(), isWindows11OrLater());
        QCOMPARE(config.acrylicBlurRadius(), 15);
        QVERIFY(!config.autoUpdateEnabled());
        QVERIFY(config.fileName().endsWith(QStringLiteral("/fluentqtwidgets.json")));
        QVERIFY(!isWindows11OrLater());
        // instance returns the same object on every call.
        QCOMPARE(FluentConfig::instance(), FluentConfig::instance());
    }

    void everyKeyFromPrimaryGroup()
    {
        // The locale and font names are trimmed, and the folder is trimmed and cleaned: '
        // /tmp//x/../dl/ ' loses the double slash, resolves x/.. and drops the trailing slash to
        // give /tmp/dl.
        const QString path = writeFile(json("{'FluentQtWidgets': {"
                "            'ThemeMode': 'Dark', 'ThemeColor': '#ff8800', 'LocaleName': ' zh_CN ', 'DpiScale': 1.25,"
                "            'DownloadFolder': ' /tmp//x/../dl/ ', 'MicaEnabled': true, 'AcrylicBlurRadius': 22,"
                "            'AutoUpdateEnabled': true, 'FontFamilies': ['Noto Sans', '  DejaVu Sans ']}}"));
        FluentConfig config;
        QSignalSpy loaded(&config, &FluentConfig::configLoaded);
        QSignalSpy saved(&config, &FluentConfig::configSaved);
        QVERIFY(config.load(path));
        QCOMPARE(config.fileName(), path);
        // Loading a theme mode or colour also applies it to ThemeManager.
        QCOMPARE(config.themeMode(), Theme::Dark);
        QCOMPARE(ThemeManager::instance()->theme(), Theme::Dark);
        QCOMPARE(config.themeColor(), QColor(QStringLiteral("#ff8800")));
        QCOMPARE(ThemeManager::instance()->accentColor(), QColor(QStringLiteral("#ff8800")));
        QCOMPARE(config.localeName(), QStringLiteral("zh_CN"));
        // The number 1.25 is stored as the text 1.25.
        QCOMPARE(config.dpiScale(), QStringLiteral("1.25"));
        QCOMPARE(config.downloadFolder(), QStringLiteral("/tmp/dl"));
        QVERIFY(!config.micaEnabled()); // never on before Windows 11
        QCOMPARE(config.acrylicBlurRadius(), 22);
        QVERIFY(config.autoUpdateEnabled());
        QCOMPARE(config.fontFamilies(), (QStringList{QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")}));
        QCOMPARE(loaded.count(), 1);
        // load emits configLoaded once and never configSaved.
        QCOMPARE(saved.count(), 0);
    }

    void fallbackGroups()
    {
        // The folder falls back to the Download key of Folders, DpiScale and MicaEnabled to
        // MainWindow and the blur radius to Material; a text DpiScale of 150% becomes 1.5.
        const QString path = writeFile(json("{"
                "            'FluentQt': {'ThemeMode': 'Dark', 'ThemeColor': 'red', 'FontFamilies': ['DejaVu Sans']},"
                "            'MainWindow': {'DpiScale': '150%', 'MicaEnabled': true},"
                "            'Folders': {'Download': 'downloads'},"
                "            'Material': {'AcrylicBlurRadius': 7}}"));
        FluentConfig config;
        QVERIFY(config.load(path));
        QCOMPARE(config.themeMode(), Theme::Dark);
        QCOMPARE(config.themeColor(), QColor(Qt::red));
        QCOMPARE(config.fontFamilies(), QStringList{QStringLiteral("DejaVu Sans")});
        QCOMPARE(config.dpiScale(), QStringLiteral("1.5"));
        QCOMPARE(config.downloadFolder(), QStringLiteral("downloads"));
        QCOMPARE(config.acrylicBlurRadius(), 7);
    }

    void primaryGroupWinsOverFallback()
    {
        // When both groups set a key the FluentQtWidgets value wins; mode words match in any case.
        const QString path = writeFile(json("{'FluentQtWidgets': {'ThemeMode': 'light', 'DpiScale': '2'},"
                "            'FluentQt': {'ThemeMode': 'Dark'}, 'MainWindow': {'DpiScale': '1.5'}}"));
        FluentConfig config;
        QVERIFY(config.load(path));
        QCOMPARE(config.themeMode(), Theme::Light);
        QCOMPARE(config.dpiScale(), QStringLiteral("2"));
    }

    void fallbackGroupThatIsNotAnObject()
    {
        // Groups that are not JSON objects are skipped without failing the load, so the defaults
        // remain.
        const QString path = writeFile(json("{'FluentQtWidgets': 5, 'FluentQt': ['Dark'], 'Material': 'x'}"));
        FluentConfig config;
        QVERIFY(config.load(path));
        QCOMPARE(config.themeMode(), Theme::Light);
        QCOMPARE(config.acrylicBlurRadius(), 15);
    }

    void themeModeWords_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // start is set before loading so a kept value can be told from a parsed one: unknown words
        // give Light, while a number or null leaves the start value.
        QTest::newRow("dark lower") << QByteArray("\"dark\"") << int(Theme::Light) << int(Theme::Dark);
        QTest::newRow("AUTO") << QByteArray("\"AUTO\"") << int(Theme::Light) << int(Theme::Auto);
        QTest::newRow("LIGHT") << QByteArray("\"LIGHT\"") << int(Theme::Dark) << int(Theme::Light);
        QTest::newRow("other word") << QByteArray("\"purple\"") << int(Theme::Dark) << int(Theme::Light);
        QTest::newRow("number keeps") << QByteArray("1") << int(Theme::Dark) << int(Theme::Dark);
        QTest::newRow("null keeps") << QByteArray("null") << int(Theme::Auto) << int(Theme::Auto);
    }

    void themeModeWords()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, start);
        QFETCH(int, expected);
        FluentConfig config;
        config.setThemeMode(Theme(start));
        const QString path = writeFile("{\"FluentQtWidgets\": {\"ThemeMode\": " + value + "}}");
        QVERIFY(config.load(path));
        QCOMPARE(int(config.themeMode()), expected);
        QCOMPARE(int(ThemeManager::instance()->theme()), expected);
    }

    void themeColorValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("hex") << QByteArray("\"#123456\"") << QColor(0x12, 0x34, 0x56);
        QTest::newRow("keyword") << QByteArray("\"cornflowerblue\"") << QColor(QStringLiteral("cornflowerblue"));
        // An unparsable colour or a non-string keeps the default accent and emits no change.
        QTest::newRow("unparsable") << QByteArray("\"#zzzzzz\"") << QColor(QStringLiteral("#009faa"));
        QTest::newRow("number") << QByteArray("12") << QColor(QStringLiteral("#009faa"));
    }

    void themeColorValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QColor, expected);
        FluentConfig config;
        QSignalSpy changed(&config, &FluentConfig::themeColorChanged);
        QVERIFY(config.load(writeFile("{\"FluentQtWidgets\": {\"ThemeColor\": " + value + "}}")));
        QCOMPARE(config.themeColor(), expected);
        QCOMPARE(changed.count(), expected == QColor(QStringLiteral("#009faa")) ? 0 : 1);
    }

    void dpiScaleValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number 1.5") << QByteArray("1.5") << QStringLiteral("1.5");
        QTest::newRow("text 150%") << QByteArray("\"150%\"") << QStringLiteral("1.5");
        // The config starts at 1.75, so Auto here shows that an invalid value replaces it rather
        // than being skipped: bare 150 has no percent sign and is not read as 1.5, and non-numeric
        // types give Auto.
        QTest::newRow("text 150") << QByteArray("\"150\"") << QStringLiteral("Auto");
        QTest::newRow("bool") << QByteArray("true") << QStringLiteral("Auto");
        QTest::newRow("array") << QByteArray("[1]") << QStringLiteral("Auto");
        QTest::newRow("number 2") << QByteArray("2") << QStringLiteral("2");
    }

    void dpiScaleValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        FluentConfig config;
        config.setDpiScale(QStringLiteral("1.75"));
        QVERIFY(config.load(writeFile("{\"FluentQtWidgets\": {\"DpiScale\": " + value + "}}")));
        QCOMPARE(config.dpiScale(), expected);
    }

    void normalizeDpiScaleTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Text is trimmed and matched in any case for auto; a percent suffix, with spaces allowed
        // before it, divides by 100, and trailing zeros are dropped.
        QTest::newRow("empty") << QString() << QStringLiteral("Auto");
        QTest::newRow("auto any case") << QStringLiteral(" aUtO ") << QStringLiteral("Auto");
        QTest::newRow("125%") << QStringLiteral("125%") << QStringLiteral("1.25");
        QTest::newRow("125 %") << QStringLiteral(" 125 % ") << QStringLiteral("1.25");
        QTest::newRow("1.250") << QStringLiteral("1.250") << QStringLiteral("1.25");
        // Without a percent sign 125 is taken as a factor and rejected; 1.0005 comes out as 1
        // while 1.002 is rejected.
        QTest::newRow("125") << QStringLiteral("125") << QStringLiteral("Auto");
        QTest::newRow("1.0005") << QStringLiteral("1.0005") << QStringLiteral("1");
        QTest::newRow("1.002") << QStringLiteral("1.002") << QStringLiteral("Auto");
        QTest::newRow("175%") << QStringLiteral("175%") << QStringLiteral("1.75");
        QTest::newRow("junk") << QStringLiteral("big") << QStringLiteral("Auto");
        QTest::newRow("percent only") << QStringLiteral("%") << QStringLiteral("Auto");
        QTest::newRow("nan") << QStringLiteral("nan") << QStringLiteral("Auto");
    }

    void normalizeDpiScaleTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizeDpiScale(text), expected);
    }

    void acrylicBlurRadiusValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        // The radius starts at 9: whole numbers clamp to 0..40, so 1e300 gives 40, while a
        // fraction or a string leaves 9 in place; 0.0 counts as whole.
        QTest::newRow("-5") << QByteArray("-5") << 0;
        QTest::newRow("99") << QByteArray("99") << 40;
        QTest::newRow("12.5 keeps") << QByteArray("12.5") << 9;
        QTest::newRow("text keeps") << QByteArray("\"20\"") << 9;
        QTest::newRow("0.0 is whole") << QByteArray("0.0") << 0;
        QTest::newRow("huge") << QByteArray("1e300") << 40;
    }

    void acrylicBlurRadiusValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        FluentConfig config;
        config.setAcrylicBlurRadius(9);
        QVERIFY(config.load(writeFile("{\"Material\": {\"AcrylicBlurRadius\": " + value + "}}")));
        QCOMPARE(config.acrylicBlurRadius(), expected);
    }

    void missingKeysKeepValuesExceptAutoUpdate()
    {
        FluentConfig config;
        config.setAutoUpdateEnabled(true);
        config.setDpiScale(QStringLiteral("2"));
        config.setDownloadFolder(QStringLiteral("dl"));
        config.setLocaleName(QStringLiteral("de_DE"));
        config.setAcrylicBlurRadius(3);
        QSignalSpy autoUpdate(&config, &FluentConfig::autoUpdateEnabledChanged);
        QVERIFY(config.load(writeFile("{}")));
        // Unlike the other keys, a missing AutoUpdateEnabled turns the switch off and emits its
        // change.
        QVERIFY(!config.autoUpdateEnabled());
        QCOMPARE(autoUpdate.count(), 1);
        QCOMPARE(config.dpiScale(), QStringLiteral("2"));
        QCOMPARE(config.downloadFolder(), QStringLiteral("dl"));
        QCOMPARE(config.localeName(), QStringLiteral("de_DE"));
        QCOMPARE(config.acrylicBlurRadius(), 3);
        // The automatic-update switch is read from the primary group only.
        QVERIFY(config.load(writeFile(json("{'FluentQt': {'AutoUpdateEnabled': true}}"))));
        QVERIFY(!config.autoUpdateEnabled());
    }

    void wronglyTypedValues()
    {
        FluentConfig config;
        config.setDownloadFolder(QStringLiteral("dl"));
        config.setLocaleName(QStringLiteral("de_DE"));
        QVERIFY(config.load(writeFile(json("{'FluentQtWidgets': {'DownloadFolder': 5, 'LocaleName': 7,"
                "            'MicaEnabled': 'yes', 'AutoUpdateEnabled': 'true'}}"))));
        // A non-string DownloadFolder resets the folder to its default while a non-string
        // LocaleName keeps de_DE, and the strings yes and true are not read as booleans.
        QCOMPARE(config.downloadFolder(), QStringLiteral("app/download"));
        QCOMPARE(config.localeName(), QStringLiteral("de_DE"));
        QVERIFY(!config.micaEnabled());
        QVERIFY(!config.autoUpdateEnabled());
    }

    void fontFamiliesValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList defaults{QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("PingFang SC")};
        // Non-strings and blank entries are dropped, names are trimmed and duplicates removed with
        // case counted, and an empty result falls back to the three defaults.
        QTest::newRow("empty array") << QByteArray("[]") << defaults;
        QTest::newRow("numbers") << QByteArray("[1, 2]") << defaults;
        QTest::newRow("blank strings") << QByteArray("[\"  \"]") << defaults;
        QTest::newRow("not an array") << QByteArray("\"Arial\"") << defaults;
        QTest::newRow("padded twice") << QByteArray("[\"  Arial \", \"Arial\", \"\", 4]") << QStringList{QStringLiteral("Arial")};
        QTest::newRow("case kept distinct") << QByteArray("[\"arial\", \"Arial\"]")
                                            << QStringList{QStringLiteral("arial"), QStringLiteral("Arial")};
    }

    void fontFamiliesValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, expected);
        FluentConfig config;
        QVERIFY(config.load(writeFile("{\"FluentQtWidgets\": {\"FontFamilies\": " + value + "}}")));
        QCOMPARE(config.fontFamilies(), expected);
    }

    void brokenOrMissingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("array") << QByteArray("[1, 2]") << true;
        QTest::newRow("invalid json") << QByteArray("{\"FluentQtWidgets\": {") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        // A binary payload that is not valid JSON.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << true;
    }

    void brokenOrMissingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        const QString path = create ? writeFile(content) : m_dir.filePath(QStringLiteral("absent.json"));
        FluentConfig config;
        config.setThemeMode(Theme::Dark);
        QSignalSpy loaded(&config, &FluentConfig::configLoaded);
        QSignalSpy fileName(&config, &FluentConfig::fileNameChanged);
        QVERIFY(!config.load(path));
        // A failed load emits no configLoaded and leaves the theme at Dark, yet fileNameChanged
        // fires once.
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(fileName.count(), 1);
        QCOMPARE(config.fileName(), path); // adopted even though the read failed
        QCOMPARE(config.themeMode(), Theme::Dark);
    }

    void loadWithoutArgumentUsesFileName()
    {
        const QString path = writeFile(json("{'FluentQtWidgets': {'LocaleName': 'fr'}}"));
        FluentConfig config;
        config.setFileName(path);
        // With no argument load reads the stored fileName; passing that same path again emits no
        // fileNameChanged.
        QVERIFY(config.load());
        QCOMPARE(config.localeName(), QStringLiteral("fr"));
        QSignalSpy fileName(&config, &FluentConfig::fileNameChanged);
        QVERIFY(config.load(path));
        QCOMPARE(fileName.count(), 0);
    }

    void setterRules()
    {
        FluentConfig config;
        QSignalSpy folder(&config, &FluentConfig::downloadFolderChanged);
        // '  a//b/../c/  ' trims and cleans to a/c, and a blank folder falls back to app/download;
        // both are changes, so 2 signals.
        config.setDownloadFolder(QStringLiteral("  a//b/../c/  "));
        QCOMPARE(config.downloadFolder(), QStringLiteral("a/c"));
        config.setDownloadFolder(QStringLiteral("   "));
        QCOMPARE(config.downloadFolder(), QStringLiteral("app/download"));
        QCOMPARE(folder.count(), 2);

        QSignalSpy mica(&config, &FluentConfig::micaEnabledChanged);
        // Mica cannot be turned on where isWindows11OrLater is false, and the refused set emits
        // nothing.
        config.setMicaEnabled(true);
        QVERIFY(!config.micaEnabled());
        QCOMPARE(mica.count(), 0);

        QSignalSpy radius(&config, &FluentConfig::acrylicBlurRadiusChanged);
        // From 15, -4 clamps to 0 (first signal), 0 is no change (none) and 100 clamps to 40
        // (second signal).
        config.setAcrylicBlurRadius(-4);
        config.setAcrylicBlurRadius(0);
        config.setAcrylicBlurRadius(100);
        QCOMPARE(config.acrylicBlurRadius(), 40);
        QCOMPARE(radius.count(), 2);

        QSignalSpy locale(&config, &FluentConfig::localeNameChanged);
        // A blank locale is ignored, so the value stays Auto with no signal.
        config.setLocaleName(QStringLiteral("  "));
        QCOMPARE(locale.count(), 0);
        QCOMPARE(config.localeName(), QStringLiteral("Auto"));

        QSignalSpy families(&config, &FluentConfig::fontFamiliesChanged);
        // A list of only blank names and a list equal to the defaults after trimming both leave
        // the families as they are, so no signal.
        config.setFontFamilies({QStringLiteral(" "), QString()});
        config.setFontFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral(" PingFang SC")});
        QCOMPARE(families.count(), 0);

        QSignalSpy color(&config, &FluentConfig::themeColorChanged);
        // An invalid colour is ignored, and the default colour is no change.
        config.setThemeColor(QColor());
        config.setThemeColor(QColor(QStringLiteral("#009faa")));
        QCOMPARE(color.count(), 0);

        QSignalSpy fileName(&config, &FluentConfig::fileNameChanged);
        // An empty file name is ignored.
        config.setFileName(QString());
        QCOMPARE(fileName.count(), 0);
    }

    void themeModeForwardsToThemeManager()
    {
        FluentConfig config;
        QSignalSpy managerTheme(ThemeManager::instance(), &ThemeManager::themeChanged);
        QSignalSpy mode(&config, &FluentConfig::themeModeChanged);
        // One setThemeMode updates the manager and emits on both objects; setting the same mode
        // again emits nothing.
        config.setThemeMode(Theme::Dark);
        QCOMPARE(ThemeManager::instance()->theme(), Theme::Dark);
        QCOMPARE(managerTheme.count(), 1);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(mode.at(0).at(0).value<Theme>(), Theme::Dark);
        config.setThemeMode(Theme::Dark);
        QCOMPARE(mode.count(), 1);
    }

    void resetRestoresDefaults()
    {
        FluentConfig config;
        QVERIFY(config.load(writeFile(json("{'FluentQtWidgets': {'ThemeMode': 'Dark', 'ThemeColor': '#101010',"
                "            'LocaleName': 'en', 'DpiScale': 2, 'DownloadFolder': 'x', 'AcrylicBlurRadius': 3,"
                "            'AutoUpdateEnabled': true, 'FontFamilies': ['Arial']}}"))));
        QSignalSpy loaded(&config, &FluentConfig::configLoaded);
        // reset restores every default, pushes the theme and accent back to the manager and does
        // not count as a load.
        config.reset();
        QCOMPARE(config.themeMode(), Theme::Light);
        QCOMPARE(ThemeManager::instance()->theme(), Theme::Light);
        QCOMPARE(config.themeColor(), QColor(QStringLiteral("#009faa")));
        QCOMPARE(ThemeManager::instance()->accentColor(), QColor(QStringLiteral("#009faa")));
        QCOMPARE(config.fontFamilies().size(), 3);
        QCOMPARE(config.localeName(), QStringLiteral("Auto"));
        QCOMPARE(config.dpiScale(), QStringLiteral("Auto"));
        QCOMPARE(config.downloadFolder(), QStringLiteral("app/download"));
        QCOMPARE(config.acrylicBlurRadius(), 15);
        QVERIFY(!config.autoUpdateEnabled());
        QCOMPARE(loaded.count(), 0);
    }

    void modeNames()
    {
        QCOMPARE(themeModeName(Theme::Light), QStringLiteral("Light"));
        QCOMPARE(themeModeName(Theme::Dark), QStringLiteral("Dark"));
        QCOMPARE(themeModeName(Theme::Auto), QStringLiteral("Auto"));
        // A value outside the enum is named Light.
        QCOMPARE(themeModeName(Theme(7)), QStringLiteral("Light"));
    }
};

QTEST_MAIN(TestFluentConfig)
#include "tst_fluentconfig.moc"
