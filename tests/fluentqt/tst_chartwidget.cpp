/*
 * Checks the chart code in two layers. Pure helpers such as nice ceilings, number text, easing,
 * staggering and option parsing are called directly. Renderers draw with a QPainter onto a
 * PaintRecorder device whose engine keeps each shape and text, so tests assert on geometry, fills
 * and strings rather than pixels. Direct renders use the fixed kBounds, and cartesian expectations
 * come from kPlot, the plot rectangle for those bounds without title or legend. Widget tests show
 * a ChartWidget and wait for loadFinished. Each test resets the theme to light, because
 * darkColours switches it.
 */
#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/charts/chartpalette.h"
#include "fluentqt/charts/chartrenderers.h"
#include "fluentqt/charts/chartseries.h"
#include "fluentqt/charts/chartwidget.h"
#include "fluentqt/foundation/thememanager.h"
#include "paintrecorder.h"
#include "widgetpaintcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QtTest>

#include <cmath>

using namespace FluentQt;
using PaintRecorder::Device;
using PaintRecorder::Engine;

namespace {

// These bounds span x 10 to 590 and y 10 to 390. kPlot leaves 58 px on the left, 24 above, 28 on
// the right and 44 below, so the plot spans 68 to 562 across and 34 to 346 down.
const QRectF kBounds(10, 10, 580, 380);
// cartesianPlotRect of kBounds without title and legend.
const QRectF kPlot(68, 34, 494, 312);

// Parses an option literal. QJsonDocument yields an empty object for text that is not a JSON
// object.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

using Renderer = void (*)(QPainter *, const QRectF &, const QJsonObject &, double, bool, const QPointF &);

// What a renderer draws at the given progress, with the pointer at hover when one is given.
std::unique_ptr<Device> render(Renderer renderer, const QJsonObject &option, double progress = 1.0,
                               std::optional<QPointF> hover = std::nullopt)
{
    // The painter is local, so it ends painting as the function returns, after the device has been
    // moved into the result, and the recorded engine is then complete. Without a hover point, the
    // renderer gets false and a null point.
    auto device = std::make_unique<Device>();
    QPainter painter(device.get());
    renderer(&painter, kBounds, option, progress, hover.has_value(), hover.value_or(QPointF()));
    return device;
}

std::unique_ptr<Device> renderGauge(const QJsonObject &option, double progress = 1.0)
{
    // The gauge renderer takes no hover arguments, so it cannot go through render().
    auto device = std::make_unique<Device>();
    QPainter painter(device.get());
    paintGaugeChart(&painter, kBounds, option, progress);
    return device;
}

// The horizontal centre of a drawn text.
double textCentre(const PaintRecorder::Text &text)
{
    // The baseline point is the text's left end, so adding half its advance in the recorded font
    // gives the centre.
    return text.baseline.x() + QFontMetricsF(text.font).horizontalAdvance(text.text) / 2;
}

QColor accent()
{
    // Alpha is forced to 255 so that the colour compares equal to opaque accent fills.
    QColor color = ThemeManager::instance()->accentColor();
    color.setAlpha(255);
    return color;
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// Ellipses of a given radius, by their centres.
QList<QPointF> circles(const Engine *engine, double radius)
{
    // Matches shapes whose bounding box is a square with side 2 x radius, within 0.01. This picks
    // out scatter markers, hover halos and highlight dots by their size.
    QList<QPointF> centres;
    for (const PaintRecorder::Shape &shape : engine->shapes) {
        const QRectF b = shape.bounds();
        if (std::abs(b.width() - 2 * radius) < 0.01 && std::abs(b.height() - 2 * radius) < 0.01)
            centres.append(b.center());
    }
    return centres;
}

// Compares points axis by axis. This file does not use WidgetPaintCheck's namespace, so this
// near() does not clash with its colour version.
bool near(const QPointF &a, const QPointF &b, double tolerance = 0.01)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

class TestChartWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // niceCeiling rounds up to 1, 2, 5 or 10 times a power of ten: 1.01 goes to 2, 5.01 and 7 go
    // to 10, and 0.3 goes to 0.5. Zero, negative and non-finite inputs all give 1.
    void niceCeilings_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("ceiling");
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("1.01") << 1.01 << 2.0;
        QTest::newRow("5") << 5.0 << 5.0;
        QTest::newRow("5.01") << 5.01 << 10.0;
        QTest::newRow("7") << 7.0 << 10.0;
        QTest::newRow("0.3") << 0.3 << 0.5;
        QTest::newRow("20") << 20.0 << 20.0;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -3.0 << 1.0;
        QTest::newRow("infinite") << qInf() << 1.0;
        QTest::newRow("not a number") << qQNaN() << 1.0;
    }

    void niceCeilings()
    {
        QFETCH(double, x);
        QFETCH(double, ceiling);
        QCOMPARE(niceCeiling(x), ceiling);
    }

