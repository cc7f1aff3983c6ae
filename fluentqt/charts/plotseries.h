#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace FluentQt {

// One series of the real-time plot: its samples (a ring of fixed size, or chunks of 4096 when
// unbounded), a min/max summary per block of 256 slots and the cached polyline of the last paint.
struct PlotSeries
{
    QString name;
    QColor color;
    QList<QPointF> points;
    QList<QList<QPointF>> chunks;
    QList<double> blockMinimum;
    QList<double> blockMaximum;
    QList<int> blockMinimumIndex;
    QList<int> blockMaximumIndex;
    QList<QPointF> path;
    QList<QPointF> fillPolygon;
    int head = 0;
    int count = 0;
    double nextX = 0.0;
    qint64 revision = 0;
    qint64 cachedRevision = 0;
    QRectF cachedPlotRect;
    double cachedXMinimum = 0.0;
    double cachedXMaximum = 0.0;
    double cachedYMinimum = 0.0;
    double cachedYMaximum = 0.0;
    int cachedFirst = -1;
    int cachedEnd = -1;
    int cachedColumns = 0;
    bool cachedDense = false;
    bool visible = true;
    bool monotonic = true;
};

} // namespace FluentQt
