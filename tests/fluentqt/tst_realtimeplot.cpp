/*
 * Qt Test cases for RealtimePlotWidget, a multi-series live plot. They cover how samples are
 * stored (a ring of fixed capacity, or chunks when capacity is 0), how non-finite values are
 * dropped, how implicit x advances, the per-block min and max summaries that stand in for samples
 * when the y window is fitted, the x and y window rules, and repaint coalescing through a
 * single-shot timer. They also cover the data-to-pixel mapping, and how paths are thinned and
 * painted, checked on rendered images. The helpers in the anonymous namespace read a series back
 * oldest first, recompute the fitted y window the slow way so effectiveYRange can be compared
 * against it, and probe rendered images for colour.
 */
#include "fluentqt/charts/chartpalette.h"
#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cfloat>
#include <climits>
#include <cmath>

using namespace FluentQt;

namespace {

// Returns the samples of a series in sampleAt order; if seriesAt returns null for a missing index,
// the loop never runs and the list is empty.
QList<QPointF> samplesOf(const RealtimePlotWidget &plot, int series = 0)
{
    QList<QPointF> samples;
    const PlotSeries *s = plot.seriesAt(series);
    for (int i = 0; s && i < s->count; ++i)
        samples.append(plot.sampleAt(series, i));
    return samples;
}

// The fitted window computed the slow way: extremes of every visible sample in [xFrom, xTo].
bool bruteForceYRange(const RealtimePlotWidget &plot, double xFrom, double xTo, double &yMin, double &yMax)
{
    // Starting from the opposite extremes lets the first sample in range set both bounds.
    double lo = DBL_MAX;
    double hi = -DBL_MAX;
    bool found = false;
    for (int i = 0; i < plot.seriesCount(); ++i) {
        // Hidden series do not take part in fitting.
        if (!plot.seriesAt(i)->visible)
            continue;
        for (const QPointF &p : samplesOf(plot, i)) {
            // Both window bounds are inclusive.
            if (p.x() < xFrom || p.x() > xTo)
                continue;
            lo = std::min(lo, p.y());
            hi = std::max(hi, p.y());
            found = true;
        }
    }
    // Returning false lets the caller tell a window with no samples apart from a real range.
    if (!found)
        return false;
    // The padding is 12% of the spread but at least 0.2, and the spread is floored at 1e-6. For
    // example, a ramp 0..100 gives pad 12, so the window is -12..112, while a flat 3.0 gives pad
    // 0.2, so the window is 2.8..3.2.
    const double pad = std::max(0.2, 0.12 * std::max(hi - lo, 1e-6));
    yMin = lo - pad;
    yMax = hi + pad;
    return true;
}

QColor plotBackground()
{
    // The plot area colour the Light theme tests expect.
    return QColor(248, 250, 252);
}

// Pixels in a rectangle of the image that differ clearly from the colour.
int pixelsUnlike(const QImage &image, const QRect &area, const QColor &color, int tolerance = 12)
{
    // QRect::bottom and right are the last pixels inside, hence the inclusive loops.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!WidgetPaintCheck::near(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

// A pixel of the row near (x, y) that carries the colour, within the given vertical reach.
bool inkNear(const QImage &image, int x, int y, const QColor &color, int reach = 1, int tolerance = 40)
{
    // Searches a band 3 px wide and 2 * reach + 1 rows high; a reach of 0 looks at the given row
    // only.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            // Probes that fall outside the image are skipped, so callers may probe near the edges.
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            if (WidgetPaintCheck::near(image.pixelColor(px, py), color, tolerance))
                return true;
        }
    return false;
}

} // namespace

