/*
 * Declares a widget that plots live (x, y) series, keeping one PlotSeries record per series in
 * m_series and drawing them with QPainter. Samples enter through the append and set slots and are
 * stored per series, in a ring when capacity is positive and in growing storage otherwise.
 * Repaints can be requested directly or deferred through scheduleRepaint, m_repaintTimer and
 * flushPendingRepaint. Painting works out the current X/Y window, finds each series' visible index
 * range, maps points to pixels through the static conversion helpers and reuses member scratch
 * buffers. Mouse handlers record the window at press time to pan or zoom, and exports leave a
 * failure reason in lastExportError.
 */
#pragma once

#include "fluentqt/charts/plotseries.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

// Forward declarations are enough here because these types appear only as pointers or references,
// so includers do not need their headers.
class QPainter;
class QSaveFile;
class QTimer;

namespace FluentQt {

// A plot of live (x, y) series: bounded ring or unbounded chunked storage per series, block
// summaries for fast ranging and thinning, an auto-scrolling X window, a fitted Y window,
// pan/zoom with the mouse and CSV/PNG export. Data repaints are coalesced to the refresh rate
// when the visible data are large.
class RealtimePlotWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int capacity READ capacity WRITE setCapacity NOTIFY capacityChanged)
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY samplesChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY seriesChanged)
    Q_PROPERTY(int maximumVisiblePoints READ maximumVisiblePoints WRITE setMaximumVisiblePoints NOTIFY rangeChanged)
    Q_PROPERTY(double visibleSpan READ visibleSpan WRITE setVisibleSpan NOTIFY rangeChanged)
    Q_PROPERTY(double xMinimum READ xMinimum WRITE setXMinimum NOTIFY rangeChanged)
    Q_PROPERTY(double xMaximum READ xMaximum WRITE setXMaximum NOTIFY rangeChanged)
    Q_PROPERTY(double yMinimum READ yMinimum WRITE setYMinimum NOTIFY rangeChanged)
    Q_PROPERTY(double yMaximum READ yMaximum WRITE setYMaximum NOTIFY rangeChanged)
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY interactionChanged)
    Q_PROPERTY(bool autoYRange READ autoYRange WRITE setAutoYRange NOTIFY rangeChanged)
    Q_PROPERTY(bool gridVisible READ gridVisible WRITE setGridVisible NOTIFY appearanceChanged)
    Q_PROPERTY(bool fillVisible READ fillVisible WRITE setFillVisible NOTIFY appearanceChanged)
    Q_PROPERTY(bool pointsVisible READ pointsVisible WRITE setPointsVisible NOTIFY appearanceChanged)
    Q_PROPERTY(bool crosshairVisible READ crosshairVisible WRITE setCrosshairVisible NOTIFY appearanceChanged)
    Q_PROPERTY(bool legendVisible READ legendVisible WRITE setLegendVisible NOTIFY appearanceChanged)
    Q_PROPERTY(QColor curveColor READ curveColor WRITE setCurveColor NOTIFY appearanceChanged)
    Q_PROPERTY(int refreshRate READ refreshRate WRITE setRefreshRate NOTIFY refreshRateChanged)

