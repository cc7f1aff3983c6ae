/*
 * Provides the helpers that the chart renderers share: colours that follow the theme, alpha and
 * font adjustment, entrance easing, rounding of axis maxima, number text, lookups in the JSON
 * option, and drawing of the plot panel, hover marker, tooltip and the two legend kinds. The
 * drawing helpers leave their pen and brush set on the painter. drawItemLegend also leaves its
 * smaller font set. Only drawChartToolTip saves and restores the painter state.
 */
#include "fluentqt/charts/chartpainting.h"

#include "fluentqt/charts/chartpalette.h"
#include "fluentqt/charts/chartseries.h"
#include "fluentqt/charts/decimaltext.h"
#include "fluentqt/widgets/painttheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

// Opaque unless an alpha is given.
QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level, alpha);
}

// A series without a name gets a 1-based label, so index 0 becomes "Series 1". Both passes of
// drawSeriesLegend call this, so the measured width matches the drawn text.
QString seriesLabel(const ChartSeries &series, int index)
{
    return series.name.isEmpty() ? QStringLiteral("Series %1").arg(index + 1) : series.name;
}

} // namespace

QColor chartBackgroundColor()
{
    return themedColor(grey(249), grey(32));
}

QColor chartPanelColor()
{
    return themedColor(grey(255), grey(39));
}

QColor chartTitleColor()
{
    return themedColor(grey(31), grey(243));
}

QColor chartLabelColor()
{
    return themedColor(grey(96), grey(180));
}

QColor gridLineColor()
{
    return themedColor(QColor(0, 0, 0, 22), QColor(255, 255, 255, 34));
}

QColor chartMarkerOuterColor()
{
    return themedColor(grey(255), grey(39));
}

QColor chartToolTipBorderColor()
{
    return themedColor(QColor(0, 0, 0, 24), QColor(255, 255, 255, 36));
}

QColor chartToolTipFillColor()
{
    return themedColor(QColor(255, 255, 255, 244), QColor(45, 45, 45, 238));
}

int chartAreaAlpha()
{
    // 54 when isDarkThemeNow reports a dark theme, otherwise 42.
    return isDarkThemeNow() ? 54 : 42;
}

QColor scaledAlpha(QColor color, double factor)
{
    // For example, alpha 200 with factor 0.5 gives 100, and factor 2 gives 400, which is clamped
    // to 255.
    const double alpha = color.alpha() * factor;
    // A NaN or infinite product makes the colour fully transparent.
    color.setAlpha(std::isfinite(alpha) ? std::clamp(int(std::lround(alpha)), 0, 255) : 0);
    return color;
}

QFont resizedFont(const QFont &font, int delta, int minimum)
{
    QFont resized(font);
    // A font sized in pixels reports a point size of -1, so the pixel branch handles it. A font
    // with neither size positive comes back unchanged. The minimum applies in whichever unit the
    // font uses.
    if (resized.pointSizeF() > 0)
        resized.setPointSizeF(std::max<double>(minimum, resized.pointSizeF() + delta));
    else if (resized.pixelSize() > 0)
        resized.setPixelSize(std::max(minimum, resized.pixelSize() + delta));
    return resized;
}

double easeOutCubic(double p)
{
    // For example, p = 0.5 gives q = 0.5 and a result of 1 - 0.125 = 0.875.
    p = std::clamp(p, 0.0, 1.0);
    const double q = 1.0 - p;
    return 1.0 - q * q * q;
}

double staggeredProgress(double p, int i, int n)
{
    // A single item, or none, uses the overall progress unchanged.
    if (n > 1) {
        i = std::clamp(i, 0, n - 1);
        // Item i starts after a delay of i*0.42/(n-1) and runs over the remaining 0.58, so the
        // last item starts at 0.42 and ends exactly at 1. For n = 3 and i = 1 at p = 0.5, this
        // gives (0.5 - 0.21)/0.58 = 0.5, which eases to 0.875. easeOutCubic clamps results outside
        // 0..1.
        p = (p - i * 0.42 / (n - 1)) / 0.58;
    }
    return easeOutCubic(p);
}

