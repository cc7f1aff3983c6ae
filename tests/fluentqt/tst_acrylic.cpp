/*
 * Exercises the acrylic brush and the acrylic label. The box-blur tests cover null images, radii
 * of zero or below, uniform colours, a single bright pixel, and a direct two-pass average compared
 * with the library's running sums. The brush tests cover grabbing the screen area behind a
 * rectangle, painting with and without a backdrop, and high-ratio backdrops. The label tests cover
 * defaults, setters and change signals, aspect-ratio modes and the cache behind renderedImage.
 * Paint results are read back from widget grabs.
 */
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/acryliclabel.h"
#include "fluentqt/foundation/stylesheet.h"
#include "widgetpaintcheck.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <limits>

using namespace FluentQt;
using WidgetPaintCheck::saveSnapshot;

namespace {


// A widget that paints itself with an acrylic brush, as the floating widgets do.
class AcrylicSurface : public QWidget
{
public:
    // Blur radius 30 and noise opacity 0.03, with a translucent light-grey tint and an almost
    // transparent white luminosity colour.
    AcrylicSurface()
        : brush(this, 30, QColor(242, 242, 242, 150), QColor(255, 255, 255, 10), 0.03)
    {
        resize(120, 80);
    }
    AcrylicBrush brush;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        // The brush keeps the clip path and uses it in paint, so the rounded corners stay outside
        // the fill.
        brush.setClipPath(path);
        brush.paint(&painter);
    }
};

// Vertical stripes four pixels wide: x 0 to 3 blue, 4 to 7 red, and so on.
QImage stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

} // namespace