public:
    explicit RealtimePlotWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int capacity() const { return m_capacity; }
    int sampleCount() const;
    // The list size is narrowed to int to match the property's type.
    int seriesCount() const { return int(m_series.size()); }
    int maximumVisiblePoints() const { return m_maximumVisiblePoints; }
    double visibleSpan() const { return m_visibleSpan; }
    double xMinimum() const { return m_xMinimum; }
    double xMaximum() const { return m_xMaximum; }
    double yMinimum() const { return m_yMinimum; }
    double yMaximum() const { return m_yMaximum; }
    bool autoScroll() const { return m_autoScroll; }
    bool autoYRange() const { return m_autoYRange; }
    bool gridVisible() const { return m_gridVisible; }
    bool fillVisible() const { return m_fillVisible; }
    bool pointsVisible() const { return m_pointsVisible; }
    bool crosshairVisible() const { return m_crosshairVisible; }
    bool legendVisible() const { return m_legendVisible; }
    // Reads the colour of series 0 rather than m_curveColor, so the property reports whatever the
    // first series currently uses.
    QColor curveColor() const { return seriesColor(0); }
    int refreshRate() const { return m_refreshRate; }

    // The series record, null for an index out of range.
    const PlotSeries *seriesAt(int seriesIndex) const;
    QColor seriesColor(int seriesIndex) const;
    // Logical sample i of a series (0 = oldest); the caller keeps i within its count.
    QPointF sampleAt(int seriesIndex, int i) const;
    // The effective range may differ from xMinimum/xMaximum. effectiveYRange returns its result
    // through yMin and yMax for the interval xFrom to xTo.
    double effectiveXMinimum() const;
    double effectiveXMaximum() const;
    void effectiveYRange(double xFrom, double xTo, double &yMin, double &yMax) const;
    // The index range comes back through first and end rather than a return value.
    void visibleIndexRange(int seriesIndex, double xFrom, double xTo, int &first, int &end, bool extend) const;
    void scheduleRepaint();
    void viewAll();
    bool isRepaintPending() const { return m_repaintPending; }

    // Geometry of the painting, shared with the mouse handling.
    QRectF plotRect() const;
    // These are static and take the window explicitly, so mouse handling can convert against a
    // recorded window, such as the one saved at a press, instead of the live one.
    static QPointF dataToPixel(const QPointF &point, const QRectF &plot, double xMin, double xMax, double yMin,
                               double yMax);
    static QPointF pixelToData(const QPointF &pixel, const QRectF &plot, double xMin, double xMax, double yMin,
                               double yMax);
    static QString formatTickValue(double value, double step);
    // The search is limited to sample indices from `from` to `to` of the given series.
    int nearestSampleIndex(int seriesIndex, double x, int from, int to) const;
    // Returns a copy of m_legendRects. QList is implicitly shared, so the copy is cheap.
    QList<QRectF> legendRects() const { return m_legendRects; }
    bool isHoverActive() const { return m_hoverActive; }

    void showContextMenu(const QPoint &globalPos);
    // Unlike exportCsv, this takes no path, so the destination is chosen inside the call.
    bool exportImage();
    bool exportCsv(const QString &path);
    // Why the last export failed, naming the file; empty after a success or a cancelled dialog.
    QString lastExportError() const { return m_lastExportError; }
    QString askSavePath(const QString &caption, const QString &suffix, const QString &filter);
    QString defaultExportPath(const QString &suffix) const;
    QString exportDirectory() const;
    // Static, so CSV formatting needs no widget instance.
    static QString csvField(const QString &text);

public slots:
    // The defaults let callers add a series with no name and no explicit colour.
    int addSeries(const QString &name = QString(), const QColor &color = QColor());
    void removeSeries(int seriesIndex);
    void clearSeries();
    void setSeriesName(int seriesIndex, const QString &name);
    void setSeriesColor(int seriesIndex, const QColor &color);
    void setSeriesVisible(int seriesIndex, bool visible);
    // A capacity of zero or less turns ringMode() off and selects unbounded storage. The default
    // of 120000 keeps a ring.
    void setCapacity(int capacity);
    void setMaximumVisiblePoints(int count);
    void setVisibleSpan(double span);
    void setXMinimum(double minimum);
    void setXMaximum(double maximum);
    void setXRange(double minimum, double maximum);
    void setYMinimum(double minimum);
    void setYMaximum(double maximum);
    void setYRange(double minimum, double maximum);
    void setAutoScroll(bool enabled);
    void setAutoYRange(bool enabled);
    void setGridVisible(bool visible);
    void setFillVisible(bool visible);
    void setPointsVisible(bool visible);
    void setCrosshairVisible(bool visible);
    void setLegendVisible(bool visible);
    void setCurveColor(const QColor &color);
    void setRefreshRate(int framesPerSecond);
    // Each append has overloads with and without a series index, plus list forms for batches.
    void appendSample(double y);
    void appendSample(int seriesIndex, double y);
    void appendSamples(const QList<qreal> &samples);
    void appendSamples(int seriesIndex, const QList<qreal> &samples);
    void appendSamples(const QList<QList<qreal>> &seriesSamples);
    void appendPoint(double x, double y);
    void appendPoint(int seriesIndex, double x, double y);
    void setSamples(const QList<qreal> &samples);
    void setSamples(int seriesIndex, const QList<qreal> &samples);
    void clear();
    void resetView();

