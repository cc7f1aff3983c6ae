/*
 * Tests the colour helpers: accent shades per theme, HSV nudging, the fixed semantic colours and
 * the fallbacks that choose between custom colours and the accent. init resets the shared
 * ThemeManager to the Light theme and accent #009faa before every test, because Auto-theme results
 * and currentAccentColor are read from that manager and some tests switch it to Dark. Shade and
 * semantic kinds are passed as ints in the data rows and cast back to the enums.
 */
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"

#include <QtTest>

using namespace FluentQt;

class TestThemeColor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Tests that switch to Dark would otherwise leak into the next test's Auto results.
        ThemeManager::instance()->setTheme(Theme::Light);
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#009faa")));
    }

    void primaryIsTheAccentItself()
    {
        const QColor accent(QStringLiteral("#336699"));
        // Primary returns the accent unchanged in both themes.
        QCOMPARE(themeColorShade(accent, AccentShade::Primary, Theme::Dark), accent);
        QCOMPARE(themeColorShade(accent, AccentShade::Primary, Theme::Light), accent);
        // An invalid input colour stays invalid for every shade.
        QVERIFY(!themeColorShade(QColor(), AccentShade::Dark1, Theme::Light).isValid());
    }

    // Expected values worked out from the shade table in single precision.
    void shadeTable_data()
    {
        // In the rows, theme 0 is Light and 1 is Dark.
        QTest::addColumn<int>("shade");
        QTest::addColumn<int>("theme");
        QTest::addColumn<float>("saturation");
        QTest::addColumn<float>("value");
        const float s = 1.0f; // #009faa: saturation 1.0, value 170/255
        const float v = 170.0f / 255.0f;
        // Light theme scales the accent's value: with v = 170/255 ≈ 0.667, Dark1 gives 0.5, Dark2
        // ≈ 0.333, Dark3 ≈ 0.267 and Light1 through Light3 give 0.7.
        QTest::newRow("light Dark1") << 1 << 0 << s << v * 0.75f;
        QTest::newRow("light Dark2") << 2 << 0 << 1.0f << v * 0.5f;
        // Saturation stays at the 1.0 ceiling for Dark2 and Dark3.
        QTest::newRow("light Dark3 clamps s") << 3 << 0 << 1.0f << v * 0.4f;
        QTest::newRow("light Light1") << 4 << 0 << s << v * 1.05f;
        // Light2 and Light3 also lower saturation to 0.75 and 0.65.
        QTest::newRow("light Light2") << 5 << 0 << 0.75f << v * 1.05f;
        QTest::newRow("light Light3") << 6 << 0 << 0.65f << v * 1.05f;
        // A shade number outside the table leaves the colour as it is.
        QTest::newRow("light other number") << 9 << 0 << s << v;
        // Dark theme ignores the accent's own value and sets fixed values of 0.9, 0.82 and 0.7, or
        // 1.0 for the light shades. Saturation is 0.84 times a factor, for example 0.84 × 0.977 ≈
        // 0.821 for Dark2.
        QTest::newRow("dark Dark1") << 1 << 1 << 0.84f << 0.9f;
        QTest::newRow("dark Dark2") << 2 << 1 << 0.84f * 0.977f << 0.82f;
        QTest::newRow("dark Dark3") << 3 << 1 << 0.84f * 0.95f << 0.7f;
        QTest::newRow("dark Light1") << 4 << 1 << 0.84f * 0.92f << 1.0f;
        QTest::newRow("dark Light2") << 5 << 1 << 0.84f * 0.78f << 1.0f;
        QTest::newRow("dark Light3") << 6 << 1 << 0.84f * 0.65f << 1.0f;
        QTest::newRow("dark other number") << 9 << 1 << 0.84f << 1.0f;
    }

    void shadeTable()
    {
        QFETCH(int, shade);
        QFETCH(int, theme);
        QFETCH(float, saturation);
        QFETCH(float, value);
        const QColor accent(QStringLiteral("#009faa"));
        const QColor result = themeColorShade(accent, AccentShade(shade), Theme(theme));
        // A tolerance of 0.001 absorbs rounding between float inputs and QColor's stored
        // components; the hue must come through unchanged.
        QVERIFY(qAbs(result.hsvSaturationF() - saturation) < 0.001f);
        QVERIFY(qAbs(result.valueF() - value) < 0.001f);
        QVERIFY(qAbs(result.hsvHueF() - accent.hsvHueF()) < 0.001f);
    }

    void clampsAndAlpha()
    {
        const QColor bright = QColor::fromHsvF(0.5f, 0.5f, 1.0f);
        // 1.0 × 1.05 is clamped back to 1.0.
        QCOMPARE(themeColorShade(bright, AccentShade::Light1, Theme::Light).valueF(), 1.0f);
        const QColor dim = QColor::fromHsvF(0.3f, 0.9f, 0.05f, 0.5f);
        // A nearly black colour still reaches at least the Dark-theme floor of 0.7 for shades 1 to
        // 6, and its 0.5 alpha is kept.
        for (int shade = 1; shade <= 6; ++shade) {
            const QColor result = themeColorShade(dim, AccentShade(shade), Theme::Dark);
            QVERIFY2(result.valueF() >= 0.7f - 1e-4f, qPrintable(QString::number(shade)));
            QVERIFY(qAbs(result.alphaF() - 0.5f) < 0.01f);
        }
    }

    void autoFollowsEffectiveTheme()
    {
        const QColor accent(QStringLiteral("#009faa"));
        // Auto resolves through the manager's effective theme, which init left at Light.
        QCOMPARE(themeColorShade(accent, AccentShade::Dark2, Theme::Auto), themeColorShade(accent, AccentShade::Dark2, Theme::Light));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(themeColorShade(accent, AccentShade::Dark2, Theme::Auto), themeColorShade(accent, AccentShade::Dark2, Theme::Dark));
        // Semantic colours follow the effective theme in the same way.
        QCOMPARE(semanticColor(SemanticColor::Critical, Theme::Auto), QColor(QStringLiteral("#ff99a4")));
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(semanticColor(SemanticColor::Critical, Theme::Auto), QColor(QStringLiteral("#c42b1c")));
    }

    void adjustHsv()
    {
        // Value and saturation are clamped, so white stays white after +16 and black stays black
        // after -28.
        QCOMPARE(adjustColorHsv(Qt::white, 16, 0), QColor(Qt::white));
        QCOMPARE(adjustColorHsv(Qt::black, -28, 0), QColor(Qt::black));
        const QColor color = QColor::fromHsv(200, 100, 100, 77);
        // The second argument shifts value and the third shifts saturation: 100−28 = 72 and 100+10
        // = 110, while hue 200 and alpha 77 are kept.
        const QColor darker = adjustColorHsv(color, -28, 10);
        QCOMPARE(darker.hsvHue(), 200);
        QCOMPARE(darker.hsvSaturation(), 110);
        QCOMPARE(darker.value(), 72);
        QCOMPARE(darker.alpha(), 77);
        QVERIFY(!adjustColorHsv(QColor(), 5, 5).isValid());
    }

    void semanticColors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::newRow("success") << 0 << "#0f7b0f" << "#6ccb5f";
        QTest::newRow("caution") << 1 << "#9d5d00" << "#fce100";
        QTest::newRow("critical") << 2 << "#c42b1c" << "#ff99a4";
        QTest::newRow("success bg") << 3 << "#dff6dd" << "#393d1b";
        QTest::newRow("caution bg") << 4 << "#fff4ce" << "#433519";
        QTest::newRow("critical bg") << 5 << "#fde7e9" << "#442726";
    }

    void semanticColors()
    {
        QFETCH(int, kind);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QCOMPARE(semanticColor(SemanticColor(kind), Theme::Light).name(), light);
        QCOMPARE(semanticColor(SemanticColor(kind), Theme::Dark).name(), dark);
        // A kind outside the six known ones gives an invalid colour.
        QVERIFY(!semanticColor(SemanticColor(17), Theme::Light).isValid());
    }

    void accentFallbacks()
    {
        const QColor accent = currentAccentColor();
        // currentAccentColor returns the accent that init set on the manager.
        QCOMPARE(accent, QColor(QStringLiteral("#009faa")));
        QCOMPARE(colorOrAccent(QColor()), accent);
        QCOMPARE(colorOrAccent(Qt::red), QColor(Qt::red));
        QCOMPARE(validColorOr(QColor(), Qt::blue), QColor(Qt::blue));
        QCOMPARE(validColorOr(Qt::red, Qt::blue), QColor(Qt::red));
        // customColorOrAccent picks its light or dark argument by the current theme: red under
        // Light, then green once Dark is set.
        QCOMPARE(customColorOrAccent(Qt::red, Qt::green), QColor(Qt::red));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(customColorOrAccent(Qt::red, Qt::green), QColor(Qt::green));
        // An invalid dark colour gives the accent even though the light one is valid.
        QCOMPARE(customColorOrAccent(Qt::red, QColor()), accent);
    }
};

// QTEST_MAIN creates an application, which the singleton ThemeManager needs.
QTEST_MAIN(TestThemeColor)
#include "tst_themecolor.moc"