    // Trailing zeros are dropped, so 20.0 prints as 20, and 99.96 is expected to print as 100.
    void chartNumbers_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("20.0") << 20.0 << "20";
        QTest::newRow("0.5") << 0.5 << "0.5";
        QTest::newRow("1.25") << 1.25 << "1.25";
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("3") << 3.0 << "3";
        QTest::newRow("150") << 150.0 << "150";
        QTest::newRow("-0.5") << -0.5 << "-0.5";
        QTest::newRow("99.96") << 99.96 << "100";
    }

    void chartNumbers()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(formatChartNumber(x), text);
    }

    // easeOutCubic(0.5) is 1 - 0.5^3 = 0.875, and inputs outside 0 to 1 clamp. At full progress
    // every staggered item is done. At 0.42 the last of two or more items has not started, and a
    // single item follows the plain curve. scaledAboutCenter keeps the centre: 10 x 20 at 0.5
    // becomes 5 x 10 at (2.5, 5), and a factor of 4 is limited to the original size.
    void easing()
    {
        QCOMPARE(easeOutCubic(0.5), 0.875);
        QCOMPARE(easeOutCubic(-1), 0.0);
        QCOMPARE(easeOutCubic(3), 1.0);
        for (int n : {1, 2, 5})
            for (int i = 0; i < n; ++i)
                QCOMPARE(staggeredProgress(1.0, i, n), 1.0);
        for (int n : {2, 3, 9})
            QCOMPARE(staggeredProgress(0.42, n - 1, n), 0.0);
        QCOMPARE(staggeredProgress(0.5, 0, 1), 0.875);
        // Items beyond the count are treated as the last one.
        QCOMPARE(staggeredProgress(0.7, 12, 3), staggeredProgress(0.7, 2, 3));
        QCOMPARE(scaledAboutCenter(QRectF(0, 0, 10, 20), 0.5), QRectF(2.5, 5, 5, 10));
        QCOMPARE(scaledAboutCenter(QRectF(0, 0, 10, 20), 4), QRectF(0, 0, 10, 20));
    }

    // An axis given as an array uses its first object. Categories turn numbers into text and null
    // into an empty string, and an index past the end gives an empty object. Data entries become
    // values: a number as is, a pair its second element (also kept as a point), an object its
    // value, and anything else, the one-element [5] included, 0. areaStyle counts even when null,
    // type defaults to line, and the bare 7 still becomes a series. Only an object title with text
    // yields a title.
    void optionReading()
    {
        const QJsonObject option = json(R"({"xAxis":[{"data":[1,"b",2.5,null]}],
            "series":[{"name":"A","data":[3,[1,7],[5],{"value":4},"x",true],"areaStyle":null,"yAxisIndex":1},
                      {"type":"bar"}, 7]})");
        QCOMPARE(axisCategories(option, QStringLiteral("xAxis")), (QStringList{"1", "b", "2.5", ""}));
        QCOMPARE(axisCategories(json(R"({"xAxis":[]})"), QStringLiteral("xAxis")), QStringList());
        QCOMPARE(axisObject(option, QStringLiteral("xAxis"), 3), QJsonObject());
        const QList<ChartSeries> series = parseChartSeries(option);
        QCOMPARE(series.size(), 3);
        QCOMPARE(series.at(0).name, QStringLiteral("A"));
        QCOMPARE(series.at(0).type, QStringLiteral("line"));
        QCOMPARE(series.at(0).values, (QList<double>{3, 7, 0, 4, 0, 0}));
        QCOMPARE(series.at(0).points, QList<QPointF>{QPointF(1, 7)});
        QVERIFY(series.at(0).areaStyle);
        QCOMPARE(series.at(0).yAxisIndex, 1);
        QCOMPARE(series.at(1).type, QStringLiteral("bar"));
        QVERIFY(!series.at(1).areaStyle);
        QCOMPARE(series.at(2).type, QStringLiteral("line"));
        QCOMPARE(chartTitle(json(R"({"title":{"text":"温度"}})")), QStringLiteral("温度"));
        QCOMPARE(chartTitle(json(R"({"title":"温度"})")), QString());
    }

    // An equal option emits no optionChanged. Text that fails to parse, a JSON array and an empty
    // string are all ignored and keep the stored option. The theme is trimmed and lower-cased,
    // blank text means auto, and setting auto again is no change, so the spy ends at 2.
    void optionAndThemeSignals()
    {
        ChartWidget chart;
        QCOMPARE(chart.chartTheme(), QStringLiteral("auto"));
        QCOMPARE(chart.sizeHint(), QSize(520, 320));
        QVERIFY(chart.hasMouseTracking());
        QSignalSpy option(&chart, &ChartWidget::optionChanged);
        QSignalSpy theme(&chart, &ChartWidget::chartThemeChanged);
        const QJsonObject pie = json(R"({"series":[{"type":"pie"}]})");
        chart.setOption(pie);
        chart.setOption(pie);
        QCOMPARE(option.count(), 1);
        QCOMPARE(option.first().at(0).toJsonObject(), pie);
        for (const QString &bad : {QStringLiteral("[1, 2]"), QStringLiteral("{broken"), QString()})
            chart.setOptionJson(bad);
        QCOMPARE(option.count(), 1);
        QCOMPARE(chart.option(), pie);
        chart.setOptionJson(QStringLiteral(R"({"series":[{"type":"gauge"}]})"));
        QCOMPARE(option.count(), 2);
        QCOMPARE(chart.property("option").toJsonObject(), json(R"({"series":[{"type":"gauge"}]})"));

        chart.setChartTheme(QStringLiteral("  Dark "));
        QCOMPARE(chart.chartTheme(), QStringLiteral("dark"));
        QCOMPARE(theme.count(), 1);
        QCOMPARE(theme.first().at(0).toString(), QStringLiteral("dark"));
        chart.setChartTheme(QStringLiteral("   "));
        QCOMPARE(chart.chartTheme(), QStringLiteral("auto"));
        chart.setChartTheme(QString());
        QCOMPARE(theme.count(), 2);
    }

    // Every stored change, and reload, replays the entrance; an equal option does not.
    void entranceAnimation()
    {
        // The entrance is a 900 ms OutCubic animation whose end leaves progress at 1 and emits
        // loadFinished(true). The spy is attached before show() so that the first run is caught.
        ChartWidget chart;
        chart.resize(400, 300);
        chart.setOption(json(R"({"series":[{"type":"bar","data":[1,2]}]})"));
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(chart.progress(), 1.0);
        QCOMPARE(chart.animation()->duration(), 900);
        QCOMPARE(chart.animation()->easingCurve().type(), QEasingCurve::OutCubic);

        // The option is the same as the stored one, so the animation does not restart and progress
        // is still 1 after 50 ms.
        chart.setOption(json(R"({"series":[{"type":"bar","data":[1,2]}]})"));
        QTest::qWait(50);
        QCOMPARE(chart.progress(), 1.0);
        QCOMPARE(chart.animation()->state(), QAbstractAnimation::Stopped);

        chart.reload();
        QTRY_COMPARE(chart.animation()->state(), QAbstractAnimation::Running);
        QVERIFY(chart.progress() < 1.0);
        // A run interrupted by a new option emits nothing; the new run finishes once.
        chart.setChartTheme(QStringLiteral("light"));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 2);
    }

    // Theme changes repaint only a chart that follows the library theme; accent changes always.
    void themeChangesRepaint()
    {
        // A chart on auto repaints on effectiveThemeChanged. Once it is set to dark explicitly, a
        // switch back to light brings no paint within 100 ms, while an accent change still
        // repaints without restarting the entrance. The wait after setChartTheme lets the entrance
        // it restarts finish before counting begins.
        ChartWidget chart;
        chart.resize(300, 200);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        WidgetPaintCheck::PaintCounter counter;
        chart.installEventFilter(&counter);

        // The signals alone, without the restyling of every widget a theme switch brings.
        ThemeManager *manager = ThemeManager::instance();
        emit manager->effectiveThemeChanged(Theme::Dark);
        QTRY_VERIFY(counter.paints > 0);
        chart.setChartTheme(QStringLiteral("dark"));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QTest::qWait(50);
        counter.paints = 0;
        emit manager->effectiveThemeChanged(Theme::Light);
        QTest::qWait(100);
        QCOMPARE(counter.paints, 0);
        emit manager->accentColorChanged(QColor("#c42b1c"));
        QTRY_VERIFY(counter.paints > 0);
        QCOMPARE(chart.animation()->state(), QAbstractAnimation::Stopped);
    }

    // The type of the first series picks the renderer, exactly as written.
    void firstSeriesPicksTheKind_data()
    {
        // Each row names a text only the chosen renderer draws: the pie legend A  1, the gauge's
        // 40%, the radar legend with the item's mean (1, 2, 3 averages 2), and the heatmap cell
        // value 7. For a type spelt Pie the expected text is the cartesian axis label 0.25,
        // because the match is case-sensitive. With no series, only the title T is expected.
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pie") << QByteArray(R"({"series":[{"type":"pie","data":[{"name":"A","value":1}]}]})") << "A  1";
        QTest::newRow("Pie is cartesian") << QByteArray(R"({"series":[{"type":"Pie","data":[{"name":"A","value":1}]}]})")
                                          << "0.25";
        QTest::newRow("gauge") << QByteArray(R"({"series":[{"type":"gauge","data":[{"value":40}]}]})") << "40%";
        QTest::newRow("radar") << QByteArray(R"({"radar":{"indicator":[{"name":"a"},{"name":"b"},{"name":"c"}]},
                                               "series":[{"type":"radar","data":[{"value":[1,2,3]}]}]})")
                               << "Series 1  2";
        QTest::newRow("heatmap") << QByteArray(R"({"xAxis":{"data":["x"]},"yAxis":{"data":["y"]},
                                                 "series":[{"type":"heatmap","data":[[0,0,7]]}]})")
                                 << "7";
        QTest::newRow("no series") << QByteArray(R"({"title":{"text":"T"}})") << "T";
    }

    void firstSeriesPicksTheKind()
    {
        QFETCH(QByteArray, option);
        QFETCH(QString, expected);
        ChartWidget chart;
        chart.resize(600, 400);
        chart.setOption(json(option.constData()));
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        // Rendering into a recording device the size of the widget captures its texts. On failure,
        // all recorded texts are joined into the message.
        Device device(QSize(600, 400));
        chart.render(&device);
        QVERIFY2(device.engine()->findText(expected), qPrintable(device.engine()->textList().join(QLatin1Char('|'))));
        // The background covers the widget.
        QVERIFY(!device.engine()->filledWith(QColor(249, 249, 249)).isEmpty());
    }

    // A title is drawn bold, one point larger than the widget font, in (31, 31, 31). When a title
    // is present, the axis labels such as 0.25 are bold too.
    void titleMakesTheTextsBolder()
    {
        ChartWidget chart;
        chart.resize(600, 400);
        chart.setOption(json(R"({"title":{"text":"压力"},"series":[{"type":"bar","data":[1]}]})"));
        chart.show();
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        Device device(QSize(600, 400));
        chart.render(&device);
        const PaintRecorder::Text *title = device.engine()->findText(QStringLiteral("压力"));
        QVERIFY(title);
        QCOMPARE(title->font.weight(), QFont::Bold);
        QCOMPARE(title->font.pointSizeF(), chart.font().pointSizeF() + 1);
        QCOMPARE(title->color, QColor(31, 31, 31));
        QCOMPARE(device.engine()->findText(QStringLiteral("0.25"))->font.weight(), QFont::Bold);
    }

    // The hover box opens up and right of its anchor, flips left near the right edge and
    // below near the top, and always stays 8 px inside its bounds.
    void toolTipPlacement_data()
    {
        // kBounds ends at x 590 and starts at y 10. At 570 there is too little room to the right,
        // at 30 too little above, and (585, 15) runs short on both.
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("below");
        QTest::newRow("open space") << QPointF(200, 200) << false << false;
        QTest::newRow("right edge") << QPointF(570, 200) << true << false;
        QTest::newRow("top") << QPointF(200, 30) << false << true;
        QTest::newRow("top right corner") << QPointF(585, 15) << true << true;
    }

    void toolTipPlacement()
    {
        QFETCH(QPointF, anchor);
        QFETCH(bool, left);
        QFETCH(bool, below);
        Device device;
        QPainter painter(&device);
        drawChartToolTip(&painter, kBounds, anchor, {QStringLiteral("第一行"), QStringLiteral("x: 1")});
        painter.end();
        const QRectF box = device.engine()->shapes.first().bounds();
        // The first recorded shape is the box itself, filled near-opaque white. Text starts 9 px
        // in from its left edge, with lines in the order given, and an empty line list draws
        // nothing at all.
        QCOMPARE(device.engine()->shapes.first().fill(), QColor(255, 255, 255, 244));
        QVERIFY(box.left() >= kBounds.left() + 8 - 0.01 && box.right() <= kBounds.right() - 8 + 0.01);
        QVERIFY(box.top() >= kBounds.top() + 8 - 0.01 && box.bottom() <= kBounds.bottom() - 8 + 0.01);
        QCOMPARE(box.right() <= anchor.x(), left);
        QCOMPARE(box.top() >= anchor.y(), below);
        QCOMPARE(device.engine()->textList(), (QStringList{QStringLiteral("第一行"), QStringLiteral("x: 1")}));
        QCOMPARE(device.engine()->texts.first().baseline.x(), box.left() + 9);

        Device empty;
        QPainter other(&empty);
        drawChartToolTip(&other, kBounds, anchor, {});
        other.end();
        QVERIFY(empty.engine()->shapes.isEmpty());
    }

    // A line series without data still gets axes, with the range falling back to 0 to 1 in
    // quarters. The white plot background is kPlot grown by 8 px, (60, 26, 510, 328). A second
    // series brings a legend that takes 18 px off the plot's bottom, and the unnamed series is
    // labelled Series 1. An empty series array records no shapes.
    void emptySeriesGiveAnEmptyCategoryChart()
    {
        auto one = render(paintCartesianChart, json(R"({"series":[{"type":"line"}]})"));
        const QStringList texts = one->engine()->textList();
        QCOMPARE(texts, (QStringList{"0", "0.25", "0.5", "0.75", "1"}));
        QCOMPARE(one->engine()->filledWith(QColor(255, 255, 255)).first().bounds(), kPlot.adjusted(-8, -8, 8, 8));

        auto two = render(paintCartesianChart, json(R"({"series":[{"type":"line"},{"type":"bar","name":"流量"}]})"));
        QVERIFY(two->engine()->findText(QStringLiteral("Series 1")));
        QVERIFY(two->engine()->findText(QStringLiteral("流量")));
        // The legend takes room from the plot.
        QCOMPARE(two->engine()->filledWith(QColor(255, 255, 255)).first().bounds(), kPlot.adjusted(-8, -8, 8, -18 + 8));
        QCOMPARE(render(paintCartesianChart, json(R"({"series":[]})"))->engine()->shapes.size(), 0);
    }

    // Three labels and five values: bars and the cursor use five slots, the labels three.
    void barsAndLabelsUseTheirOwnSlots()
    {
        // Five values give slots of 494 / 5 = 98.8 px. The bar width is min(34, 98.8 x 0.72) = 34,
        // and the drawn bar is 82 % of that, 27.88 px, with its left 17 px before the slot centre:
        // 68 + 49.4 - 17 = 100.4 for the first. The top is niceCeiling(5) = 5, so value j + 1
        // takes (j + 1) / 5 of the 312 px height, and every bar stands on the plot bottom.
        auto device = render(paintCartesianChart,
                             json(R"({"xAxis":{"data":["一","二","三"]},"series":[{"type":"bar","data":[1,2,3,4,5]}]})"));
        const QList<PaintRecorder::Shape> bars = device->engine()->filledWith(accent());
        QCOMPARE(bars.size(), 5);
        const double slot = kPlot.width() / 5;
        const double barWidth = std::min(34.0, slot * 0.72);
        for (int j = 0; j < 5; ++j) {
            const QRectF b = bars.at(j).bounds();
            QVERIFY(std::abs(b.left() - (kPlot.left() + slot * (j + 0.5) - barWidth * 0.5)) < 0.01);
            QVERIFY(std::abs(b.width() - barWidth * 0.82) < 0.01);
            QVERIFY(std::abs(b.height() - kPlot.height() * (j + 1) / 5) < 0.01);
            QVERIFY(std::abs(b.bottom() - kPlot.bottom()) < 0.01);
        }
        // The three labels instead centre on thirds of the plot, 164.67 px apart starting at
        // 150.33, in grey (96, 96, 96).
        const QStringList labels{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        for (int i = 0; i < 3; ++i) {
            const PaintRecorder::Text *label = device->engine()->findText(labels.at(i));
            QVERIFY(label);
            QVERIFY(std::abs(textCentre(*label) - (kPlot.left() + kPlot.width() * (i + 0.5) / 3)) < 1.0);
            QCOMPARE(label->color, QColor(96, 96, 96));
        }
        // Part way through the entrance the bars are shorter, later ones more so.
        auto early = render(paintCartesianChart, json(R"({"series":[{"type":"bar","data":[4,4]}]})"), 0.5);
        const QList<PaintRecorder::Shape> growing = early->engine()->filledWith(accent());
        // At progress 0.5 the first bar, staggered ahead, is taller than the second, and both stay
        // below the plot height.
        QVERIFY(growing.at(0).bounds().height() > growing.at(1).bounds().height());
        QVERIFY(growing.at(0).bounds().height() < kPlot.height());
    }

    // A single point lies at the horizontal centre, x 315, and its area fill is the accent at
    // alpha 42. Three points span the plot from 68 to 562, so the middle value 3 sits at 346 -
    // 187.2 = 158.8. The line is the unfilled accent shape, 2.2 px wide with round caps.
    void lineVertices()
    {
        auto one = render(paintCartesianChart, json(R"({"series":[{"data":[5],"areaStyle":{}}]})"));
        const QList<PaintRecorder::Shape> area = one->engine()->filledWith(withAlpha(accent(), 42));
        QCOMPARE(area.size(), 1);
        QVERIFY(std::abs(area.first().bounds().center().x() - kPlot.center().x()) < 0.01);

        auto many = render(paintCartesianChart, json(R"({"series":[{"data":[1,3,2]}]})"));
        const PaintRecorder::Shape *line = nullptr;
        for (const PaintRecorder::Shape &s : many->engine()->shapes)
            if (s.pen.color() == accent() && !s.filled())
                line = &s;
        QVERIFY(line);
        QCOMPARE(line->pen.widthF(), 2.2);
        QCOMPARE(line->pen.capStyle(), Qt::RoundCap);
        QCOMPARE(line->path.elementCount(), 3);
        QCOMPARE(line->path.elementAt(0).x, kPlot.left());
        QCOMPARE(line->path.elementAt(2).x, kPlot.right());
        // top = 5 for a largest value of 3.
        QCOMPARE(line->path.elementAt(1).y, kPlot.bottom() - kPlot.height() * 3 / 5);
    }

    // Seven labels are all drawn, while 15 and 16 labels both come down to the eight even indices
    // 0 to 14. A single label is centred on the plot.
    void categoryLabelsAreThinned_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("written");
        QTest::newRow("15 labels") << 15 << QList<int>{0, 2, 4, 6, 8, 10, 12, 14};
        QTest::newRow("7 labels") << 7 << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("16 labels") << 16 << QList<int>{0, 2, 4, 6, 8, 10, 12, 14};
        QTest::newRow("one label") << 1 << QList<int>{0};
    }

    void categoryLabelsAreThinned()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, written);
        QJsonArray labels;
        for (int i = 0; i < count; ++i)
            labels.append(QStringLiteral("L%1").arg(i));
        // An empty bar series keeps the chart cartesian while the labels are its only category
        // data.
        QJsonObject option = json(R"({"series":[{"type":"bar","data":[]}]})");
        option.insert(QStringLiteral("xAxis"), QJsonObject{{QStringLiteral("data"), labels}});
        auto device = render(paintCartesianChart, option);
        QList<int> drawn;
        for (const QString &text : device->engine()->textList())
            if (text.startsWith(QLatin1Char('L')))
                drawn.append(text.mid(1).toInt());
        QCOMPARE(drawn, written);
        if (count == 1)
            QVERIFY(std::abs(textCentre(*device->engine()->findText(QStringLiteral("L0"))) - kPlot.center().x()) < 1.0);
    }

    // The cursor lists every series that is not a scatter, unknown types included; a single
    // line is not worth a box.
    void categoryCursor_data()
    {
        // slotFraction places the pointer across the plot width. At 0.75 of two slots the pointer
        // is over the second, whose generated label is 2. At 0.2 it is over the first, which lists
        // both series, the unknown Line included. In the last row no tooltip box is expected at
        // 0.9.
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<double>("slotFraction");
        QTest::addColumn<QStringList>("toolTip");
        QTest::newRow("generated label")
            << QByteArray(R"({"series":[{"type":"bar","data":[3,6]}]})") << 0.75 << QStringList{"2", "Series 1: 6"};
        QTest::newRow("unknown type takes part")
            << QByteArray(R"({"series":[{"type":"bar","data":[1,2]},{"type":"Line","name":"U","data":[5,9]}]})") << 0.2
            << QStringList{"1", "Series 1: 1", "U: 5"};
        QTest::newRow("label without value")
            << QByteArray(R"({"xAxis":{"data":["a","b","c"]},"series":[{"type":"bar","data":[4]}]})") << 0.9
            << QStringList{};
    }

    void categoryCursor()
    {
        QFETCH(QByteArray, option);
        QFETCH(double, slotFraction);
        QFETCH(QStringList, toolTip);
        const QJsonObject object = json(option.constData());
        // The legend shrinks the plot, so the hover point must come from the same rectangle the
        // renderer uses.
        const bool legend = parseChartSeries(object).size() > 1;
        const QRectF plot = cartesianPlotRect(kBounds, QString(), legend);
        const QPointF hover(plot.left() + plot.width() * slotFraction, plot.center().y());
        auto device = render(paintCartesianChart, object, 1.0, hover);
        const QStringList texts = device->engine()->textList();
        for (const QString &line : toolTip)
            QVERIFY2(texts.contains(line), qPrintable(texts.join(QLatin1Char('|'))));
        if (toolTip.isEmpty())
            QVERIFY(device->engine()->filledWith(QColor(255, 255, 255, 244)).isEmpty());
        // The dashed cursor runs through the slot centre.
        bool dashed = false;
        // The cursor may be recorded as a path or as a line, so both lists are searched for a
        // dashed pen.
        for (const PaintRecorder::Shape &s : device->engine()->shapes)
            dashed = dashed || s.pen.style() == Qt::DashLine;
        for (const QPen &pen : device->engine()->linePens)
            dashed = dashed || pen.style() == Qt::DashLine;
        QVERIFY(dashed);

        // Only at the very end of the entrance.
        auto early = render(paintCartesianChart, object, 0.6, hover);
        // At progress 0.6, no row draws the box.
        QVERIFY(early->engine()->filledWith(QColor(255, 255, 255, 244)).isEmpty());
    }

    // The unknown Line series draws nothing of its own, but its 9 still sets the range, and its
    // legend entry Series 2 remains. The width filter drops the legend's small accent marker.
    // Palette colour 1 may only appear on shapes no taller than 4 px.
    void unknownTypesDrawNothingOfTheirOwn()
    {
        auto device = render(paintCartesianChart, json(R"({"series":[{"type":"bar","data":[1]},{"type":"Line","data":[9]}]})"));
        // top = niceCeiling(9) = 10: the bar is a tenth of the plot high.
        QList<PaintRecorder::Shape> bars;
        for (const PaintRecorder::Shape &s : device->engine()->filledWith(accent()))
            if (s.bounds().width() > 12)
                bars.append(s);
        QCOMPARE(bars.size(), 1);
        const QRectF plot = cartesianPlotRect(kBounds, QString(), true);
        QVERIFY(std::abs(bars.first().bounds().height() - plot.height() / 10) < 0.01);
        for (const PaintRecorder::Shape &s : device->engine()->shapes)
            QVERIFY((s.pen.color() != chartPaletteColor(1) && s.fill() != chartPaletteColor(1)) || s.bounds().height() <= 4);
        QVERIFY(device->engine()->findText(QStringLiteral("Series 2")));
    }

    // Values -2 and 4 give a top of 5. The negative bar starts at the plot bottom and extends 2 /
    // 5 of 312 = 124.8 px downward, and 5 is written as the top label.
    void negativeBarsHangBelowTheAxis()
    {
        auto device = render(paintCartesianChart, json(R"({"series":[{"type":"bar","data":[-2, 4]}]})"));
        const QList<PaintRecorder::Shape> bars = device->engine()->filledWith(accent());
        QCOMPARE(bars.size(), 2);
        QVERIFY(std::abs(bars.at(0).bounds().top() - kPlot.bottom()) < 0.01);
        QVERIFY(std::abs(bars.at(0).bounds().height() - kPlot.height() * 2 / 5) < 0.01);
        QVERIFY(device->engine()->findText(QStringLiteral("5")));
    }

    // A scatter among other series fills the plot on its own ranges; one x for all points
    // becomes [x, x + 1], so they sit on the left edge.
    void scatterInACategoryChart()
    {
        // Both points share x 4, with y 1 and 3. The y range runs from 1 to 3, so they land at the
        // bottom-left and top-left corners as markers of radius 5.5.
        const QJsonObject option = json(R"({"series":[{"type":"bar","data":[1]},
            {"type":"scatter","name":"S","data":[[4,1],[4,3]]}]})");
        const QRectF plot = cartesianPlotRect(kBounds, QString(), true);
        auto device = render(paintCartesianChart, option);
        const QList<QPointF> points = circles(device->engine(), 5.5);
        QCOMPARE(points.size(), 2);
        QVERIFY(near(points.at(0), QPointF(plot.left(), plot.bottom())));
        QVERIFY(near(points.at(1), QPointF(plot.left(), plot.top())));

        // The pointer is 10 px right of and 5 px below the upper point, about 11 px away, so it
        // selects that point. The box lists x and y, with a 12 px halo and a 7 px dot on the
        // point.
        auto hovered = render(paintCartesianChart, option, 1.0, QPointF(plot.left() + 10, plot.top() + 5));
        QVERIFY(hovered->engine()->findText(QStringLiteral("x: 4")));
        QVERIFY(hovered->engine()->findText(QStringLiteral("y: 3")));
        QCOMPARE(circles(hovered->engine(), 12).size(), 1);
        QVERIFY(near(circles(hovered->engine(), 7).first(), QPointF(plot.left(), plot.top())));
    }

    // Without category data the x axis is numeric, in four steps. It runs from 0, or from the
    // smallest x when that is negative, up to niceCeiling of the largest. From -4 to 10 the step
    // is 3.5, and with no points the axis runs 0 to 1.
    void scatterOnlyAxes_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QStringList>("xLabels");
        QTest::newRow("from zero to a nice ceiling")
            << QByteArray(R"({"series":[{"type":"scatter","data":[[3,1],[7,2]]}]})")
            << QStringList{"0", "2.5", "5", "7.5", "10"};
        QTest::newRow("a negative x starts the axis")
            << QByteArray(R"({"series":[{"type":"scatter","data":[[-4,1],[7,2]]}]})")
            << QStringList{"-4", "-0.5", "3", "6.5", "10"};
        QTest::newRow("no points, unit axes") << QByteArray(R"({"series":[{"type":"scatter","data":[]}]})")
                                              << QStringList{"0", "0.25", "0.5", "0.75", "1"};
    }

    void scatterOnlyAxes()
    {
        QFETCH(QByteArray, option);
        QFETCH(QStringList, xLabels);
        auto device = render(paintCartesianChart, json(option.constData()));
        // The x labels sit below the plot, the y labels left of it.
        QStringList below;
        // Only texts whose baseline lies more than 8 px below the plot count as x labels; the y
        // labels sit beside the plot.
        for (const PaintRecorder::Text &t : device->engine()->texts)
            if (t.baseline.y() > kPlot.bottom() + 8)
                below.append(t.text);
        QCOMPARE(below, xLabels);
    }

    void scatterOnlyHover()
    {
        // Both axes run from 0 to niceCeiling(10) = 10, so (5, 5) is the plot centre, and the axis
        // names label the coordinates in the box. An offset of (10, 10) is about 14 px away and
        // highlights the point; (15, 15) is about 21 px away.
        const QJsonObject option = json(R"({"xAxis":{"name":"时间"},"yAxis":{"name":"压力"},
            "series":[{"type":"scatter","name":"A","data":[[5,5]]},{"type":"scatter","data":[[10,10]]}]})");
        const QRectF plot = cartesianPlotRect(kBounds, QString(), true);
        const QPointF point(plot.left() + plot.width() / 2, plot.bottom() - plot.height() / 2);
        auto device = render(paintCartesianChart, option, 1.0, point + QPointF(10, 10));
        QStringList texts = device->engine()->textList();
        for (const QString &expected : {QStringLiteral("A"), QStringLiteral("时间: 5"), QStringLiteral("压力: 5"),
                                        QStringLiteral("时间"), QStringLiteral("压力")})
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(near(circles(device->engine(), 7).first(), point));
        // Beyond 18 px there is no highlight.
        auto far = render(paintCartesianChart, option, 1.0, point + QPointF(15, 15));
        QVERIFY(circles(far->engine(), 12).isEmpty());
    }

    // An empty list, a zero sum and a negative sum all leave the pie renderer with no shapes and
    // no texts.
    void pieNothingToDraw_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::newRow("no data") << QByteArray(R"({"series":[{"type":"pie","data":[]}]})");
        QTest::newRow("zero sum") << QByteArray(R"({"series":[{"type":"pie","data":[{"value":0},{"value":0}]}]})");
        QTest::newRow("negative sum") << QByteArray(R"({"series":[{"type":"pie","data":[{"value":-2},{"value":1}]}]})");
    }

    void pieNothingToDraw()
    {
        QFETCH(QByteArray, option);
        auto device = render(paintPieChart, json(option.constData()));
        QVERIFY(device->engine()->shapes.isEmpty());
        QVERIFY(device->engine()->texts.isEmpty());
    }

    // Values at the ends of the double range draw without overflowing into the painter.
    void extremeValuesStayDrawable_data()
    {
        // Values near 1e308 push sums, ranges and coordinates to the limits of a double. Each row
        // goes through a shown widget and a hover, and passing means the grab completes.
        QTest::addColumn<QByteArray>("option");
        QTest::newRow("pie") << QByteArray(R"({"series":[{"type":"pie","data":[{"value":1e308},{"value":-1e308},{"value":1}]}]})");
        QTest::newRow("bars") << QByteArray(R"({"series":[{"type":"bar","data":[1.7e308,-1.7e308,3]}]})");
        QTest::newRow("scatter") << QByteArray(R"({"series":[{"type":"scatter","data":[[1.7e308,-1.7e308],[-1e308,1e308]]}]})");
        QTest::newRow("gauge") << QByteArray(R"({"series":[{"type":"gauge","data":[{"value":1e308}]}]})");
        QTest::newRow("radar") << QByteArray(R"({"radar":{"indicator":[{"max":1e-308},{"max":1},{"max":1}]},
            "series":[{"type":"radar","data":[{"value":[1e308,-1e308,1]}]}]})");
        QTest::newRow("heatmap") << QByteArray(R"({"xAxis":{"data":["a"]},"yAxis":{"data":["b"]},
            "series":[{"type":"heatmap","data":[[1e10,-1e10,1e308],[0,0,-1e308]]}]})");
    }

    void extremeValuesStayDrawable()
    {
        QFETCH(QByteArray, option);
        ChartWidget chart;
        chart.resize(400, 300);
        chart.setOption(json(option.constData()));
        QSignalSpy finished(&chart, &ChartWidget::loadFinished);
        chart.show();
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QTest::mouseMove(&chart, QPoint(200, 150));
        QVERIFY(!chart.grab().isNull());
    }

    // The unnamed second item is labelled Item 2. Slice labels show the percentage of the 100
    // total with one decimal, and the legend shows the raw value.
    void pieLabelsAndLegend()
    {
        const QJsonObject option =
            json(R"({"series":[{"type":"pie","data":[{"name":"A","value":30},{"value":10},{"name":"C","value":60}]}]})");
        auto device = render(paintPieChart, option);
        QStringList texts = device->engine()->textList();
        for (const QString &expected : {QStringLiteral("A  30.0%"), QStringLiteral("Item 2  10.0%"),
                                        QStringLiteral("C  60.0%"), QStringLiteral("A  30"), QStringLiteral("Item 2  10")})
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        // The hole is the background colour.
        QCOMPARE(device->engine()->filledWith(QColor(249, 249, 249)).size(), 1);

        // Labels appear only late in the entrance (eased progress above 0.82).
        auto early = render(paintPieChart, option, 0.4);
        // At progress 0.4 no text ends in %, yet the legend is already drawn.
        for (const QString &text : early->engine()->textList())
            QVERIFY(!text.endsWith(QLatin1Char('%')));
        QVERIFY(early->engine()->findText(QStringLiteral("A  30")));
    }

    // The donut's ring selects the slice under the pointer, its hole within 0.34 of the radius
    // selects none.
    void pieHover_data()
    {
        // A is 1 of 4, so it covers the first quarter clockwise from the top, where 45 degrees
        // falls, and 200 degrees lies in B. The distance is given in units of the radius.
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("hovered");
        QTest::newRow("ring, first slice") << 0.8 << 45.0 << "A";
        QTest::newRow("hole, still selects") << 0.5 << 200.0 << "B";
        QTest::newRow("centre selects none") << 0.2 << 45.0 << "";
        QTest::newRow("outside selects none") << 1.2 << 45.0 << "";
    }

    void pieHover()
    {
        QFETCH(double, distance);
        QFETCH(double, degrees);
        QFETCH(QString, hovered);
        const QJsonObject option = json(R"({"series":[{"type":"pie","data":[{"name":"A","value":1},{"name":"B","value":3}]}]})");
        // The pie area is kBounds inset to (50, 38, 500, 294), giving radius 147 around (300,
        // 185). Angles run clockwise from straight up, so x uses sin and y uses -cos.
        const QRectF area = kBounds.adjusted(40, 28, -40, -58);
        const double radius = std::min(area.width(), area.height()) / 2;
        const double a = degrees * M_PI / 180;
        const QPointF at = area.center() + QPointF(std::sin(a), -std::cos(a)) * radius * distance;
        auto device = render(paintPieChart, option, 1.0, at);
        const QList<PaintRecorder::Shape> boxes = device->engine()->filledWith(QColor(255, 255, 255, 244));
        QCOMPARE(boxes.size(), hovered.isEmpty() ? 0 : 1);
        if (!hovered.isEmpty()) {
            // The last two recorded texts are the slice name and its value.
            QCOMPARE(device->engine()->textList().mid(device->engine()->texts.size() - 2),
                     (QStringList{hovered, hovered == QLatin1String("A") ? QStringLiteral("1") : QStringLiteral("3")}));
            // The hovered slice is drawn 5 px larger.
            const QColor color = chartPaletteColor(hovered == QLatin1String("A") ? 0 : 1);
            double reach = 0;
            for (const PaintRecorder::Shape &s : device->engine()->filledWith(color)) {
                const QRectF b = s.bounds();
                if (b.width() < 20)
                    continue; // the legend's dot
                const QPointF c = area.center();
                reach = std::max({reach, c.x() - b.left(), b.right() - c.x(), c.y() - b.top(), b.bottom() - c.y()});
            }
            // The slice's farthest reach from the centre must be 147 + 5 = 152, within half a
            // pixel.
            QVERIFY(std::abs(reach - (radius + 5)) < 0.5);
        }
    }

    // Values outside 0 to 100 clamp: 120 shows 100% with all three bands, -5 shows 0% with none,
    // and 50 shows two.
    void gauge_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bands");
        QTest::newRow("beyond the scale") << 120.0 << "100%" << 3;
        QTest::newRow("below the scale") << -5.0 << "0%" << 0;
        QTest::newRow("half") << 50.0 << "50%" << 2;
    }

    void gauge()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(int, bands);
        QJsonObject option = json(R"({"series":[{"type":"gauge","data":[{"name":"负荷"}]}]})");
        QJsonArray series = option.value(QStringLiteral("series")).toArray();
        QJsonObject first = series.at(0).toObject();
        first.insert(QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("负荷")},
                                                                    {QStringLiteral("value"), value}}});
        series[0] = first;
        option.insert(QStringLiteral("series"), series);
        auto device = renderGauge(option);
        QVERIFY(device->engine()->findText(text));
        QVERIFY(device->engine()->findText(QStringLiteral("负荷")));
        for (const QString &tick : {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("100")})
            QVERIFY(device->engine()->findText(tick));
        QList<QColor> arcs;
        // Band arcs are the unfilled 14 px strokes other than the faint track colour (0, 0, 0,
        // 22), and they appear as green, accent and red in that order.
        for (const PaintRecorder::Shape &s : device->engine()->shapes)
            if (!s.filled() && s.pen.widthF() == 14 && s.pen.color() != QColor(0, 0, 0, 22))
                arcs.append(s.pen.color());
        const QList<QColor> all{QColor(34, 197, 94), accent(), QColor(239, 68, 68)};
        QCOMPARE(arcs, all.mid(0, bands));

        // The needle points at 210 degrees (lower left) for 0 and at -30 degrees for 100.
        const QRectF area = kBounds.adjusted(44, 30, -44, -30);
        // For these bounds the area is (54, 40, 492, 320), the radius is min(226.32, 230.4) =
        // 226.32 and the centre is (300, 284.32). Value 50 gives 210 - 120 = 90 degrees, straight
        // up, so the tip lies 0.62 x 226.32 = 140.32 px above the centre, at (300, 144). The
        // needle is the accent path whose first element is that tip.
        const double radius = std::min(area.width() * 0.46, area.height() * 0.72);
        const QPointF c(area.center().x(), area.top() + radius + 18);
        const double angle = (210.0 - std::clamp(value, 0.0, 100.0) * 2.4) * M_PI / 180;
        const QPointF tip = c + QPointF(std::cos(angle), -std::sin(angle)) * 0.62 * radius;
        bool found = false;
        for (const PaintRecorder::Shape &s : device->engine()->filledWith(accent()))
            found = found || (s.path.elementCount() >= 4 && near(QPointF(s.path.elementAt(0).x, s.path.elementAt(0).y), tip));
        QVERIFY(found);
    }

    // Fewer than three indicators, or no data items, leave the radar with no shapes and no texts.
    void radarNothingToDraw_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::newRow("two indicators") << QByteArray(R"({"radar":{"indicator":[{"name":"a"},{"name":"b"}]},
            "series":[{"type":"radar","data":[{"value":[1,2]}]}]})");
        QTest::newRow("no items") << QByteArray(R"({"radar":{"indicator":[{"name":"a"},{"name":"b"},{"name":"c"}]},
            "series":[{"type":"radar","data":[]}]})");
    }

    void radarNothingToDraw()
    {
        QFETCH(QByteArray, option);
        auto device = render(paintRadarChart, json(option.constData()));
        QVERIFY(device->engine()->shapes.isEmpty() && device->engine()->texts.isEmpty());
    }

    void radarItems()
    {
        // The area is kBounds inset to (64, 40, 472, 296), so F = 148 around (300, 188). Each
        // legend entry shows the item's mean: (10 + 20) / 2 = 15 and (50 + 100 + 7) / 3 = 52.3.
        const QJsonObject option = json(R"({"radar":{"indicator":[{"name":"温度","max":50},{"name":"压力"},{"name":"流量","max":0}]},
            "series":[{"type":"radar","data":[{"value":[10,20]},{"name":"B","value":[50,100,7]}]}]})");
        const QRectF area = kBounds.adjusted(54, 30, -54, -54);
        const double F = std::min(area.width(), area.height()) / 2;
        const QPointF c = area.center();
        auto device = render(paintRadarChart, option);
        QVERIFY(device->engine()->findText(QStringLiteral("Series 1  15")));
        QVERIFY(device->engine()->findText(QStringLiteral("B  52.3")));
        QVERIFY(device->engine()->findText(QStringLiteral("温度")));
        // Item 1 has two values, so two vertices: 10 of 50 straight up, 20 of 100 to the lower right.
        QList<PaintRecorder::Shape> polygons = device->engine()->filledWith(withAlpha(chartPaletteColor(0), 42));
        QCOMPARE(polygons.size(), 1);
        const QPainterPath &first = polygons.first().path;
        QVERIFY(near(QPointF(first.elementAt(0).x, first.elementAt(0).y), c + QPointF(0, -F * 0.2)));
        // The second indicator sits 120 degrees clockwise from the top, which is 30 degrees below
        // the right horizontal.
        const double a = 2 * M_PI / 3 - M_PI / 2;
        QVERIFY(near(QPointF(first.elementAt(1).x, first.elementAt(1).y), c + QPointF(std::cos(a), std::sin(a)) * F * 0.2));
        // A maximum of 0 puts the vertex at the centre.
        const QPainterPath &second = device->engine()->filledWith(withAlpha(chartPaletteColor(1), 42)).first().path;
        QVERIFY(near(QPointF(second.elementAt(2).x, second.elementAt(2).y), c));

        // Hovering a vertex shows the item, the indicator and the value.
        const QPointF vertex = c + QPointF(0, -F);
        // B's 50 of 50 on the first axis reaches the full radius at (300, 40), and the pointer is
        // about 4 px off it. The three texts checked come just before the last two recorded ones,
        // and an 11 px circle marks the vertex.
        auto hovered = render(paintRadarChart, option, 1.0, vertex + QPointF(3, 3));
        const QStringList texts = hovered->engine()->textList();
        QCOMPARE(texts.mid(texts.size() - 5, 3), (QStringList{"B", "温度", "50"}));
        QVERIFY(near(circles(hovered->engine(), 11).first(), vertex));
    }

    // The grid has 3 columns of 164.67 px and 2 rows of 156 px, with row 0 at the top. Cell alpha
    // is 35 + 210 x value / largest: 5 of 10 gives 140, 10 gives 245, and a value read as 0 gives
    // 35. Cells are inset 2 px on every side, and [1] is dropped because it has fewer than three
    // entries.
    void heatmapCells()
    {
        const QJsonObject option = json(R"({"xAxis":{"data":["一","二","三"]},"yAxis":{"data":["上","下"]},
            "series":[{"type":"heatmap","data":[[2,1,5],[0,0,10],[1],[1,0,"x"]]}]})");
        auto device = render(paintHeatmapChart, option);
        const double cw = kPlot.width() / 3;
        const double ch = kPlot.height() / 2;
        const QList<PaintRecorder::Shape> half = device->engine()->filledWith(withAlpha(accent(), 140));
        QCOMPARE(half.size(), 1);
        QCOMPARE(half.first().bounds(), QRectF(kPlot.left() + 2 * cw + 2, kPlot.top() + ch + 2, cw - 4, ch - 4));
        QCOMPARE(device->engine()->filledWith(withAlpha(accent(), 245)).size(), 1);
        // A value that is not a number reads as 0.
        QCOMPARE(device->engine()->filledWith(withAlpha(accent(), 35)).size(), 1);
        for (const QString &label : {QStringLiteral("一"), QStringLiteral("三"), QStringLiteral("上"), QStringLiteral("下")})
            QVERIFY(device->engine()->findText(label));
        // Dark text on pale cells, white on strong ones.
        QCOMPARE(device->engine()->findText(QStringLiteral("5"))->color, QColor(31, 31, 31));
        QCOMPARE(device->engine()->findText(QStringLiteral("10"))->color, QColor(Qt::white));
    }

    // Items of fewer than three entries are skipped but keep their place in the staggering.
    void heatmapStaggersByPosition()
    {
        // Half strength gives alpha 0.5 x 210 + 35 = 140, which is then scaled by each item's
        // staggered progress. The skipped [7] keeps index 1, so the last item is index 2 of 3.
        const QJsonObject option = json(R"({"xAxis":{"data":["a","b"]},"yAxis":{"data":["r"]},
            "series":[{"type":"heatmap","data":[[0,0,0.5],[7],[1,0,0.5]]}]})");
        const double progress = 0.8;
        auto device = render(paintHeatmapChart, option, progress);
        // Every value is below 1, so the largest value counts as 1 and 0.5 is half strength.
        const int second = int(std::lround((0.5 * 210 + 35) * staggeredProgress(progress, 2, 3)));
        QCOMPARE(device->engine()->filledWith(withAlpha(accent(), second)).size(), 1);
        const int first = int(std::lround((0.5 * 210 + 35) * staggeredProgress(progress, 0, 3)));
        QCOMPARE(device->engine()->filledWith(withAlpha(accent(), first)).size(), 1);
    }

    // Two columns of 247 px. The pointer at 1.5 column widths is over column 1, whose item [1, 0,
    // 4] is listed as column label, row label and value.
    void heatmapHover()
    {
        const QJsonObject option = json(R"({"xAxis":{"data":["一","二"]},"yAxis":{"data":["上"]},
            "series":[{"type":"heatmap","data":[[1,0,4],[5,0,2]]}]})");
        const double cw = kPlot.width() / 2;
        auto device = render(paintHeatmapChart, option, 1.0, QPointF(kPlot.left() + cw * 1.5, kPlot.center().y()));
        const QStringList texts = device->engine()->textList();
        // The box comes before the axis labels, which are drawn last.
        QCOMPARE(texts.mid(texts.size() - 6), (QStringList{"二", "上", "4", "一", "二", "上"}));
        QCOMPARE(device->engine()->filledWith(QColor(255, 255, 255, 244)).size(), 1);
        // Without y axis categories, the heatmap records no shapes at all.
        QVERIFY(!render(paintHeatmapChart, json(R"({"xAxis":{"data":["a"]},"series":[{"type":"heatmap","data":[[0,0,1]]}]})"))
                     ->engine()
                     ->shapes.size());
    }

    // In dark, the plot background is (39, 39, 39), axis text is (180, 180, 180) and the area
    // alpha is 54 instead of the 42 used in light. init() restores light for the next test.
    void darkColours()
    {
        ThemeManager::instance()->setTheme(Theme::Dark);
        auto device = render(paintCartesianChart, json(R"({"series":[{"type":"bar","data":[1]}]})"));
        QCOMPARE(device->engine()->filledWith(QColor(39, 39, 39)).size(), 1);
        QCOMPARE(device->engine()->findText(QStringLiteral("1"))->color, QColor(180, 180, 180));
        QCOMPARE(chartAreaAlpha(), 54);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestChartWidget)
#include "tst_chartwidget.moc"
