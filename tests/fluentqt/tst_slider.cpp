/*
 * Checks the slider, its round handle and the click-to-jump slider. The handle's position is the
 * value's share of the groove, which is the widget length less the 22 px handle. A left press
 * jumps the value to the pressed point and starts a drag that follows moves, clamped to the range,
 * until release. The groove paints the accent up to the value and grey after it, with caller-given
 * colours taking over per theme, while the handle's radius animates between rest, hover and
 * pressed sizes. Each test starts from the light theme, since several switch the shared theme
 * manager to dark.
 */
#include "fluentqt/extra/clickableslider.h"
#include "fluentqt/extra/slider.h"
#include "fluentqt/extra/sliderhandle.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void handleFollowsValue()
    {
        Slider slider;
        QCOMPARE(slider.orientation(), Qt::Horizontal);
        QCOMPARE(slider.property("fqw").toString(), QStringLiteral("Slider"));
        QCOMPARE(styleSourceOf(&slider), int(StyleSourceId::Slider));
        QCOMPARE(slider.handle()->size(), QSize(22, 22));
        slider.setRange(0, 100);
        slider.resize(222, 24);
        slider.setValue(50);
        // A width of 222 minus the 22 px handle leaves a 200 px groove, and 50 of 0–100 puts the
        // handle at x 100.
        QCOMPARE(slider.handle()->pos(), QPoint(100, 0));
        QCOMPARE(slider.grooveLength(), 200);
        slider.show();
        slider.resize(322, 24);
        // Resizing a shown slider re-places the handle: the groove is now 300 px, so the handle
        // moves to 150.
        QCOMPARE(slider.handle()->pos(), QPoint(150, 0));

        Slider vertical(Qt::Vertical);
        vertical.setRange(0, 10);
        vertical.resize(24, 122);
        vertical.setValue(10);
        // A vertical height of 122 leaves a 100 px groove, and the maximum of 10 puts the handle
        // at y 100.
        QCOMPARE(vertical.handle()->pos(), QPoint(0, 100));
    }

    void pressSetsValueAndStartsDrag()
    {
        Slider slider;
        slider.setRange(0, 100);
        slider.resize(222, 24);
        QSignalSpy clicked(&slider, &Slider::clicked);
        QSignalSpy moved(&slider, &QAbstractSlider::sliderMoved);
        sendMouse(&slider, QEvent::MouseButtonPress, QPointF(111, 11));
        // The press point minus the 11 px half-handle gives 100 of the 200 px groove, so the value
        // becomes 50, which clicked also reports.
        QCOMPARE(slider.value(), 50);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 50);
        QVERIFY(slider.isDragging());
        QCOMPARE(slider.pressedPos(), QPoint(111, 11));

        sendMouse(&slider, QEvent::MouseMove, QPointF(161, 11));
        // x 161 gives 150 of 200, so the value becomes 75 and is emitted as sliderMoved; points
        // past either end clamp to 100 and 0.
        QCOMPARE(slider.value(), 75);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 75);
        sendMouse(&slider, QEvent::MouseMove, QPointF(400, 11));
        QCOMPARE(slider.value(), 100);
        sendMouse(&slider, QEvent::MouseMove, QPointF(-50, 11));
        QCOMPARE(slider.value(), 0);
        sendMouse(&slider, QEvent::MouseButtonRelease, QPointF(-50, 11));
        QVERIFY(!slider.isDragging());
        // After release, moves no longer change the value.
        sendMouse(&slider, QEvent::MouseMove, QPointF(111, 11));
        QCOMPARE(slider.value(), 0);
    }

    void rightButtonDoesNotDrag()
    {
        Slider slider;
        slider.setRange(0, 100);
        slider.resize(222, 24);
        QSignalSpy clicked(&slider, &Slider::clicked);
        sendMouse(&slider, QEvent::MouseButtonPress, QPointF(111, 11), Qt::RightButton);
        QVERIFY(!slider.isDragging());
        QCOMPARE(clicked.count(), 0);
        sendMouse(&slider, QEvent::MouseMove, QPointF(161, 11), Qt::RightButton);
        // A right press neither drags nor clicks, so the value stays at the default 0.
        QCOMPARE(slider.value(), 0);
    }

    void handleCanBeDragged()
    {
        // Pressing the handle itself is taken by the handle; moving it must still drag the value.
        Slider slider;
        slider.setRange(0, 100);
        slider.resize(222, 24);
        slider.setValue(50);
        QSignalSpy pressed(&slider, &QAbstractSlider::sliderPressed);
        QSignalSpy released(&slider, &QAbstractSlider::sliderReleased);
        SliderHandle *handle = slider.handle();
        sendMouse(handle, QEvent::MouseButtonPress, QPointF(11, 11));
        QCOMPARE(pressed.count(), 1);
        QVERIFY(slider.isDragging());
        // The handle ignores moves, so they reach the slider as with a real pointer grab.
        sendMouse(handle, QEvent::MouseMove, QPointF(61, 11));
        // The handle sits at x 100, so its local x 61 is slider x 161, which maps to 75 just as in
        // a direct drag.
        QCOMPARE(slider.value(), 75);
        sendMouse(handle, QEvent::MouseButtonRelease, QPointF(11, 11));
        QCOMPARE(released.count(), 1);
        QVERIFY(!slider.isDragging());
    }

    void emptyRangeKeepsHandleLeft()
    {
        Slider slider;
        slider.setRange(5, 5);
        slider.resize(222, 24);
        // A range holding one value keeps the handle at the start, and a press anywhere leaves the
        // value at 5.
        QCOMPARE(slider.handle()->pos(), QPoint(0, 0));
        sendMouse(&slider, QEvent::MouseButtonPress, QPointF(200, 11));
        QCOMPARE(slider.value(), 5);
        // The handle is hidden so the samples see only the groove.
        slider.handle()->hide();
        const QImage image = renderOn(&slider, Qt::white);
        // Only the empty groove: grey at both ends, no accent anywhere.
        QCOMPARE(image.pixelColor(20, 10), over(QColor(0, 0, 0, 100), Qt::white));
        QCOMPARE(image.pixelColor(200, 10), over(QColor(0, 0, 0, 100), Qt::white));
    }

    void paintsGrooveForTheme()
    {
        Slider slider;
        slider.setRange(0, 100);
        slider.resize(222, 24);
        slider.setValue(50);
        slider.handle()->hide();
        QImage image = renderOn(&slider, Qt::white);
        // At value 50 the left half of the groove is accent and the right half is grey.
        QCOMPARE(image.pixelColor(40, 10).rgb(), ThemeManager::instance()->accentColor().rgb());
        QCOMPARE(image.pixelColor(180, 10), over(QColor(0, 0, 0, 100), Qt::white));

        slider.setGrooveColor(QColor(255, 0, 0), QColor(0, 0, 255));
        // Custom groove colours are handed to the handle as its light and dark colours.
        QCOMPARE(slider.handle()->lightHandleColor(), QColor(255, 0, 0));
        QCOMPARE(slider.handle()->darkHandleColor(), QColor(0, 0, 255));
        ThemeManager::instance()->setTheme(Theme::Dark);
        image = renderOn(&slider, Qt::black);
        // In the dark theme the filled part uses the dark colour, and the empty part switches to
        // the dark theme's grey.
        QCOMPARE(image.pixelColor(40, 10), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(180, 10), over(QColor(255, 255, 255, 115), Qt::black));
    }

    void handlePaintFollowsTheme()
    {
        SliderHandle handle;
        // Near the handle's top edge the ring is white in light and grey in dark, and its centre
        // is the accent.
        QCOMPARE(renderedPixel(&handle, Qt::black, 11, 3), QColor(Qt::white));
        QCOMPARE(renderedPixel(&handle, Qt::black, 11, 11).rgb(), ThemeManager::instance()->accentColor().rgb());
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderedPixel(&handle, Qt::black, 11, 3), QColor(69, 69, 69));
    }

    void handleRadiusAnimates()
    {
        SliderHandle handle;
        QCOMPARE(handle.radius(), 5.0);
        QCOMPARE(handle.radiusAnimation()->duration(), 100);
        sendEnter(&handle);
        // Hover targets a 6.5 radius through a 100 ms animation, so the QTRY checks wait for it to
        // finish; a press shrinks the radius to 4, release returns it to 6.5 and leave to 5.
        QCOMPARE(handle.radiusAnimation()->endValue().toDouble(), 6.5);
        QTRY_COMPARE(handle.radius(), 6.5);
        QSignalSpy pressed(&handle, &SliderHandle::pressed);
        QSignalSpy released(&handle, &SliderHandle::released);
        sendMouse(&handle, QEvent::MouseButtonPress, QPointF(11, 11));
        QCOMPARE(pressed.count(), 1);
        QTRY_COMPARE(handle.radius(), 4.0);
        sendMouse(&handle, QEvent::MouseButtonRelease, QPointF(11, 11));
        QCOMPARE(released.count(), 1);
        QTRY_COMPARE(handle.radius(), 6.5);
        sendLeave(&handle);
        QTRY_COMPARE(handle.radius(), 5.0);
    }

    void clickableSliderJumps_data()
    {
        // Each expected value matches minimum plus the click's share of the 100 px length times
        // the span, with the fraction dropped: 10 + 30% of 10 = 13, 255 × 0.5 = 127.5 gives 127,
        // and −50 + 25% of 100 = −25. Vertically the bottom is the minimum, so y 80 is 20% up,
        // which gives 12.
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("expected");
        QTest::newRow("offset range") << Qt::Horizontal << 10 << 20 << QPoint(30, 12) << 13;
        QTest::newRow("colour channel") << Qt::Horizontal << 0 << 255 << QPoint(50, 12) << 127;
        QTest::newRow("right end") << Qt::Horizontal << 10 << 20 << QPoint(100, 12) << 20;
        QTest::newRow("negative range") << Qt::Horizontal << -50 << 50 << QPoint(25, 12) << -25;
        QTest::newRow("vertical bottom is minimum") << Qt::Vertical << 10 << 20 << QPoint(12, 80) << 12;
    }

    void clickableSliderJumps()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QPoint, click);
        QFETCH(int, expected);
        ClickableSlider slider(orientation, nullptr);
        QCOMPARE(slider.property("fqw").toString(), QStringLiteral("ClickableSlider"));
        slider.setRange(minimum, maximum);
        // Starting at the maximum makes each jump visible; the right-end row still expects exactly
        // one clicked even though its value does not change.
        slider.setValue(maximum);
        slider.resize(orientation == Qt::Horizontal ? QSize(100, 24) : QSize(24, 100));
        QSignalSpy clicked(&slider, &ClickableSlider::clicked);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, click);
        QCOMPARE(slider.value(), expected);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), expected);
    }

    void snapshots()
    {
        QWidget host;
        host.resize(260, 120);
        auto *layout = new QVBoxLayout(&host);
        auto *slider = new Slider(&host);
        slider->setRange(0, 100);
        slider->setValue(30);
        auto *clickable = new ClickableSlider(&host);
        clickable->setRange(0, 100);
        clickable->setValue(70);
        layout->addWidget(slider);
        layout->addWidget(clickable);
        saveThemeSnapshots(&host, QStringLiteral("slider"));
    }
};

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
