/*
 * Draws a heatmap from a JSON chart option: the axis categories set the grid, and each series item
 * [column, row, value] fills one cell with the accent colour, more opaque for larger values. Cells
 * grow and fade in one after another, and a fully shown cell under the pointer gets an outline and
 * a tooltip.
 */
#include "fluentqt/charts/chartrenderers.h"

#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/foundation/themecolor.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FluentQt {

void paintHeatmapChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                       bool hovering, const QPointF &hoverPos)
{
    const QStringList columns = axisCategories(option, QStringLiteral("xAxis"));
    const QStringList rows = axisCategories(option, QStringLiteral("yAxis"));
    const QJsonArray items = firstChartSeries(option).value(QStringLiteral("data")).toArray();
    if (columns.isEmpty() || rows.isEmpty())
        return;

    const QRectF plot = bounds.adjusted(58, chartTitle(option).isEmpty() ? 24 : 56, -28, -44);
    drawPlotPanel(painter, plot);
    const double cw = plot.width() / columns.size();
    const double ch = plot.height() / rows.size();
    // Starting at 1.0 means values below 1 are never stretched: with a largest value of 0.5 the
    // strongest cell gets weight 0.5.
    double maxValue = 1.0;
    for (const QJsonValue &element : items) {
        const QJsonArray entry = element.toArray();
        if (element.isArray() && entry.size() >= 3)
            maxValue = std::max(maxValue, entry.at(2).toDouble());
    }

    const QColor accent = currentAccentColor();
    const QPen outline(chartBackgroundColor());
    painter->setPen(outline);
    bool highlight = false;
    QRectF highlighted;
    QStringList lines;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonArray entry = items.at(i).toArray();
        if (!items.at(i).isArray() || entry.size() < 3)
            continue;
        const int x = entry.at(0).toInt();
        const int y = entry.at(1).toInt();
        const double v = entry.at(2).toDouble();
        const double t = staggeredProgress(progress, i, int(items.size()));
        const double w = std::clamp(v / maxValue, 0.0, 1.0);
        QColor fill(accent);
        // Opacity runs from 35 at weight 0 to 245 at weight 1 and is scaled by the cell's
        // progress, so weight 0.5 at t = 1 gives 140.
        fill.setAlpha(std::clamp(int(std::lround((w * 210 + 35) * t)), 0, 255));
        painter->setBrush(fill);
        const QRectF cell(plot.left() + x * cw + 2, plot.top() + y * ch + 2, cw - 4, ch - 4);
        const QRectF shown = scaledAboutCenter(cell, t);
        painter->drawRoundedRect(shown, 3, 3);
        // The number fades in over the last 28% of the cell's animation, so at t = 0.86 it is half
        // opaque.
        if (t > 0.72) {
            const QColor text = w > 0.58 ? QColor(Qt::white) : chartTitleColor();
            painter->setPen(scaledAlpha(text, (t - 0.72) / 0.28));
            painter->drawText(shown, Qt::AlignCenter, formatChartNumber(v));
            painter->setPen(outline);
        }
        // The loop goes on after a hit, so among overlapping cells the last one drawn under the
        // pointer wins.
        if (hovering && t > 0.98 && shown.contains(hoverPos)) {
            highlight = true;
            highlighted = shown;
            // An index outside the axis lists leaves that tooltip line empty.
            lines = {x >= 0 && x < columns.size() ? columns.at(x) : QString(),
                     y >= 0 && y < rows.size() ? rows.at(y) : QString(), formatChartNumber(v)};
        }
    }
    // Drawn after all cells so that no later cell covers the outline.
    if (highlight) {
        painter->setPen(QPen(QBrush(accent), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(highlighted.adjusted(-1, -1, 1, 1), 4, 4);
        drawChartToolTip(painter, bounds, highlighted.center(), lines);
    }

    const double fh = painter->fontMetrics().height();
    painter->setPen(chartLabelColor());
    for (int i = 0; i < columns.size(); ++i)
        painter->drawText(QRectF(plot.left() + i * cw, plot.bottom() + 8, cw, fh), Qt::AlignCenter, columns.at(i));
    for (int i = 0; i < rows.size(); ++i)
        painter->drawText(QRectF(0, plot.top() + i * ch + ch / 2 - fh / 2, plot.left() - 12, fh),
                          Qt::AlignRight | Qt::AlignVCenter, rows.at(i));
}

} // namespace FluentQt
