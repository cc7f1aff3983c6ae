/*
 * Exercises FlipView, a widget that shows one image at a time and pages through a list of them, by
 * sending it synthetic enter, leave, wheel and mouse events and checking its geometry, signals and
 * rendered pixels. The helpers in the anonymous namespace build solid or two-colour images and
 * deliver events straight to a widget, and Pages builds a view already sized to its item size.
 * Pixels are read through renderedPixel and renderOn, which are given white as the background, so
 * any area the view leaves unpainted reads as white. init puts the shared theme back to light
 * before every slot.
 */
#include "fluentqt/extra/flipview.h"
#include "fluentqt/extra/horizontalflipview.h"
#include "fluentqt/extra/verticalflipview.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Uses the opaque RGB32 format so every pixel carries exactly the fill colour, which lets the
// painting tests compare colours for equality.
QImage solidImage(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Blue left half, red right half.
QImage splitImage(const QSize &size)
{
    // Starts all red and paints the left half blue; width / 2 rounds down, so for an odd width the
    // red half is one pixel wider.
    QImage image = solidImage(size, Qt::red);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::blue);
    return image;
}

void hover(QWidget *widget, const QPoint &pos)
{
    // Sends the enter event directly with local, scene and global positions, so the view's hover
    // state changes without a real pointer.
    QEnterEvent enter(pos, pos, widget->mapToGlobal(QPointF(pos)));
    QApplication::sendEvent(widget, &enter);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void wheel(QWidget *widget, int dy)
{
    // Aims at the widget centre; dy is the vertical angle delta, where -120 is one notch down and
    // pages forward in these tests.
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A flip view of n solid images in known colours, resized to its item size.
struct Pages
{
    // Colours cycle red, green, blue, yellow, so page i has colour i % 4, and the view is resized
    // to its item size so the image covers it.
    explicit Pages(int n, Qt::Orientation orientation = Qt::Horizontal)
        : view(orientation)
    {
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < n; ++i)
            view.addImage(solidImage(QSize(160, 90), colors[i % 4]));
        view.resize(view.itemSize());
    }
    FlipView view;
};

} // namespace

class TestFlipView : public QObject
{
    Q_OBJECT

private slots:
    // ThemeManager is a shared instance and buttonPaint switches it to dark, so each slot must
    // start from a known theme.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void construction()
    {
        FlipView view;
        QCOMPARE(view.orientation(), Qt::Horizontal);
        // Defaults are a 480 x 270 item that is also the size hint and the minimum size, and no
        // current index while the view is empty.
        QCOMPARE(view.itemSize(), QSize(480, 270));
        QCOMPARE(view.sizeHint(), QSize(480, 270));
        QCOMPARE(view.minimumSize(), QSize(480, 270));
        QCOMPARE(view.currentIndex(), -1);
        QCOMPARE(view.aspectRatioMode(), Qt::IgnoreAspectRatio);
        QCOMPARE(view.property("fqw").toString(), QStringLiteral("FlipView"));
        QCOMPARE(styleSourceOf(&view), StyleSource(StyleSourceId::FlipView));
        QCOMPARE(VerticalFlipView().orientation(), Qt::Vertical);
        QCOMPARE(HorizontalFlipView().orientation(), Qt::Horizontal);

        // Out-of-range setters clamp rather than reject: the item size to at least 1 x 1, with the
        // minimum size following it, radius and spacing to at least 0, and button opacities to
        // 0..1.
        view.setItemSize(QSize(0, -5));
        QCOMPARE(view.itemSize(), QSize(1, 1));
        QCOMPARE(view.minimumSize(), QSize(1, 1));
        view.setBorderRadius(-2);
        view.setSpacing(-1);
        QCOMPARE(view.borderRadius(), 0);
        QCOMPARE(view.spacing(), 0);
        view.setPreviousButtonOpacity(3);
        QCOMPARE(view.previousButtonOpacity(), 1.0);
        view.setNextButtonOpacity(-1);
        QCOMPARE(view.nextButtonOpacity(), 0.0);
    }

