/*
 * Draws a radar chart. The radar indicators give the axes, spaced evenly clockwise from twelve
 * o'clock, and each item of the first series becomes a polygon whose vertex on an axis is its
 * value over that indicator's maximum, grown out from the centre by the eased progress. Once the
 * animation is nearly done, the vertex nearest the pointer gets rings and a tooltip.
 */
#include "fluentqt/charts/chartrenderers.h"

#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/charts/chartpalette.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QPolygonF>

#include <cfloat>
#include <cmath>

namespace FluentQt {

void paintRadarChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                     bool hovering, const QPointF &hoverPos)
{
    const QJsonArray indicators =
        option.value(QStringLiteral("radar")).toObject().value(QStringLiteral("indicator")).toArray();
    const QJsonArray items = firstChartSeries(option).value(QStringLiteral("data")).toArray();
    // Fewer than three indicators cannot form a polygon, so nothing is drawn.
    if (indicators.size() <= 2 || items.isEmpty())
        return;

    const QRectF area = bounds.adjusted(54, chartTitle(option).isEmpty() ? 30 : 66, -54, -54);
    const QPointF c = area.center();
    const double F = std::min(area.width(), area.height()) * 0.5;
    const int n = int(indicators.size());
    QList<QPointF> axes;
    for (int j = 0; j < n; ++j) {
        // Axis 0 points straight up on a downward y axis, so with four indicators the axes point
        // up, right, down and left.
        const double a = j * 2.0 * M_PI / n - M_PI / 2.0;
        axes.append(QPointF(std::cos(a), std::sin(a)));
    }
    const double G = easeOutCubic(progress);
    const QList<QColor> palette = chartPalette();

    const QPen gridPen(QBrush(gridLineColor()), 1);
    painter->setPen(gridPen);
    painter->setBrush(Qt::NoBrush);
    // Rings at quarter steps of the radius.
    for (int ring = 1; ring <= 4; ++ring) {
        QPolygonF web;
        for (const QPointF &u : std::as_const(axes))
            web.append(c + u * ring * F * 0.25);
        painter->drawPolygon(web);
    }
    const double fh = painter->fontMetrics().height();
    for (int j = 0; j < n; ++j) {
        const QPointF outerEnd = c + axes.at(j) * F;
        painter->drawLine(c, outerEnd);
        QRectF rect(0, 0, 96, fh);
        rect.moveCenter(outerEnd);
        painter->setPen(chartLabelColor());
        painter->drawText(rect, Qt::AlignCenter,
                          indicators.at(j).toObject().value(QStringLiteral("name")).toString());
        painter->setPen(gridPen);
    }

    QStringList names;
    QStringList means;
    double bestDistance = DBL_MAX;
    QPointF bestVertex;
    QColor bestColor;
    QStringList bestLines;
    for (int k = 0; k < items.size(); ++k) {
        const QJsonObject item = items.at(k).toObject();
        const QJsonArray values = item.value(QStringLiteral("value")).toArray();
        const QJsonValue nameValue = item.value(QStringLiteral("name"));
        const QString name = nameValue.isString() ? nameValue.toString() : QStringLiteral("Series %1").arg(k + 1);
        names.append(name);
        double sum = 0.0;
        for (const QJsonValue &v : values)
            sum += v.toDouble();
        // The mean counts every value, including any past the last indicator that get no vertex.
        means.append(formatChartNumber(values.isEmpty() ? 0.0 : sum / values.size()));

        QPolygonF polygon;
        const int vertices = int(std::min<qsizetype>(values.size(), n));
        for (int j = 0; j < vertices; ++j) {
            // A missing max reads as 100, and a max of 0 or below puts the vertex at the centre.
            // Value 50 over max 200 at G = 1 lands on the first ring.
            const double max = indicators.at(j).toObject().value(QStringLiteral("max")).toDouble(100.0);
            const double ratio = max > 0 ? values.at(j).toDouble() / max * G : 0.0;
            polygon.append(c + axes.at(j) * F * ratio);
        }
        const QColor color = palette.at(k % 6);
        QColor fill(color);
        // Fill opacity grows to 42 with the progress, while the outline stays at least 12% opaque.
        fill.setAlpha(int(std::lround(42 * G)));
        painter->setBrush(fill);
        painter->setPen(QPen(QBrush(scaledAlpha(color, std::max(G, 0.12))), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPolygon(polygon);

        if (hovering && G > 0.98) {
            for (int j = 0; j < polygon.size(); ++j) {
                const QPointF &vertex = polygon.at(j);
                const double distance = std::hypot(vertex.x() - hoverPos.x(), vertex.y() - hoverPos.y());
                // The strict comparison keeps the earlier vertex at equal distance, so earlier
                // series win ties.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestVertex = vertex;
                    bestColor = color;
                    bestLines = {name, indicators.at(j).toObject().value(QStringLiteral("name")).toString(),
                                 formatChartNumber(values.at(j).toDouble())};
                }
            }
        }
    }
    // Only a vertex within 18 px of the pointer counts as hovered.
    if (hovering && G > 0.98 && bestDistance <= 18) {
        drawHighlightRings(painter, bestVertex, bestColor, 5.5, 11);
        drawChartToolTip(painter, bounds, bestVertex, bestLines);
    }
    drawItemLegend(painter, bounds, names, means, palette, G);
}

} // namespace FluentQt
