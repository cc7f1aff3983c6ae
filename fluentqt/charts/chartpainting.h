#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QFont;
class QPainter;

namespace FluentQt {

struct ChartSeries;

// Colour roles of the chart widget; each depends only on the library's effective theme.
QColor chartBackgroundColor();
QColor chartPanelColor();
QColor chartTitleColor();
QColor chartLabelColor();
QColor gridLineColor();
QColor chartMarkerOuterColor();
QColor chartToolTipBorderColor();
QColor chartToolTipFillColor();
int chartAreaAlpha();

// The colour with its alpha multiplied by factor (rounded, clamped to 0..255).
QColor scaledAlpha(QColor color, double factor);
// A copy of the font with its point size changed by delta, kept at least minimum.
QFont resizedFont(const QFont &font, int delta, int minimum = 1);

double easeOutCubic(double p);
// Item i of n eased with its own delay, so that items appear one after another.
double staggeredProgress(double p, int i, int n);
// The next value of the 1-2-5 sequence at or above x; 1 for x <= 0 or not finite.
double niceCeiling(double x);
QString formatChartNumber(double x);
QString chartTitle(const QJsonObject &option);
// Element 0 of "series" as an object; empty when there is none.
QJsonObject firstChartSeries(const QJsonObject &option);
QStringList axisCategories(const QJsonObject &option, const QString &key);
QRectF scaledAboutCenter(const QRectF &rect, double f);

void drawPlotPanel(QPainter *painter, const QRectF &plot);
// The hovered point: a dot in the colour with the outer marker pen, and a faint ring around it.
void drawHighlightRings(QPainter *painter, const QPointF &center, const QColor &color, double dotRadius,
                        double ringRadius);
void drawChartToolTip(QPainter *painter, const QRectF &bounds, const QPointF &anchor, const QStringList &lines);
void drawSeriesLegend(QPainter *painter, const QRectF &bounds, const QList<ChartSeries> &series);
void drawItemLegend(QPainter *painter, const QRectF &bounds, const QStringList &names, const QStringList &values,
                    const QList<QColor> &palette, double opacity);

} // namespace FluentQt