class TestRealtimePlot : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in the Light theme, which the colour checks below assume.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void newPlot()
    {
        RealtimePlotWidget plot;
        QCOMPARE(plot.seriesCount(), 1);
        QCOMPARE(plot.seriesAt(0)->name, QStringLiteral("Series 1"));
        QCOMPARE(plot.sampleCount(), 0);
        // A capacity of 120000 preallocates the ring; 120000 / 256 = 468.75 rounds up to 469 block
        // summaries.
        QCOMPARE(plot.capacity(), 120000);
        QCOMPARE(plot.seriesAt(0)->points.size(), 120000);
        QCOMPARE(plot.seriesAt(0)->blockMinimum.size(), 469);
        QCOMPARE(plot.refreshRate(), 60);
        QCOMPARE(plot.maximumVisiblePoints(), 10000);
        // With implicit x stepping by 1, 10000 visible points span 10000 - 1 = 9999.
        QCOMPARE(plot.visibleSpan(), 9999.0);
        QCOMPARE(plot.xMaximum(), 9999.0);
        QCOMPARE(plot.yMinimum(), -1.0);
        QCOMPARE(plot.yMaximum(), 1.0);
        QVERIFY(plot.autoScroll() && plot.autoYRange() && plot.gridVisible() && plot.fillVisible());
        QVERIFY(!plot.pointsVisible() && plot.crosshairVisible() && plot.legendVisible());
        QCOMPARE(plot.sizeHint(), QSize(680, 320));
        QCOMPARE(plot.minimumSizeHint(), QSize(220, 140));
        QVERIFY(plot.hasMouseTracking());
        QCOMPARE(plot.focusPolicy(), Qt::StrongFocus);
        // There is one legend rect per series.
        QCOMPARE(plot.legendRects().size(), 1);
        // Without a colour of its own series 0 follows the accent colour.
        QCOMPARE(plot.curveColor(), ThemeManager::instance()->accentColor());
        // Indices outside the series list still get palette colours: 7 gives entry 1, and a
        // negative index gives entry 0.
        QCOMPARE(plot.seriesColor(7), chartPaletteColor(1));
        QCOMPARE(plot.seriesColor(-3), chartPaletteColor(0));
    }

    void appendsNameTheirSeries()
    {
        RealtimePlotWidget plot;
        QSignalSpy samples(&plot, &RealtimePlotWidget::samplesChanged);
        // Index 5 is beyond the single existing series, so the sample is dropped and nothing is
        // signalled.
        plot.appendSample(5, 1.0);
        QCOMPARE(samples.count(), 0);
        QCOMPARE(plot.sampleCount(), 0);

        plot.clearSeries();
        QCOMPARE(plot.seriesCount(), 0);
        QVERIFY(plot.legendRects().isEmpty());
        // On a plot with no series, appending to index 0 creates "Series 1".
        plot.appendSample(0, 1.0);
        QCOMPARE(plot.seriesCount(), 1);
        QCOMPARE(plot.seriesAt(0)->name, QStringLiteral("Series 1"));
        QCOMPARE(samplesOf(plot), QList<QPointF>{QPointF(0, 1.0)});

        // Lists for more series than exist add "Series n" as needed; one signal for the batch.
        samples.clear();
        // The empty third list still creates "Series 3", and the whole batch emits samplesChanged
        // only once.
        plot.appendSamples(QList<QList<qreal>>{{2.0}, {3.0, 4.0}, {}});
        QCOMPARE(plot.seriesCount(), 3);
        QCOMPARE(plot.seriesAt(2)->name, QStringLiteral("Series 3"));
        QCOMPARE(samplesOf(plot, 1), (QList<QPointF>{{0, 3.0}, {1, 4.0}}));
        QCOMPARE(samples.count(), 1);
        // An empty batch, and a batch holding only NaN, store nothing and emit nothing, so the
        // count stays at 1.
        plot.appendSamples(QList<QList<qreal>>{});
        plot.appendSamples(QList<QList<qreal>>{{qQNaN()}});
        QCOMPARE(samples.count(), 1);
    }

    void implicitX()
    {
        RealtimePlotWidget plot;
        for (double y : {1.0, 2.0, 3.0})
            plot.appendSample(y);
        QCOMPARE(samplesOf(plot), (QList<QPointF>{{0, 1}, {1, 2}, {2, 3}}));
        // An explicit x of 10 moves the implicit x on to 11, so the next sample lands at (11, 5).
        plot.appendPoint(0, 10, 4);
        plot.appendSample(0, 5);
        QCOMPARE(plot.sampleAt(0, 4), QPointF(11, 5));
        QVERIFY(plot.seriesAt(0)->monotonic);
        // An x of 3 is behind 11, so the series stops being monotonic; nextX stays at 12 and does
        // not go back to 4.
        plot.appendPoint(0, 3, 6);
        QCOMPARE(plot.seriesAt(0)->nextX, 12.0);
        QVERIFY(!plot.seriesAt(0)->monotonic);
        // An equal x keeps a series monotonic.
        plot.clear();
        plot.appendPoint(0, 2, 1);
        plot.appendPoint(0, 2, 2);
        QVERIFY(plot.seriesAt(0)->monotonic);
    }

    void nonFiniteSamplesAreDropped()
    {
        RealtimePlotWidget plot;
        QSignalSpy samples(&plot, &RealtimePlotWidget::samplesChanged);
        // A NaN y, an infinite x and an infinite y are each dropped, and nextX stays at 0.
        plot.appendSample(qQNaN());
        plot.appendPoint(qInf(), 1);
        plot.appendPoint(1, -qInf());
        QCOMPARE(samples.count(), 0);
        QCOMPARE(plot.seriesAt(0)->nextX, 0.0);
        // A batch stores the rest and advances x only for what it stored.
        plot.appendSamples(QList<qreal>{1, qQNaN(), 2, qInf()});
        QCOMPARE(samplesOf(plot), (QList<QPointF>{{0, 1}, {1, 2}}));
        QCOMPARE(samples.count(), 1);
        // Refilling keeps each value's own index as x.
        plot.setSamples(QList<qreal>{7, qQNaN(), 9});
        QCOMPARE(samplesOf(plot), (QList<QPointF>{{0, 7}, {2, 9}}));
        QCOMPARE(plot.seriesAt(0)->nextX, 3.0);
        plot.setSamples(QList<qreal>{});
        QCOMPARE(plot.sampleCount(), 0);
        // Three emissions: the batch, the first setSamples, and the setSamples that empties a
        // non-empty series.
        QCOMPARE(samples.count(), 3);
    }

    void capacityKeepsTheNewest()
    {
        RealtimePlotWidget plot;
        QSignalSpy capacity(&plot, &RealtimePlotWidget::capacityChanged);
        // Capacities below 2 are raised to 2.
        plot.setCapacity(1);
        QCOMPARE(plot.capacity(), 2);
        // -5 brings no further capacityChanged; the count stays at 1.
        plot.setCapacity(-5);
        QCOMPARE(capacity.count(), 1);
        for (double y : {1.0, 2.0, 3.0})
            plot.appendSample(y);
        // A ring of 2 keeps only the newest two samples, at x 1 and 2.
        QCOMPARE(samplesOf(plot), (QList<QPointF>{{1, 2}, {2, 3}}));
        QCOMPARE(plot.sampleCount(), 2);

        // Capacity 0 stores samples in chunks of 4096 instead of the ring: 5000 samples make 4096
        // + 904, and points stays empty.
        plot.setCapacity(0);
        plot.setSamples(QList<qreal>(5000, 1.5));
        QCOMPARE(plot.seriesAt(0)->chunks.size(), 2);
        QCOMPARE(plot.seriesAt(0)->chunks.at(0).size(), 4096);
        QCOMPARE(plot.seriesAt(0)->chunks.at(1).size(), 904);
        QVERIFY(plot.seriesAt(0)->points.isEmpty());

        QSignalSpy samples(&plot, &RealtimePlotWidget::samplesChanged);
        // Going back to a ring of 1000 keeps the newest 1000 samples, x 4000..4999, keeps nextX at
        // 5000, and emits capacityChanged (third time: 2, 0, 1000) and samplesChanged once each.
        plot.setCapacity(1000);
        QCOMPARE(capacity.count(), 3);
        QCOMPARE(capacity.last().at(0).toInt(), 1000);
        QCOMPARE(samples.count(), 1);
        QCOMPARE(plot.sampleCount(), 1000);
        QCOMPARE(plot.sampleAt(0, 0), QPointF(4000, 1.5));
        QCOMPARE(plot.sampleAt(0, 999), QPointF(4999, 1.5));
        QCOMPARE(plot.seriesAt(0)->nextX, 5000.0);
        QCOMPARE(plot.seriesAt(0)->points.size(), 1000);

        // A ring longer than needed keeps a list's last capacity values with x = index.
        plot.setSamples(QList<qreal>(1500, 2.0));
        QCOMPARE(plot.sampleAt(0, 0), QPointF(500, 2.0));
    }

    // The block summaries stand in for their samples in range queries; after overwrites, wraps
    // and capacity changes they still give the extremes of the samples themselves.
    void blockSummariesMatchTheSamples_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("appends");
        QTest::addColumn<int>("shape");
        // Shape 0 is random, 1 rising, 2 falling, and 3 repeats 5, 1, 1; when appends exceed
        // capacity the ring has wrapped.
        QTest::newRow("ring, unwrapped") << 2000 << 1800 << 0;
        QTest::newRow("ring, wrapped, random") << 1000 << 5300 << 0;
        QTest::newRow("ring, wrapped, rising") << 1000 << 3333 << 1;
        QTest::newRow("ring, wrapped, falling") << 777 << 4000 << 2;
        QTest::newRow("ring, wrapped, repeated value") << 600 << 2000 << 3;
        // Capacity 0 spreads 9000 samples over several chunks.
        QTest::newRow("unbounded") << 0 << 9000 << 0;
    }

    void blockSummariesMatchTheSamples()
    {
        QFETCH(int, capacity);
        QFETCH(int, appends);
        QFETCH(int, shape);
        RealtimePlotWidget plot;
        plot.setCapacity(capacity);
        plot.addSeries(QStringLiteral("B"));
        // A fixed seed makes every run see the same data.
        QRandomGenerator random(7);
        for (int i = 0; i < appends; ++i) {
            const double y = shape == 0 ? random.bounded(1000.0) - 500.0
                : shape == 1           ? double(i)
                : shape == 2           ? -double(i)
                                       : (i % 3 == 0 ? 5.0 : 1.0);
            plot.appendPoint(0, i, y);
            // The second series mirrors the first at half scale and is then hidden, so the fit
            // must leave it out.
            plot.appendPoint(1, i, -y / 2);
        }
        plot.setSeriesVisible(1, false);
        // After wrapping, the oldest stored x is no longer 0, so one window is placed relative to
        // it.
        const double oldest = plot.sampleAt(0, 0).x();
        // The windows are: everything, the last 300 samples, 511 samples with half-integer bounds
        // so that partial blocks sit at both ends, and a single sample, where the spread is 0 and
        // the pad 0.2.
        const QList<std::pair<double, double>> windows{{0.0, 1e9},
                                                       {appends - 300.0, appends - 1.0},
                                                       {oldest + 100.5, oldest + 611.5},
                                                       {appends - 1.0, appends - 1.0}};
        for (const auto &[from, to] : windows) {
            double expectedMin = 0;
            double expectedMax = 0;
            QVERIFY(bruteForceYRange(plot, from, to, expectedMin, expectedMax));
            double yMin = 0;
            double yMax = 0;
            plot.effectiveYRange(from, to, yMin, yMax);
            QCOMPARE(yMin, expectedMin);
            QCOMPARE(yMax, expectedMax);
        }
    }

    void xWindow()
    {
        RealtimePlotWidget plot;
        plot.appendPoint(0.25, 1);
        plot.appendPoint(0.75, 1);
        // Two samples inside 0..1 give a window of exactly 0..1.
        QCOMPARE(plot.effectiveXMinimum(), 0.0);
        QCOMPARE(plot.effectiveXMaximum(), 1.0);
        plot.setVisibleSpan(120);
        plot.appendPoint(500, 1);
        // With auto-scroll on, the window ends at the newest x and spans 120: 500 - 120 = 380.
        QCOMPARE(plot.effectiveXMinimum(), 380.0);
        QCOMPARE(plot.effectiveXMaximum(), 500.0);

        QSignalSpy range(&plot, &RealtimePlotWidget::rangeChanged);
        QSignalSpy interaction(&plot, &RealtimePlotWidget::interactionChanged);
        // A zero-width range is widened to 5..6, turns auto-scroll off, and emits rangeChanged and
        // interactionChanged once each.
        plot.setXRange(5, 5);
        QCOMPARE(plot.xMinimum(), 5.0);
        QCOMPARE(plot.xMaximum(), 6.0);
        QVERIFY(!plot.autoScroll());
        QCOMPARE(plot.effectiveXMaximum(), 6.0);
        QCOMPARE(range.count(), 1);
        QCOMPARE(interaction.count(), 1);
        // Setting the same range again, or a range with a non-finite bound, emits nothing more.
        plot.setXRange(5, 5);
        plot.setXRange(qQNaN(), 9);
        plot.setXRange(1, qInf());
        QCOMPARE(range.count(), 1);

        // A minimum of 8 is past the old maximum of 6, so the maximum is pushed up to keep the
        // window width positive.
        plot.setXMinimum(8);
        QCOMPARE(plot.xMinimum(), 8.0);
        QVERIFY(plot.xMaximum() >= 8.0 + 1e-6);

        plot.setAutoScroll(true);
        plot.setMaximumVisiblePoints(240);
        plot.setVisibleSpan(120);
        // With auto-scroll on, a span of 120 sets the point count to 120 + 1 = 121.
        QCOMPARE(plot.maximumVisiblePoints(), 121);
        // A point count of 1 is raised to 2, which gives a span of 1.
        plot.setMaximumVisiblePoints(1);
        QCOMPARE(plot.maximumVisiblePoints(), 2);
        QCOMPARE(plot.visibleSpan(), 1.0);
        // A NaN span is ignored.
        plot.setVisibleSpan(qQNaN());
        QCOMPARE(plot.visibleSpan(), 1.0);
    }

    // A visible span beyond the int range no longer turns into an out-of-range point count,
    // and no span makes the fixed window infinite.
    void hugeVisibleSpans_data()
    {
        QTest::addColumn<double>("span");
        QTest::newRow("three billion") << 3.0e9;
        QTest::newRow("1e300") << 1.0e300;
        QTest::newRow("largest double") << DBL_MAX;
        QTest::newRow("infinity") << qInf();
    }

    void hugeVisibleSpans()
    {
        QFETCH(double, span);
        RealtimePlotWidget plot;
        plot.resize(400, 240);
        plot.setSamples(QList<qreal>{1, 2, 3});
        plot.setXRange(10, 20);
        plot.setVisibleSpan(span);
        // The point count saturates at INT_MAX instead of overflowing an int.
        QCOMPARE(plot.maximumVisiblePoints(), INT_MAX);
        // Even an infinite span leaves the stored span and the fixed window finite.
        QVERIFY(std::isfinite(plot.visibleSpan()));
        QVERIFY(std::isfinite(plot.xMaximum()));
        QVERIFY(std::isfinite(plot.xMaximum() - plot.xMinimum()));
        // A non-null grab shows that painting completes with the huge span.
        QVERIFY(!plot.grab().isNull());
        plot.setAutoScroll(true);
        plot.appendPoint(1e6, 1);
        // With auto-scroll on and newest x 1e6, the huge span keeps the left edge at 0 rather than
        // 1e6 minus the span.
        QCOMPARE(plot.effectiveXMinimum(), 0.0);
        QVERIFY(!plot.grab().isNull());
    }

    void fittedYWindow()
    {
        RealtimePlotWidget plot;
        double yMin = 0;
        double yMax = 0;
        // With no samples the stored window -1..1 is used.
        plot.effectiveYRange(0, 10, yMin, yMax);
        QCOMPARE(yMin, -1.0);
        QCOMPARE(yMax, 1.0);
        // Ten samples of 3.0 have no spread, so the pad is 0.2.
        plot.setSamples(QList<qreal>(10, 3.0));
        plot.effectiveYRange(0, 10, yMin, yMax);
        QCOMPARE(yMin, 2.8);
        QCOMPARE(yMax, 3.2);
        QList<qreal> ramp;
        for (int i = 0; i <= 100; ++i)
            ramp.append(i);
        // 101 samples 0..100 have spread 100, so the pad is 12.
        plot.setSamples(ramp);
        plot.effectiveYRange(0, 100, yMin, yMax);
        QCOMPARE(yMin, -12.0);
        QCOMPARE(yMax, 112.0);
        // A window holding no sample shows the stored window.
        plot.effectiveYRange(200, 300, yMin, yMax);
        QCOMPARE(yMin, -1.0);
        QCOMPARE(yMax, 1.0);
        // A fixed y range turns automatic fitting off and is then used exactly as given.
        plot.setYRange(-5, 5);
        QVERIFY(!plot.autoYRange());
        plot.effectiveYRange(0, 100, yMin, yMax);
        QCOMPARE(yMin, -5.0);
        QCOMPARE(yMax, 5.0);
    }

    // Finite samples far apart overflow the fitted window; the plot falls back to the stored
    // window, keeps every coordinate finite and still draws.
    void extremeSamplesStayDrawable_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("y +-1e308") << QList<QPointF>{{0, -1e308}, {1, 1e308}, {2, 0}};
        QTest::newRow("y near the double limit") << QList<QPointF>{{0, DBL_MAX}, {1, -DBL_MAX}};
        QTest::newRow("x +-1e308") << QList<QPointF>{{-1e308, 1}, {1e308, 2}, {0, 3}};
        QTest::newRow("x and y extreme") << QList<QPointF>{{1e308, -1e308}, {-1e308, 1e308}};
        // Enough samples for the thinned paths: column reduction with block summaries, and
        // triangles for x that goes back and forth.
        QList<QPointF> dense;
        QList<QPointF> zigzag;
        // 13000 samples are enough to take the thinned paths; zigzag's x alternates, so that
        // series is non-monotonic.
        for (int i = 0; i < 13000; ++i) {
            dense.append(QPointF(i, i % 2 ? 1e308 : -1e308));
            zigzag.append(QPointF(i % 2 ? 1e308 : -1e308, i % 3 ? DBL_MAX : 0.5));
        }
        QTest::newRow("dense, y +-1e308") << dense;
        QTest::newRow("dense, x back and forth") << zigzag;
    }

    void extremeSamplesStayDrawable()
    {
        QFETCH(QList<QPointF>, points);
        // Each row runs once with the ring and once with chunked storage.
        for (const int capacity : {120000, 0}) {
            RealtimePlotWidget plot;
            plot.setCapacity(capacity);
            plot.resize(500, 300);
            // Raising the point count keeps every sample in the visible window.
            plot.setMaximumVisiblePoints(100000);
            for (const QPointF &p : points)
                plot.appendPoint(p.x(), p.y());
            QCOMPARE(plot.sampleCount(), points.size());
            const double xMin = plot.effectiveXMinimum();
            const double xMax = plot.effectiveXMaximum();
            double yMin = 0;
            double yMax = 0;
            plot.effectiveYRange(xMin, xMax, yMin, yMax);
            // The differences would overflow if the fit used the raw extremes; they stay finite
            // because the plot falls back to the stored window.
            QVERIFY(std::isfinite(xMax - xMin));
            QVERIFY(std::isfinite(yMax - yMin));
            const QPointF pixel = RealtimePlotWidget::dataToPixel(points.first(), plot.plotRect(), xMin, xMax, yMin, yMax);
            QVERIFY(std::isfinite(pixel.x()) && std::isfinite(pixel.y()));
            // Dense paths, the crosshair and the badges go through the same mapping.
            plot.setPointsVisible(true);
            // A mouse move at the plot's centre turns hover on, so the following grab also paints
            // the crosshair and badges.
            QMouseEvent move(QEvent::MouseMove, QPointF(250, 150), QPointF(250, 150), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&plot, &move);
            QVERIFY(plot.isHoverActive());
            QVERIFY(!plot.grab().isNull());
            // A y range whose width overflows a double is not taken: autoYRange stays on. The same
            // holds for the full-width x range and autoScroll.
            plot.setYRange(-1.7e308, 1.7e308);
            QVERIFY(plot.autoYRange());
            plot.setXRange(-DBL_MAX, DBL_MAX);
            QVERIFY(plot.autoScroll());
        }
    }

    void clearing()
    {
        RealtimePlotWidget plot;
        plot.addSeries(QStringLiteral("B"));
        QSignalSpy samples(&plot, &RealtimePlotWidget::samplesChanged);
        // Clearing a plot with no samples emits nothing.
        plot.clear();
        QCOMPARE(samples.count(), 0);
        plot.appendSample(1, 4.0);
        plot.appendSample(1, 5.0);
        samples.clear();
        // Clearing emits once and resets nextX, but keeps both series and their names, so x
        // restarts at 0.
        plot.clear();
        QCOMPARE(samples.count(), 1);
        QCOMPARE(plot.seriesAt(1)->nextX, 0.0);
        QCOMPARE(plot.seriesCount(), 2);
        QCOMPARE(plot.seriesAt(1)->name, QStringLiteral("B"));
        plot.appendSample(1, 6.0);
        QCOMPARE(plot.sampleAt(1, 0), QPointF(0, 6.0));
    }

    void seriesSettings()
    {
        RealtimePlotWidget plot;
        QSignalSpy series(&plot, &RealtimePlotWidget::seriesChanged);
        QSignalSpy appearance(&plot, &RealtimePlotWidget::appearanceChanged);
        QSignalSpy range(&plot, &RealtimePlotWidget::rangeChanged);
        QSignalSpy samples(&plot, &RealtimePlotWidget::samplesChanged);
        // A name that is only spaces gets the default "Series 2", while a name with outer spaces
        // is kept as given.
        QCOMPARE(plot.addSeries(QStringLiteral("  ")), 1);
        QCOMPARE(plot.seriesAt(1)->name, QStringLiteral("Series 2"));
        QCOMPARE(plot.addSeries(QStringLiteral(" TV "), QColor("#d99016")), 2);
        QCOMPARE(plot.seriesAt(2)->name, QStringLiteral(" TV "));
        QCOMPARE(plot.legendRects().size(), 3);
        QCOMPARE(series.count(), 2);
        QCOMPARE(samples.count(), 0);

        // seriesChanged reaches 4: the two adds, the first "PV" (the repeat is ignored) and the
        // reset of series 2 to "Series 3"; index 9 is ignored.
        plot.setSeriesName(0, QStringLiteral("PV"));
        plot.setSeriesName(0, QStringLiteral("PV"));
        plot.setSeriesName(2, QString());
        QCOMPARE(plot.seriesAt(2)->name, QStringLiteral("Series 3"));
        plot.setSeriesName(9, QStringLiteral("x"));
        QCOMPARE(series.count(), 4);

        // The repeated colour is ignored, so appearanceChanged counts only this call and
        // setCurveColor, which sets the colour of series 0.
        plot.setSeriesColor(1, QColor("#3b82f6"));
        plot.setSeriesColor(1, QColor("#3b82f6"));
        QCOMPARE(plot.seriesColor(1), QColor("#3b82f6"));
        plot.setCurveColor(QColor("#0f9f8f"));
        QCOMPARE(plot.curveColor(), QColor("#0f9f8f"));
        QCOMPARE(appearance.count(), 2);
        // An invalid colour makes series 0 follow the accent again; the accent is changed to show
        // this, then restored for the tests that follow.
        plot.setSeriesColor(0, QColor());
        const QColor accent = ThemeManager::instance()->accentColor();
        ThemeManager::instance()->setAccentColor(QColor("#c42b1c"));
        QCOMPARE(plot.curveColor(), QColor("#c42b1c"));
        ThemeManager::instance()->setAccentColor(accent);

        // Hiding a series emits rangeChanged, because hidden series drop out of the fit; the
        // repeat emits nothing.
        plot.setSeriesVisible(1, false);
        plot.setSeriesVisible(1, false);
        QCOMPARE(range.count(), 1);
        QVERIFY(!plot.seriesAt(1)->visible);

        series.clear();
        // Removing series 1 emits seriesChanged and samplesChanged once each; index 7 is ignored.
        plot.removeSeries(1);
        plot.removeSeries(7);
        QCOMPARE(plot.seriesCount(), 2);
        QCOMPARE(plot.legendRects().size(), 2);
        QCOMPARE(series.count(), 1);
        QCOMPARE(samples.count(), 1);
    }

    void viewModes()
    {
        RealtimePlotWidget plot;
        plot.setMaximumVisiblePoints(500);
        // A fixed x range of 10..30 sets the span to 20 and leaves the point count at 500.
        plot.setXRange(10, 30);
        plot.setYRange(0, 1);
        QCOMPARE(plot.visibleSpan(), 20.0);
        QCOMPARE(plot.maximumVisiblePoints(), 500);
        // With auto-scroll off the window follows the point count from its left edge.
        plot.setMaximumVisiblePoints(101);
        // Auto-scroll is off, so 101 points keep the left edge at 10 and move the right edge to 10
        // + 100 = 110.
        QCOMPARE(plot.xMaximum(), 110.0);
        QSignalSpy interaction(&plot, &RealtimePlotWidget::interactionChanged);
        // resetView turns both automatic modes back on with span 101 - 1 = 100; calling it again
        // still emits interactionChanged.
        plot.resetView();
        QVERIFY(plot.autoScroll() && plot.autoYRange());
        QCOMPARE(plot.visibleSpan(), 100.0);
        plot.resetView();
        QCOMPARE(interaction.count(), 2);
        plot.setXRange(0, 20);
        plot.viewAll();
        QVERIFY(plot.autoScroll() && plot.autoYRange());
        QCOMPARE(plot.visibleSpan(), 100.0);
    }

    void repaintsAreCoalescedForLargeWindows()
    {
        RealtimePlotWidget plot;
        plot.resize(400, 200);
        // The single-shot precise timer is what coalesces repaints.
        QTimer *timer = plot.findChild<QTimer *>();
        QVERIFY(timer && timer->isSingleShot());
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);

        // Up to max(2000, 4 x width) visible samples each change repaints at once.
        plot.setSamples(QList<qreal>(2000, 1.0));
        QVERIFY(!plot.isRepaintPending());
        QVERIFY(!timer->isActive());
        // The 2001st sample crosses the threshold, so the repaint waits for the timer: 1000 / 60
        // rounds up to 17 ms.
        plot.appendSample(1.0);
        QVERIFY(plot.isRepaintPending());
        QCOMPARE(timer->interval(), 17);
        QTRY_VERIFY_WITH_TIMEOUT(!plot.isRepaintPending(), VELMORIX_HANG_GUARD_MS);

        plot.appendSample(1.0);
        QVERIFY(plot.isRepaintPending());
        QSignalSpy rate(&plot, &RealtimePlotWidget::refreshRateChanged);
        // 25 Hz gives 1000 / 25 = 40 ms, and the pending repaint keeps the timer running.
        plot.setRefreshRate(25);
        QCOMPARE(timer->interval(), 40);
        QVERIFY(timer->isActive());
        // A rate of 0 turns coalescing off, drops the pending repaint and stops the timer.
        plot.setRefreshRate(0);
        QVERIFY(!plot.isRepaintPending());
        QVERIFY(!timer->isActive());
        QCOMPARE(rate.count(), 2);
        QCOMPARE(rate.last().at(0).toInt(), 0);
        // A negative rate is ignored, so no signal follows.
        plot.setRefreshRate(-4);
        QCOMPARE(rate.count(), 2);
        // Without coalescing every change repaints directly.
        plot.appendSample(1.0);
        QVERIFY(!plot.isRepaintPending());
    }

    void tickTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("text");
        // Each row pairs a value with its tick step; the step decides how many decimals show,
        // trailing zeros are dropped, and a NaN step still formats the value.
        QTest::newRow("two decimals") << 0.25 << 0.4 << "0.25";
        QTest::newRow("trailing zero dropped") << 1.5 << 0.5 << "1.5";
        QTest::newRow("whole step") << 100.0 << 20.0 << "100";
        QTest::newRow("small step") << 3.14159 << 0.004 << "3.1416";
        QTest::newRow("step between 1 and 2") << 2.25 << 1.5 << "2.3";
        QTest::newRow("negative") << -0.6 << 0.4 << "-0.6";
        QTest::newRow("tiny step") << 1.123456789 << 1e-9 << "1.12345679";
        QTest::newRow("no step") << 0.5 << qQNaN() << "0.5";
    }

    void tickTexts()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(QString, text);
        QCOMPARE(RealtimePlotWidget::formatTickValue(value, step), text);
    }

    void geometry()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        // At 600 x 300 the plot area has a left and right margin of 58, 18 at the top and 42 at
        // the bottom.
        QCOMPARE(plot.plotRect(), QRectF(58, 18, 484, 240));
        const QRectF r = plot.plotRect();
        // x 5 is the middle of 0..10: 58 + 484 / 2 = 300; y 0 is the middle of -1..1: 18 + 240 / 2
        // = 138.
        QCOMPARE(RealtimePlotWidget::dataToPixel(QPointF(5, 0), r, 0, 10, -1, 1), QPointF(300, 138));
        QCOMPARE(RealtimePlotWidget::pixelToData(QPointF(300, 138), r, 0, 10, -1, 1), QPointF(5, 0));
        // A window of no width still maps.
        QCOMPARE(RealtimePlotWidget::dataToPixel(QPointF(3, 3), r, 3, 3, 3, 3), QPointF(58, 258));
    }

    void nearestSample()
    {
        RealtimePlotWidget plot;
        plot.setSamples(QList<qreal>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // Samples have x equal to their index; the tie at 10.5 goes to the lower index, and 10.6
        // goes to 11.
        QCOMPARE(plot.nearestSampleIndex(0, 10.5, 0, 13), 10);
        QCOMPARE(plot.nearestSampleIndex(0, 10.6, 0, 13), 11);
        // An x before every sample gives the first index in the range.
        QCOMPARE(plot.nearestSampleIndex(0, -4, 0, 13), 0);
        // The search is limited to indices 2..8, so x 40 gives 8.
        QCOMPARE(plot.nearestSampleIndex(0, 40, 2, 9), 8);
        // An empty index range, or a series that does not exist, gives -1.
        QCOMPARE(plot.nearestSampleIndex(0, 4, 5, 5), -1);
        QCOMPARE(plot.nearestSampleIndex(3, 4, 0, 13), -1);
        plot.appendPoint(0, 4.2, 99);
        QCOMPARE(plot.nearestSampleIndex(0, 4.1, 0, 14), 4);
        // After the out-of-order x 4.2, an exact match still finds index 13.
        QCOMPARE(plot.nearestSampleIndex(0, 4.2, 0, 14), 13);
    }

    // Plot areas of 2 px or less paint only the card.
    void tinyWidgetsPaintOnlyTheCard_data()
    {
        QTest::addColumn<QSize>("size");
        // The margins take 58 + 58 = 116 of 118 px in width, or 18 + 42 = 60 of 62 px in height,
        // leaving a plot area of 2 px.
        QTest::newRow("118 wide") << QSize(118, 200);
        QTest::newRow("62 high") << QSize(300, 62);
    }

    void tinyWidgetsPaintOnlyTheCard()
    {
        QFETCH(QSize, size);
        RealtimePlotWidget plot;
        plot.resize(size);
        plot.setSamples(QList<qreal>{1, 2, 3});
        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        // Inside a 2 px border every pixel stays white.
        QCOMPARE(pixelsUnlike(image, QRect(QPoint(2, 2), size - QSize(4, 4)), Qt::white, 1), 0);
        // No legend is laid out, so its rect is null.
        QVERIFY(plot.legendRects().at(0).isNull());
    }

    void emptyStateAndSingleSample()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        const QRectF r = plot.plotRect();
        const int cy = int(r.center().y());
        // The dashed centre line of the empty state.
        QVERIFY(pixelsUnlike(image, QRect(int(r.left()) + 10, cy - 1, 300, 3), plotBackground()) > 50);

        // A single sample makes a one-point path with no fill polygon; it is drawn as a dot.
        plot.appendPoint(0.5, 0.0);
        image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        QCOMPARE(plot.seriesAt(0)->path.size(), 1);
        QVERIFY(plot.seriesAt(0)->fillPolygon.isEmpty());
        const QPointF dot = plot.seriesAt(0)->path.first();
        QVERIFY(WidgetPaintCheck::near(image.pixelColor(dot.toPoint()), plot.seriesColor(0), 30));
        // The dot is small: 5 px to its right the background shows.
        QVERIFY(WidgetPaintCheck::near(image.pixelColor(dot.toPoint() + QPoint(5, 0)), plotBackground(), 12));
    }

    // Thinned paths keep every column's extremes: a lone spike among 100,000 dense samples reaches
    // its pixel row, and the first and last samples are drawn, whatever the storage.
    void thinningKeepsSpikesAndEnds_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("spike");
        // The spike sits inside a block, so that block's summary has to carry it.
        QTest::newRow("ring, blocks stand in") << 120000 << 0 << 77777;
        // 256 * 200 + 255 = 51455 is the last slot of block 200, the edge of a summary.
        QTest::newRow("ring, spike at a block's last slot") << 120000 << 0 << 256 * 200 + 255;
        // 50000 earlier values fill a ring of 100000 past its end, so the kept samples wrap and
        // head moves off 0.
        QTest::newRow("ring, wrapped") << 100000 << 50000 << 41234;
        // With chunked storage the spike at 25600 is the first sample of block 100.
        QTest::newRow("unbounded") << 0 << 0 << 256 * 100;
    }

    void thinningKeepsSpikesAndEnds()
    {
        QFETCH(int, capacity);
        QFETCH(int, before);
        QFETCH(int, spike);
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setCapacity(capacity);
        plot.setMaximumVisiblePoints(100000);
        plot.setFillVisible(false);
        plot.setLegendVisible(false);
        plot.setCurveColor(QColor(200, 0, 0));
        // With before > 0 the ring keeps only the last 100000 of the total.
        const int total = before + 100000;
        QList<qreal> values;
        for (int i = 0; i < total; ++i)
            values.append(i - before == spike ? 100.0 : std::sin(i / 900.0) * 10.0);
        // Ends well apart from their neighbours, so that their own pixels show.
        values[before] = -40.0;
        values[total - 1] = 60.0;
        plot.setSamples(values);
        QCOMPARE(plot.sampleCount(), 100000);
        QCOMPARE(plot.seriesAt(0)->head != 0, before > 0);
        // A little room on both sides, so that the ends lie inside the clipped plot area.
        plot.setXRange(before - 500, total - 1 + 500);

        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        const PlotSeries *s = plot.seriesAt(0);
        QVERIFY(s->cachedDense);
        // The plot is 484 px wide: the thinned path holds at most 4 points per column plus 2 for
        // the ends, and more than one per column.
        QVERIFY(s->path.size() <= 4 * 484 + 2);
        QVERIFY(s->path.size() > 484);
        const QRectF r = plot.plotRect();
        const double xMin = plot.effectiveXMinimum();
        const double xMax = plot.effectiveXMaximum();
        double yMin = 0;
        double yMax = 0;
        plot.effectiveYRange(xMin, xMax, yMin, yMax);
        const QColor red(200, 0, 0);
        // The first sample, the spike and the last sample must each map exactly onto a path point
        // and leave red near that pixel.
        for (const int i : {0, spike, 99999}) {
            const QPointF p = RealtimePlotWidget::dataToPixel(plot.sampleAt(0, i), r, xMin, xMax, yMin, yMax);
            QVERIFY2(s->path.contains(p), qPrintable(QStringLiteral("sample %1 missing from the path").arg(i)));
            const int x = int(p.x());
            QVERIFY2(inkNear(image, x, int(std::lround(p.y())), red),
                     qPrintable(QStringLiteral("sample %1 not drawn at (%2, %3)").arg(i).arg(x).arg(p.y())));
        }
        // No other sample reaches the spike's row.
        const int spikeRow = int(std::lround(RealtimePlotWidget::dataToPixel(QPointF(0, 100), r, xMin, xMax, yMin, yMax).y()));
        const QPointF spikePixel = RealtimePlotWidget::dataToPixel(plot.sampleAt(0, spike), r, xMin, xMax, yMin, yMax);
        for (int x = int(r.left()) + 2; x < int(r.right()) - 2; ++x)
            if (std::abs(x - spikePixel.x()) > 3)
                QVERIFY(!inkNear(image, x, spikeRow, red, 0));

        // Every column's extremes are in the path.
        QList<double> columnMin(484, DBL_MAX);
        QList<double> columnMax(484, -DBL_MAX);
        for (int i = 0; i < 100000; ++i) {
            const QPointF sample = plot.sampleAt(0, i);
            const int c = std::clamp(int(std::floor(r.width() * (sample.x() - xMin) / (xMax - xMin))), 0, 483);
            columnMin[c] = std::min(columnMin[c], sample.y());
            columnMax[c] = std::max(columnMax[c], sample.y());
        }
        QList<double> pathYs;
        for (const QPointF &p : s->path)
            pathYs.append(RealtimePlotWidget::pixelToData(p, r, xMin, xMax, yMin, yMax).y());
        // Path points are mapped back to data and compared with a 1e-6 tolerance.
        auto inPath = [&](double y) {
            return std::any_of(pathYs.cbegin(), pathYs.cend(), [y](double v) { return std::abs(v - y) < 1e-6; });
        };
        for (int c = 0; c < 484; ++c)
            QVERIFY2(columnMin[c] == DBL_MAX || (inPath(columnMin[c]) && inPath(columnMax[c])),
                     qPrintable(QStringLiteral("column %1: %2 %3").arg(c).arg(columnMin[c]).arg(columnMax[c])));
    }

    // A dense series is drawn as one unbroken line, and its fill lies under it: tinted below the
    // curve, untouched above it.
    void denseCurveAndFill()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setMaximumVisiblePoints(20000);
        plot.setLegendVisible(false);
        plot.setGridVisible(false);
        plot.setCurveColor(QColor(200, 0, 0));
        QList<qreal> values;
        // A step from 0 to 10 halfway through the 20000 samples.
        for (int i = 0; i < 20000; ++i)
            values.append(i < 10000 ? 0.0 : 10.0);
        plot.setSamples(values);
        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        QVERIFY(plot.seriesAt(0)->cachedDense);
        const QRectF r = plot.plotRect();
        double yMin = 0;
        double yMax = 0;
        plot.effectiveYRange(0, 19999, yMin, yMax);
        const int low = int(RealtimePlotWidget::dataToPixel(QPointF(0, 0), r, 0, 19999, yMin, yMax).y());
        const int high = int(RealtimePlotWidget::dataToPixel(QPointF(0, 10), r, 0, 19999, yMin, yMax).y());
        const QColor red(200, 0, 0);
        for (int x = int(r.left()) + 2; x < int(r.right()) - 2; ++x) {
            const bool leftHalf = x < r.center().x() - 2;
            const bool rightHalf = x > r.center().x() + 2;
            // An unbroken line: every left-half column has red on the low row, and every
            // right-half column on the high row.
            if (leftHalf)
                QVERIFY(inkNear(image, x, low, red, 1, 10));
            if (rightHalf)
                QVERIFY(inkNear(image, x, high, red, 1, 10));
            if (leftHalf)
                QVERIFY(WidgetPaintCheck::near(image.pixelColor(x, low - 6), QColor(248, 250, 252), 1));
            if (rightHalf) {
                // Near the top the gradient is strong enough to see.
                QVERIFY(!WidgetPaintCheck::near(image.pixelColor(x, high + 6), QColor(248, 250, 252), 10));
                QVERIFY(WidgetPaintCheck::near(image.pixelColor(x, high - 6), QColor(248, 250, 252), 1));
            }
        }
        // The step itself is drawn: the column at the centre holds both levels.
        const int centre = int(RealtimePlotWidget::dataToPixel(QPointF(9999.5, 0), r, 0, 19999, yMin, yMax).x());
        for (int y = high + 1; y < low; ++y)
            QVERIFY(inkNear(image, centre, y, red, 0, 10));
    }

    // One older x makes a series non-monotonic: drawn whole whatever the window and thinned by
    // triangles to at most two points per column, its first and last samples included.
    void nonMonotonicSeriesAreDrawnWhole()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        // Only 100 points would normally be visible.
        plot.setMaximumVisiblePoints(100);
        QList<qreal> values;
        for (int i = 0; i < 100000; ++i)
            values.append(std::cos(i / 300.0));
        plot.appendSamples(values);
        // x 50 is far behind nextX, which makes the series non-monotonic.
        plot.appendPoint(0, 50, 3);
        QVERIFY(!plot.seriesAt(0)->monotonic);
        int first = -1;
        int end = -1;
        // Even for the window 0..10 the index range covers every sample, 0 up to the count 100001.
        plot.visibleIndexRange(0, 0, 10, first, end, true);
        QCOMPARE(first, 0);
        QCOMPARE(end, 100001);
        plot.grab();
        const PlotSeries *s = plot.seriesAt(0);
        QVERIFY(s->cachedDense);
        // 968 = 2 * 484, at most two points per column.
        QVERIFY(s->path.size() <= 968);
        QVERIFY(s->path.size() > 900);
        const QRectF r = plot.plotRect();
        double yMin = 0;
        double yMax = 0;
        plot.effectiveYRange(plot.effectiveXMinimum(), plot.effectiveXMaximum(), yMin, yMax);
        // The first and last path points are samples 0 and 100000 mapped to pixels.
        QCOMPARE(s->path.first(), RealtimePlotWidget::dataToPixel(plot.sampleAt(0, 0), r, plot.effectiveXMinimum(),
                                                                  plot.effectiveXMaximum(), yMin, yMax));
        QCOMPARE(s->path.last(), RealtimePlotWidget::dataToPixel(plot.sampleAt(0, 100000), r, plot.effectiveXMinimum(),
                                                                 plot.effectiveXMaximum(), yMin, yMax));
    }

    void pathCacheFollowsTheData()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setSamples(QList<qreal>{1, 3, 2, 5});
        plot.grab();
        const PlotSeries *s = plot.seriesAt(0);
        // After painting, the cached path carries the series' current revision.
        QCOMPARE(s->cachedRevision, s->revision);
        QCOMPARE(s->path.size(), 4);
        // The fill polygon is the 4 path points plus two points on the plot's bottom edge,
        // starting there.
        QCOMPARE(s->fillPolygon.size(), 6);
        QCOMPARE(s->fillPolygon.first().y(), plot.plotRect().bottom());
        plot.appendSample(4);
        // Appending drops the cached path until the next paint rebuilds it with 5 points.
        QCOMPARE(s->cachedFirst, -1);
        QVERIFY(s->path.isEmpty());
        plot.grab();
        QCOMPARE(s->path.size(), 5);
        QCOMPARE(s->cachedRevision, s->revision);
    }

    void gridAndLabels()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setSamples(QList<qreal>{1, 2, 3});
        // With the plot area at 58, 18, 484 x 240, these rects cover the left margin and the strip
        // below the plot where the tick labels are drawn.
        const QRect yLabels(4, 10, 44, 250);
        const QRect xLabels(30, 266, 540, 14);
        QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        QVERIFY(pixelsUnlike(image, yLabels, Qt::white) > 20);
        QVERIFY(pixelsUnlike(image, xLabels, Qt::white) > 20);
        plot.setGridVisible(false);
        image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        // Hiding the grid removes the tick labels as well.
        QCOMPARE(pixelsUnlike(image, yLabels, Qt::white), 0);
        QCOMPARE(pixelsUnlike(image, xLabels, Qt::white), 0);
    }

    // The badge of a series whose newest sample is right of a fixed window sits at the last
    // sample inside it.
    void valueBadgeUsesTheLastSampleInTheWindow()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setCurveColor(QColor(0, 0, 220));
        // With x 0..4 fixed, the newest sample (5, 20) lies outside the window, so the badge
        // belongs at (4, 10).
        plot.setSamples(QList<qreal>{0, 0, 0, 10, 10, 20});
        plot.setXRange(0, 4);
        plot.setYRange(-2, 22);
        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        const QRectF r = plot.plotRect();
        // The probe sits 20 px into the right margin.
        const int x = int(r.right()) + 20;
        const int insideRow = int(RealtimePlotWidget::dataToPixel(QPointF(4, 10), r, 0, 4, -2, 22).y());
        const int beyondRow = int(RealtimePlotWidget::dataToPixel(QPointF(5, 20), r, 0, 4, -2, 22).y());
        // The badge fill is the curve colour at alpha 34 blended over white.
        const QColor badge = WidgetPaintCheck::over(QColor(0, 0, 220, 34), Qt::white);
        QVERIFY(WidgetPaintCheck::near(image.pixelColor(x - 12, insideRow - 5), badge, 6));
        // At the row of y 20 the margin stays white, so no badge is drawn for the sample outside
        // the window.
        QVERIFY(WidgetPaintCheck::near(image.pixelColor(x - 12, beyondRow), Qt::white, 2));
    }

    void legendEntries()
    {
        RealtimePlotWidget plot;
        plot.resize(600, 300);
        plot.setSeriesName(0, QStringLiteral("PV"));
        plot.addSeries(QStringLiteral("SV"), QColor(0, 0, 220));
        plot.setSeriesVisible(1, false);
        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::white);
        const QList<QRectF> rects = plot.legendRects();
        QCOMPARE(rects.size(), 2);
        QVERIFY(!rects.at(0).isNull() && !rects.at(1).isNull());
        // Legend entries start 8 px below the top of the plot area and are 16 px apart.
        QCOMPARE(rects.at(0).top(), plot.plotRect().top() + 8);
        QCOMPARE(rects.at(1).left(), rects.at(0).right() + 16);
        // The hidden entry is dimmed to the text colour at alpha 82.
        const QPoint line(int(rects.at(1).left()) + 5, int(rects.at(1).center().y()));
        // The hidden series' line is drawn in the dimmed text colour, not in its own blue.
        QVERIFY(inkNear(image, line.x(), line.y(), WidgetPaintCheck::over(QColor(31, 31, 31, 82), plotBackground()), 1, 12));
        QVERIFY(!inkNear(image, line.x(), line.y(), QColor(0, 0, 220), 1, 40));
        const QPoint shown(int(rects.at(0).left()) + 5, int(rects.at(0).center().y()));
        QVERIFY(inkNear(image, shown.x(), shown.y(), plot.seriesColor(0), 1, 30));

        plot.setLegendVisible(false);
        plot.grab();
        // With the legend off, the next paint leaves every legend rect null.
        QVERIFY(plot.legendRects().at(0).isNull() && plot.legendRects().at(1).isNull());
    }

    void darkTheme()
    {
        ThemeManager::instance()->setTheme(Theme::Dark);
        RealtimePlotWidget plot;
        plot.resize(400, 240);
        const QImage image = WidgetPaintCheck::renderOn(&plot, Qt::black);
        // In the Dark theme the margin pixel at (20, 120) is one grey and the plot area pixel at
        // (190, 70) a darker one.
        QCOMPARE(image.pixelColor(20, 120), QColor(32, 32, 32));
        QCOMPARE(image.pixelColor(190, 70), QColor(18, 18, 18));
        WidgetPaintCheck::saveThemeSnapshots(&plot, QStringLiteral("realtime-plot-empty"));
    }
};

// QTEST_MAIN supplies main; the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestRealtimePlot)
#include "tst_realtimeplot.moc"
