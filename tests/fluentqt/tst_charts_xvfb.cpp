// The plots and charts on a real X server: the live plot of the four dynamic variables as the
// generic device page builds it, followed by the real pointer, and every chart kind, each
// saved in both themes when VELMORIX_SNAPSHOT_DIR is set.
#include "fluentqt/charts/audiowaveformwidget.h"
#include "fluentqt/charts/chartwidget.h"
#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace FluentQt;

namespace {

// Pixels of the image close to the colour.
int pixelsNear(const QImage &image, const QColor &color, int tolerance = 24)
{
    // Counts every pixel that WidgetPaintCheck::near accepts within the tolerance, 24 by default.
    // The scan visits all width x height pixels, which is 288,800 for the 760 x 380 plot.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (WidgetPaintCheck::near(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

} // namespace

// Each slot shows its widget and waits for exposure, so real pointer moves and grabs reach the
// painting code.
class TestChartsXvfb : public QObject
{
    Q_OBJECT

private slots:
    // The theme manager is shared by all tests, so each one starts in light.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // With a visible span of 120, the maximum visible point count reads back as 121 rather than
    // the 240 requested, before any data arrive.
    void liveDynamicVariables()
    {
        RealtimePlotWidget plot;
        plot.resize(760, 380);
        plot.setCapacity(3600);
        plot.setMaximumVisiblePoints(240);
        plot.setVisibleSpan(120);
        QCOMPARE(plot.maximumVisiblePoints(), 121);
        plot.setAutoScroll(true);
        plot.setAutoYRange(true);
        plot.setFillVisible(false);
        plot.setPointsVisible(false);
        plot.setLegendVisible(true);
        plot.setSeriesName(0, QStringLiteral("PV"));
        plot.setSeriesColor(0, QColor("#0f9f8f"));
        plot.addSeries(QStringLiteral("SV"), QColor("#3b82f6"));
        plot.addSeries(QStringLiteral("TV"), QColor("#d99016"));
        plot.addSeries(QStringLiteral("QV"), QColor("#a855f7"));
        // Polled every half second for five minutes.
        for (int k = 0; k <= 600; ++k) {
            // k from 0 to 600 gives 601 points per series, with t running from 0 to 300. With
            // auto-scroll the window shows the last 120 units, 180 to 300.
            const double t = k * 0.5;
            plot.appendPoint(0, t, 4.0 + 1.5 * std::sin(t / 9.0));
            plot.appendPoint(1, t, 2.0 + 0.8 * std::cos(t / 14.0));
            plot.appendPoint(2, t, 6.5 + 0.3 * std::sin(t / 4.0));
            plot.appendPoint(3, t, 1.0 + 0.05 * t / 10.0);
        }
        QCOMPARE(plot.effectiveXMinimum(), 180.0);
        QCOMPARE(plot.effectiveXMaximum(), 300.0);

        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot, VELMORIX_HANG_GUARD_MS));
        QSignalSpy moved(&plot, &RealtimePlotWidget::crosshairMoved);
        // The offset right and down from the plot centre keeps the pointer inside the plot area,
        // and the reported crosshair x must fall in the visible window.
        const QPoint at = plot.plotRect().center().toPoint() + QPoint(80, 30);
        QTest::mouseMove(&plot, at);
        QTRY_VERIFY(moved.count() > 0);
        QTRY_VERIFY(plot.isHoverActive());
        const QPointF point = moved.last().at(0).toPointF();
        QVERIFY(point.x() > 180 && point.x() < 300);

        // Each series colour must cover more than 100 pixels of the grab, which shows that all
        // four lines are painted.
        const QImage image = plot.grab().toImage();
        for (const char *color : {"#0f9f8f", "#3b82f6", "#d99016", "#a855f7"})
            QVERIFY2(pixelsNear(image, QColor(color)) > 100, color);
        WidgetPaintCheck::saveThemeSnapshots(&plot, QStringLiteral("realtime-plot-live"));