class TestAcrylic : public QObject
{
    Q_OBJECT

private slots:
    void brushConstructorClamps_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("noise");
        QTest::addColumn<int>("storedRadius");
        QTest::addColumn<double>("storedNoise");
        // The radius is clamped to at least 0 and the noise opacity to the range 0 to 1: 2.0 is
        // stored as 1.0 and -1.0 as 0.0.
        QTest::newRow("zero radius") << 0 << 2.0 << 0 << 1.0;
        QTest::newRow("negative radius") << -3 << -1.0 << 0 << 0.0;
        QTest::newRow("normal") << 30 << 0.03 << 30 << 0.03;
    }

    void brushConstructorClamps()
    {
        QFETCH(int, radius);
        QFETCH(double, noise);
        QFETCH(int, storedRadius);
        QFETCH(double, storedNoise);
        // A brush without a widget is enough for the stored values.
        AcrylicBrush brush(nullptr, radius, Qt::white, Qt::white, noise);
        QCOMPARE(brush.blurRadius(), storedRadius);
        QCOMPARE(brush.noiseOpacity(), storedNoise);
    }

    void zeroRadiusKeepsImageUnblurred()
    {
        AcrylicBrush brush(nullptr, 0, Qt::white, Qt::white, 0.0);
        const QImage image = stripes(16, 16);
        brush.setImage(image);
        // Radius 0 makes the blurred image equal to the input.
        QCOMPARE(brush.blurredImage(), image);
        // A null image clears the blurred image as well.
        brush.setImage(QImage());
        QVERIFY(brush.blurredImage().isNull());
    }

    void boxBlurEdges()
    {
        QVERIFY(boxBlur(QImage(), 3).isNull());
        // A one-pixel-wide column of stripes is all blue, so blurring changes nothing but the
        // format.
        const QImage thin = stripes(1, 100).convertToFormat(QImage::Format_RGB32);
        const QImage out = boxBlur(thin, 5);
        QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
        // The output is always premultiplied ARGB, even for RGB32 input.
        QCOMPARE(out, thin.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QImage image = stripes(10, 10);
        // Radius 0 or below returns the image unchanged.
        QCOMPARE(boxBlur(image, 0), image);
        QCOMPARE(boxBlur(image, -2), image);
    }

    void boxBlurKeepsUniformColours()
    {
        QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(10, 120, 200, 128));
        // A uniform translucent colour survives radius 6 with no rounding drift, on odd sizes.
        const QImage blurred = boxBlur(image, 6);
        QCOMPARE(blurred, image);
    }

    void boxBlurAverages()
    {
        // One bright pixel in the middle spreads evenly over the 3x3 window.
        QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setPixel(4, 4, qRgba(90, 90, 90, 90));
        // Radius 1 gives a 3-pixel window per pass; with integer division the horizontal pass
        // leaves 90 / 3 = 30 and the vertical pass 30 / 3 = 10.
        const QImage blurred = boxBlur(image, 1);
        QCOMPARE(qAlpha(blurred.pixel(4, 4)), 90 / 3 / 3);
        // (3, 5) lies diagonally inside the 3x3 window, so it gets the same 10.
        QCOMPARE(qAlpha(blurred.pixel(3, 5)), 90 / 3 / 3);
        // Two columns away from the bright pixel, outside both windows.
        QCOMPARE(qAlpha(blurred.pixel(2, 4)), 0);
        // Clamped edges: a radius far larger than the image still stays in range.
        QVERIFY(!boxBlur(stripes(5, 5), 50).isNull());
    }

    // The running sums against a direct average over the clamped window, for radii below, at
    // and far beyond the image's size; a huge radius neither overflows nor takes long.
    void boxBlurMatchesDirectAverage_data()
    {
        QTest::addColumn<int>("radius");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("width") << 7;
        // 40 is far beyond the 7 by 5 image, so most window samples are the clamped border pixels.
        QTest::newRow("beyond the image") << 40;
    }

    void boxBlurMatchesDirectAverage()
    {
        QFETCH(int, radius);
        QImage image(7, 5, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Alpha ranges from 40 to 220; each colour channel is taken modulo a + 1, so it
                // never exceeds alpha, as premultiplied colours require.
                const int a = 40 + 30 * ((x * 3 + y * 5) % 7);
                image.setPixel(x, y, qRgba((x * 37) % (a + 1), (y * 53) % (a + 1), ((x + y) * 29) % (a + 1), a));
            }
        // The reference: each output pixel is the truncated mean of 2 * radius + 1 samples.
        // Positions outside the row or column repeat the border pixel.
        auto pass = [radius](const QImage &in, bool horizontal) {
            QImage out(in.size(), QImage::Format_ARGB32_Premultiplied);
            const int length = horizontal ? in.width() : in.height();
            for (int y = 0; y < in.height(); ++y)
                for (int x = 0; x < in.width(); ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int d = -radius; d <= radius; ++d) {
                        const int i = std::clamp((horizontal ? x : y) + d, 0, length - 1);
                        const QRgb p = horizontal ? in.pixel(i, y) : in.pixel(x, i);
                        sum[0] += qAlpha(p);
                        sum[1] += qRed(p);
                        sum[2] += qGreen(p);
                        sum[3] += qBlue(p);
                    }
                    const int window = 2 * radius + 1;
                    out.setPixel(x, y, qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window));
                }
            return out;
        };
        // Horizontal pass first, then vertical, the same order whose rounding the blur must match
        // exactly.
        QCOMPARE(boxBlur(image, radius), pass(pass(image, true), false));
    }

    void boxBlurHugeRadius()
    {
        // Black and white columns: every window holds about as much of each, so mid grey.
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 2; ++y) {
            image.setPixel(0, y, qRgba(0, 0, 0, 255));
            image.setPixel(1, y, qRgba(255, 255, 255, 255));
        }
        // With a huge radius r at x = 0, the clamped window holds r + 1 black and r white samples:
        // 255 * r / (2r + 1) truncates to 127. At x = 1 it holds r black and r + 1 white, and 255
        // * (r + 1) / (2r + 1) also truncates to 127. Alpha stays 255.
        const QImage blurred = boxBlur(image, std::numeric_limits<int>::max());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                QCOMPARE(blurred.pixel(x, y), qRgba(127, 127, 127, 255));
        // The brush's blur at this radius keeps the backdrop's size.
        AcrylicBrush brush(nullptr, std::numeric_limits<int>::max(), Qt::white, Qt::white, 0.0);
        brush.setImage(stripes(64, 48));
        QCOMPARE(brush.blurredImage().size(), QSize(64, 48));
    }

    // What lies under the rectangle becomes the backdrop: a window of one colour gives that colour.
    void grabTakesTheAreaBehind()
    {
        QWidget behind;
        behind.setAutoFillBackground(true);
        QPalette palette = behind.palette();
        palette.setColor(QPalette::Window, QColor(20, 160, 60));
        behind.setPalette(palette);
        behind.setGeometry(80, 90, 200, 150);
        behind.show();
        QVERIFY(QTest::qWaitForWindowExposed(&behind));
        // The geometry of a top-level widget is in screen coordinates, so this rectangle lies
        // inside the green window.
        const QRect area(behind.geometry().topLeft() + QPoint(40, 30), QSize(60, 50));
        AcrylicBrush brush(nullptr, 4, Qt::transparent, Qt::transparent, 0.0);
        brush.grabImage(area);
        // A null blur means the platform gave no screen content, and the test is skipped instead
        // of failing.
        if (brush.blurredImage().isNull())
            QSKIP("this platform hands out no screen content");
        // The grab is in device pixels: the logical area times the image's pixel ratio.
        QCOMPARE(brush.image().size(), area.size() * brush.image().devicePixelRatio());
        const QImage blurred = brush.blurredImage();
        // A uniform area stays uniform under the blur, so the centre shows the window colour
        // exactly.
        QCOMPARE(blurred.pixelColor(blurred.width() / 2, blurred.height() / 2).rgb(), qRgb(20, 160, 60));
    }

    // Nothing to capture (no window under the rectangle on the offscreen platform): the brush
    // paints tint and noise alone.
    void paintWithoutBackdrop()
    {
        AcrylicSurface surface;
        // An empty rectangle is grabbed first; it must not disturb the later grab.
        surface.brush.grabImage(QRect());
        surface.brush.grabImage(QRect(0, 0, 120, 80));
        // X11 hands out the screen; other platforms may give nothing, which must not matter.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QVERIFY(!surface.brush.blurredImage().isNull());
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const QImage image = surface.grab().toImage();
        const QColor centre = image.pixelColor(60, 40);
        // The grab starts from black: the translucent light-grey tint alone gives a mid grey.
        QVERIFY2(centre.red() > 120 && centre.red() < 190 && qAbs(centre.red() - centre.blue()) < 6, qPrintable(centre.name()));
        saveSnapshot(&surface, QStringLiteral("acrylic-brush"));

        // A brush with no widget is painted and grabbed; the test only needs these calls to
        // return.
        AcrylicBrush detached(nullptr, 10, Qt::white, Qt::white, 0.5);
        detached.paint();
        detached.grabImage(QRect(0, 0, 10, 10));
    }

    void paintDrawsBlurredBackdrop()
    {
        AcrylicSurface surface;
        // Transparent tint and luminosity leave only the backdrop, so the red shows through.
        surface.brush.setTintColor(QColor(0, 0, 0, 0));
        surface.brush.setLuminosityColor(QColor(0, 0, 0, 0));
        QImage backdrop(120, 80, QImage::Format_ARGB32_Premultiplied);
        backdrop.fill(QColor(200, 30, 30));
        surface.brush.setImage(backdrop);
        const QImage image = surface.grab().toImage();
        const QColor centre = image.pixelColor(60, 40);
        QVERIFY2(centre.red() > 150 && centre.green() < 80, qPrintable(centre.name()));

        // A grab from a screen with ratio 2 holds twice the pixels; it still covers the whole device.
        QImage sharp(240, 160, QImage::Format_ARGB32_Premultiplied);
        sharp.fill(QColor(30, 30, 200));
        // 240 by 160 pixels at ratio 2 is 120 by 80 logical, the surface's size; points near the
        // right and left edges must be blue too.
        sharp.setDevicePixelRatio(2.0);
        surface.brush.setImage(sharp);
        const QImage covered = surface.grab().toImage();
        for (const QPoint &point : {QPoint(60, 40), QPoint(110, 70), QPoint(10, 70)})
            QVERIFY2(covered.pixelColor(point).blue() > 150, qPrintable(covered.pixelColor(point).name()));
    }

    // Each setter's value reads back unchanged; the clip path is compared as a path.
    void brushSettersRepaint()
    {
        AcrylicSurface surface;
        surface.brush.setTintColor(QColor(1, 2, 3));
        QCOMPARE(surface.brush.tintColor(), QColor(1, 2, 3));
        surface.brush.setLuminosityColor(QColor(4, 5, 6));
        QCOMPARE(surface.brush.luminosityColor(), QColor(4, 5, 6));
        QPainterPath path;
        path.addEllipse(0, 0, 10, 10);
        surface.brush.setClipPath(path);
        QCOMPARE(surface.brush.clipPath(), path);
    }

    void labelDefaults()
    {
        AcrylicLabel label;
        // With no image the size hint is 320 by 180; once an image is set it follows the image's
        // size, here 40 by 30.
        QCOMPARE(label.sizeHint(), QSize(320, 180));
        QCOMPARE(label.blurRadius(), 15);
        QCOMPARE(label.tintColor(), QColor(105, 114, 168, 102));
        QCOMPARE(label.aspectRatioMode(), Qt::KeepAspectRatioByExpanding);
        // Used as they stand: the fqw property holds the class name, and styleSourceOf reports the
        // label's style source id.
        QCOMPARE(label.property("fqw").toString(), QStringLiteral("AcrylicLabel"));
        QCOMPARE(styleSourceOf(&label), int(StyleSourceId::Label));
        QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QVERIFY(label.testAttribute(Qt::WA_StyledBackground));
        label.setImage(stripes(40, 30));
        QCOMPARE(label.sizeHint(), QSize(40, 30));
    }

    void labelSetters()
    {
        AcrylicLabel label;
        QSignalSpy tint(&label, &AcrylicLabel::tintColorChanged);
        QSignalSpy radius(&label, &AcrylicLabel::blurRadiusChanged);
        // Setting the default tint again emits no change signal.
        label.setTintColor(QColor(105, 114, 168, 102));
        QCOMPARE(tint.count(), 0);
        label.setTintColor(Qt::red);
        QCOMPARE(tint.count(), 1);
        // The default radius 15 clamps from -5 to 0, which emits once; setting 0 again emits
        // nothing, so the count stays 1.
        label.setBlurRadius(-5);
        QCOMPARE(label.blurRadius(), 0);
        label.setBlurRadius(0);
        QCOMPARE(radius.count(), 1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(stripes(8, 6).save(path));
        QVERIFY(label.setImagePath(path));
        QCOMPARE(label.sourceImage().size(), QSize(8, 6));
        // A missing file returns false and keeps the previous image.
        QVERIFY(!label.setImagePath(dir.filePath(QStringLiteral("missing.png"))));
        QCOMPARE(label.sourceImage().size(), QSize(8, 6));
        // A pixmap source is stored as a premultiplied ARGB image.
        label.setPixmap(QPixmap::fromImage(stripes(5, 5)));
        QCOMPARE(label.sourceImage().size(), QSize(5, 5));
        QCOMPARE(label.sourceImage().format(), QImage::Format_ARGB32_Premultiplied);
    }

    // A wide picture kept in its aspect ratio sits centred between transparent bands.
    void labelKeepAspectRatioBands()
    {
        AcrylicLabel label;
        label.resize(100, 100);
        label.setBlurRadius(0);
        label.setAspectRatioMode(Qt::KeepAspectRatio);
        // 200 by 50 fitted into 100 by 100 keeps its ratio as 100 by 25. That leaves transparent
        // bands of 37.5 logical pixels above and below, scaled by the device pixel ratio.
        QImage wide(200, 50, QImage::Format_ARGB32_Premultiplied);
        wide.fill(QColor(0, 200, 0));
        label.setImage(wide);
        const QImage rendered = label.renderedImage();
        const qreal ratio = label.devicePixelRatioF();
        QCOMPARE(rendered.size(), QSize(qCeil(100 * ratio), qCeil(100 * ratio)));
        // Row 2 lies in the top band; the centre lies in the picture.
        QCOMPARE(rendered.pixelColor(rendered.width() / 2, 2).alpha(), 0);
        QCOMPARE(rendered.pixelColor(rendered.width() / 2, rendered.height() / 2).rgb(), qRgb(0, 200, 0));

        label.setBlurRadius(4);
        const QImage blurred = label.renderedImage();
        // At 35 % of the height, just above the band edge at 37.5 %, the blur mixes picture and
        // band, giving partial alpha.
        const QColor edge = blurred.pixelColor(blurred.width() / 2, int(blurred.height() * 0.35));
        QVERIFY(edge.alpha() > 0 && edge.alpha() < 255); // the bands blur with the picture
    }

    // The default expanding mode crops the 200 by 100 stripes to fill the 50 by 50 label.
    void labelExpandingCropsAndCaches()
    {
        AcrylicLabel label;
        label.resize(50, 50);
        label.setImage(stripes(200, 100));
        const QImage first = label.renderedImage();
        QCOMPARE(first.size(), QSize(qCeil(50 * label.devicePixelRatioF()), qCeil(50 * label.devicePixelRatioF())));
        // An unchanged label returns the same cached image, with the same cache key.
        QCOMPARE(label.renderedImage().cacheKey(), first.cacheKey());
        label.setTintColor(Qt::blue); // painted on top: the cache stays
        QCOMPARE(label.renderedImage().cacheKey(), first.cacheKey());
        // The blur radius is part of the rendered image, so changing it gives a new cache key.
        label.setBlurRadius(3);
        QVERIFY(label.renderedImage().cacheKey() != first.cacheKey());
        label.resize(60, 40);
        QCOMPARE(label.renderedImage().size(), QSize(qCeil(60 * label.devicePixelRatioF()), qCeil(40 * label.devicePixelRatioF())));
        // A zero width yields a null image instead of an empty one.
        label.resize(0, 10);
        QVERIFY(label.renderedImage().isNull());
    }

    void labelPaints()
    {
        AcrylicLabel label;
        label.resize(160, 90);
        QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 160, 90);
        gradient.setColorAt(0, QColor(255, 140, 0));
        gradient.setColorAt(1, QColor(0, 120, 215));
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        label.setImage(picture);
        const QImage image = label.grab().toImage();
        // The gradient picture covers the whole label, so the centre is fully opaque.
        QCOMPARE(image.pixelColor(80, 45).alpha(), 255);
        saveSnapshot(&label, QStringLiteral("acrylic-label"));
    }
};

QTEST_MAIN(TestAcrylic)
#include "tst_acrylic.moc"