double niceCeiling(double x)
{
    // The !(x > 0) test also rejects NaN.
    if (!(x > 0) || !std::isfinite(x))
        return 1.0;
    // m is the power of ten at or below x, and f lies in [1, 10). For example, 340 gives m = 100
    // and f = 3.4, so the result is 500; 100 stays 100; 0.07 becomes 0.1.
    const double m = std::pow(10.0, std::floor(std::log10(x)));
    const double f = x / m;
    if (f > 5)
        return 10 * m;
    if (f > 2)
        return 5 * m;
    if (f > 1)
        return 2 * m;
    return m;
}

QString formatChartNumber(double x)
{
    const double a = std::abs(x);
    // The number of decimals shrinks as the magnitude grows, and decimalText strips trailing
    // zeros. So 12.34 becomes "12.3", 3.50 becomes "3.5" and 150.6 becomes "151".
    return decimalText(x, a >= 100 ? 0 : a >= 10 ? 1 : 2);
}

QString chartTitle(const QJsonObject &option)
{
    // A missing title object or text yields an empty string, which callers treat as having no
    // title.
    return option.value(QStringLiteral("title")).toObject().value(QStringLiteral("text")).toString();
}

QJsonObject firstChartSeries(const QJsonObject &option)
{
    // Indexing past the end of an empty array gives an undefined value, so the result is an empty
    // object.
    return option.value(QStringLiteral("series")).toArray().at(0).toObject();
}

QStringList axisCategories(const QJsonObject &option, const QString &key)
{
    QStringList labels;
    // Only the first axis is read when the key holds an array. Going through QVariant turns
    // numeric categories into text, so 3 becomes "3".
    for (const QJsonValue &value : axisObject(option, key, 0).value(QStringLiteral("data")).toArray())
        labels.append(value.toVariant().toString());
    return labels;
}

QRectF scaledAboutCenter(const QRectF &rect, double f)
{
    // Clamping keeps the result within the original rectangle, and it stays centred on it.
    f = std::clamp(f, 0.0, 1.0);
    QRectF scaled(0, 0, rect.width() * f, rect.height() * f);
    scaled.moveCenter(rect.center());
    return scaled;
}

void drawPlotPanel(QPainter *painter, const QRectF &plot)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(chartPanelColor());
    // The panel reaches 8 px beyond the plot on every side.
    painter->drawRoundedRect(plot.adjusted(-8, -8, 8, 8), 6, 6);
}

void drawHighlightRings(QPainter *painter, const QPointF &center, const QColor &color, double dotRadius,
                        double ringRadius)
{
    // The dot's thick pen in the outer marker colour gives it a halo that separates it from the
    // lines beneath.
    painter->setPen(QPen(QBrush(chartMarkerOuterColor()), 4));
    painter->setBrush(color);
    painter->drawEllipse(center, dotRadius, dotRadius);
    painter->setBrush(Qt::NoBrush);
    QColor ring(color);
    // The ring alpha is fixed at 110, whatever alpha the colour brings.
    ring.setAlpha(110);
    painter->setPen(QPen(QBrush(ring), 2));
    painter->drawEllipse(center, ringRadius, ringRadius);
}

