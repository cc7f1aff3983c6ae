#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace FluentQt {

// The renderers of the chart widget. Each draws inside the chart rectangle from the option as it
// is now, at entrance progress 0..1; hover feedback appears only at the end of the entrance.
void paintCartesianChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                         bool hovering, const QPointF &hoverPos);
void paintPieChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress, bool hovering,
                   const QPointF &hoverPos);
void paintGaugeChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress);
void paintRadarChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                     bool hovering, const QPointF &hoverPos);
void paintHeatmapChart(QPainter *painter, const QRectF &bounds, const QJsonObject &option, double progress,
                       bool hovering, const QPointF &hoverPos);

// The plot rectangle of the cartesian chart: room for the title and, with several series, the legend.
QRectF cartesianPlotRect(const QRectF &bounds, const QString &title, bool legend);
void drawCategoryGrid(QPainter *painter, const QRectF &plot, double top, const QStringList &labels);

} // namespace FluentQt
