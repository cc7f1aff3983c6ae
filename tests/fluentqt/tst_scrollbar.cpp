/*
 * Tests the Fluent scroll bar widgets and the scroll areas that overlay them, with synchronous
 * events driving each widget. Each test builds its own widgets, and init resets the theme to Light
 * first. BarFixture gives a bar with known geometry, so the pixel positions in handleGeometry,
 * pressZonesTrackAndDrag, hoverExpandsAndCollapses and arrowButtonsPage can be traced by hand.
 * sendWheel and bigContent give the area tests a centred wheel notch and content larger than the
 * viewport, so there is a range to scroll.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/arrowbutton.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/widgets/scrollbargroove.h"
#include "fluentqt/widgets/scrollbarhandle.h"
#include "fluentqt/widgets/singledirectionscrollarea.h"
#include "fluentqt/widgets/smoothscrollarea.h"
#include "fluentqt/widgets/smoothscrollbar.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;

namespace {

// Sends a wheel event with only an angle delta and no pixel delta. In these tests a y of -120
// moves the value up by 120, as the area tests show.
void sendWheel(QWidget *target, QPoint angle)
{
    // The event lands at the widget's centre, so it falls inside the target rather than on an
    // edge.
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event at once, so the caller can check the scroll values right after
    // this returns.
    QApplication::sendEvent(target, &event);
}

// A vertical bar 228 px long: 200 px between the arrow zones, range 0..150, page 50.
struct BarFixture
{
    // Parent of the bar, so the bar is destroyed along with the fixture.
    QWidget host;
    SmoothScrollBar *bar = nullptr;

    BarFixture()
    {
        host.resize(100, 300);
        bar = new SmoothScrollBar(Qt::Vertical, &host);
        // With a 228 px bar, the 14 px arrow zones at each end leave 200 px of track. This matches
        // the handle top of 14 that handleGeometry expects at value 0.
        bar->setFixedSize(12, 228);
        bar->setRange(0, 150);
        bar->setPageStep(50);
    }
};

// The minimum size keeps the content larger than the viewport, so the scroll ranges are not zero.
// The widget has no parent and is owned by the area once it is passed to setWidget.
QWidget *bigContent(int width, int height)
{
    auto *content = new QWidget;
    content->setMinimumSize(width, height);
    return content;
}

} // namespace

class TestScrollBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so theme-dependent checks such as the light style sheet always start
    // from the same theme.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void rgbaTextFormat()
    {
        // The alpha is written as a fraction with three decimals: 114/255 ≈ 0.447 and 217/255 ≈
        // 0.851.
        QCOMPARE(rgbaText(QColor(0, 0, 0, 114)), QStringLiteral("rgba(0, 0, 0, 0.447)"));
        QCOMPARE(rgbaText(QColor(252, 252, 252, 217)), QStringLiteral("rgba(252, 252, 252, 0.851)"));
    }

    void rangeAndVisibility()
    {
        QWidget host;
        ScrollBar bar(&host);
        QCOMPARE(bar.orientation(), Qt::Vertical);
        QSignalSpy ranges(&bar, &ScrollBar::rangeChanged);
        QSignalSpy values(&bar, &ScrollBar::valueChanged);
        bar.setRange(0, 100);
        QVERIFY(!bar.isHidden());
        bar.setValue(80);
        QCOMPARE(values.count(), 1);

        // An inverted range is ignored: the maximum stays 100 and no rangeChanged is emitted.
        bar.setRange(10, 5);
        QCOMPARE(bar.maximum(), 100);
        QCOMPARE(ranges.count(), 1);

        // The value is clamped into a new range silently, but the range change is told.
        bar.setRange(0, 40);
        QCOMPARE(bar.value(), 40);
        QCOMPARE(values.count(), 1);
        QCOMPARE(ranges.count(), 2);

        bar.setForceHidden(true);
        QVERIFY(bar.isHidden());
        QCOMPARE(bar.property("forceHidden").toBool(), true);
        bar.setForceHidden(false);
        // An empty range hides the bar, even with forceHidden cleared.
        bar.setRange(5, 5);
        QVERIFY(bar.isHidden());

        // Step values below 1 are raised to 1.
        bar.setPageStep(0);
        QCOMPARE(bar.pageStep(), 1);
        bar.setSingleStep(-3);
        QCOMPARE(bar.singleStep(), 1);

        // A minimum above the current maximum pulls the maximum up to match. Likewise,
        // setMaximum(10) below the minimum pulls the minimum down.
        bar.setMinimum(20);
        QCOMPARE(bar.minimum(), 20);
        QCOMPARE(bar.maximum(), 20);
        bar.setMaximum(10);
        QCOMPARE(bar.minimum(), 10);
        QCOMPARE(bar.maximum(), 10);
    }

    void handleGeometry()
    {
        BarFixture f;
        SmoothScrollBar *bar = f.bar;
        // handle = 200 * page / (range + page) = 200 * 50 / 200 = 50, and slide = 200 - 50 = 150.
        QCOMPARE(bar->handleLength(), 50);
        QCOMPARE(bar->slideLength(), 150);
        QCOMPARE(bar->handleRect(), QRect(6, 14, 3, 50));
        bar->setValue(75);
        // top = 14 + 75 / 150 * 150 = 89. The handle widget's own geometry follows the same
        // rectangle.
        QCOMPARE(bar->handleRect(), QRect(6, 89, 3, 50));
        QCOMPARE(bar->handle()->geometry().y(), 89);

        // A tiny page still gives a 30 px handle.
        bar->setRange(0, 100000);
        bar->setValue(0);
        // 200 * 50 / 100050 rounds to almost nothing, so the 30 px minimum applies and the slide
        // becomes 200 - 30 = 170.
        QCOMPARE(bar->handleRect().height(), 30);
        QCOMPARE(bar->slideLength(), 170);

        // Expanded, the thickness grows to 6 px.
        bar->groove()->setOpacity(1);
        // The groove's opacity sets the thickness: at opacity 1 the handle moves to x 3 and is 6
        // px wide.
        QCOMPARE(bar->handleRect(), QRect(3, 14, 6, 30));
    }

    void pressZonesTrackAndDrag()
    {
        BarFixture f;
        SmoothScrollBar *bar = f.bar;
        QSignalSpy pressed(bar, &ScrollBar::sliderPressed);
        QSignalSpy released(bar, &ScrollBar::sliderReleased);
        QSignalSpy moved(bar, &ScrollBar::sliderMoved);

        bar->setValue(100);
        // y 5 is inside the top 14 px arrow zone, so the press pages up by one page step: 100 - 50
        // = 50.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(6, 5));
        QCOMPARE(bar->value(), 50);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(bar->isSliderDown());
        // Still pressed, so a drag after paging moves the value.
        QTest::mouseMove(bar, QPoint(6, 35));
        // A 30 px drag from y 5 to y 35 adds 30, because 150 units span a 150 px slide.
        QCOMPARE(bar->value(), 80);
        QCOMPARE(moved.count(), 1);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(6, 35));
        QCOMPARE(released.count(), 1);
        QVERIFY(!bar->isSliderDown());

        // y 220 is inside the bottom arrow zone (past 214), so the value pages down: 80 + 50 =
        // 130.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(6, 220));
        QCOMPARE(bar->value(), 130);

        // Track below the handle: the trailing edge lands at the click.
        bar->setValue(0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(6, 180));
        // The handle bottom should sit at row 179, so its top is 130 and the value is 130 - 14 =
        // 116.
        QCOMPARE(bar->value(), 116);
        QCOMPARE(bar->handleRect().bottom(), 179);

        // Track above the handle: the leading edge lands at the click.
        bar->setValue(150);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(6, 50));
        // At value 150 the handle top is at 164. Clicking at 50 moves the top there, giving 50 -
        // 14 = 36.
        QCOMPARE(bar->value(), 36);
        QCOMPARE(bar->handleRect().top(), 50);

        // A press on the handle starts a drag without moving.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(6, 60));
        QCOMPARE(bar->value(), 36);
        QTest::mouseMove(bar, QPoint(6, 90));
        QCOMPARE(bar->value(), 66);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(6, 90));
    }

    void animatedValue_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("duration");
        // The expected duration grows with the distance. It is 500 ms from 50 steps up, as the 50
        // and 400 rows both expect.
        QTest::newRow("one step") << 1 << 7;
        QTest::newRow("49 steps") << 49 << 350;
        QTest::newRow("50 steps") << 50 << 500;
        QTest::newRow("far") << 400 << 500;
    }

    void animatedValue()
    {
        QFETCH(int, distance);
        QFETCH(int, duration);
        QWidget host;
        SmoothScrollBar bar(Qt::Vertical, &host);
        bar.setRange(0, 1000);
        bar.setValueWithAnimation(distance);
        QCOMPARE(bar.valueAnimation()->duration(), duration);
        QCOMPARE(bar.valueAnimation()->state(), QAbstractAnimation::Running);
        // Waits for the animation to reach the target. The wait is bounded by the hang-guard
        // timeout, so a stalled animation fails instead of blocking.
        QTRY_COMPARE_WITH_TIMEOUT(bar.value(), distance, VELMORIX_HANG_GUARD_MS);
        QCOMPARE(bar.target(), distance);
    }

    void scrollValueClampsAndJumpsWithoutDuration()
    {
        QWidget host;
        SmoothScrollBar bar(Qt::Vertical, &host);
        bar.setRange(0, 300);
        // A duration of 0 makes each scroll jump at once, so the values can be compared right
        // after each call.
        bar.setScrollAnimation(0);
        QSignalSpy values(&bar, &ScrollBar::valueChanged);
        bar.scrollValue(120);
        QCOMPARE(bar.value(), 120);
        // The target is clamped to the range, so 500 gives 300 and -1000 gives 0. These three
        // changes are the three valueChanged signals counted below.
        bar.scrollValue(500);
        QCOMPARE(bar.value(), 300);
        QCOMPARE(bar.target(), 300);
        bar.scrollValue(-1000, false);
        QCOMPARE(bar.value(), 0);
        QCOMPARE(values.count(), 3);
        bar.scrollTo(42);
        QCOMPARE(bar.value(), 42);
        bar.setScrollAnimation(500);
        bar.scrollTo(200);
        // resetValue stops the animation started by scrollTo(200) and sets both the value and the
        // target to 10.
        bar.resetValue(10);
        QCOMPARE(bar.valueAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar.value(), 10);
        QCOMPARE(bar.target(), 10);
        // A value set from outside is where the next scroll starts.
        bar.setValue(100);
        bar.scrollValue(20, false);
        QCOMPARE(bar.value(), 120);
    }

    void bindingFollowsNativeBar()
    {
        QScrollArea area;
        area.resize(200, 100);
        area.setWidget(bigContent(150, 1000));
        // The native bar is turned off, so the bound SmoothScrollBar is the only visible vertical
        // bar. Its range still comes from the native bar.
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto *bar = new SmoothScrollBar(Qt::Vertical, nullptr);
        // Binding makes the area the bar's parent and sizes the bar along the right edge. In a
        // 200x100 area it sits at x = 200 - 12 - 1 = 187 and is 100 - 2 = 98 px tall.
        bar->bindScrollArea(&area, Qt::Vertical);
        QCOMPARE(bar->parentWidget(), &area);
        QCOMPARE(bar->maximum(), area.verticalScrollBar()->maximum());
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->size(), QSize(12, 98));
        QCOMPARE(bar->pos(), QPoint(187, 1));
        QVERIFY(bar->isVisible());

        // Values flow both ways: the native bar drives the overlay bar, and the overlay bar drives
        // the native bar.
        area.verticalScrollBar()->setValue(300);
        QCOMPARE(bar->value(), 300);
        bar->setValue(120);
        QCOMPARE(area.verticalScrollBar()->value(), 120);

        // A second binding is ignored.
        QScrollArea other;
        bar->bindScrollArea(&other, Qt::Vertical);
        QCOMPARE(bar->parentWidget(), &area);

        // The position and height are recomputed on resize: 300 - 13 = 287 and 150 - 2 = 148.
        area.resize(300, 150);
        QCOMPARE(bar->pos(), QPoint(287, 1));
        QCOMPARE(bar->height(), 148);

        // The wheel over the bar scrolls the content like one over the viewport.
        const int before = area.verticalScrollBar()->value();
        sendWheel(bar, QPoint(0, -120));
        QVERIFY(area.verticalScrollBar()->value() > before);
    }

    void hoverExpandsAndCollapses()
    {
        BarFixture f;
        SmoothScrollBar *bar = f.bar;
        f.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.host));
        QCOMPARE(bar->groove()->opacity(), 0.0);
        // An enter event expands the bar, and the groove opacity animates to 1, so the checks
        // retry until it gets there.
        QEnterEvent enter(QPointF(6, 100), QPointF(6, 100), bar->mapToGlobal(QPointF(6, 100)));
        QApplication::sendEvent(bar, &enter);
        QTRY_COMPARE(bar->property("expanded").toBool(), true);
        QTRY_COMPARE(bar->groove()->opacity(), 1.0);
        QCOMPARE(bar->groove()->upButton()->opacity(), 1.0);

        // In OnHover mode, leaving the bar fades the whole bar and its handle to zero opacity and
        // collapses it.
        bar->setHandleDisplayMode(ScrollBarHandleDisplayMode::OnHover);
        QCOMPARE(bar->property("handleDisplayMode").toString(), QStringLiteral("OnHover"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(bar, &leave);
        QTRY_COMPARE(bar->paintOpacity(), 0.0);
        QTRY_COMPARE(bar->handle()->opacity(), 0.0);
        QCOMPARE(bar->property("expanded").toBool(), false);
        // The handle's effective opacity includes its parent's paint opacity, so it also reaches
        // 0.
        QCOMPARE(inheritedPaintOpacity(bar->handle()), 0.0);
    }

    void arrowButtonsPage()
    {
        BarFixture f;
        f.bar->setValue(100);
        // The arrow buttons page by 50. Two down clicks go 50 → 100 → 150, staying within the
        // maximum of 150.
        f.bar->groove()->upButton()->click();
        QCOMPARE(f.bar->value(), 50);
        f.bar->groove()->downButton()->click();
        f.bar->groove()->downButton()->click();
        QCOMPARE(f.bar->value(), 150);
        QCOMPARE(f.bar->groove()->upButton()->iconId(), 0);
        QCOMPARE(f.bar->groove()->downButton()->iconId(), 137);
        SmoothScrollBar horizontal(Qt::Horizontal, &f.host);
        QCOMPARE(horizontal.groove()->upButton()->iconId(), 119);
        QCOMPARE(horizontal.groove()->downButton()->iconId(), 141);
        // A horizontal bar keeps its 3 px collapsed thickness as the handle height.
        QCOMPARE(horizontal.handle()->height(), 3);
    }

    void customSheetFollowsColours()
    {
        QWidget host;
        ScrollBar bar(&host);
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("ScrollBar"));
        // The default light handle colour is the same rgba text checked in rgbaTextFormat.
        QVERIFY(bar.property("fqw-light-qss").toString().contains(QStringLiteral("rgba(0, 0, 0, 0.447)")));
        // Changing the colours rebuilds both theme style sheets, with each colour written in
        // rgbaText form.
        bar.setHandleColor(QColor(255, 0, 0), QColor(0, 255, 0));
        QVERIFY(bar.property("fqw-light-qss").toString().contains(QStringLiteral("color: rgba(255, 0, 0, 1.000)")));
        QVERIFY(bar.property("fqw-dark-qss").toString().contains(QStringLiteral("color: rgba(0, 255, 0, 1.000)")));
        bar.setArrowColor(QColor(1, 2, 3), QColor(4, 5, 6));
        QCOMPARE(bar.property("darkArrowColor").toString(), QStringLiteral("rgba(4, 5, 6, 1.000)"));
        SmoothScrollBar smooth(Qt::Vertical, &host);
        QCOMPARE(smooth.property("fqw").toString(), QStringLiteral("SmoothScrollBar"));
    }

    void scrollAreaPolicies()
    {
        ScrollArea area;
        area.resize(200, 200);
        area.setWidget(bigContent(600, 600));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.frameShape(), QFrame::NoFrame);
        QVERIFY(area.widgetResizable());
        QCOMPARE(area.property("fqw").toString(), QStringLiteral("ScrollArea"));
        QCOMPARE(area.scrollDelegate(), area.property("scrollDelagate").value<SmoothScrollDelegate *>());
        QVERIFY(area.hScrollBar()->isVisible());

        // The overlay bar shows and hides by the requested policy. The QScrollArea-qualified call
        // reads the base class setting, which stays AlwaysOff even after AlwaysOn is requested.
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QVERIFY(!area.hScrollBar()->isVisible());
        QCOMPARE(area.QScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QVERIFY(area.hScrollBar()->isVisible());
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QVERIFY(area.hScrollBar()->isVisible());
        QCOMPARE(area.QScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QVERIFY(!area.vScrollBar()->isVisible());
        QCOMPARE(area.QScrollArea::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void transparentBackground()
    {
        ScrollArea area;
        // This marks the area and its viewport transparent and turns off the viewport's background
        // fill.
        area.enableTransparentBackground();
        QCOMPARE(area.property("transparent").toBool(), true);
        QCOMPARE(area.viewport()->property("transparent").toBool(), true);
        QVERIFY(!area.viewport()->autoFillBackground());
        area.setWidget(new QLabel(QStringLiteral("内容")));
        // Turning it off again gives the content widget its background fill back.
        area.enableTransparentBackground(false);
        QCOMPARE(area.widget()->property("transparent").toBool(), false);
        QVERIFY(area.widget()->autoFillBackground());
    }

    void singleDirectionArea()
    {
        SingleDirectionScrollArea area(Qt::Horizontal);
        area.setWidgetResizable(false);
        area.resize(200, 200);
        area.setWidget(bigContent(800, 100));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.property("fqw").toString(), QStringLiteral("SingleDirectionScrollArea"));
        QVERIFY(area.hScrollBar()->isVisible());
        // Only the horizontal bar is shown, so the vertical one is hidden by force.
        QVERIFY(area.vScrollBar()->isForceHidden());
        // A vertical wheel scrolls sideways, since no vertical range can take it.
        sendWheel(area.viewport(), QPoint(0, -120));
        QCOMPARE(area.horizontalScrollBar()->value(), 120);

        area.setOrientation(Qt::Vertical);
        QVERIFY(area.hScrollBar()->isForceHidden());
        QVERIFY(!area.vScrollBar()->isForceHidden());
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&area, &left);
        // Once the area is vertical, Left is not taken and the horizontal value stays at 120.
        QVERIFY(!left.isAccepted());
        QCOMPARE(area.horizontalScrollBar()->value(), 120);
    }

    void smoothAreaAnimatesItsBars()
    {
        SmoothScrollArea area;
        area.resize(200, 200);
        area.setWidget(bigContent(150, 2000));
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.property("fqw").toString(), QStringLiteral("SmoothScrollArea"));
        QVERIFY(area.delegate()->useAni());
        QCOMPARE(area.vScrollBar(), area.delegate()->vScrollBar());
        // The first delegate's bars are gone, so only one overlay bar per direction remains.
        QCOMPARE(area.findChildren<SmoothScrollBar *>(QString(), Qt::FindDirectChildrenOnly).size(), 2);

        sendWheel(area.viewport(), QPoint(0, -120));
        auto *bar = static_cast<SmoothScrollBar *>(area.vScrollBar());
        // The target is set at once, but the value only gets there as the animation runs, so the
        // check below retries.
        QCOMPARE(bar->target(), 120);
        QTRY_COMPARE(area.verticalScrollBar()->value(), 120);
        // With a zero vertical duration, the next notch is applied at once: 120 + 120 = 240.
        area.setScrollAnimation(Qt::Vertical, 0);
        sendWheel(area.viewport(), QPoint(0, -120));
        QCOMPARE(area.verticalScrollBar()->value(), 240);
    }

    void snapshots()
    {
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        // Without the directory variable the test is skipped, so ordinary runs write no files.
        if (dir.isEmpty())
            QSKIP("VELMORIX_SNAPSHOT_DIR not set");
        ScrollArea area;
        area.resize(220, 160);
        auto *content = new QLabel(QStringLiteral("滚动区域\nScroll area"));
        content->setMinimumSize(500, 600);
        content->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Expanding the bar and waiting for full groove opacity makes the snapshots show the
        // widened bar.
        area.vScrollBar()->expand();
        QTRY_COMPARE(area.vScrollBar()->groove()->opacity(), 1.0);
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            // Processes pending events so the theme change is applied before the grab.
            QCoreApplication::processEvents();
            area.grab().save(QStringLiteral("%1/scrollarea-%2.png").arg(dir, themeName(theme)));
        }
    }
};

QTEST_MAIN(TestScrollBar)
#include "tst_scrollbar.moc"
