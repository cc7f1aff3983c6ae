/*
 * Tests the info badge widgets: the fill colour of each level in both themes, text and icon
 * contrast on that fill, level-change signalling, size hints, elision, custom colours, the dot and
 * icon variants, the arrow animation and a snapshot gallery. Most tests set a theme through the
 * ThemeManager singleton, build a badge, and then read its properties or render it with the
 * WidgetPaintCheck helpers to inspect single pixels. init puts the theme back to Light before
 * every test, and cleanupTestCase does so after the last one, so a test that switches to Dark does
 * not leak into the next.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/arrowanimation.h"
#include "fluentqt/widgets/dotinfobadge.h"
#include "fluentqt/widgets/iconinfobadge.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/infobadgemanager.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor &color)
{
    // Linearises one sRGB channel given in 0..1: values up to 0.04045 scale linearly, and the rest
    // follow the 2.4 power curve. For example, 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The three weights add up to 1, so white has luminance 1 and black has 0; green counts most.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offsets keep black from dividing by zero and fix the range at 1..21: white on black
    // gives 1.05 / 0.05 = 21, and two equal colours give 1. The tests below ask for at least 3.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestInfoBadge : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts in the Light theme whatever the previous
    // test left.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void levelColours_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("levelName");
        // The accent is read once, before any row's theme is applied; the attention rows of both
        // themes and the unknown-level row all expect this same colour.
        const QColor accent = ThemeManager::instance()->accentColor();
        QTest::newRow("info light") << 0 << Theme::Light << QColor(138, 138, 138) << "Info";
        QTest::newRow("info dark") << 0 << Theme::Dark << QColor(157, 157, 157) << "Info";
        QTest::newRow("success light") << 1 << Theme::Light << QColor(15, 123, 15) << "Success";
        QTest::newRow("success dark") << 1 << Theme::Dark << QColor(108, 203, 95) << "Success";
        QTest::newRow("attention light") << 2 << Theme::Light << accent << "Attention";
        QTest::newRow("attention dark") << 2 << Theme::Dark << accent << "Attention";
        QTest::newRow("warning light") << 3 << Theme::Light << QColor(157, 93, 0) << "Warning";
        // The pale badge colour, not the caution yellow the progress bars use.
        QTest::newRow("warning dark") << 3 << Theme::Dark << QColor(255, 244, 206) << "Warning";
        QTest::newRow("error light") << 4 << Theme::Light << QColor(196, 43, 28) << "Error";
        QTest::newRow("error dark") << 4 << Theme::Dark << QColor(255, 153, 164) << "Error";
        // Level 7 lies outside the enum; the row expects the accent fill while the level property
        // still reads "Info".
        QTest::newRow("unknown level") << 7 << Theme::Light << accent << "Info";
    }

    void levelColours()
    {
        QFETCH(int, level);
        QFETCH(Theme, theme);
        QFETCH(QColor, color);
        QFETCH(QString, levelName);
        ThemeManager::instance()->setTheme(theme);
        // InfoLevel(level) casts the plain int, which is how the out-of-range value 7 reaches the
        // widget.
        InfoBadge badge(QStringLiteral("12"), InfoLevel(level));
        // Sized to its hint so the rendered image has pixels at the sampled point.
        badge.resize(badge.sizeHint());
        QCOMPARE(badge.backgroundColor(), color);
        QCOMPARE(badge.property("level").toString(), levelName);
        QCOMPARE(badge.property("fqw").toString(), QStringLiteral("InfoBadge"));
        // The middle of the left cap is painted, and the pixel is opaque.
        QVERIFY(near(renderedPixel(&badge, Qt::white, 2, badge.height() / 2), color));
    }

    // White text on the deep light-theme colours, black on the bright dark-theme ones: readable
    // (3:1 at least) on every level, also after the theme changed under a badge.
    void textContrast_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("text");
        const char *const names[] = {"info", "success", "attention", "warning", "error"};
        for (int level = 0; level <= 4; ++level) {
            QTest::addRow("%s light", names[level]) << level << Theme::Light << QColor(Qt::white);
            QTest::addRow("%s dark", names[level]) << level << Theme::Dark << QColor(Qt::black);
        }
    }

    void textContrast()
    {
        QFETCH(int, level);
        QFETCH(Theme, theme);
        QFETCH(QColor, text);
        // The badge is built, polished and sized under the opposite theme, then the theme is
        // switched, so the check covers colours updated on an existing badge rather than picked at
        // construction.
        ThemeManager::instance()->setTheme(theme == Theme::Dark ? Theme::Light : Theme::Dark);
        InfoBadge badge(QStringLiteral("未连接 · 请先返回通用设备页连接"), InfoLevel(level));
        badge.ensurePolished();
        badge.resize(badge.sizeHint());
        ThemeManager::instance()->setTheme(theme);
        const QColor fill = badge.backgroundColor();
        // Over its own fill the round caps vanish; the pixel farthest from the fill is the text's.
        const QImage image = renderOn(&badge, fill);
        // Starts at the fill itself, so if no pixel differed, ink would equal fill and the
        // contrast check would fail at ratio 1.
        QColor ink = fill;
        int farthest = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Skips half the height at each end, which is where the round caps sit: a 20 px high
            // badge ignores 10 px on the left and 10 px on the right.
            for (int x = image.height() / 2; x < image.width() - image.height() / 2; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Manhattan distance in RGB; the largest one marks the most saturated text pixel,
                // away from its anti-aliased edges.
                const int distance = qAbs(pixel.red() - fill.red()) + qAbs(pixel.green() - fill.green())
                    + qAbs(pixel.blue() - fill.blue());
                if (distance > farthest) {
                    farthest = distance;
                    ink = pixel;
                }
            }
        }
        // Allows 24 units of difference per comparison so anti-aliasing and font rendering do not
        // fail a correct ink colour; the name of the colour found is printed on failure.
        QVERIFY2(near(ink, text, 24), qPrintable(ink.name()));
        QVERIFY2(contrastRatio(ink, fill) >= 3.0, qPrintable(QString::number(contrastRatio(ink, fill))));
    }

    // A default-built badge is Attention; setting the same level again must not emit, so two Error
    // calls give one signal.
    void setLevelSignalsOnlyChanges()
    {
        InfoBadge badge;
        QCOMPARE(badge.level(), InfoLevel::Attention);
        QSignalSpy spy(&badge, &InfoBadge::levelChanged);
        badge.setLevel(InfoLevel::Attention);
        QCOMPARE(spy.count(), 0);
        badge.setLevel(InfoLevel::Error);
        badge.setLevel(InfoLevel::Error);
        QCOMPARE(spy.count(), 1);
        // The spied argument is read back as an InfoLevel, which needs the metatype registration
        // checked at the end.
        QCOMPARE(spy.at(0).at(0).value<InfoLevel>(), InfoLevel::Error);
        QCOMPARE(badge.property("level").toString(), QStringLiteral("Error"));
        QVERIFY(QMetaType::fromName("FluentQt::InfoLevel").isValid());
    }

    void constructionState()
    {
        InfoBadge badge(QStringLiteral("3"), InfoLevel::Success);
        QCOMPARE(badge.alignment(), Qt::AlignCenter);
        // The badge paints its own pill on a translucent background and lets clicks pass through
        // to what lies beneath.
        QVERIFY(badge.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
        // Horizontally it may grow past its hint; vertically it stays at its hint height.
        QCOMPARE(badge.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(badge.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(badge.font().pixelSize(), 11);
        // No manager is set by default; setManager only stores the pointer, which the getter
        // returns.
        QCOMPARE(badge.manager(), nullptr);
        InfoBadgeManager manager;
        badge.setManager(&manager);
        QCOMPARE(badge.manager(), &manager);
    }

    // Custom colours: a light colour overrides the level colour in both themes until a dark one is
    // given, and a dark colour alone is ignored.
    void customColours()
    {
        InfoBadge badge(QStringLiteral("1"), InfoLevel::Error);
        // A dark colour alone is not used.
        badge.setDarkBackgroundColor(QColor(1, 2, 3));
        QCOMPARE(badge.backgroundColor(), QColor(196, 43, 28));

        InfoBadge custom(QStringLiteral("1"), InfoLevel::Error);
        custom.setLightBackgroundColor(QColor(10, 20, 30));
        // With no dark colour of its own, the dark getter reports the light one, which is why the
        // Dark theme shows it.
        QCOMPARE(custom.darkBackgroundColor(), QColor(10, 20, 30));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(custom.backgroundColor(), QColor(10, 20, 30));
        custom.setDarkBackgroundColor(QColor(200, 100, 50));
        QCOMPARE(custom.backgroundColor(), QColor(200, 100, 50));
        // An invalid dark colour falls back to the light one.
        custom.setDarkBackgroundColor(QColor());
        // The invalid colour clears the dark override, and the getter falls back to the light
        // colour again.
        QCOMPARE(custom.darkBackgroundColor(), QColor(10, 20, 30));
        ThemeManager::instance()->setTheme(Theme::Light);
        custom.setDarkBackgroundColor(QColor(200, 100, 50));
        // In the Light theme the light colour wins even while a dark one is set.
        QCOMPARE(custom.backgroundColor(), QColor(10, 20, 30));
    }

    void oneDigitIsCircle()
    {
        InfoBadge one(QStringLiteral("8"), InfoLevel::Info);
        // A single character gives equal width and height, so the pill's caps meet as a circle;
        // longer text only widens it.
        QCOMPARE(one.sizeHint().width(), one.sizeHint().height());
        QCOMPARE(one.minimumSizeHint().width(), one.minimumSizeHint().height());
        InfoBadge many(QStringLiteral("1024 条新记录"), InfoLevel::Info);
        QVERIFY(many.sizeHint().width() > many.sizeHint().height());
    }

    // Narrower than its text, the badge shows the start with an ellipsis: no text touches its ends.
    void narrowBadgeElidesItsText()
    {
        const QString text = QStringLiteral("写后回读失败：CMD 12 回读值与写入值不一致 4C 50 CF 38 48 16 25 32");
        InfoBadge badge(text, InfoLevel::Error);
        // A third of the hinted width forces elision, while the height stays at its hint.
        badge.setFixedSize(badge.sizeHint().width() / 3, badge.sizeHint().height());
        QCOMPARE(badge.text(), text);
        badge.ensurePolished();
        const QImage image = renderOn(&badge, Qt::black);
        const QColor fill = badge.backgroundColor();
        int firstInk = -1;
        int lastInk = -1;
        for (int x = 0; x < image.width(); ++x) {
            // Only the middle half of the rows is scanned, which keeps the curved top and bottom
            // of the pill out of the ink search.
            for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                // Text is light on the red fill; the pill's rounded ends blend into black.
                if (pixel.lightness() > fill.lightness() + 60) {
                    if (firstInk < 0)
                        firstInk = x;
                    lastInk = x;
                }
            }
        }
        // The text must keep at least 3 px clear of each end; lastInk at most width - 4 means at
        // least 3 free columns on the right.
        QVERIFY2(firstInk >= 3, qPrintable(QString::number(firstInk)));
        QVERIFY2(lastInk >= 0 && lastInk <= image.width() - 4, qPrintable(QString::number(lastInk)));
    }

    void dotBadge()
    {
        DotInfoBadge dot(InfoLevel::Success);
        // The dot has a fixed 4 x 4 size and no text; (2, 2) is its centre and shows the Success
        // green.
        QCOMPARE(dot.size(), QSize(4, 4));
        QCOMPARE(dot.text(), QString());
        QCOMPARE(dot.property("fqw").toString(), QStringLiteral("DotInfoBadge"));
        QCOMPARE(dot.property("level").toString(), QStringLiteral("Success"));
        QVERIFY(near(renderedPixel(&dot, Qt::white, 2, 2), QColor(15, 123, 15)));
        // A later level change registers the plain badge name again.
        dot.setLevel(InfoLevel::Warning);
        QCOMPARE(dot.property("fqw").toString(), QStringLiteral("InfoBadge"));
    }

    void iconBadge()
    {
        IconInfoBadge badge;
        // The icon badge is 16 x 16 with an 8 x 8 icon by default.
        QCOMPARE(badge.size(), QSize(16, 16));
        QCOMPARE(badge.sizeHint(), QSize(16, 16));
        QCOMPARE(badge.iconSize(), QSize(8, 8));
        QCOMPARE(badge.property("fqw").toString(), QStringLiteral("IconInfoBadge"));

        QSignalSpy spy(&badge, &IconInfoBadge::iconChanged);
        const QIcon red = solidIcon(Qt::red);
        badge.setIcon(red);
        // Setting an icon equal to the current one emits nothing, so two calls give one signal.
        badge.setIcon(red);
        QCOMPARE(spy.count(), 1);

        badge.setIconSize(QSize(0, 20));
        // A zero width is raised to 1 while the height is kept.
        QCOMPARE(badge.iconSize(), QSize(1, 20));

        // 8 x 8 is centred: the corners show the white under the disc; 40 x 40 is cut to the badge.
        badge.setIconSize(QSize(8, 8));
        // An 8 x 8 icon centred in 16 x 16 covers 4..11, so (8, 8) is red and the corner (0, 0)
        // stays white.
        QCOMPARE(renderedPixel(&badge, Qt::white, 8, 8), QColor(Qt::red));
        QCOMPARE(renderedPixel(&badge, Qt::white, 0, 0), QColor(Qt::white));
        badge.setIconSize(QSize(40, 40));
        QCOMPARE(renderedPixel(&badge, Qt::white, 0, 0), QColor(Qt::red));
    }

    void iconBadgeFluentIconContrast()
    {
        // White icon on the deep light-theme colours, dark icon on the bright dark-theme ones.
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            IconInfoBadge badge;
            badge.setIcon(FluentIcon::Accept);
            // The icon's own pixmap is checked, not the whole badge, so the disc fill does not mix
            // into the ink colour.
            const QColor ink = inkColor(badge.icon().pixmap(QSize(16, 16)).toImage());
            QVERIFY(ink.alpha() > 200);
            // Only RGB is compared; opacity was checked by the alpha test above.
            QCOMPARE(ink.rgb(), theme == Theme::Dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }

    void arrowAnimation()
    {
        // A new animation starts with y and startValue at 0; it runs to 5 over 40 ms, and
        // QTRY_COMPARE polls until it stops.
        ArrowAnimation animation;
        QCOMPARE(animation.y(), 0.0);
        QCOMPARE(animation.startValue().toDouble(), 0.0);
        QSignalSpy spy(&animation, &ArrowAnimation::yChanged);
        animation.setEndValue(5.0);
        animation.setDuration(40);
        animation.start();
        QTRY_COMPARE(animation.state(), QAbstractAnimation::Stopped);
        QCOMPARE(animation.y(), 5.0);
        QVERIFY(spy.count() >= 1);
        // The last signal and the y property both end at the exact end value.
        QCOMPARE(spy.last().at(0).toDouble(), 5.0);
        QCOMPARE(animation.property("y").toDouble(), 5.0);
    }

    void snapshots()
    {
        // Gallery of numeric badges 0, 7, 14, 21 and 28 for the five levels, a one-character
        // badge, a dot and an icon badge, saved as snapshots.
        QWidget gallery;
        gallery.setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(&gallery);
        for (int level = 0; level <= 4; ++level)
            layout->addWidget(new InfoBadge(QString::number(level * 7), InfoLevel(level), &gallery));
        layout->addWidget(new InfoBadge(QStringLiteral("新"), InfoLevel::Attention, &gallery));
        layout->addWidget(new DotInfoBadge(InfoLevel::Error, &gallery));
        auto *icon = new IconInfoBadge(&gallery);
        icon->setLevel(InfoLevel::Success);
        icon->setIcon(FluentIcon::Accept);
        layout->addWidget(icon);
        gallery.show();
        // The window must be exposed before its contents can be grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        saveThemeSnapshots(&gallery, QStringLiteral("infobadge"));
    }
};

QTEST_MAIN(TestInfoBadge)
#include "tst_infobadge.moc"
