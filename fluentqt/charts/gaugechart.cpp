/*
 * Draws a gauge for the first data item of the first series. Its value, clamped to 0..100, is
 * shown on a 240° dial running clockwise from 210° to -30°. The coloured bands fill up to the
 * animated value. The dial has ticks every 10, labels at 0, 50 and 100, a needle, a hub, a
 * percentage text and the item's name. The entrance eases both the filled arc and the needle from
 * 0.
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

void paintGaugeChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress)
{
    const QJsonObject item = firstChartSeries(option).value(QStringLiteral("data")).toArray().at(0).toObject();
    // A missing value reads as 0.
    const double value = std::clamp(item.value(QStringLiteral("value")).toDouble(), 0.0, 100.0);
    const QString name = item.value(QStringLiteral("name")).toString();
    const double e = easeOutCubic(progress);
    const QColor accent = currentAccentColor();

    // A title needs a larger top margin.
    const QRectF area = bounds.adjusted(44, chartTitle(option).isEmpty() ? 30 : 64, -44, -30);
    // The radius is limited by both the width and the height. The centre sits radius + 18 below
    // the top, so the upper arc fits; the arc ends at -30°, so little room is used below the
    // centre.
    const double radius = std::min(area.width() * 0.46, area.height() * 0.72);
    const QPointF c(area.center().x(), area.top() + radius + 18);
    const QRectF dial(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    const double shown = e * value;
    const double f = shown / 100.0;

    // Qt angles: sixteenths of a degree, counter-clockwise, 0 at three o'clock.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(gridLineColor()), 14, Qt::SolidLine, Qt::RoundCap));
    // 3360/16 = 210° and -3840/16 = -240°, a clockwise sweep that forms the empty track.
    painter->drawArc(dial, 3360, -3840);
    const struct
    {
        double bound;
        QColor color;
    } bands[] = {{0.35, QColor(34, 197, 94)}, {0.75, accent}, {1.0, QColor(239, 68, 68)}};
    double lower = 0.0;
    for (const auto &band : bands) {
        // Each band is drawn from its lower bound up to the smaller of its bound and f. For a
        // fully shown value of 50, green starts at 210° with a span of -84°, and the accent band
        // starts at 126° with a span of -36°. Red is skipped because 0.5 is not above 0.75.
        const double upto = std::min(band.bound, f);
        if (upto > lower) {
            painter->setPen(QPen(QBrush(band.color), 14, Qt::SolidLine, Qt::RoundCap));
            painter->drawArc(dial, int(std::lround((210.0 - lower * 240.0) * 16.0)),
                             int(std::lround((upto - lower) * -240.0 * 16.0)));
        }
        lower = band.bound;
    }

    painter->setFont(resizedFont(painter->font(), -1, 8));
    const double fh = painter->fontMetrics().height();
    for (int i = 0; i <= 10; ++i) {
        const double a = (210.0 - i / 10.0 * 240.0) * M_PI / 180.0;
        // The sine is negated because screen y grows downward.
        const QPointF u(std::cos(a), -std::sin(a));
        // Ticks at 0, 50 and 100 are thicker and labelled.
        painter->setPen(QPen(QBrush(gridLineColor()), i % 5 == 0 ? 2 : 1, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(c + u * 0.84 * radius, c + u * 0.94 * radius);
        if (i % 5 == 0) {
            QRectF rect(0, 0, 44, fh);
            rect.moveCenter(c + u * 0.68 * radius);
            painter->setPen(chartLabelColor());
            painter->drawText(rect, Qt::AlignCenter, QString::number(i * 10));
        }
    }

    // This is the same angle as the filled arc's end, since value*2.4*e equals f*240.
    const double a = (210.0 - value * 2.4 * e) * M_PI / 180.0;
    const QPointF u(std::cos(a), -std::sin(a));
    const QPointF n(std::sin(a), std::cos(a));
    // A diamond whose tip lies at 0.62 radius and whose tail lies 0.12 radius behind the centre, 5
    // px wide on each side along the perpendicular n.
    const QPointF needle[] = {c + u * 0.62 * radius, c - 5 * n, c - u * 0.12 * radius, c + 5 * n};
    painter->setPen(Qt::NoPen);
    painter->setBrush(accent);
    painter->drawPolygon(needle, 4);
    // A panel-coloured disc of radius 7 under an accent dot of radius 4 forms the hub.
    painter->setBrush(chartPanelColor());
    painter->drawEllipse(c, 7, 7);
    painter->setBrush(accent);
    painter->drawEllipse(c, 4, 4);

    QFont valueFont = resizedFont(painter->font(), 14);
    valueFont.setWeight(QFont::Bold);
    painter->setFont(valueFont);
    painter->setPen(chartTitleColor());
    painter->drawText(QRectF(c.x() - 80, c.y() + 0.22 * radius, 160, 48), Qt::AlignCenter,
                      QStringLiteral("%1%").arg(std::lround(shown)));
    // Taking 14 off the value font returns the name to about the base size.
    QFont nameFont = resizedFont(valueFont, -14);
    nameFont.setWeight(QFont::Normal);
    painter->setFont(nameFont);
    painter->setPen(chartLabelColor());
    painter->drawText(QRectF(c.x() - 110, c.y() + 0.5 * radius, 220, 28), Qt::AlignCenter, name);
}

} // namespace FluentQt