        // Leaving the widget takes the crosshair away.
        QTest::mouseMove(&plot, QPoint(-40, -40));
        QTRY_VERIFY(!plot.isHoverActive());
    }

    // Each row gives a snapshot name, a chart option as JSON, and a pointer position over some
    // part of that chart.
    void chartKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QPoint>("hover");
        QTest::newRow("lines and bars") << "chart-cartesian"
                                        << QByteArray(R"({"title":{"text":"每日流量"},
            "xAxis":{"data":["周一","周二","周三","周四","周五","周六","周日"]},
            "series":[{"name":"流量","type":"bar","data":[12,18,9,22,16,7,11]},
                      {"name":"均值","type":"line","areaStyle":{},"data":[10,14,12,17,15,11,10]}]})")
                                        << QPoint(300, 180);
        QTest::newRow("scatter") << "chart-scatter" << QByteArray(R"({"xAxis":{"name":"温度"},"yAxis":{"name":"压力"},
            "series":[{"name":"A","type":"scatter","data":[[3,4],[5,7],[7,6],[9,12]]},
                      {"name":"B","type":"scatter","data":[[2,9],[6,3],[8,10]]}]})")
                                 << QPoint(260, 150);
        QTest::newRow("pie") << "chart-pie" << QByteArray(R"({"series":[{"type":"pie","data":[
            {"name":"正常","value":62},{"name":"警告","value":23},{"name":"故障","value":9},{"name":"离线","value":6}]}]})")
                             << QPoint(300, 110);
        QTest::newRow("gauge") << "chart-gauge"
                               << QByteArray(R"({"series":[{"type":"gauge","data":[{"name":"负荷","value":64}]}]})")
                               << QPoint(10, 10);
        QTest::newRow("radar") << "chart-radar" << QByteArray(R"({"radar":{"indicator":[
            {"name":"精度","max":100},{"name":"稳定","max":100},{"name":"响应","max":100},{"name":"功耗","max":100},{"name":"寿命","max":100}]},
            "series":[{"type":"radar","data":[{"name":"变送器 A","value":[90,70,85,60,75]},{"name":"变送器 B","value":[65,90,60,85,80]}]}]})")
                               << QPoint(260, 60);
        QTest::newRow("heatmap") << "chart-heatmap" << QByteArray(R"({"xAxis":{"data":["00时","06时","12时","18时"]},
            "yAxis":{"data":["PV","SV","TV"]},
            "series":[{"type":"heatmap","data":[[0,0,3],[1,0,8],[2,0,5],[3,0,1],[0,1,6],[1,1,2],[2,1,9],[3,1,4],[0,2,7],[1,2,5],[2,2,3],[3,2,10]]}]})")
                                 << QPoint(200, 100);
    }

    // The chart signals loadFinished when its entrance ends, and only then is the pointer moved.
    // More than 2000 of the 166,400 pixels must differ from the light background (249, 249, 249)
    // within a tolerance of 2, so each kind draws more than an empty canvas.
    void chartKinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, option);
        QFETCH(QPoint, hover);
        ChartWidget chart;
        chart.resize(520, 320);
        chart.setOption(QJsonDocument::fromJson(option).object());
        QVERIFY(!chart.option().isEmpty());
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart, VELMORIX_HANG_GUARD_MS));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QTest::mouseMove(&chart, hover);
        QTRY_VERIFY(chart.isHovering());
        const QImage image = chart.grab().toImage();
        QVERIFY(image.width() * image.height() - pixelsNear(image, QColor(249, 249, 249), 2) > 2000);
        WidgetPaintCheck::saveThemeSnapshots(&chart, name);
    }

    // 800 levels, each |sin| scaled by a factor between 0.4 and 1, stay within 0 to 1; the
    // progress is set to 0.35 before the snapshot.
    void waveform()
    {
        AudioWaveformWidget waveform;
        waveform.resize(640, 180);
        QList<double> levels;
        for (int i = 0; i < 800; ++i)
            levels.append(std::abs(std::sin(i / 23.0)) * (0.4 + 0.6 * std::abs(std::cos(i / 97.0))));
        waveform.setSamples(levels);
        waveform.setProgress(0.35);
        waveform.show();
        QVERIFY(QTest::qWaitForWindowExposed(&waveform, VELMORIX_HANG_GUARD_MS));
        WidgetPaintCheck::saveThemeSnapshots(&waveform, QStringLiteral("audio-waveform-levels"));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestChartsXvfb)
#include "tst_charts_xvfb.moc"
