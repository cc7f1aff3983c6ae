/*
 * Paints a cartesian chart from a chart option object. parseChartSeries turns the option into
 * series, and paintCartesianChart uses the scatter layout when every series is scatter and the
 * category layout otherwise. The category layout scales bars and lines to one rounded top value
 * over shared x slots, overlays scatter series on ranges of their own, and on hover draws a
 * category cursor with a value tooltip. The scatter layout scales all series to common ranges and
 * tooltips the nearest point. progress drives the entrance animation, and hover feedback waits
 * until the eased entrance passes 0.98.
 */
#include "fluentqt/charts/chartrenderers.h"

#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/charts/chartpalette.h"
#include "fluentqt/charts/chartseries.h"
#include "fluentqt/foundation/fuzzyequal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace FluentQt {

namespace {

// The scatter type is compared in several places; bar and line are compared inline.
const QString kScatter = QStringLiteral("scatter");

QString seriesLabel(const ChartSeries &series, int index)
{
    // Unnamed series are labelled by one-based position, so index 0 gives "Series 1".
    return series.name.isEmpty() ? QStringLiteral("Series %1").arg(index + 1) : series.name;
}

// A scatter series on ranges of its own, filling the plot. Returns the point nearest to the
// pointer when hover feedback is due.
struct NearestPoint
{
    // Starting at DBL_MAX means the first tracked point always replaces it; series stays -1 when
    // nothing was tracked.
    double distance = DBL_MAX;
    QPointF center;
    QPointF value;
    int series = -1;
};

// Maps each point linearly into the plot with y inverted and draws a disc whose radius and opacity
// grow with its staggered progress; opacity never drops below 0.1. nearest is only narrowed, so
// passing one instance over several series finds the closest point of all.
void drawScatterPoints(QPainter *painter, const QRectF &plot, const ChartSeries &series, const QColor &color,
                       double minX, double rangeX, double minY, double rangeY, double progress, bool track,
                       const QPointF &hoverPos, int seriesIndex, NearestPoint &nearest)
{
    painter->setPen(Qt::NoPen);
    const int n = int(series.points.size());
    for (int i = 0; i < n; ++i) {
        const QPointF &p = series.points.at(i);
        const double t = staggeredProgress(progress, i, n);
        const QPointF center(plot.left() + plot.width() * (p.x() - minX) / rangeX,
                             plot.bottom() - plot.height() * (p.y() - minY) / rangeY);
        painter->setBrush(scaledAlpha(color, std::max(t, 0.1)));
        painter->drawEllipse(center, 5.5 * t, 5.5 * t);
        if (track) {
            // The distance is in pixels between the drawn centre and the pointer.
            const double distance = std::hypot(center.x() - hoverPos.x(), center.y() - hoverPos.y());
            if (distance < nearest.distance) {
                nearest.distance = distance;
                nearest.center = center;
                nearest.value = p;
                nearest.series = seriesIndex;
            }
        }
    }
}

void paintCategoryChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                        bool hovering, const QPointF &hoverPos, const QList<ChartSeries> &series)
{
    const double e = easeOutCubic(progress);
    const QList<QColor> palette = chartPalette();
    QStringList labels = axisCategories(option, QStringLiteral("xAxis"));
    // The slot count is the larger of the axis label count and the longest values list; with no
    // axis labels the slots are numbered 1 to count.
    qsizetype count = labels.size();
    for (const ChartSeries &s : series)
        count = std::max(count, s.values.size());
    if (labels.isEmpty())
        for (qsizetype i = 0; i < count; ++i)
            labels.append(QString::number(i + 1));

    // Starting at 0 keeps zero on the scale; negative values never lower the top.
    double maxValue = 0.0;
    for (const ChartSeries &s : series) {
        for (const double v : s.values)
            maxValue = std::max(maxValue, v);
        for (const QPointF &p : s.points)
            maxValue = std::max(maxValue, p.y());
    }
    const double top = niceCeiling(maxValue);
    // Room for a legend is left only when there is more than one series.
    const QRectF plot = cartesianPlotRect(bounds, chartTitle(option), series.size() > 1);
    drawPlotPanel(painter, plot);
    drawCategoryGrid(painter, plot, top, labels);

    // Bars of one category stand side by side around the slot centre.
    int barCount = 0;
    for (const ChartSeries &s : series)
        barCount += s.type == QLatin1String("bar") ? 1 : 0;
    if (barCount > 0 && count > 0) {
        const double slot = plot.width() / double(count);
        // Bars of one slot share 72% of it, each capped at 34 pixels; an 80-pixel slot with 2 bar
        // series gives min(34, 28.8) = 28.8.
        const double barWidth = std::min(34.0, slot * 0.72 / barCount);
        int k = 0;
        for (int s = 0; s < series.size(); ++s) {
            if (series.at(s).type != QLatin1String("bar"))
                continue;
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.at(s % 6));
            const QList<double> &values = series.at(s).values;
            for (int j = 0; j < values.size(); ++j) {
                // The stagger index k + j spreads the rise over series and categories, so later
                // ones grow later.
                const double t = staggeredProgress(progress, k + j, barCount + int(values.size()));
                const double height = plot.height() * (values.at(j) / top) * t;
                // The group starts half its width left of the slot centre and each bar series
                // takes the next bar width; bars are drawn at 82% width to leave a gap.
                const double x = plot.left() + slot * (j + 0.5) - barCount * barWidth * 0.5 + k * barWidth;
                // A negative value gives a negative height, and normalized() flips the rectangle
                // so it extends below the baseline.
                painter->drawRoundedRect(QRectF(x, plot.bottom() - height, barWidth * 0.82, height).normalized(), 2, 2);
            }
            ++k;
        }
    }

    // Lines are revealed from left to right during the entrance.
    for (int s = 0; s < series.size(); ++s) {
        const ChartSeries &line = series.at(s);
        if (line.type != QLatin1String("line") || line.values.isEmpty())
            continue;
        const int n = int(line.values.size());
        QPainterPath path;
        QPainterPath area;
        for (int i = 0; i < n; ++i) {
            // A single value sits at the plot's horizontal centre; otherwise values span the full
            // width edge to edge, unlike bars, which sit at slot centres.
            const double x = n > 1 ? plot.left() + plot.width() * i / (n - 1) : plot.center().x();
            const QPointF point(x, plot.bottom() - plot.height() * (line.values.at(i) / top));
            if (i == 0) {
                path.moveTo(point);
                // The fill path starts on the baseline under the first point, follows the line,
                // and drops back to the baseline after the last point, so the area is bounded by
                // the x axis.
                area.moveTo(x, plot.bottom());
            } else {
                path.lineTo(point);
            }
            area.lineTo(point);
            if (i == n - 1)
                area.lineTo(x, plot.bottom());
        }
        area.closeSubpath();
        painter->save();
        // The clip starts with zero width, and its right edge moves from the plot's left to its
        // right as e goes from 0 to 1; the margins keep stroke caps and markers uncut.
        QRectF clip(plot.left() - 2, plot.top() - 8, 0, plot.height() + 16);
        clip.setRight(plot.right() - plot.width() * (1.0 - e));
        painter->setClipRect(clip);
        if (line.areaStyle) {
            painter->setPen(Qt::NoPen);
            QColor fill = palette.at(s % 6);
            fill.setAlpha(chartAreaAlpha());
            painter->setBrush(fill);
            painter->drawPath(area);
        }
        painter->setPen(QPen(QBrush(palette.at(s % 6)), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }

    // Scatter series among the others keep ranges of their own.
    for (int s = 0; s < series.size(); ++s) {
        const ChartSeries &scatter = series.at(s);
        if (scatter.type != kScatter || scatter.points.isEmpty())
            continue;
        double minX = DBL_MAX;
        double maxX = -DBL_MAX;
        double minY = DBL_MAX;
        double maxY = -DBL_MAX;
        for (const QPointF &p : scatter.points) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        // Points sharing one x or one y get a unit range, so drawScatterPoints never divides by
        // zero.
        if (fuzzyEqual(minX, maxX))
            maxX = minX + 1;
        if (fuzzyEqual(minY, maxY))
            maxY = minY + 1;
        const bool track = hovering && e > 0.98;
        NearestPoint nearest;
        const QColor color = palette.at(s % 6);
        drawScatterPoints(painter, plot, scatter, color, minX, maxX - minX, minY, maxY - minY, progress, track,
                          hoverPos, s, nearest);
        // A 16-pixel pickup radius here; the scatter-only chart uses 18.
        if (track && nearest.series >= 0 && nearest.distance <= 16) {
            drawHighlightRings(painter, nearest.center, color, 7, 12);
            drawChartToolTip(painter, bounds, nearest.center,
                             {seriesLabel(scatter, s), QStringLiteral("x: %1").arg(formatChartNumber(nearest.value.x())),
                              QStringLiteral("y: %1").arg(formatChartNumber(nearest.value.y()))});
        }
    }

    // The category cursor with the values of every non-scatter series.
    if (hovering && e > 0.98 && plot.contains(hoverPos) && count > 0) {
        const double slot = plot.width() / double(count);
        // The cursor snaps to the slot under the pointer, and the clamp keeps the right edge
        // inside the last slot.
        const int index = std::clamp(int((hoverPos.x() - plot.left()) / slot), 0, int(count) - 1);
        const double x = plot.left() + slot * (index + 0.5);
        painter->setPen(QPen(QBrush(gridLineColor()), 1, Qt::DashLine));
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        QStringList lines;
        if (index < labels.size())
            lines.append(labels.at(index));
        // The tooltip anchors at the highest marker (the smallest y), or at the pointer when it is
        // higher still.
        double anchorY = hoverPos.y();
        for (int s = 0; s < series.size(); ++s) {
            const ChartSeries &one = series.at(s);
            // Scatter series, and series with no value at the hovered index, add no marker or
            // line.
            if (one.type == kScatter || index >= one.values.size())
                continue;
            const double value = one.values.at(index);
            const double y = plot.bottom() - plot.height() * (value / top);
            painter->setPen(QPen(QBrush(chartMarkerOuterColor()), 3));
            painter->setBrush(palette.at(s % 6));
            painter->drawEllipse(QPointF(x, y), 4.5, 4.5);
            lines.append(QStringLiteral("%1: %2").arg(seriesLabel(one, s), formatChartNumber(value)));
            anchorY = std::min(anchorY, y);
        }
        // Shown only when at least two lines were gathered, so a category label alone gets no
        // tooltip.
        if (lines.size() >= 2)
            drawChartToolTip(painter, bounds, QPointF(x, anchorY), lines);
    }
    drawSeriesLegend(painter, bounds, series);
}

void paintScatterChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                       bool hovering, const QPointF &hoverPos, const QList<ChartSeries> &series)
{
    const double e = easeOutCubic(progress);
    double minX = DBL_MAX;
    double maxX = -DBL_MAX;
    double minY = DBL_MAX;
    double maxY = -DBL_MAX;
    for (const ChartSeries &s : series) {
        for (const QPointF &p : s.points) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    if (!std::isfinite(minX) || !std::isfinite(minY))
        return;
    // Both ranges start at zero or below, so an all-positive set is drawn from the origin.
    minX = std::min(minX, 0.0);
    minY = std::min(minY, 0.0);
    const double rangeX = niceCeiling(maxX) - minX;
    const double rangeY = niceCeiling(maxY) - minY;

    const QRectF plot = cartesianPlotRect(bounds, chartTitle(option), series.size() > 1);
    drawPlotPanel(painter, plot);
    const QFontMetrics fm = painter->fontMetrics();
    const double fh = fm.height();
    const QPen gridPen(QBrush(gridLineColor()), 1);
    painter->setPen(gridPen);
    // Five grid lines each way at quarter steps, each labelled with the value it stands for.
    for (int i = 0; i <= 4; ++i) {
        const double f = i / 4.0;
        const double y = plot.bottom() - plot.height() * f;
        const double x = plot.left() + plot.width() * f;
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter->setPen(chartLabelColor());
        painter->drawText(QRectF(0, y - fh / 2, plot.left() - 10, fh), Qt::AlignRight | Qt::AlignVCenter,
                          formatChartNumber(minY + rangeY * f));
        painter->drawText(QRectF(x - 34, plot.bottom() + 8, 68, fh), Qt::AlignCenter,
                          formatChartNumber(minX + rangeX * f));
        painter->setPen(gridPen);
    }

    const QString xName = axisObject(option, QStringLiteral("xAxis"), 0).value(QStringLiteral("name")).toString();
    const QString yName = axisObject(option, QStringLiteral("yAxis"), 0).value(QStringLiteral("name")).toString();
    painter->setPen(chartLabelColor());
    if (!xName.isEmpty())
        painter->drawText(QRectF(plot.right() - 120, plot.bottom() + fh + 10, 120, fh), Qt::AlignRight, xName);
    if (!yName.isEmpty())
        painter->drawText(QRectF(plot.left(), plot.top() - fh - 8, 160, fh), Qt::AlignLeft, yName);

    const bool track = hovering && e > 0.98;
    const QList<QColor> palette = chartPalette();
    NearestPoint nearest;
    // One NearestPoint is shared across all series, so the tooltip goes to the closest point of
    // any series.
    for (int s = 0; s < series.size(); ++s)
        drawScatterPoints(painter, plot, series.at(s), palette.at(s % 6), minX, rangeX, minY, rangeY, progress, track,
                          hoverPos, s, nearest);
    if (track && nearest.series >= 0 && nearest.distance <= 18) {
        drawHighlightRings(painter, nearest.center, palette.at(nearest.series % 6), 7, 12);
        drawChartToolTip(painter, bounds, nearest.center,
                         {seriesLabel(series.at(nearest.series), nearest.series),
                          QStringLiteral("%1: %2").arg(xName.isEmpty() ? QStringLiteral("x") : xName,
                                                       formatChartNumber(nearest.value.x())),
                          QStringLiteral("%1: %2").arg(yName.isEmpty() ? QStringLiteral("y") : yName,
                                                       formatChartNumber(nearest.value.y()))});
    }
    drawSeriesLegend(painter, bounds, series);
}

} // namespace

