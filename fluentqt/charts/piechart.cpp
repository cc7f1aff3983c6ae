/*
 * Draws a donut chart from the first series of a JSON option, with each item's value setting its
 * share of the circle, running clockwise from twelve o'clock. As the eased progress rises, the pie
 * grows from 72% of its size, the slices sweep out and leader-line labels fade in near the end.
 * The slice under the pointer is drawn larger and gets a tooltip.
 */
#include "fluentqt/charts/chartrenderers.h"

#include "fluentqt/charts/chartpainting.h"
#include "fluentqt/charts/chartpalette.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

struct SliceLabel
{
    QLineF leader;
    QPointF end;
    QString text;
};

} // namespace

void paintPieChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress, bool hovering,
                   const QPointF &hoverPos)
{
    const QJsonArray data = firstChartSeries(option).value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return;
    double sum = 0.0;
    for (const QJsonValue &element : data)
        sum += element.toObject().value(QStringLiteral("value")).toDouble();
    // Written as !(sum > 0) so that a zero, negative or NaN total also stops here, before any
    // sweep is divided by it.
    if (!(sum > 0))
        return;

    const double e = easeOutCubic(progress);
    const QList<QColor> palette = chartPalette();
    const QRectF area = bounds.adjusted(40, chartTitle(option).isEmpty() ? 28 : 64, -40, -58);
    const double radius = std::min(area.width(), area.height()) * 0.5;
    QRectF base(0, 0, 2 * radius, 2 * radius);
    base.moveCenter(area.center());
    // At e = 0 the pie is drawn at 72% of its radius, and at e = 1 at full size.
    const double scale = std::clamp(0.72 + 0.28 * e, 0.0, 1.0);
    const QRectF pie = scaledAboutCenter(base, scale);
    const double outer = scale * radius;
    const QPointF c = pie.center();

    // The slice under the pointer, counted clockwise from twelve o'clock.
    int hovered = -1;
    if (hovering && e > 0.98) {
        const double dx = hoverPos.x() - c.x();
        const double dy = hoverPos.y() - c.y();
        const double d = std::hypot(dx, dy);
        // Only the ring counts: the inner 34% is the hole painted over the slices below.
        if (d >= 0.34 * outer && d <= outer) {
            // atan2 runs from three o'clock with y pointing down, so adding 90 gives a clockwise
            // angle from twelve o'clock: a point straight above gives 0 and a point to the right
            // gives 90.
            const double angle = std::fmod(std::atan2(dy, dx) * 180.0 / M_PI + 90.0 + 360.0, 360.0);
            double start = 0.0;
            for (int i = 0; i < data.size(); ++i) {
                const double sweep = data.at(i).toObject().value(QStringLiteral("value")).toDouble() / sum * 360.0;
                if (angle >= start && angle < start + sweep) {
                    hovered = i;
                    break;
                }
                start += sweep;
            }
        }
    }

    QStringList names;
    QStringList valueTexts;
    QList<SliceLabel> labels;
    // Qt pie angles are sixteenths of a degree counterclockwise from three o'clock, so 1440 is
    // twelve o'clock and negative spans run clockwise. A slice of 25 out of 100 at e = 1 spans
    // -1440 and leaves the next start at 0.
    int startAngle = 1440;
    double cumulative = 0.0;
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject item = data.at(i).toObject();
        const QJsonValue nameValue = item.value(QStringLiteral("name"));
        const QString name = nameValue.isString() ? nameValue.toString() : QStringLiteral("Item %1").arg(i + 1);
        const double value = item.value(QStringLiteral("value")).toDouble();
        names.append(name);
        valueTexts.append(formatChartNumber(value));

        painter->setPen(Qt::NoPen);
        painter->setBrush(scaledAlpha(palette.at(i % 6), std::max(e, 0.12)));
        const double sweep = value / sum * 360.0;
        // Values far apart can make a sweep that is not finite; it draws nothing then.
        const double sixteenths = sweep * -16.0 * e;
        const int span = std::isfinite(sixteenths) ? int(std::lround(std::clamp(sixteenths, -1e6, 1e6))) : 0;
        painter->drawPie(i == hovered ? pie.adjusted(-5, -5, 5, 5) : pie, startAngle, span);
        // Each start follows the rounded spans so that slices meet without gaps; the labels use
        // the unrounded running total instead.
        startAngle += span;

        // The angle is measured clockwise from twelve o'clock, so sin gives the x offset and -cos
        // the y offset.
        const double mid = (cumulative + sweep / 2.0) * M_PI / 180.0;
        const double s = std::sin(mid);
        const double k = std::cos(mid);
        const QPointF inner(c.x() + s * outer * 0.78, c.y() - k * outer * 0.78);
        const QPointF elbow(c.x() + s * outer * 1.08, c.y() - k * outer * 1.08);
        const QPointF end(elbow.x() >= c.x() ? elbow.x() + 20 : elbow.x() - 20, elbow.y());
        labels.append({QLineF(inner, elbow), end,
                       QStringLiteral("%1  %2%").arg(name, QString::number(value / sum * 100.0, 'f', 1))});
        cumulative += sweep;
    }

    painter->setBrush(chartBackgroundColor());
    painter->drawEllipse(pie.adjusted(0.34 * outer, 0.34 * outer, -0.34 * outer, -0.34 * outer));

    // Labels fade in over the last 18% of the eased progress, so at e = 0.91 they are half opaque.
    if (e > 0.82) {
        const double fade = (e - 0.82) / 0.18;
        painter->setFont(resizedFont(painter->font(), -1, 8));
        const double fh = painter->fontMetrics().height();
        for (int i = 0; i < labels.size(); ++i) {
            const SliceLabel &label = labels.at(i);
            painter->setPen(QPen(QBrush(scaledAlpha(palette.at(i % 6), fade)), 1.2));
            painter->drawLine(label.leader);
            painter->drawLine(label.leader.p2(), label.end);
            const bool right = label.end.x() >= c.x();
            const QRectF rect(right ? label.end.x() + 4 : label.end.x() - 118, label.end.y() - fh / 2, 114, fh);
            painter->setPen(scaledAlpha(chartLabelColor(), fade));
            painter->drawText(rect, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, label.text);
        }
    }
    drawItemLegend(painter, bounds, names, valueTexts, palette, e);
    if (hovered >= 0)
        drawChartToolTip(painter, bounds, hoverPos, {names.at(hovered), valueTexts.at(hovered)});
}

} // namespace FluentQt