signals:
    // Only capacityChanged and refreshRateChanged carry the new value. Listeners of the other
    // signals re-read the properties.
    void samplesChanged();
    void capacityChanged(int capacity);
    void seriesChanged();
    // This is the NOTIFY signal of seven properties: maximumVisiblePoints, visibleSpan, the four
    // axis bounds and autoYRange. One emission therefore refreshes all of their bindings.
    void rangeChanged();
    // This is the NOTIFY signal of six properties: the grid, fill, points, crosshair and legend
    // flags and curveColor.
    void appearanceChanged();
    void interactionChanged();
    void refreshRateChanged(int refreshRate);
    void crosshairMoved(QPointF point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // A capacity above zero means bounded ring storage. Otherwise a series grows without limit.
    bool ringMode() const { return m_capacity > 0; }
    // Takes a reference to one of the member flags, so the appearance setters share one update
    // path.
    void setAppearanceFlag(bool &flag, bool value);
    // These helpers are const yet take a mutable PlotSeries. They change only the series passed
    // in, never the widget's own members.
    int blockCountFor(int slotCount) const;
    void resetBlocks(PlotSeries &s, int slotCount) const;
    void resetStorage(PlotSeries &s) const;
    // Static, so it can reach only the given series and none of the widget's state.
    static void invalidateCache(PlotSeries &s);
    // slotAt addresses physical storage positions. logicalSample takes the oldest-first index that
    // sampleAt documents.
    const QPointF &slotAt(const PlotSeries &s, int slot) const;
    QPointF logicalSample(const PlotSeries &s, int i) const;
    int occupiedSlots(const PlotSeries &s) const;
    void rescanBlock(PlotSeries &s, int block) const;
    void slotMinMax(const PlotSeries &s, int from, int to, double &minimum, double &maximum) const;
    bool appendToSeries(int seriesIndex, double x, double y, bool finish);
    bool ensureSeriesFor(int seriesIndex);
    // Both this and appendToSeries report through a bool instead of emitting directly.
    bool storeBatch(int seriesIndex, const QList<qreal> &samples);
    void storeAgain(PlotSeries &s, const QList<QPointF> &samples);
    double xMinimumFor(double xMaximum) const;
    int repaintInterval() const;
    void flushPendingRepaint();
    void currentWindow(double &xMin, double &xMax, double &yMin, double &yMax) const;

    // Returns nothing and fills member scratch lists instead, keeping repaints free of allocation.
    void buildSeriesPath(int seriesIndex, int first, int end, const QRectF &plot, double xMin, double xMax,
                         double yMin, double yMax, int columns, bool dense);
    // The m_columnLow and m_columnHigh lists hold the per-column results used by the bar and fill
    // drawing.
    void computeColumnExtents(const QRectF &plot, const QList<QPointF> &path);
    void drawColumnBars(QPainter *painter, const QRectF &plot, const QColor &color);
    void drawColumnFill(QPainter *painter, const QRectF &plot, const QColor &topColor);
    void drawLegend(QPainter *painter, const QRectF &plot);
    QColor backgroundColor() const;
    QColor plotBackgroundColor() const;
    QColor gridColor() const;
    QColor textColor() const;
    void exportCsvFromMenu();
    void exportImageFromMenu();
    // Returns a bool, so an export path can record its reason and return the result in one
    // statement.
    bool failExport(const QString &path, const QString &reason);
    static QString writeFailure(QSaveFile &file);
    void showExportFailure(const QString &title);

    // Holds one entry per series. Each seriesIndex argument indexes this list, and seriesAt
    // returns null outside it.
    QList<PlotSeries> m_series;
    // Scratch space of the painting, kept between paints so that repaints do not allocate.
    QList<QPointF> m_mappedScratch;
    QList<double> m_columnLow;
    QList<double> m_columnHigh;
    QList<QRect> m_barScratch;
    QImage m_fillLayer;
    QList<QRectF> m_legendRects;
    // Starts out null. It is the timer behind deferred repaints.
    QTimer *m_repaintTimer = nullptr;
    QString m_lastExportError;
    // Non-positive values switch off ringMode().
    int m_capacity = 120000;
    int m_refreshRate = 60;
    int m_maximumVisiblePoints = 10000;
    // The defaults give an initial X window from 0 to 9999, matching this span, with Y from -1 to
    // 1.
    double m_visibleSpan = 9999.0;
    double m_xMinimum = 0.0;
    double m_xMaximum = 9999.0;
    double m_yMinimum = -1.0;
    double m_yMaximum = 1.0;
    bool m_autoScroll = true;
    bool m_autoYRange = true;
    bool m_gridVisible = true;
    bool m_fillVisible = true;
    bool m_pointsVisible = false;
    bool m_crosshairVisible = true;
    bool m_legendVisible = true;
    // Exposed through isRepaintPending.
    bool m_repaintPending = false;
    QColor m_curveColor;
    // Pan state: the flag, then the press position and the four window bounds recorded with it.
    bool m_panning = false;
    // Zoom state is split between a pending flag and a dragging flag, separate from panning.
    bool m_zoomPending = false;
    bool m_zoomDragging = false;
    // Lets mouse handling stop contextMenuEvent from opening a menu.
    bool m_suppressContextMenu = false;
    bool m_hoverActive = false;
    QPointF m_hoverPos;
    QPointF m_panPressPos;
    double m_panXMinimum = 0.0;
    double m_panXMaximum = 0.0;
    double m_panYMinimum = 0.0;
    double m_panYMaximum = 0.0;
    // Zoom snapshot: the press position, an anchor point and the four window bounds at that
    // moment.
    QPointF m_zoomPressPos;
    QPointF m_zoomAnchor;
    double m_zoomXMinimum = 0.0;
    double m_zoomXMaximum = 0.0;
    double m_zoomYMinimum = 0.0;
    double m_zoomYMaximum = 0.0;
};

} // namespace FluentQt