QRectF cartesianPlotRect(const QRectF &bounds, const QString &title, bool legend)
{
    // Margins are 58 on the left for value labels, 24 on top (56 with a title), 28 on the right,
    // and 44 at the bottom (62 with a legend).
    return bounds.adjusted(58, title.isEmpty() ? 24 : 56, -28, legend ? -62 : -44);
}

void drawCategoryGrid(QPainter *painter, const QRectF &plot, double top, const QStringList &labels)
{
    const QPen gridPen(QBrush(gridLineColor()), 1);
    painter->setPen(gridPen);
    painter->setBrush(Qt::NoBrush);
    const QFontMetrics fm = painter->fontMetrics();
    const double fh = fm.height();
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.bottom() - plot.height() * i / 4.0;
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter->setPen(chartLabelColor());
        painter->drawText(QRectF(0, y - fh / 2, plot.left() - 10, fh), Qt::AlignRight | Qt::AlignVCenter,
                          formatChartNumber(top * i / 4.0));
        painter->setPen(gridPen);
    }
    const int n = int(labels.size());
    if (n == 0)
        return;
    painter->setPen(chartLabelColor());
    // Labels are thinned to every step-th one: fewer than 14 labels are all drawn, while 20 give
    // step 2 and ten labels drawn.
    const int step = std::max(1, n / 7);
    for (int index = 0; index < n; index += step) {
        // Labels sit at slot centres, the same centres the bars use.
        const double x = n == 1 ? plot.center().x() : plot.left() + plot.width() * (index + 0.5) / n;
        painter->drawText(QRectF(x - 38, plot.bottom() + 8, 76, fh), Qt::AlignTop | Qt::AlignHCenter, labels.at(index));
    }
}

void paintCartesianChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                         bool hovering, const QPointF &hoverPos)
{
    const QList<ChartSeries> series = parseChartSeries(option);
    if (series.isEmpty())
        return;
    // A single non-scatter series among scatter ones sends the whole chart to the category layout.
    const bool scatterOnly =
        std::all_of(series.cbegin(), series.cend(), [](const ChartSeries &s) { return s.type == kScatter; });
    if (scatterOnly)
        paintScatterChart(painter, bounds, option, progress, hovering, hoverPos, series);
    else
        paintCategoryChart(painter, bounds, option, progress, hovering, hoverPos, series);
}

} // namespace FluentQt
