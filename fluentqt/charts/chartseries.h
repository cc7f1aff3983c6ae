#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

namespace FluentQt {

// One element of the chart option's "series", read anew at every paint.
struct ChartSeries
{
    QString name;
    QString type = QStringLiteral("line");
    QList<double> values;
    QList<QPointF> points;
    bool areaStyle = false;
    // Kept with the series; every series is drawn against the one value axis.
    int yAxisIndex = 0;
};

QList<ChartSeries> parseChartSeries(const QJsonObject &option);
QList<double> parseSeriesValues(const QJsonArray &data);
QList<QPointF> parseSeriesPoints(const QJsonArray &data);
// The axis object under key; for an array of axes its element at index.
QJsonObject axisObject(const QJsonObject &option, const QString &key, int index);

} // namespace FluentQt
