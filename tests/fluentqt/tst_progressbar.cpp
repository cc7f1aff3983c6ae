/*
 * Qt Test cases for ProgressBar, ProgressRing and their indeterminate variants. They check
 * construction defaults, the animation that moves the double val toward the integer value, the
 * state colours in both themes, the text and arc geometry of the ring, and the animation groups of
 * the indeterminate widgets. Painting is checked by rendering onto a plain background with the
 * WidgetPaintCheck helpers and probing single pixels. Because ThemeManager is a shared singleton,
 * init puts it back to the Light theme before every test function, so a test that switches to Dark
 * does not affect the next one.
 */
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/indeterminateprogressbar.h"
#include "fluentqt/widgets/indeterminateprogressring.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/progressring.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QPauseAnimation>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Reads the accent at call time, so each comparison uses whatever ThemeManager reports at that
// moment.
QColor accent()
{
    return ThemeManager::instance()->accentColor();
}

} // namespace

class TestProgressBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function; stateColours switches to Dark, so this reset keeps the light
    // colours expected by later tests.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void barConstruction()
    {
        ProgressBar bar;
        // Height, minimum and maximum are all 4, so layouts cannot stretch the bar vertically.
        QCOMPARE(bar.height(), 4);
        QCOMPARE(bar.minimumHeight(), 4);
        QCOMPARE(bar.maximumHeight(), 4);
        QVERIFY(!bar.isTextVisible());
        QCOMPARE(bar.value(), 0);
        // val is the animated double that painting follows; value is the int that setValue stores.
        QCOMPARE(bar.val(), 0.0);
        QVERIFY(bar.isUseAni());
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("ProgressBar"));
        QCOMPARE(bar.lightBackgroundColor(), QColor(0, 0, 0, 155));
        QCOMPARE(bar.darkBackgroundColor(), QColor(255, 255, 255, 155));
        QCOMPARE(bar.lightBarColor(), accent());
        // The animation targets the bar's own "val" property, which is how setValue reaches val
        // over time.
        QCOMPARE(bar.ani()->targetObject(), &bar);
        QCOMPARE(bar.ani()->propertyName(), QByteArray("val"));
    }

    void valueAnimates()
    {
        ProgressBar bar;
        // Times the first animation so the test can show that it really lasts about its 150 ms
        // duration; 140 leaves room for timer slack.
        QElapsedTimer clock;
        clock.start();
        bar.setValue(40);
        QCOMPARE(bar.ani()->duration(), 150);
        QCOMPARE(bar.ani()->endValue().toDouble(), 40.0);
        // Straight after setValue, val has not reached 40 yet, so the change is animated rather
        // than instant.
        QVERIFY(bar.val() < 40.0);
        // QTRY polls the event loop, letting the animation run until val equals 40 or
        // VELMORIX_HANG_GUARD_MS runs out.
        QTRY_COMPARE_WITH_TIMEOUT(bar.val(), 40.0, VELMORIX_HANG_GUARD_MS);
        QVERIFY(clock.elapsed() >= 140);

        // A further value continues from wherever val is; it never jumps back to an earlier start.
        bar.setValue(80);
        // Waits until the animation toward 80 is under way, then retargets it mid-flight.
        QTRY_VERIFY(bar.val() > 45.0);
        const double interrupted = bar.val();
        QList<double> seen;
        // Records every value the animation emits while it heads for 60.
        connect(bar.ani(), &QVariantAnimation::valueChanged, this, [&](const QVariant &v) { seen.append(v.toDouble()); });
        bar.setValue(60);
        QTRY_COMPARE_WITH_TIMEOUT(bar.val(), 60.0, VELMORIX_HANG_GUARD_MS);
        QVERIFY(!seen.isEmpty());
        // The 1e-9 slack absorbs rounding; each emitted value must be at least the one before it
        // and at most 60, so the run starts from the interrupted val and never overshoots.
        double previous = interrupted;
        for (double v : seen) {
            QVERIFY2(v >= previous - 1e-9 && v <= 60.0 + 1e-9, qPrintable(QString::number(v)));
            previous = v;
        }
    }

    void valueWithoutAnimation()
    {
        // With the second argument false, setValue writes val at once and the animation stays
        // stopped.
        ProgressBar bar(nullptr, false);
        bar.setValue(33);
        QCOMPARE(bar.val(), 33.0);
        QCOMPARE(bar.ani()->state(), QAbstractAnimation::Stopped);
    }

    void stateColours()
    {
        ProgressBar bar;
        QCOMPARE(bar.barColor(), accent());
        bar.error();
        // bar.error() switches the bar to the error colour.
        QCOMPARE(bar.barColor(), QColor(196, 43, 28));
        // Paused wins over error.
        bar.pause();
        QCOMPARE(bar.barColor(), QColor(157, 93, 0));
        ThemeManager::instance()->setTheme(Theme::Dark);
        // The theme switch alone changes the colour, so barColor is worked out from the current
        // theme on each call rather than stored.
        QCOMPARE(bar.barColor(), QColor(252, 225, 0));
        bar.setPaused(false);
        // Clearing paused leaves the error set, so the dark error colour shows.
        QCOMPARE(bar.barColor(), QColor(255, 153, 164));
        // resume also clears the error.
        bar.resume();
        QVERIFY(!bar.isError());
        QCOMPARE(bar.barColor(), accent());
        // setError(false) also clears paused.
        bar.pause();
        bar.setError(false);
        QVERIFY(!bar.isPaused());
        QCOMPARE(bar.barColor(), accent());

        // The pair is light then dark; the theme is Dark at this point, so the second colour (4,
        // 5, 6) is returned.
        bar.setCustomBarColor(QColor(1, 2, 3), QColor(4, 5, 6));
        QCOMPARE(bar.barColor(), QColor(4, 5, 6));
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(bar.barColor(), QColor(1, 2, 3));
        // An invalid QColor makes the light bar colour follow the accent again.
        bar.setLightBarColor(QColor());
        QCOMPARE(bar.lightBarColor(), accent());
    }

    void barPaint()
    {
        // Animation is off, so setValue paints its final width straight away.
        ProgressBar bar(nullptr, false);
        bar.resize(200, 4);
        bar.setValue(50);
        const QImage half = renderOn(&bar, Qt::white);
        // With value 50 the fill covers the left half of the 200 px bar, so x 50 is filled and x
        // 150 on row 0 is not.
        QVERIFY(near(half.pixelColor(50, 0), accent()));
        QCOMPARE(half.pixelColor(150, 0), QColor(Qt::white));
        QVERIFY(half.pixelColor(150, 2) != QColor(Qt::white)); // the track line at floor(4 / 2)

        // An empty range draws only the track.
        bar.setRange(0, 0);
        // setVal sets the painted val directly, so the empty range is tested with a nonzero val.
        bar.setVal(50);
        const QImage empty = renderOn(&bar, Qt::white);
        QCOMPARE(empty.pixelColor(50, 0), QColor(Qt::white));
        QVERIFY(empty.pixelColor(50, 2) != QColor(Qt::white));
    }

    void ringText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<double>("val");
        QTest::addColumn<QString>("text");
        // %p truncates instead of rounding: 37.9 gives 37.
        QTest::newRow("percent truncates") << QStringLiteral("%p%") << 0 << 100 << 37.9 << QStringLiteral("37%");
        // %v is val truncated (60.9 gives 60) and %m is maximum minus minimum (110 - 10 = 100).
        QTest::newRow("value and span") << QStringLiteral("%v/%m") << 10 << 110 << 60.9 << QStringLiteral("60/100");
        // The percentage is measured from the minimum: (60 - 10) / 100 gives 50.
        QTest::newRow("percent of an offset range") << QStringLiteral("%p") << 10 << 110 << 60.0 << QStringLiteral("50");
        // An English locale would insert a separator into 100000 if group separators were used;
        // the expected text has none.
        QTest::newRow("no group separators") << QStringLiteral("%m") << 0 << 100000 << 0.0 << QStringLiteral("100000");
        // A range of zero width yields an empty string instead of dividing by zero.
        QTest::newRow("empty range") << QStringLiteral("%p%") << 0 << 0 << 5.0 << QString();
    }

    void ringText()
    {
        QFETCH(QString, format);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(double, val);
        QFETCH(QString, text);
        ProgressRing ring(nullptr, false);
        // A fixed English locale keeps number formatting independent of the machine the test runs
        // on.
        ring.setLocale(QLocale(QLocale::English));
        ring.setRange(minimum, maximum);
        ring.setFormat(format);
        ring.setVal(val);
        QCOMPARE(ring.ringText(), text);
    }

    void ringConstructionAndStroke()
    {
        ProgressRing ring;
        QCOMPARE(ring.size(), QSize(100, 100));
        QCOMPARE(ring.sizeHint(), QSize(100, 100));
        QCOMPARE(ring.strokeWidth(), 6);
        QVERIFY(!ring.isTextVisible());
        QCOMPARE(ring.lightBackgroundColor(), QColor(0, 0, 0, 34));
        QCOMPARE(ring.darkBackgroundColor(), QColor(255, 255, 255, 34));
        QCOMPARE(ring.property("fqw").toString(), QStringLiteral("ProgressRing"));
        // Stroke widths below 1 are raised to 1.
        ring.setStrokeWidth(0);
        QCOMPARE(ring.strokeWidth(), 1);
        ring.setStrokeWidth(9);
        QCOMPARE(ring.strokeWidth(), 9);
        // The arc rect is inset by half the stroke: 100 x 100 with stroke 6 gives (3, 3, 94, 94),
        // so the whole stroke stays inside the widget.
        QCOMPARE(progressRingArcRect(&ring, 6), QRectF(3, 3, 94, 94));
    }

    void ringPaint()
    {
        ProgressRing ring(nullptr, false);
        ring.setValue(25);
        const QImage image = renderOn(&ring, Qt::white);
        // The track is translucent, so its rendered colour is that alpha blended over the white
        // background.
        const QColor track = over(QColor(0, 0, 0, 34), Qt::white);
        // A quarter, clockwise from twelve o'clock: top and upper right in the bar colour.
        QVERIFY(near(image.pixelColor(50, 3), accent(), 12));
        QVERIFY(near(image.pixelColor(83, 17), accent(), 12));
        // The bottom and left points of the circle lie outside the quarter, so only the track
        // shows there.
        QVERIFY(near(image.pixelColor(50, 97), track, 6));
        QVERIFY(near(image.pixelColor(3, 50), track, 6));

        // With an empty range only the track is drawn, and with the text shown the centre stays
        // white because ringText is empty.
        ring.setRange(0, 0);
        ring.setTextVisible(true);
        const QImage empty = renderOn(&ring, Qt::white);
        QVERIFY(near(empty.pixelColor(50, 3), track, 6));
        QCOMPARE(empty.pixelColor(50, 50), QColor(Qt::white));
    }

    void indeterminateBar()
    {
        IndeterminateProgressBar bar(nullptr, false);
        // A range of 0..0 is the usual Qt way to mark a progress bar as indeterminate.
        QCOMPARE(bar.height(), 4);
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 0);
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("IndeterminateProgressBar"));
        QCOMPARE(bar.shortBarAni()->duration(), 833);
        QCOMPARE(bar.shortBarAni()->endValue().toDouble(), 1.45);
        QCOMPARE(bar.longBarAni()->duration(), 1167);
        QCOMPARE(bar.longBarAni()->endValue().toDouble(), 1.75);
        QCOMPARE(bar.longBarAni()->easingCurve().type(), QEasingCurve::OutQuad);
        // A loop count of -1 repeats the whole group for as long as it runs.
        QCOMPARE(bar.aniGroup()->loopCount(), -1);
        QCOMPARE(bar.longBarAniGroup()->animationCount(), 2);
        // The long bar's group begins with a 785 ms pause, which holds back the long bar relative
        // to the short one.
        auto *pause = qobject_cast<QPauseAnimation *>(bar.longBarAniGroup()->animationAt(0));
        QVERIFY(pause);
        QCOMPARE(pause->duration(), 785);
        QCOMPARE(bar.aniGroup()->state(), QAbstractAnimation::Stopped);

        bar.start();
        QCOMPARE(bar.aniGroup()->state(), QAbstractAnimation::Running);
        // Waits until the running animation has visibly moved the short bar.
        QTRY_VERIFY(bar.shortPos() > 0.05);
        bar.pause();
        QCOMPARE(bar.barColor(), QColor(157, 93, 0));
        bar.resume();
        QCOMPARE(bar.barColor(), accent());

        // error freezes both bars where they are, in the critical colour.
        bar.error();
        // The position is captured after error() so the following check can show it no longer
        // changes.
        const double frozen = bar.shortPos();
        QCOMPARE(bar.aniGroup()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar.barColor(), QColor(196, 43, 28));
        // Gives any pending animation ticks a chance to run; the position must still be the frozen
        // one.
        QCoreApplication::processEvents();
        QCOMPARE(bar.shortPos(), frozen);

        // setError(false) restarts from the left.
        bar.setError(false);
        QVERIFY(!bar.isError());
        QCOMPARE(bar.aniGroup()->state(), QAbstractAnimation::Running);
        // Restarting from the left puts the short bar behind where it froze.
        QVERIFY(bar.shortPos() < frozen);
        bar.stop();
        // stop returns both bars to position 0, whatever state they were in.
        QCOMPARE(bar.shortPos(), 0.0);
        QCOMPARE(bar.longPos(), 0.0);
    }

    void indeterminateBarPaint()
    {
        IndeterminateProgressBar bar(nullptr, false);
        bar.resize(100, 4);
        bar.setShortPos(0.5); // short bar covers x 10..50
        // With the long bar out of view, only the short bar can put colour at x 30.
        bar.setLongPos(0.0);  // long bar entirely left of the widget
        const QImage image = renderOn(&bar, Qt::white);
        QVERIFY(near(image.pixelColor(30, 2), accent()));
        // x 5 and x 70 lie outside the short bar's span, so they stay white.
        QCOMPARE(image.pixelColor(5, 2), QColor(Qt::white));
        QCOMPARE(image.pixelColor(70, 2), QColor(Qt::white));
    }

    void indeterminateRing()
    {
        IndeterminateProgressRing ring(nullptr, false);
        QCOMPARE(ring.size(), QSize(80, 80));
        // The ring starts at -180 degrees with an empty arc.
        QCOMPARE(ring.startAngle(), -180);
        QCOMPARE(ring.spanAngle(), 0);
        QCOMPARE(ring.aniGroup()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(ring.property("fqw").toString(), QStringLiteral("IndeterminateProgressRing"));
        // Each entry pairs an animation with its expected start and end values; all four run for
        // 1000 ms.
        const QList<QPair<QPropertyAnimation *, QPair<int, int>>> animations = {
            {ring.startAngleAni1(), {0, 450}},
            {ring.startAngleAni2(), {450, 1080}},
            {ring.spanAngleAni1(), {0, 180}},
            {ring.spanAngleAni2(), {180, 0}},
        };
        for (const auto &entry : animations) {
            QCOMPARE(entry.first->duration(), 1000);
            QCOMPARE(entry.first->startValue().toInt(), entry.second.first);
            QCOMPARE(entry.first->endValue().toInt(), entry.second.second);
        }
        QCOMPARE(ring.aniGroup()->loopCount(), -1);

        // The remainder keeps the sign of 180 - startAngle.
        ring.setStartAngle(450);
        QCOMPARE(ring.arcStartDegrees(), -270);
        // 180 - (-180) = 360, and 360 % 360 gives 0.
        ring.setStartAngle(-180);
        QCOMPARE(ring.arcStartDegrees(), 0);

        ring.setStrokeWidth(0);
        QCOMPARE(ring.strokeWidth(), 1);

        ring.start();
        QCOMPARE(ring.aniGroup()->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(ring.startAngle() > 10);
        ring.stop();
        // stop resets the start angle to 0, not to the -180 set at construction.
        QCOMPARE(ring.startAngle(), 0);
        QCOMPARE(ring.spanAngle(), 0);
        QCOMPARE(ring.aniGroup()->state(), QAbstractAnimation::Stopped);
    }

    void snapshots()
    {
        QWidget gallery;
        // Auto-fill paints the gallery's background in the theme's colour, so the snapshots have
        // one.
        gallery.setAutoFillBackground(true);
        // The layout and all four widgets have the gallery as parent, so they are deleted along
        // with it.
        auto *layout = new QHBoxLayout(&gallery);
        auto *bar = new ProgressBar(&gallery, false);
        bar->setValue(60);
        bar->setFixedWidth(120);
        auto *paused = new ProgressBar(&gallery, false);
        paused->setValue(30);
        paused->pause();
        paused->setFixedWidth(120);
        auto *ring = new ProgressRing(&gallery, false);
        ring->setValue(65);
        ring->setTextVisible(true);
        auto *indeterminate = new IndeterminateProgressRing(&gallery, false);
        // A fixed span makes the indeterminate ring show an arc even though its animation never
        // starts.
        indeterminate->setSpanAngle(120);
        layout->addWidget(bar);
        layout->addWidget(paused);
        layout->addWidget(ring);
        layout->addWidget(indeterminate);
        gallery.show();
        // Snapshots are only taken once the window is actually exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        saveThemeSnapshots(&gallery, QStringLiteral("progress"));
    }
};

// QTEST_MAIN supplies main for the test class; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