    void buttonRects_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QRect>("previous");
        QTest::addColumn<QRect>("next");
        // Buttons are 16 x 38 strips 2 px inside each end, centred on the cross axis: 135 - 38 / 2
        // = 116 and 480 - 2 - 16 = 462.
        QTest::newRow("horizontal") << Qt::Horizontal << QRect(2, 116, 16, 38) << QRect(462, 116, 16, 38);
        // Vertically the strip turns to 38 x 16: 240 - 19 = 221 and 270 - 2 - 16 = 252.
        QTest::newRow("vertical") << Qt::Vertical << QRect(221, 2, 38, 16) << QRect(221, 252, 38, 16);
    }

    void buttonRects()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QRect, previous);
        QFETCH(QRect, next);
        FlipView view(orientation);
        view.resize(480, 270);
        QCOMPARE(view.previousButtonRect(), previous);
        QCOMPARE(view.nextButtonRect(), next);
    }

    void addingAndClearing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString good = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(solidImage(QSize(20, 10), Qt::red).save(good));
        const QString broken = dir.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();

        FlipView view;
        QSignalSpy changed(&view, &FlipView::currentIndexChanged);
        // On an empty view paging does nothing and the index stays -1.
        view.scrollNext();
        QCOMPARE(view.currentIndex(), -1);
        // A null image is ignored, and a path that does not decode or does not exist makes
        // addImage return false without adding a page.
        view.addImage(QImage());
        QCOMPARE(view.count(), 0);
        QVERIFY(!view.addImage(broken));
        QVERIFY(!view.addImage(dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(view.addImage(good));
        QCOMPARE(view.currentIndex(), 0); // at once, without a signal
        // The stored image is converted to premultiplied ARGB even though it was saved from an
        // RGB32 image.
        QCOMPARE(view.image(0).format(), QImage::Format_ARGB32_Premultiplied);
        // Of these three paths only good loads, so the count goes from 1 to 2; the pixmap makes 3
        // and the list adds only its green image, giving 4.
        view.addImages(QStringList{broken, good, dir.filePath(QStringLiteral("missing.png"))});
        view.addImage(QPixmap::fromImage(solidImage(QSize(4, 4), Qt::blue)));
        view.addImages(QList<QImage>{QImage(), solidImage(QSize(4, 4), Qt::green)});
        QCOMPARE(view.count(), 4);
        QCOMPARE(changed.count(), 0);

        // Index 4 is past the last page (0..3) and -1 is out of range, so both are ignored; 0 is
        // already current, so none of the three emits.
        view.setCurrentIndex(4);
        view.setCurrentIndex(-1);
        view.setCurrentIndex(0);
        QCOMPARE(changed.count(), 0);
        view.setCurrentIndex(3);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        // On the last page scrollNext does nothing; scrollPrevious then moves to 2.
        view.scrollNext();
        QCOMPARE(view.currentIndex(), 3);
        view.scrollPrevious();
        QCOMPARE(view.currentIndex(), 2);

        // Clearing resets the index to -1 and emits, taking the spy to 2; the centre then shows
        // the white background because no image is painted.
        view.clear();
        QCOMPARE(view.count(), 0);
        QCOMPARE(view.currentIndex(), -1);
        QCOMPARE(changed.count(), 2);
        view.resize(view.itemSize());
        QCOMPARE(renderedPixel(&view, Qt::white, 240, 135), QColor(Qt::white));
    }

    // The buttons fade in while the pointer is over the view, each only where it can page.
    void buttonsFollowHoverAndPosition()
    {
        Pages pages(3);
        FlipView &view = pages.view;
        // Both buttons start hidden at opacity 0; hovering starts animations, which is why QTRY
        // polls until they settle.
        QCOMPARE(view.previousButtonOpacity(), 0.0);
        QCOMPARE(view.nextButtonOpacity(), 0.0);
        hover(&view, QPoint(240, 135));
        QTRY_COMPARE(view.nextButtonOpacity(), 1.0);
        // On page 0 of 3 only next can page, so previous stays at 0.
        QCOMPARE(view.previousButtonOpacity(), 0.0);
        view.setCurrentIndex(2);
        QTRY_COMPARE(view.previousButtonOpacity(), 1.0);
        QTRY_COMPARE(view.nextButtonOpacity(), 0.0);
        leave(&view);
        QTRY_COMPARE(view.previousButtonOpacity(), 0.0);
        // Adding or clearing sets them at once.
        hover(&view, QPoint(240, 135));
        // clear and addImage set the opacities at once instead of animating, so a plain QCOMPARE
        // works while the pointer is still over the view.
        view.clear();
        QCOMPARE(view.previousButtonOpacity(), 0.0);
        view.addImage(solidImage(QSize(8, 8), Qt::red));
        view.addImage(solidImage(QSize(8, 8), Qt::red));
        QCOMPARE(view.nextButtonOpacity(), 1.0);
    }

    void clickingTheButtons()
    {
        Pages pages(2);
        FlipView &view = pages.view;
        view.show();
        // Hovering first makes the buttons visible; the click targets are the centres of the rects
        // the view reports.
        hover(&view, QPoint(240, 135));
        const QPoint next = view.nextButtonRect().center();
        const QPoint previous = view.previousButtonRect().center();
        QSignalSpy changed(&view, &FlipView::currentIndexChanged);

        // Pressed on the button, released outside it: nothing.
        QTest::mousePress(&view, Qt::LeftButton, {}, next);
        // The release lands on the view centre, off the next button, so no page change is emitted.
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(240, 135));
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(&view, Qt::LeftButton, {}, next);
        QCOMPARE(view.currentIndex(), 1);
        // On the last image the next button does not react; the previous one does.
        QTest::mouseClick(&view, Qt::LeftButton, {}, next);
        QCOMPARE(view.currentIndex(), 1);
        QTest::mouseClick(&view, Qt::LeftButton, {}, previous);
        QCOMPARE(view.currentIndex(), 0);
        // Exactly two changes, 0 to 1 and 1 to 0; the click on next at the last page emitted
        // nothing.
        QCOMPARE(changed.count(), 2);
        // Other buttons do not page.
        QTest::mouseClick(&view, Qt::RightButton, {}, next);
        QCOMPARE(view.currentIndex(), 0);

        // The cursor points over a button that can page.
        QTest::mouseMove(&view, next);
        // The move goes straight to the view with no button held; over next, which can page from
        // index 0, the cursor becomes a pointing hand.
        QMouseEvent move(QEvent::MouseMove, QPointF(next), view.mapToGlobal(QPointF(next)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QCOMPARE(view.cursor().shape(), Qt::PointingHandCursor);
        // Over previous, which cannot page from index 0, the cursor goes back to the arrow.
        QMouseEvent away(QEvent::MouseMove, QPointF(previous), view.mapToGlobal(QPointF(previous)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &away);
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
    }

    // The wheel pages at most once per 500 ms.
    void wheelPagesOncePerPause()
    {
        Pages pages(4);
        FlipView &view = pages.view;
        // Three notches in a row advance only one page, 0 to 1, because the second and third
        // arrive inside the pause.
        wheel(&view, -120);
        wheel(&view, -120);
        wheel(&view, -120);
        QCOMPARE(view.currentIndex(), 1);
        QElapsedTimer clock;
        clock.start();
        // The comma expression sends one more notch on each poll and then reads the index, which
        // only reaches 2 once the pause has passed; the 400 ms check leaves slack below 500.
        QTRY_COMPARE((wheel(&view, -120), view.currentIndex()), 2);
        QVERIFY(clock.elapsed() >= 400);
        // A positive delta pages backward, 2 to 1, again only after a pause.
        QTRY_COMPARE((wheel(&view, 120), view.currentIndex()), 1);
    }

    void paintedImage_data()
    {
        QTest::addColumn<Qt::AspectRatioMode>("mode");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QColor>("insideColor");
        QTest::addColumn<QPoint>("outside");
        // inside must show insideColor; outside must be white, or is (-1, -1) to skip that check.
        QTest::newRow("ignore: stretched over the item")
            << Qt::IgnoreAspectRatio << solidImage(QSize(100, 100), Qt::red) << QSize(480, 270) << QPoint(2, 2)
            << QColor(Qt::red) << QPoint(-1, -1);
        // 100 x 100 scaled to the 270 px height becomes 270 x 270, offset (480 - 270) / 2 = 105,
        // so x 106 is image and x 100 is background.
        QTest::newRow("keep: fitted 270 x 270, centred, not stretched")
            << Qt::KeepAspectRatio << solidImage(QSize(100, 100), Qt::red) << QSize(480, 270) << QPoint(106, 2)
            << QColor(Qt::red) << QPoint(100, 135);
        // 960 x 270 scaled to the 480 px width becomes 480 x 135, offset (270 - 135) / 2 = 67.5
        // from the top, so y 70 is image and y 66 is background.
        QTest::newRow("keep: a wide image fitted to the width")
            << Qt::KeepAspectRatio << solidImage(QSize(960, 270), Qt::red) << QSize(480, 270) << QPoint(240, 70)
            << QColor(Qt::red) << QPoint(240, 66);
        QTest::newRow("expanding: the excess cut evenly") << Qt::KeepAspectRatioByExpanding << splitImage(QSize(200, 100))
                                                          << QSize(480, 270) << QPoint(205, 135) << QColor(Qt::blue)
                                                          << QPoint(-1, -1);
        // The item stays 480 x 270 inside a 600 x 400 widget, offset (600 - 480) / 2 = 60 and (400
        // - 270) / 2 = 65, so (61, 66) is image and x 59 is background.
        QTest::newRow("larger widget: the item size, centred")
            << Qt::IgnoreAspectRatio << solidImage(QSize(10, 10), Qt::red) << QSize(600, 400) << QPoint(61, 66)
            << QColor(Qt::red) << QPoint(59, 200);
    }

    void paintedImage()
    {
        QFETCH(Qt::AspectRatioMode, mode);
        QFETCH(QImage, image);
        QFETCH(QSize, widgetSize);
        QFETCH(QPoint, inside);
        QFETCH(QColor, insideColor);
        QFETCH(QPoint, outside);
        FlipView view;
        view.setAspectRatioMode(mode);
        view.addImage(image);
        view.resize(widgetSize);
        const QImage painted = renderOn(&view, Qt::white);
        QCOMPARE(painted.pixelColor(inside), insideColor);
        if (outside.x() >= 0)
            QCOMPARE(painted.pixelColor(outside), QColor(Qt::white));
        if (mode == Qt::KeepAspectRatioByExpanding) {
            // 200 x 100 grows to 540 x 270; 30 px go on each side, so the colours meet in the middle.
            QCOMPARE(painted.pixelColor(236, 135), QColor(Qt::blue));
            QCOMPARE(painted.pixelColor(244, 135), QColor(Qt::red));
            // The blue and red halves still reach opposite corners of the widget because the
            // overflow is cropped, not letterboxed.
            QCOMPARE(painted.pixelColor(2, 2), QColor(Qt::blue));
            QCOMPARE(painted.pixelColor(477, 267), QColor(Qt::red));
        }
    }

    void roundedClipAndSmallerWidget()
    {
        FlipView view;
        view.addImage(solidImage(QSize(10, 10), Qt::red));
        view.setBorderRadius(20);
        view.setItemSize(QSize(200, 100));
        view.resize(200, 100);
        // A 20 px radius clips the corner, so (1, 1) stays background while the top middle is
        // image.
        QCOMPARE(renderedPixel(&view, Qt::white, 1, 1), QColor(Qt::white));
        QCOMPARE(renderedPixel(&view, Qt::white, 100, 1), QColor(Qt::red));
        // A widget smaller than the item shrinks the target to itself.
        view.setItemSize(QSize(400, 300));
        view.setBorderRadius(0);
        // The minimum size follows the item size, so the widget has grown to 400 x 300 and the
        // target fills it; the minimum must be lowered before the widget can be made smaller.
        QCOMPARE(view.targetRect(), QRectF(0, 0, 400, 300));
        view.setMinimumSize(1, 1);
        view.resize(300, 200);
        QCOMPARE(view.targetRect(), QRectF(0, 0, 300, 200));
    }

    void buttonPaint()
    {
        Pages single(1);
        hover(&single.view, QPoint(240, 135));
        // Forcing full opacity shows that the single-image case is held back by the page count,
        // not by a faded button.
        single.view.setNextButtonOpacity(1);
        // 8 px in and 2 px down from the next button's top left, on its fill near the top edge,
        // away from the arrow at the centre.
        const QPoint at = single.view.nextButtonRect().topLeft() + QPoint(8, 2);
        // With one image no button is ever painted.
        QCOMPARE(renderedPixel(&single.view, Qt::white, at.x(), at.y()), QColor(Qt::red));

        Pages two(2);
        hover(&two.view, QPoint(240, 135));
        QTRY_COMPARE(two.view.nextButtonOpacity(), 1.0);
        // The expected colour is the light-theme translucent fill laid over the red page, compared
        // with near rather than for equality.
        QVERIFY(near(renderedPixel(&two.view, Qt::white, at.x(), at.y()), over(QColor(252, 252, 252, 217), Qt::red)));
        ThemeManager::instance()->setTheme(Theme::Dark);
        // The dark fill shows without hovering again; the opacity is still 1 from the wait above.
        QVERIFY(near(renderedPixel(&two.view, Qt::white, at.x(), at.y()), over(QColor(44, 44, 44, 245), Qt::red)));
        // The arrow: white ink at 0.541 in the dark theme.
        const QPoint centre = two.view.nextButtonRect().center();
        QVERIFY(qGray(renderedPixel(&two.view, Qt::white, centre.x(), centre.y()).rgb()) > 120);
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void snapshots()
    {
        FlipView view;
        view.setBorderRadius(8);
        view.setAspectRatioMode(Qt::KeepAspectRatio);
        view.addImages(QList<QImage>{splitImage(QSize(300, 300)), splitImage(QSize(400, 200)), splitImage(QSize(200, 200))});
        view.resize(view.itemSize());
        view.show();
        // Page 1 of 3 is chosen so both buttons can page and both fade in for the snapshot.
        view.setCurrentIndex(1);
        hover(&view, QPoint(240, 135));
        QTRY_COMPARE(view.previousButtonOpacity(), 1.0);
        QTRY_COMPARE(view.nextButtonOpacity(), 1.0);
        saveThemeSnapshots(&view, QStringLiteral("flip-view"));
    }
};

QTEST_MAIN(TestFlipView)

#include "tst_flipview.moc"
