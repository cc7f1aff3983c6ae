/*
 * Turns each element of the option's "series" array into a ChartSeries and finds axis objects.
 * Every data array is read twice, as values and as points, so a series carries both forms
 * whichever one it was written in.
 */
#include "fluentqt/charts/chartseries.h"

namespace FluentQt {

QList<double> parseSeriesValues(const QJsonArray &data)
{
    QList<double> values;
    values.reserve(data.size());
    for (const QJsonValue &element : data) {
        if (element.isArray()) {
            const QJsonArray pair = element.toArray();
            values.append(pair.size() >= 2 ? pair.at(1).toDouble() : 0.0);
        } else if (element.isObject()) {
            values.append(element.toObject().value(QStringLiteral("value")).toDouble());
        } else {
            values.append(element.toDouble());
        }
    }
    return values;
}

QList<QPointF> parseSeriesPoints(const QJsonArray &data)
{
    QList<QPointF> points;
    for (const QJsonValue &element : data) {
        const QJsonArray pair = element.toArray();
        // Only arrays with at least two entries become points. Other elements are skipped, so
        // points can be shorter than data.
        if (element.isArray() && pair.size() >= 2)
            points.append(QPointF(pair.at(0).toDouble(), pair.at(1).toDouble()));
    }
    return points;
}

QList<ChartSeries> parseChartSeries(const QJsonObject &option)
{
    QList<ChartSeries> list;
    for (const QJsonValue &element : option.value(QStringLiteral("series")).toArray()) {
        const QJsonObject object = element.toObject();
        ChartSeries series;
        series.name = object.value(QStringLiteral("name")).toString();
        series.type = object.value(QStringLiteral("type")).toString(QStringLiteral("line"));
        const QJsonArray data = object.value(QStringLiteral("data")).toArray();
        series.values = parseSeriesValues(data);
        series.points = parseSeriesPoints(data);
        // The key's presence alone enables the area, even with a null or false value.
        series.areaStyle = object.contains(QStringLiteral("areaStyle"));
        series.yAxisIndex = object.value(QStringLiteral("yAxisIndex")).toInt(0);
        list.append(series);
    }
    return list;
}

QJsonObject axisObject(const QJsonObject &option, const QString &key, int index)
{
    QJsonValue axis = option.value(key);
    if (axis.isArray()) {
        const QJsonArray axes = axis.toArray();
        // An index outside the array yields an empty object. A single axis object is returned
        // whatever the index.
        axis = index >= 0 && index < axes.size() ? axes.at(index) : QJsonValue();
    }
    return axis.toObject();
}

} // namespace FluentQt