void drawChartToolTip(QPainter *painter, const QRectF &bounds, const QPointF &anchor, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    // The tooltip uses the painter's current font, so callers set the font first.
    const QFontMetrics fm = painter->fontMetrics();
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    // 9 px of padding on each side, as the text offsets below use.
    const double width = widest + 18;
    const double height = lines.size() * fm.height() + 18;
    // The box's first choice is above and to the right of the anchor. It flips to the left if it
    // would cross the right margin, and below the anchor if it would rise past the top margin.
    double x = anchor.x() + 14;
    double y = anchor.y() - height - 12;
    if (x + width > bounds.right() - 8)
        x = anchor.x() - width - 14;
    if (y < bounds.top() + 8)
        y = anchor.y() + 14;
    // A final clamp keeps an 8 px margin. If the box is wider or taller than the bounds, the max
    // wins and pins it to the left or top edge.
    x = std::max(bounds.left() + 8, std::min(x, bounds.right() - width - 8));
    y = std::max(bounds.top() + 8, std::min(y, bounds.bottom() - height - 8));
    const QRectF box(x, y, width, height);

    painter->save();
    painter->setPen(chartToolTipBorderColor());
    painter->setBrush(chartToolTipFillColor());
    painter->drawRoundedRect(box, 6, 6);
    painter->setPen(chartTitleColor());
    // The first baseline sits one padding plus the font ascent below the box top.
    double baseline = box.top() + 9 + fm.ascent();
    for (const QString &line : lines) {
        painter->drawText(QPointF(box.left() + 9, baseline), line);
        baseline += fm.height();
    }
    painter->restore();
}

void drawSeriesLegend(QPainter *painter, const QRectF &bounds, const QList<ChartSeries> &series)
{
    // A single series needs no legend.
    if (series.size() < 2)
        return;
    const QFontMetrics fm = painter->fontMetrics();
    double total = 0;
    // Each entry is its text width plus 38 px for the swatch, its gap and the spacing. The whole
    // row is centred and is not wrapped if it overflows.
    for (int i = 0; i < series.size(); ++i)
        total += fm.horizontalAdvance(seriesLabel(series.at(i), i)) + 38;
    double x = bounds.center().x() - total / 2;
    const QList<QColor> palette = chartPalette();
    for (int i = 0; i < series.size(); ++i) {
        const QString label = seriesLabel(series.at(i), i);
        painter->setPen(Qt::NoPen);
        // Colours go by position in the series list and cycle through the six palette entries.
        painter->setBrush(palette.at(i % palette.size()));
        painter->drawRoundedRect(QRectF(x, bounds.bottom() - 22, 12, 4), 2, 2);
        painter->setPen(chartLabelColor());
        painter->drawText(QPointF(x + 18, bounds.bottom() - 28 + fm.ascent()), label);
        x += fm.horizontalAdvance(label) + 38;
    }
}

void drawItemLegend(QPainter *painter, const QRectF &bounds, const QStringList &names, const QStringList &values,
                    const QList<QColor> &palette, double opacity)
{
    if (names.isEmpty())
        return;
    // The reduced font stays on the painter after the call.
    painter->setFont(resizedFont(painter->font(), -1, 8));
    const QFontMetrics fm = painter->fontMetrics();
    QStringList labels;
    double total = 0;
    for (int i = 0; i < names.size(); ++i) {
        // Missing values leave the bare name. Otherwise the name and value are joined by two
        // spaces.
        const QString value = i < values.size() ? values.at(i) : QString();
        labels.append(value.isEmpty() ? names.at(i) : QStringLiteral("%1  %2").arg(names.at(i), value));
        total += fm.horizontalAdvance(labels.constLast()) + 36;
    }
    double x = bounds.center().x() - total / 2;
    for (int i = 0; i < labels.size(); ++i) {
        painter->setPen(Qt::NoPen);
        // An empty palette falls back to chartPaletteColor. Opacity scales both the dot and the
        // text, for fading entries.
        painter->setBrush(scaledAlpha(palette.isEmpty() ? chartPaletteColor(i) : palette.at(i % palette.size()), opacity));
        // A dot of radius 4 is centred 6 px into the entry, and the text starts at 16 px. Each
        // entry advances by its width plus 36.
        painter->drawEllipse(QPointF(x + 6, bounds.bottom() - 20), 4, 4);
        painter->setPen(scaledAlpha(chartLabelColor(), opacity));
        painter->drawText(QPointF(x + 16, bounds.bottom() - 28 + fm.ascent()), labels.at(i));
        x += fm.horizontalAdvance(labels.at(i)) + 36;
    }
}

} // namespace FluentQt
