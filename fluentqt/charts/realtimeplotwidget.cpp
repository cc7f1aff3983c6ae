/*
 * Plots one or more series of samples as they arrive, with pan, zoom and export. Each series lives
 * either in a fixed-size ring that overwrites its oldest sample or in 4096-point chunks that grow
 * without bound, with min/max summaries per 256 slots that speed up automatic y ranges and
 * thinning. Appends invalidate a series' cached path and go through scheduleRepaint, which
 * throttles repaints when the visible window is heavy. paintEvent works out the window, rebuilds
 * stale paths (thinned per pixel column when dense) and draws curves, fill, crosshair, badges and
 * legend; input handlers change the window and settings.
 */
#include "fluentqt/charts/realtimeplotwidget.h"

#include "fluentqt/charts/chartpalette.h"
#include "fluentqt/charts/decimaltext.h"
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fuzzyequal.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/checkablemenu.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/painttheme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace FluentQt {

// The sample of each drawn series nearest to the crosshair.
struct CrosshairMarker
{
    int seriesIndex = -1;
    // The sample in data coordinates, shown in the tooltip; pixel is where its dot is drawn.
    QPointF sample;
    QPointF pixel;
};

// The newest in-window point of a drawn series, labelled at the right edge.
struct ValueBadge
{
    int seriesIndex = -1;
    QPointF pixel;
};

// The samples of one pixel column while a thinned path is built.
struct ColumnBucket
{
    // Logical sample indices of the earliest and latest sample that fell in the column; -1 marks a
    // column that no sample reached.
    int first = -1;
    int last = -1;
    int minimumIndex = -1;
    int maximumIndex = -1;
    // These start beyond any finite y, so the first sample taken always replaces them.
    double minimumY = DBL_MAX;
    double maximumY = -DBL_MAX;
};

namespace {

// Slots per min/max summary block; slot b * 256 starts block b.
constexpr int kBlockSize = 256;
// Points per chunk of unbounded storage, a multiple of the block size, so each chunk holds exactly
// 16 whole blocks.
constexpr int kChunkSize = 4096;
// Mapped coordinates are kept within this many pixels so that far-away samples neither overflow
// nor reach the raster engine as infinities.
constexpr double kPixelLimit = 1.0e6;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QPen solidPen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// NaN maps to 0, and infinities or huge values are pinned to the limit, so 3e9 becomes 1e6.
double boundedPixel(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -kPixelLimit, kPixelLimit);
}

// A window can be drawn only when both ends and its width are finite.
bool finiteWindow(double low, double high)
{
    return std::isfinite(low) && std::isfinite(high) && std::isfinite(high - low);
}

// Saturates an overflowing sum: DBL_MAX + DBL_MAX gives DBL_MAX instead of infinity.
double finiteSum(double a, double b)
{
    return std::clamp(a + b, -DBL_MAX, DBL_MAX);
}

// Converts with saturation instead of overflowing: 3e9 gives INT_MAX and NaN gives 0.
int clampedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// A window given to a range setter, made at least 1e-6 wide; false when it is to be ignored:
// not finite (a window wider than the double range would map every sample to an infinite
// pixel), or equal to the fixed window already in force.
bool acceptedWindow(double minimum, double &maximum, double currentMinimum, double currentMaximum, bool automatic)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return false;
    // A window narrower than 1e-6, an inverted one included, is widened to one unit from its
    // minimum: both (5, 5) and (5, 3) become (5, 6).
    if (maximum - minimum < 1e-6)
        maximum = finiteSum(minimum, 1.0);
    // Widening can itself overflow, for example at a minimum of DBL_MAX, so the result is checked
    // again.
    if (!finiteWindow(minimum, maximum))
        return false;
    // In automatic mode the window is always accepted, so even a range equal to the stored one
    // switches the axis to that fixed window.
    return automatic || !fuzzyEqual(currentMinimum + 1.0, minimum + 1.0) || !fuzzyEqual(currentMaximum + 1.0, maximum + 1.0);
}

QString defaultSeriesName(int index)
{
    // Names are 1-based, so index 0 gives Series 1.
    return QStringLiteral("Series %1").arg(index + 1);
}

} // namespace

// The timer is single-shot, so a burst of appends waiting on it produces one repaint; a precise
// timer keeps that delay close to the refresh interval.
RealtimePlotWidget::RealtimePlotWidget(QWidget *parent)
    : QWidget(parent)
{
    m_repaintTimer = new QTimer(this);
    m_repaintTimer->setSingleShot(true);
    m_repaintTimer->setTimerType(Qt::PreciseTimer);
    connect(m_repaintTimer, &QTimer::timeout, this, &RealtimePlotWidget::flushPendingRepaint);
    // A new plot holds one series, so appendSample(y) works without any setup.
    addSeries(QStringLiteral("Series 1"), QColor());
    // Mouse tracking delivers moves without a pressed button, which the crosshair needs.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_StyledBackground);
    auto *theme = ThemeManager::instance();
    // Theme and accent changes only repaint, because the colours are looked up again while
    // painting.
    connect(theme, &ThemeManager::effectiveThemeChanged, this, qOverload<>(&QWidget::update));
    connect(theme, &ThemeManager::accentColorChanged, this, qOverload<>(&QWidget::update));
}

QSize RealtimePlotWidget::sizeHint() const
{
    return QSize(680, 320);
}

QSize RealtimePlotWidget::minimumSizeHint() const
{
    return QSize(220, 140);
}

// ---- storage ----------------------------------------------------------------------------------

int RealtimePlotWidget::blockCountFor(int slotCount) const
{
    // There is at least one block, so block 0 always exists; otherwise the count is the ceiling of
    // slotCount / 256, so 256 gives 1 and 257 gives 2.
    if (slotCount <= 0)
        return 1;
    return std::max(1, slotCount / kBlockSize + (slotCount % kBlockSize ? 1 : 0));
}

void RealtimePlotWidget::resetBlocks(PlotSeries &s, int slotCount) const
{
    const int blocks = blockCountFor(slotCount);
    // Index -1 marks a block without samples; the first sample appended replaces the DBL_MAX and
    // -DBL_MAX values.
    s.blockMinimum.fill(DBL_MAX, blocks);
    s.blockMaximum.fill(-DBL_MAX, blocks);
    s.blockMinimumIndex.fill(-1, blocks);
    s.blockMaximumIndex.fill(-1, blocks);
}

void RealtimePlotWidget::resetStorage(PlotSeries &s) const
{
    // A ring is preallocated at full capacity so that appends only overwrite slots, while
    // unbounded storage starts with no chunks. The block summaries and the path cache are left for
    // the caller to reset.
    if (ringMode()) {
        s.points.fill(QPointF(), m_capacity);
        s.chunks = QList<QList<QPointF>>();
    } else {
        s.points = QList<QPointF>();
        s.chunks.clear();
    }
    s.head = 0;
    s.count = 0;
}

void RealtimePlotWidget::invalidateCache(PlotSeries &s)
{
    // paintEvent compares cachedRevision with revision, so bumping it forces the next paint to
    // rebuild this series' path.
    ++s.revision;
    s.cachedFirst = -1;
    s.cachedEnd = -1;
    s.path.clear();
    s.fillPolygon.clear();
}

const QPointF &RealtimePlotWidget::slotAt(const PlotSeries &s, int slot) const
{
    // slot is a physical position: in a ring it indexes points directly, which differs from the
    // logical order once the ring has wrapped.
    if (ringMode())
        return s.points.at(slot);
    return s.chunks.at(slot / kChunkSize).at(slot % kChunkSize);
}

QPointF RealtimePlotWidget::logicalSample(const PlotSeries &s, int i) const
{
    if (!ringMode())
        return s.chunks.at(i / kChunkSize).at(i % kChunkSize);
    // Logical index 0 is the oldest sample, at head. With capacity 5 and head 3, tail is 2, so i =
    // 0 reads slot 3, i = 1 reads slot 4 and i = 2 wraps to slot 0.
    const int tail = m_capacity - s.head;
    return s.points.at(i < tail ? s.head + i : i - tail);
}

int RealtimePlotWidget::occupiedSlots(const PlotSeries &s) const
{
    // A ring is filled from slot 0 and only wraps once full, so its occupied slots are always
    // the first count ones, as in unbounded storage.
    return s.count;
}

void RealtimePlotWidget::rescanBlock(PlotSeries &s, int block) const
{
    const int from = block * kBlockSize;
    // The last block may be only partly filled, so the scan stops at the occupied slots.
    const int to = std::min(from + kBlockSize, occupiedSlots(s));
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    int minimumIndex = -1;
    int maximumIndex = -1;
    for (int slot = from; slot < to; ++slot) {
        const double y = slotAt(s, slot).y();
        // Strict comparisons keep the earliest slot among equal values, and an empty range leaves
        // both indices at -1.
        if (minimumIndex < 0 || y < minimum) {
            minimum = y;
            minimumIndex = slot;
        }
        if (maximumIndex < 0 || y > maximum) {
            maximum = y;
            maximumIndex = slot;
        }
    }
    s.blockMinimum[block] = minimum;
    s.blockMaximum[block] = maximum;
    s.blockMinimumIndex[block] = minimumIndex;
    s.blockMaximumIndex[block] = maximumIndex;
}

void RealtimePlotWidget::slotMinMax(const PlotSeries &s, int from, int to, double &minimum, double &maximum) const
{
    auto take = [&](double y) {
        if (y < minimum)
            minimum = y;
        if (y > maximum)
            maximum = y;
    };
    // Covers the physical slots [from, to) in three parts and widens the caller's minimum and
    // maximum without resetting them. For 100 to 700, slots 100 to 255 are taken one by one, block
    // 1 (256 to 511) comes from its summary, and 512 to 699 are taken one by one, since block 2
    // would end past 700.
    int slot = from;
    while (slot < to && slot % kBlockSize != 0)
        take(slotAt(s, slot++).y());
    while (slot + kBlockSize <= to) {
        const int block = slot / kBlockSize;
        // A block without a summary (index -1) or beyond the summary list contributes nothing.
        if (block < s.blockMinimumIndex.size() && s.blockMinimumIndex.at(block) >= 0) {
            take(s.blockMinimum.at(block));
            take(s.blockMaximum.at(block));
        }
        slot += kBlockSize;
    }
    while (slot < to)
        take(slotAt(s, slot++).y());
}

bool RealtimePlotWidget::appendToSeries(int seriesIndex, double x, double y, bool finish)
{
    // Non-finite samples are rejected, so they never reach the summaries or the pixel mapping.
    if (seriesIndex < 0 || seriesIndex >= m_series.size() || !std::isfinite(x) || !std::isfinite(y))
        return false;
    PlotSeries &s = m_series[seriesIndex];
    // A single backward step clears monotonic for good; only a storage reset sets it again.
    // Without the flag, the binary searches on x are not used.
    if (s.count > 0 && x < logicalSample(s, s.count - 1).x())
        s.monotonic = false;

    int slot = 0;
    bool overwritten = false;
    double oldY = 0.0;
    if (ringMode()) {
        // While the ring is not full, the new slot follows the newest sample. Once it is full, the
        // oldest sample at head is overwritten and head moves on: with capacity 4, head 0 and
        // count 4, slot 0 is overwritten and head becomes 1.
        if (s.count < m_capacity) {
            const int tail = m_capacity - s.head;
            slot = s.count < tail ? s.head + s.count : s.count - tail;
        } else {
            slot = s.head;
            overwritten = true;
            oldY = s.points.at(slot).y();
        }
        s.points[slot] = QPointF(x, y);
        if (s.count < m_capacity)
            ++s.count;
        else
            s.head = s.head + 1 == m_capacity ? 0 : s.head + 1;
    } else {
        // A new chunk starts when the last one is full, and it is reserved at full size so appends
        // within it do not reallocate.
        if (s.chunks.isEmpty() || s.chunks.constLast().size() >= kChunkSize) {
            s.chunks.append(QList<QPointF>());
            s.chunks.last().reserve(kChunkSize);
        }
        s.chunks.last().append(QPointF(x, y));
        slot = s.count;
        ++s.count;
    }

    const int block = slot / kBlockSize;
    // Unbounded storage grows its summary list one block at a time as new slots are reached.
    while (s.blockMinimum.size() <= block) {
        s.blockMinimum.append(DBL_MAX);
        s.blockMaximum.append(-DBL_MAX);
        s.blockMinimumIndex.append(-1);
        s.blockMaximumIndex.append(-1);
    }
    // Overwriting a block's extreme can leave a stale minimum or maximum, so that block is
    // rescanned after the new value is stored. The value checks also trigger a rescan when the
    // overwritten value equals an extreme held by another slot. Otherwise the new value can only
    // widen the summary.
    if (overwritten
        && (slot == s.blockMinimumIndex.at(block) || slot == s.blockMaximumIndex.at(block)
            || fuzzyEqual(oldY + 1.0, s.blockMinimum.at(block) + 1.0)
            || fuzzyEqual(oldY + 1.0, s.blockMaximum.at(block) + 1.0))) {
        rescanBlock(s, block);
    } else {
        if (s.blockMinimumIndex.at(block) < 0 || y < s.blockMinimum.at(block)) {
            s.blockMinimum[block] = y;
            s.blockMinimumIndex[block] = slot;
        }
        if (s.blockMaximumIndex.at(block) < 0 || y > s.blockMaximum.at(block)) {
            s.blockMaximum[block] = y;
            s.blockMaximumIndex[block] = slot;
        }
    }
    // Batch callers pass false and invalidate once at the end, so the revision moves once per
    // batch.
    if (finish)
        invalidateCache(s);
    return true;
}

bool RealtimePlotWidget::ensureSeriesFor(int seriesIndex)
{
    // Only index 0 is created on demand, after clearSeries has left none; any other missing index
    // makes the call do nothing.
    if (seriesIndex == 0 && m_series.isEmpty())
        addSeries(QStringLiteral("Series 1"), QColor());
    return seriesIndex >= 0 && seriesIndex < m_series.size();
}

bool RealtimePlotWidget::storeBatch(int seriesIndex, const QList<qreal> &samples)
{
    // Expects a valid index; callers check it with ensureSeriesFor or create the series first.
    PlotSeries &s = m_series[seriesIndex];
    if (!ringMode()) {
        // Reserving the chunk list for the final count keeps it from regrowing during large
        // batches: 10000 samples on an empty series reserve 3 chunks.
        const qint64 total = qint64(s.count) + samples.size();
        if (total > 0)
            s.chunks.reserve(qsizetype((total + kChunkSize - 1) / kChunkSize));
    }
    bool stored = false;
    for (const qreal y : samples) {
        const double x = m_series.at(seriesIndex).nextX;
        // A rejected sample does not advance nextX, so the next accepted sample takes its x.
        if (appendToSeries(seriesIndex, x, y, false)) {
            m_series[seriesIndex].nextX = x + 1.0;
            stored = true;
        }
    }
    if (stored)
        invalidateCache(m_series[seriesIndex]);
    return stored;
}

int RealtimePlotWidget::addSeries(const QString &name, const QColor &color)
{
    PlotSeries s;
    // A blank name is replaced by a default numbered after the series' position. An invalid colour
    // makes seriesColor fall back to the palette when painting.
    s.name = name.trimmed().isEmpty() ? defaultSeriesName(int(m_series.size())) : name;
    s.color = color;
    if (ringMode())
        s.points.fill(QPointF(), m_capacity);
    resetBlocks(s, ringMode() ? m_capacity : 0);
    m_series.append(s);
    // m_legendRects is kept the same length as m_series, because mouse handling indexes both with
    // the same number.
    m_legendRects.resize(m_series.size());
    update();
    emit seriesChanged();
    return int(m_series.size()) - 1;
}

void RealtimePlotWidget::removeSeries(int seriesIndex)
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return;
    // Later series move down one index but keep their stored names, including default ones that no
    // longer match their position.
    m_series.removeAt(seriesIndex);
    m_legendRects.resize(m_series.size());
    update();
    emit seriesChanged();
    emit samplesChanged();
}

void RealtimePlotWidget::clearSeries()
{
    if (m_series.isEmpty())
        return;
    m_series.clear();
    m_legendRects.clear();
    update();
    emit seriesChanged();
    emit samplesChanged();
}

void RealtimePlotWidget::setSeriesName(int seriesIndex, const QString &name)
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return;
    // A blank name becomes the default for this index, and an unchanged name emits nothing.
    const QString stored = name.trimmed().isEmpty() ? defaultSeriesName(seriesIndex) : name;
    if (stored == m_series.at(seriesIndex).name)
        return;
    m_series[seriesIndex].name = stored;
    update();
    emit seriesChanged();
}

void RealtimePlotWidget::setSeriesColor(int seriesIndex, const QColor &color)
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size() || m_series.at(seriesIndex).color == color)
        return;
    m_series[seriesIndex].color = color;
    update();
    emit appearanceChanged();
}

void RealtimePlotWidget::setSeriesVisible(int seriesIndex, bool visible)
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size() || m_series.at(seriesIndex).visible == visible)
        return;
    m_series[seriesIndex].visible = visible;
    update();
    emit seriesChanged();
    // Hidden series drop out of the automatic x and y ranges, so visibility also changes the
    // window.
    emit rangeChanged();
}

void RealtimePlotWidget::setCapacity(int capacity)
{
    // 0 is kept as it is; any other value is raised to at least 2, so 1 and -5 both become 2.
    const int value = capacity == 0 ? 0 : std::max(2, capacity);
    if (value == m_capacity)
        return;
    QList<QList<QPointF>> kept;
    QList<int> blockSlots;
    kept.reserve(m_series.size());
    for (const PlotSeries &s : std::as_const(m_series)) {
        // Each series keeps as many of its newest samples as fit. Capacity 100 on a series of 1000
        // keeps logical samples 900 to 999, and a capacity of 0 keeps all of them.
        const int k = value == 0 || s.count < value ? s.count : value;
        QList<QPointF> newest;
        newest.reserve(k);
        for (int i = s.count - k; i < s.count; ++i)
            newest.append(logicalSample(s, i));
        kept.append(newest);
        // The old count sizes the summary list when the new storage is unbounded.
        blockSlots.append(s.count);
    }
    m_capacity = value;
    for (int i = 0; i < m_series.size(); ++i) {
        PlotSeries &s = m_series[i];
        resetStorage(s);
        if (!ringMode() && !kept.at(i).isEmpty())
            s.chunks.reserve((kept.at(i).size() + kChunkSize - 1) / kChunkSize);
        resetBlocks(s, ringMode() ? m_capacity : blockSlots.at(i));
        s.monotonic = true;
        // Re-appending rebuilds the slots, the summaries and the monotonic flag. nextX is
        // untouched, so later appendSample calls carry on from where they were.
        for (const QPointF &p : kept.at(i))
            appendToSeries(i, p.x(), p.y(), false);
        invalidateCache(s);
    }
    update();
    emit capacityChanged(m_capacity);
    emit samplesChanged();
}

void RealtimePlotWidget::appendSample(double y)
{
    appendSample(0, y);
}

void RealtimePlotWidget::appendSample(int seriesIndex, double y)
{
    if (!ensureSeriesFor(seriesIndex))
        return;
    // In sample mode x is the series' running counter, so successive calls give x = 0, 1, 2 and so
    // on.
    const double x = m_series.at(seriesIndex).nextX;
    if (!appendToSeries(seriesIndex, x, y, true))
        return;
    m_series[seriesIndex].nextX = x + 1.0;
    scheduleRepaint();
    emit samplesChanged();
}

void RealtimePlotWidget::appendSamples(const QList<qreal> &samples)
{
    appendSamples(0, samples);
}

void RealtimePlotWidget::appendSamples(int seriesIndex, const QList<qreal> &samples)
{
    if (!ensureSeriesFor(seriesIndex))
        return;
    if (!storeBatch(seriesIndex, samples))
        return;
    scheduleRepaint();
    emit samplesChanged();
}

void RealtimePlotWidget::appendSamples(const QList<QList<qreal>> &seriesSamples)
{
    if (seriesSamples.isEmpty())
        return;
    // Series are added until there is one per batch; existing series beyond the batch count are
    // left alone.
    while (m_series.size() < seriesSamples.size())
        addSeries(defaultSeriesName(int(m_series.size())), QColor());
    bool stored = false;
    for (int i = 0; i < seriesSamples.size(); ++i)
        stored = storeBatch(i, seriesSamples.at(i)) || stored;
    if (!stored)
        return;
    scheduleRepaint();
    emit samplesChanged();
}

void RealtimePlotWidget::appendPoint(double x, double y)
{
    appendPoint(0, x, y);
}

void RealtimePlotWidget::appendPoint(int seriesIndex, double x, double y)
{
    if (!ensureSeriesFor(seriesIndex))
        return;
    if (!appendToSeries(seriesIndex, x, y, true))
        return;
    PlotSeries &s = m_series[seriesIndex];
    // nextX only moves forward: with nextX at 10, x = 25 sets it to 26, and x = 5 leaves it at 10.
    if (x >= s.nextX)
        s.nextX = x + 1.0;
    scheduleRepaint();
    emit samplesChanged();
}

void RealtimePlotWidget::setSamples(const QList<qreal> &samples)
{
    setSamples(0, samples);
}

void RealtimePlotWidget::setSamples(int seriesIndex, const QList<qreal> &samples)
{
    if (!ensureSeriesFor(seriesIndex))
        return;
    {
        PlotSeries &s = m_series[seriesIndex];
        // The whole series is replaced; x restarts at 0 and monotonic is set again, since x = 0,
        // 1, ... only rises.
        resetStorage(s);
        if (!ringMode() && !samples.isEmpty())
            s.chunks.reserve((samples.size() + kChunkSize - 1) / kChunkSize);
        s.nextX = 0.0;
        s.monotonic = true;
        resetBlocks(s, ringMode() ? m_capacity : 0);
    }
    // Each sample's x is its index, so a rejected non-finite sample leaves a gap in x instead of
    // shifting the later samples.
    for (int i = 0; i < samples.size(); ++i)
        appendToSeries(seriesIndex, double(i), samples.at(i), false);
    PlotSeries &s = m_series[seriesIndex];
    // nextX follows the input size rather than the number stored, which keeps the gap described
    // above.
    s.nextX = double(samples.size());
    invalidateCache(s);
    scheduleRepaint();
    emit samplesChanged();
}

void RealtimePlotWidget::clear()
{
    bool held = false;
    for (PlotSeries &s : m_series) {
        // Every series is reset either way, but the signal and the repaint happen only when
        // something was held.
        held = held || s.count > 0;
        resetStorage(s);
        s.nextX = 0.0;
        s.monotonic = true;
        resetBlocks(s, ringMode() ? m_capacity : 0);
        invalidateCache(s);
    }
    if (!held)
        return;
    // The hover is dropped so the crosshair does not point at samples that are gone.
    m_hoverActive = false;
    scheduleRepaint();
    emit samplesChanged();
}

int RealtimePlotWidget::sampleCount() const
{
    int count = 0;
    // The count of the longest series, not the total over all series.
    for (const PlotSeries &s : m_series)
        count = std::max(count, s.count);
    return count;
}

const PlotSeries *RealtimePlotWidget::seriesAt(int seriesIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return nullptr;
    return &m_series.at(seriesIndex);
}

QColor RealtimePlotWidget::seriesColor(int seriesIndex) const
{
    // An invalid colour or an unknown index falls back to the palette colour for that index, so
    // removing a series shifts the palette colours of the series after it.
    if (seriesIndex >= 0 && seriesIndex < m_series.size() && m_series.at(seriesIndex).color.isValid())
        return m_series.at(seriesIndex).color;
    return chartPaletteColor(seriesIndex);
}

QPointF RealtimePlotWidget::sampleAt(int seriesIndex, int i) const
{
    // Out-of-range series or sample indices return a default point, (0, 0).
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return QPointF();
    const PlotSeries &s = m_series.at(seriesIndex);
    if (i < 0 || i >= s.count)
        return QPointF();
    return logicalSample(s, i);
}

// ---- view window ------------------------------------------------------------------------------

void RealtimePlotWidget::setXRange(double minimum, double maximum)
{
    // acceptedWindow may widen maximum before it is stored.
    if (!acceptedWindow(minimum, maximum, m_xMinimum, m_xMaximum, m_autoScroll))
        return;
    m_xMaximum = maximum;
    m_xMinimum = minimum;
    // Any explicit range fixes the x window. The span is kept at least 1, so turning auto-scroll
    // back on shows a usable width.
    m_autoScroll = false;
    m_visibleSpan = std::max(1.0, maximum - minimum);
    update();
    emit rangeChanged();
    emit interactionChanged();
}

void RealtimePlotWidget::setXMinimum(double minimum)
{
    // The maximum is pushed just above the new minimum when it would fall below it; acceptedWindow
    // may then widen that window further.
    setXRange(minimum, std::max(m_xMaximum, minimum + 1e-6));
}

void RealtimePlotWidget::setXMaximum(double maximum)
{
    setXRange(std::min(m_xMinimum, maximum - 1e-6), maximum);
}

void RealtimePlotWidget::setYRange(double minimum, double maximum)
{
    if (!acceptedWindow(minimum, maximum, m_yMinimum, m_yMaximum, m_autoYRange))
        return;
    m_yMaximum = maximum;
    m_yMinimum = minimum;
    m_autoYRange = false;
    update();
    emit rangeChanged();
}

void RealtimePlotWidget::setYMinimum(double minimum)
{
    setYRange(minimum, std::max(m_yMaximum, minimum + 1e-6));
}

void RealtimePlotWidget::setYMaximum(double maximum)
{
    setYRange(std::min(m_yMinimum, maximum - 1e-6), maximum);
}

void RealtimePlotWidget::setMaximumVisiblePoints(int count)
{
    // Counts below 2 become 2. The span is one less than the count because samples are one x unit
    // apart, so 1000 points span 999.
    const int n = std::max(2, count);
    if (n == m_maximumVisiblePoints)
        return;
    m_maximumVisiblePoints = n;
    m_visibleSpan = double(n) - 1.0;
    // In a fixed window the minimum stays put and the maximum moves to match the new span.
    if (!m_autoScroll)
        m_xMaximum = finiteSum(m_xMinimum, double(n) - 1.0);
    update();
    emit rangeChanged();
}

void RealtimePlotWidget::setVisibleSpan(double span)
{
    // Spans of 1 or less, and NaN, become 1.
    const double s = span > 1.0 ? std::min(span, DBL_MAX) : 1.0;
    if (fuzzyEqual(s + 1.0, m_visibleSpan + 1.0))
        return;
    // The point count is derived back from the span: 999.5 gives ceil(999.5) + 1 = 1001.
    m_visibleSpan = s;
    // ceil(s) + 1 leaves the int range for spans beyond about two billion.
    m_maximumVisiblePoints = std::max(2, clampedInt(std::ceil(s) + 1.0));
    if (!m_autoScroll)
        m_xMaximum = finiteSum(m_xMinimum, s);
    update();
    emit rangeChanged();
}

void RealtimePlotWidget::setAutoScroll(bool enabled)
{
    if (enabled == m_autoScroll)
        return;
    // Turning auto-scroll on leaves the stored window untouched; effectiveXMaximum simply stops
    // reading it.
    m_autoScroll = enabled;
    update();
    emit interactionChanged();
    emit rangeChanged();
}

void RealtimePlotWidget::setAutoYRange(bool enabled)
{
    if (enabled == m_autoYRange)
        return;
    m_autoYRange = enabled;
    update();
    emit rangeChanged();
}

// Shared by the boolean appearance setters: a change repaints and emits appearanceChanged once,
// and an unchanged value does nothing.
void RealtimePlotWidget::setAppearanceFlag(bool &flag, bool value)
{
    if (value == flag)
        return;
    flag = value;
    update();
    emit appearanceChanged();
}

void RealtimePlotWidget::setGridVisible(bool visible)
{
    setAppearanceFlag(m_gridVisible, visible);
}

void RealtimePlotWidget::setFillVisible(bool visible)
{
    setAppearanceFlag(m_fillVisible, visible);
}

void RealtimePlotWidget::setPointsVisible(bool visible)
{
    setAppearanceFlag(m_pointsVisible, visible);
}

void RealtimePlotWidget::setCrosshairVisible(bool visible)
{
    // The hover is dropped before the crosshair is hidden, so showing it again waits for the next
    // mouse move.
    if (m_crosshairVisible && !visible)
        m_hoverActive = false;
    setAppearanceFlag(m_crosshairVisible, visible);
}

void RealtimePlotWidget::setLegendVisible(bool visible)
{
    setAppearanceFlag(m_legendVisible, visible);
}

void RealtimePlotWidget::setCurveColor(const QColor &color)
{
    if (color == m_curveColor)
        return;
    m_curveColor = color;
    // Only series 0 takes the colour; the other series keep theirs.
    if (!m_series.isEmpty())
        m_series[0].color = color;
    update();
    emit appearanceChanged();
}

// Returns both axes to automatic without touching the span; viewAll below also restores the span
// from the visible-point limit.
void RealtimePlotWidget::resetView()
{
    m_autoScroll = true;
    m_autoYRange = true;
    update();
    emit interactionChanged();
    emit rangeChanged();
}

void RealtimePlotWidget::viewAll()
{
    m_autoScroll = true;
    m_autoYRange = true;
    m_visibleSpan = double(m_maximumVisiblePoints) - 1.0;
    update();
    emit interactionChanged();
    emit rangeChanged();
}

double RealtimePlotWidget::effectiveXMaximum() const
{
    // In auto-scroll the right edge follows the newest sample of the visible series. That is the
    // last one appended, which in a non-monotonic series need not have the largest x.
    if (!m_autoScroll)
        return m_xMaximum;
    bool found = false;
    double newest = 0.0;
    for (const PlotSeries &s : m_series) {
        if (!s.visible || s.count <= 0)
            continue;
        const double x = logicalSample(s, s.count - 1).x();
        if (!found || x > newest)
            newest = x;
        found = true;
    }
    // The result is never below 1, so an empty plot or samples near 0 still get a window from 0 to
    // at least 1.
    return found ? std::max(1.0, newest) : 1.0;
}

double RealtimePlotWidget::effectiveXMinimum() const
{
    return xMinimumFor(effectiveXMaximum());
}

double RealtimePlotWidget::xMinimumFor(double xMaximum) const
{
    if (!m_autoScroll)
        return m_xMinimum;
    // Auto-scroll keeps the span but never starts before 0: xMax 1500 with span 999 gives 501, and
    // xMax 10 gives 0.
    return std::max(0.0, xMaximum - m_visibleSpan);
}

void RealtimePlotWidget::visibleIndexRange(int seriesIndex, double xFrom, double xTo, int &first, int &end,
                                           bool extend) const
{
    first = 0;
    end = 0;
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return;
    const PlotSeries &s = m_series.at(seriesIndex);
    if (s.count <= 0)
        return;
    // Without ordered x no search is possible, so the whole series counts as visible.
    if (!s.monotonic) {
        end = s.count;
        return;
    }
    // The first search finds the first sample with x >= xFrom, and the second finds the first with
    // x > xTo. With x = 0 to 9 and the window [2.5, 6.5] that gives [3, 7). With extend it gives
    // [2, 8), one neighbour on each side, so the line runs out to the plot edges.
    int lo = 0;
    int hi = s.count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (logicalSample(s, mid).x() < xFrom)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int low = lo;
    hi = s.count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (logicalSample(s, mid).x() <= xTo)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (extend) {
        first = std::max(0, low - 1);
        end = std::min(s.count, lo + 1);
    } else {
        first = low;
        end = lo;
    }
}

void RealtimePlotWidget::effectiveYRange(double xFrom, double xTo, double &yMin, double &yMax) const
{
    if (m_autoYRange) {
        double minimum = DBL_MAX;
        double maximum = -DBL_MAX;
        bool found = false;
        for (int i = 0; i < m_series.size(); ++i) {
            const PlotSeries &s = m_series.at(i);
            if (!s.visible || s.count <= 0)
                continue;
            int first = 0;
            int end = 0;
            visibleIndexRange(i, xFrom, xTo, first, end, false);
            if (end <= first)
                continue;
            found = true;
            // Unbounded slots equal logical indices, so the range goes straight to the summaries.
            if (!ringMode()) {
                slotMinMax(s, first, end, minimum, maximum);
                continue;
            }
            // A ring range is mapped to physical slots and split where it wraps. With capacity
            // 1000, head 300 and the range [600, 900), tail is 700, which gives start 900 and
            // length 300. That is more than the 100 slots left, so slots 900 to 999 are scanned,
            // then 0 to 199.
            const int tail = m_capacity - s.head;
            const int start = first < tail ? s.head + first : first - tail;
            const int length = end - first;
            if (length <= m_capacity - start) {
                slotMinMax(s, start, start + length, minimum, maximum);
            } else {
                slotMinMax(s, start, m_capacity, minimum, maximum);
                slotMinMax(s, 0, length - (m_capacity - start), minimum, maximum);
            }
        }
        if (found) {
            // The padding is 12% of the spread but at least 0.2: values from 0 to 10 give [-1.2,
            // 11.2], and a flat line at 5 gives [4.8, 5.2].
            const double pad = std::max(0.2, 0.12 * std::max(maximum - minimum, 1e-6));
            const double low = minimum - pad;
            const double high = maximum + pad;
            // Samples far apart overflow the fitted window; the stored window is drawn instead.
            if (finiteWindow(low, high)) {
                yMin = low;
                yMax = high;
                return;
            }
        }
    }
    // The stored y window is used when auto range is off, when no visible series has samples in
    // the x window, or when the fitted window is not finite.
    yMin = m_yMinimum;
    yMax = m_yMaximum;
}

void RealtimePlotWidget::currentWindow(double &xMin, double &xMax, double &yMin, double &yMax) const
{
    // x is settled first because the automatic y range depends on the x window.
    xMax = effectiveXMaximum();
    xMin = xMinimumFor(xMax);
    effectiveYRange(xMin, xMax, yMin, yMax);
}

// ---- repaint scheduling -----------------------------------------------------------------------

int RealtimePlotWidget::repaintInterval() const
{
    // Milliseconds per frame, at least 1: 60 fps gives lround(16.67) = 17. A rate of 0 is read as
    // 1 here, though scheduleRepaint does not use the timer then.
    return std::max(1, int(std::lround(1000.0 / std::max(1, m_refreshRate))));
}

void RealtimePlotWidget::scheduleRepaint()
{
    if (m_refreshRate != 0) {
        // Throttling starts only when the visible windows together hold more than max(2000, 4 ×
        // width) samples; an 800 px wide widget allows 3200.
        const qint64 threshold = std::max<qint64>(2000, 4 * qint64(width()));
        // No window holds more than the samples held: below the threshold no search is needed.
        qint64 held = 0;
        for (const PlotSeries &s : std::as_const(m_series))
            held += s.visible ? s.count : 0;
        // The window is computed only when the held samples pass the threshold, because the loop
        // below runs only then.
        const double xMax = held > threshold ? effectiveXMaximum() : 0.0;
        const double xMin = xMinimumFor(xMax);
        qint64 total = 0;
        for (int i = 0; held > threshold && i < m_series.size(); ++i) {
            const PlotSeries &s = m_series.at(i);
            if (!s.visible || s.count <= 0)
                continue;
            int first = 0;
            int end = 0;
            visibleIndexRange(i, xMin, xMax, first, end, false);
            total += end - first;
            if (total > threshold) {
                m_repaintPending = true;
                // The single-shot timer is not restarted while it runs, so appends during the wait
                // share one repaint at the end of the interval.
                if (!m_repaintTimer->isActive())
                    m_repaintTimer->start(repaintInterval());
                return;
            }
        }
    }
    // Light windows repaint right away and cancel any throttled repaint still waiting, since this
    // update covers it.
    m_repaintPending = false;
    if (m_repaintTimer->isActive())
        m_repaintTimer->stop();
    update();
}

void RealtimePlotWidget::flushPendingRepaint()
{
    // An immediate update after the timer started has already cleared the flag, so nothing is
    // repainted twice.
    if (!m_repaintPending)
        return;
    m_repaintPending = false;
    update();
}

void RealtimePlotWidget::setRefreshRate(int framesPerSecond)
{
    // Negative rates count as 0, which turns throttling off.
    const int rate = std::max(0, framesPerSecond);
    if (rate == m_refreshRate)
        return;
    m_refreshRate = rate;
    if (framesPerSecond <= 0) {
        if (m_repaintTimer->isActive())
            m_repaintTimer->stop();
        // A repaint that was waiting on the stopped timer is issued at once instead of being lost.
        if (m_repaintPending) {
            m_repaintPending = false;
            update();
        }
    } else if (m_repaintPending) {
        // A waiting repaint is rescheduled at the new interval.
        m_repaintTimer->start(repaintInterval());
    }
    emit refreshRateChanged(m_refreshRate);
}

// ---- painting ---------------------------------------------------------------------------------

QColor RealtimePlotWidget::backgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 255), QColor(32, 32, 32, 255));
}

QColor RealtimePlotWidget::plotBackgroundColor() const
{
    return themedColor(QColor(248, 250, 252, 255), QColor(18, 18, 18, 255));
}

QColor RealtimePlotWidget::gridColor() const
{
    return themedColor(QColor(0, 0, 0, 20), QColor(255, 255, 255, 24));
}

QColor RealtimePlotWidget::textColor() const
{
    return themedColor(QColor(31, 31, 31, 170), QColor(243, 243, 243, 190));
}

QRectF RealtimePlotWidget::plotRect() const
{
    // 58 px on both sides, for y tick labels on the left and value badges on the right, and 42 px
    // below for the x tick labels.
    return QRectF(rect()).adjusted(58, 18, -58, -42);
}

QPointF RealtimePlotWidget::dataToPixel(const QPointF &point, const QRectF &plot, double xMin, double xMax,
                                        double yMin, double yMax)
{
    // A zero-width window counts as 1e-6 wide and results are bounded, so a far-off point maps to
    // a large but finite pixel. With left 58, width 600 and an x window of 0 to 100, x = 25 maps
    // to 208; y grows downward from the bottom.
    const double x = plot.left() + plot.width() * (point.x() - xMin) / std::max(xMax - xMin, 1e-6);
    const double y = plot.bottom() - plot.height() * (point.y() - yMin) / std::max(yMax - yMin, 1e-6);
    return QPointF(boundedPixel(x), boundedPixel(y));
}

QPointF RealtimePlotWidget::pixelToData(const QPointF &pixel, const QRectF &plot, double xMin, double xMax,
                                        double yMin, double yMax)
{
    // The inverse of dataToPixel, without clamping, so pixels outside the plot give values outside
    // the window.
    const double x = xMin + (pixel.x() - plot.left()) / std::max(plot.width(), 1.0) * std::max(xMax - xMin, 1e-6);
    const double y = yMin + (plot.bottom() - pixel.y()) / std::max(plot.height(), 1.0) * std::max(yMax - yMin, 1e-6);
    return QPointF(x, y);
}

QString RealtimePlotWidget::formatTickValue(double value, double step)
{
    // The decimals follow the tick step. A step of 2 or more gives 0, from 1 to 2 gives 1, and
    // smaller steps get one digit past their first significant one, so 0.25 gives ceil(0.60) + 1 =
    // 2 and 0.05 gives 3. Tiny or non-finite steps give 8.
    const double s = std::abs(step);
    int decimals = 0;
    if (!std::isfinite(s) || s <= 1e-6)
        decimals = 8;
    else if (s >= 2.0)
        decimals = 0;
    else if (s >= 1.0)
        decimals = 1;
    else
        decimals = std::min(8, int(std::ceil(-std::log10(s))) + 1);
    return decimalText(value, decimals);
}

int RealtimePlotWidget::nearestSampleIndex(int seriesIndex, double x, int from, int to) const
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size() || from >= to)
        return -1;
    const PlotSeries &s = m_series.at(seriesIndex);
    // [from, to) is clamped to the stored samples, and an empty range gives -1.
    const int lo = std::max(0, std::min(s.count, from));
    const int hi = std::max(lo, std::min(s.count, to));
    if (lo >= hi)
        return -1;
    if (s.monotonic) {
        int a = lo;
        int b = hi;
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (logicalSample(s, mid).x() < x)
                a = mid + 1;
            else
                b = mid;
        }
        // After the search, a is the first sample with x >= the target. The sample before it
        // competes, and a tie goes to the earlier one.
        if (a == lo)
            return lo;
        if (a == hi)
            return hi - 1;
        const double before = std::abs(logicalSample(s, a - 1).x() - x);
        const double after = std::abs(logicalSample(s, a).x() - x);
        return before <= after ? a - 1 : a;
    }
    // Unordered x is scanned linearly, and the first sample at the least distance wins.
    int best = lo;
    double bestDistance = std::abs(logicalSample(s, lo).x() - x);
    for (int k = lo + 1; k < hi; ++k) {
        const double distance = std::abs(logicalSample(s, k).x() - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}

namespace {

// The column reduction of a monotonic series: samples arrive column by column, so the current
// column is gathered in locals and merged into its bucket when the column changes.
struct ColumnScan
{
    // xMin and scale map an x to pixels from the plot's left edge; width is the plot width in
    // pixels.
    double xMin = 0.0;
    double scale = 0.0;
    double width = 0.0;
    std::vector<ColumnBucket> buckets;
    // The column of the run being gathered, or -1 when there is none.
    int runColumn = -1;
    ColumnBucket run;

    // The column of an x, -1 outside the plot (NaN included).
    int columnOf(double x) const
    {
        const double p = (x - xMin) * scale;
        if (!(p >= 0.0 && p <= width))
            return -1;
        // A sample exactly at the right edge belongs to the last column: with 600 buckets, p = 600
        // gives 599.
        return std::min(int(p), int(buckets.size()) - 1);
    }

    void flush()
    {
        if (runColumn < 0)
            return;
        ColumnBucket &bucket = buckets[size_t(runColumn)];
        if (bucket.first < 0) {
            // A column's first run is copied in; later runs for the same column widen its index
            // range and may replace its extremes.
            bucket = run;
        } else {
            bucket.first = std::min(bucket.first, run.first);
            bucket.last = std::max(bucket.last, run.last);
            if (run.minimumIndex >= 0 && run.minimumY < bucket.minimumY) {
                bucket.minimumY = run.minimumY;
                bucket.minimumIndex = run.minimumIndex;
            }
            if (run.maximumIndex >= 0 && run.maximumY > bucket.maximumY) {
                bucket.maximumY = run.maximumY;
                bucket.maximumIndex = run.maximumIndex;
            }
        }
        // Marks the run as merged, so a second flush does nothing.
        runColumn = -1;
    }

    void startRun(int column, int t)
    {
        // The previous run is merged before the new one overwrites it.
        flush();
        runColumn = column;
        run = ColumnBucket();
        run.first = t;
        run.last = t;
    }

    // One sample, in any order within its column (the block summaries add theirs that way).
    void add(int t, const QPointF &point)
    {
        const int c = columnOf(point.x());
        if (c < 0)
            return;
        if (c != runColumn) {
            startRun(c, t);
        } else {
            // Block samples arrive as first, minimum, maximum and last, so first and last take the
            // lowest and highest of the indices seen.
            run.first = std::min(run.first, t);
            run.last = std::max(run.last, t);
        }
        take(t, point.y());
    }

    void take(int t, double y)
    {
        if (y < run.minimumY) {
            run.minimumY = y;
            run.minimumIndex = t;
        }
        if (y > run.maximumY) {
            run.maximumY = y;
            run.maximumIndex = t;
        }
    }

    // Consecutive samples first, first + 1, ... in increasing order. The run is kept in locals
    // so that the loop does not go through memory for it.
    void addRange(const QPointF *points, int count, int first)
    {
        const int lastColumn = int(buckets.size()) - 1;
        int column = runColumn;
        ColumnBucket current = run;
        // Works on copies of runColumn and run, and writes them back before startRun, which reads
        // and resets the members.
        for (int k = 0; k < count; ++k) {
            const double x = points[k].x();
            const double y = points[k].y();
            const double p = (x - xMin) * scale;
            // Samples outside the plot, including NaN positions, are skipped.
            if (!(p >= 0.0 && p <= width))
                continue;
            const int c = std::min(int(p), lastColumn);
            const int t = first + k;
            if (c != column) {
                runColumn = column;
                run = current;
                startRun(c, t);
                column = c;
                current = run;
            } else {
                // Indices rise through the range, so the latest sample is the column's last.
                current.last = t;
            }
            if (y < current.minimumY) {
                current.minimumY = y;
                current.minimumIndex = t;
            }
            if (y > current.maximumY) {
                current.maximumY = y;
                current.maximumIndex = t;
            }
        }
        // The open run is left unmerged in the members; the caller's flush merges it.
        runColumn = column;
        run = current;
    }
};

} // namespace

// Rebuilds the cached path for the logical range [first, end) in one of three ways, then builds
// the fill polygon and records the inputs for the cache check.
void RealtimePlotWidget::buildSeriesPath(int seriesIndex, int first, int end, const QRectF &plot, double xMin,
                                         double xMax, double yMin, double yMax, int columns, bool dense)
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return;
    PlotSeries &s = m_series[seriesIndex];
    s.path.clear();
    s.fillPolygon.clear();
    const double left = plot.left();
    const double bottom = plot.bottom();
    // Pixels per x and y unit: the same mapping as dataToPixel, with the divisions taken out of
    // the per-sample work.
    const double sx = plot.width() / std::max(xMax - xMin, 1e-6);
    const double sy = plot.height() / std::max(yMax - yMin, 1e-6);
    auto map = [&](const QPointF &p) {
        return QPointF(boundedPixel(left + (p.x() - xMin) * sx), boundedPixel(bottom - (p.y() - yMin) * sy));
    };

    const int n = end - first;
    if (n > 0) {
        // Short or sparse ranges keep every sample.
        if (!dense || n < 4) {
            s.path.reserve(n);
            for (int t = first; t < end; ++t)
                s.path.append(map(logicalSample(s, t)));
        } else if (s.monotonic) {
            ColumnScan scan;
            scan.xMin = xMin;
            scan.scale = sx;
            scan.width = plot.width();
            scan.buckets.resize(static_cast<size_t>(std::max(1, columns)));
            // Each column adds at most its first, minimum, maximum and last sample, plus the two
            // ends of the range.
            s.path.reserve(std::min<qint64>(n, 4 * qint64(columns) + 2));

            // Block summaries are indexed by slot, so they can stand in for logical indices only
            // in unbounded storage or in a ring that has not wrapped, where head is 0.
            const bool slotsAreLogical = !ringMode() || s.head == 0;
            // Used only when the range averages more than 32 samples per column; with 600 columns
            // that means more than 19200 samples.
            if (slotsAreLogical && n > 32 * qint64(columns)) {
                // Whole blocks inside one column contribute only their ends and extremes; the
                // samples of other blocks are scanned one by one.
                int t = first;
                while (t < end) {
                    const int block = t / kBlockSize;
                    const int blockEnd = std::min(end, (block + 1) * kBlockSize);
                    if (t % kBlockSize == 0 && t + kBlockSize <= end && block < s.blockMinimumIndex.size()) {
                        const QPointF &a = slotAt(s, t);
                        const QPointF &z = slotAt(s, t + kBlockSize - 1);
                        const int column = scan.columnOf(a.x());
                        // With x rising, a block whose two ends share a column has all its samples
                        // in that column, so its first sample, its extremes and its last sample
                        // describe it fully.
                        if (column >= 0 && column == scan.columnOf(z.x())) {
                            scan.add(t, a);
                            const int low = s.blockMinimumIndex.at(block);
                            const int high = s.blockMaximumIndex.at(block);
                            // An extreme outside the block, such as the -1 of an empty summary, is
                            // not added.
                            if (low >= t && low < t + kBlockSize)
                                scan.add(low, slotAt(s, low));
                            if (high >= t && high < t + kBlockSize)
                                scan.add(high, slotAt(s, high));
                            scan.add(t + kBlockSize - 1, z);
                            t += kBlockSize;
                            continue;
                        }
                    }
                    // A block never straddles a chunk, so its slots are contiguous.
                    scan.addRange(&slotAt(s, t), blockEnd - t, t);
                    t = blockEnd;
                }
            } else if (ringMode()) {
                // The ring as at most two runs of contiguous slots.
                const QPointF *ring = s.points.constData();
                const int tail = m_capacity - s.head;
                // split is the first logical index stored from slot 0. With capacity 1000, head
                // 300 and the range [600, 900), split is 700: slots 900 to 999 hold 600 to 699,
                // and slots 0 to 199 hold 700 to 899.
                const int split = std::clamp(tail, first, end);
                if (first < split)
                    scan.addRange(ring + s.head + first, split - first, first);
                if (split < end)
                    scan.addRange(ring + (split - tail), end - split, split);
            } else {
                for (int t = first; t < end;) {
                    // Reads chunk by chunk, so each run is contiguous in memory.
                    const int stop = std::min(end, (t / kChunkSize + 1) * kChunkSize);
                    scan.addRange(s.chunks.at(t / kChunkSize).constData() + t % kChunkSize, stop - t, t);
                    t = stop;
                }
            }
            // Merges the run the scan still holds.
            scan.flush();
            const std::vector<ColumnBucket> &buckets = scan.buckets;

            int lastEmitted = -1;
            auto emitIndex = [&](int k) {
                // Skips out-of-range and already emitted indices, so the path keeps rising index
                // order without duplicates.
                if (k < first || k >= end || k <= lastEmitted)
                    return;
                s.path.append(map(logicalSample(s, k)));
                lastEmitted = k;
            };
            // The range ends are emitted even when no column holds them, so the extended
            // neighbours outside the plot still anchor the line.
            emitIndex(first);
            for (const ColumnBucket &bucket : buckets) {
                if (bucket.first < 0)
                    continue;
                emitIndex(bucket.first);
                // Within a column the extremes are emitted in index order, so the line visits them
                // as the data did. With first at 10, the minimum at 14, the maximum at 12 and last
                // at 20, the order is 10, 12, 14, 20.
                if (bucket.maximumIndex < bucket.minimumIndex) {
                    emitIndex(bucket.maximumIndex);
                    emitIndex(bucket.minimumIndex);
                } else {
                    emitIndex(bucket.minimumIndex);
                    emitIndex(bucket.maximumIndex);
                }
                emitIndex(bucket.last);
            }
            emitIndex(end - 1);
        } else {
            // Largest-triangle-three-buckets for series whose x goes back and forth. Every
            // sample is mapped once; the buckets then read the mapped points.
            QList<QPointF> &mapped = m_mappedScratch;
            // m_mappedScratch is reused across paints, so its memory is not reallocated on each
            // rebuild.
            mapped.resize(n);
            QPointF *out = mapped.data();
            if (ringMode()) {
                const QPointF *ring = s.points.constData();
                const int tail = m_capacity - s.head;
                for (int t = first; t < std::min(end, tail); ++t)
                    out[t - first] = map(ring[s.head + t]);
                for (int t = std::max(first, tail); t < end; ++t)
                    out[t - first] = map(ring[t - tail]);
            } else {
                for (int t = first; t < end; ++t)
                    out[t - first] = map(slotAt(s, t));
            }
            // The target point count is twice the columns, at most n and at least 3, with the
            // first and last points fixed. For n = 1002 with 250 columns that gives 500 points,
            // with the 1000 inner samples split into 498 buckets of about 2.008 each.
            const int target = std::max(3, int(std::min<qint64>(n, 2 * qint64(columns))));
            const double every = double(n - 2) / double(target - 2);
            QList<int> indices;
            indices.reserve(target + 1);
            indices.append(first);
            QPointF a = mapped.at(0);
            // Bucket b covers inner indices from first + 1 + floor(b × every), clamped to the
            // inner samples, up to the start of bucket b + 1, and is never empty.
            auto bucketStart = [&](int b) {
                return std::clamp(first + 1 + int(std::floor(b * every)), first + 1, end - 1);
            };
            auto bucketEnd = [&](int b, int start) {
                const int e = std::min(end, first + 1 + int(std::floor((b + 1) * every)));
                return std::max(e, start + 1);
            };
            // Each step picks from bucket b the point that forms the largest triangle with the
            // point chosen last and the mean of bucket b + 1. The absolute cross product is twice
            // that area, which ranks the points the same way.
            for (int b = 0; b <= target - 3; ++b) {
                const int s1 = bucketStart(b + 1);
                const int e1 = bucketEnd(b + 1, s1);
                double avgX = 0.0;
                double avgY = 0.0;
                for (int j = s1; j < e1; ++j) {
                    avgX += mapped.at(j - first).x();
                    avgY += mapped.at(j - first).y();
                }
                avgX /= std::max(1, e1 - s1);
                avgY /= std::max(1, e1 - s1);
                const int s0 = bucketStart(b);
                const int e0 = bucketEnd(b, s0);
                int chosen = s0;
                double best = -1.0;
                for (int j = s0; j < e0; ++j) {
                    const QPointF &p = mapped.at(j - first);
                    const double area =
                        std::abs((p.y() - a.y()) * (a.x() - avgX) - (a.x() - p.x()) * (avgY - a.y()));
                    if (area > best) {
                        best = area;
                        chosen = j;
                    }
                }
                // Equal neighbouring picks are added once.
                if (chosen != indices.constLast())
                    indices.append(chosen);
                a = mapped.at(chosen - first);
            }
            if (indices.constLast() != end - 1)
                indices.append(end - 1);
            s.path.reserve(indices.size());
            for (const int k : std::as_const(indices))
                s.path.append(mapped.at(k - first));
        }
        if (s.path.size() >= 2) {
            s.fillPolygon.reserve(s.path.size() + 2);
            // The fill is the path closed down to the plot bottom under its first and last points.
            s.fillPolygon.append(QPointF(s.path.constFirst().x(), bottom));
            s.fillPolygon.append(s.path);
            s.fillPolygon.append(QPointF(s.path.constLast().x(), bottom));
        }
    }
    // The inputs are recorded so that paintEvent can tell when this path is still valid.
    s.cachedRevision = s.revision;
    s.cachedPlotRect = plot;
    s.cachedXMinimum = xMin;
    s.cachedXMaximum = xMax;
    s.cachedYMinimum = yMin;
    s.cachedYMaximum = yMax;
    s.cachedFirst = first;
    s.cachedEnd = end;
    s.cachedColumns = columns;
    s.cachedDense = dense;
}

void RealtimePlotWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    // The half-pixel inset keeps the antialiased rounded border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QRectF r = plotRect();
    // Too small for a plot, so only the background is drawn.
    if (r.width() <= 2 || r.height() <= 2)
        return;
    painter.setBrush(plotBackgroundColor());
    painter.setPen(solidPen(gridColor(), 1.0));
    painter.drawRect(r);

    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    currentWindow(xMin, xMax, yMin, yMax);
    painter.setFont(font());
    const QFontMetrics fm(font());
    const double fh = fm.height();
    const QColor text = textColor();

    if (m_gridVisible) {
        painter.setClipRect(r.adjusted(1, 1, -1, -1));
        painter.setPen(solidPen(gridColor(), 1.0));
        // Six vertical and five horizontal divisions; each tick label gets the precision of its
        // division's step.
        for (int j = 0; j <= 6; ++j) {
            const double x = r.left() + r.width() * j / 6.0;
            painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
        for (int k = 0; k <= 5; ++k) {
            const double y = r.bottom() - r.height() * k / 5.0;
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
        // The tick labels sit in the margins, so the clip is lifted for them.
        painter.setClipping(false);
        painter.setPen(withAlpha(text, 190));
        for (int k = 0; k <= 5; ++k) {
            const double y = r.bottom() - r.height() * k / 5.0;
            painter.drawText(QRectF(4, y - fh / 2, r.left() - 10, fh), Qt::AlignRight | Qt::AlignVCenter,
                             formatTickValue(yMin + (yMax - yMin) * k / 5.0, (yMax - yMin) / 5.0));
        }
        for (int j = 0; j <= 6; ++j) {
            const double x = r.left() + r.width() * j / 6.0;
            painter.drawText(QRectF(x - 36, r.bottom() + 7, 72, fh), Qt::AlignCenter,
                             formatTickValue(xMin + (xMax - xMin) * j / 6.0, (xMax - xMin) / 6.0));
        }
    }

    painter.setPen(solidPen(withAlpha(text, 145), 1.2));
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.drawLine(r.bottomLeft(), r.bottomRight());

    const int columns = std::max(1, int(std::floor(r.width())));
    // A range counts as dense above max(1600, 2 × columns) samples, so 1000 columns give 2000.
    const int limit = std::max(1600, 2 * columns);
    const bool crosshair = m_crosshairVisible && m_hoverActive && r.contains(m_hoverPos);
    // The pointer's x in data units, used to find each series' nearest sample.
    const double hoverX = crosshair ? pixelToData(m_hoverPos, r, xMin, xMax, yMin, yMax).x() : 0.0;

    QList<CrosshairMarker> markers;
    QList<ValueBadge> badges;
    painter.save();
    painter.setClipRect(r.adjusted(1, 1, -1, -1));
    qint64 total = 0;
    for (int i = 0; i < m_series.size(); ++i) {
        if (!m_series.at(i).visible || m_series.at(i).count <= 0)
            continue;
        int first = 0;
        int end = 0;
        // The range is extended by one neighbour on each side, so the line continues to the
        // clipped edges.
        visibleIndexRange(i, xMin, xMax, first, end, true);
        const int n = end - first;
        if (n <= 0)
            continue;
        const QColor color = seriesColor(i);
        const bool dense = n > limit;
        PlotSeries &s = m_series[i];
        // The cached path is reused only when the data, range, plot rectangle, column count and
        // window all match. Any new sample changes the revision, so reuse serves repaints over
        // unchanged data, such as crosshair moves.
        const bool cached = s.cachedRevision == s.revision && s.cachedFirst == first && s.cachedEnd == end
            && s.cachedColumns == columns && s.cachedDense == dense
            && fuzzyEqual(s.cachedPlotRect.left(), r.left()) && fuzzyEqual(s.cachedPlotRect.top(), r.top())
            && fuzzyEqual(s.cachedPlotRect.width(), r.width()) && fuzzyEqual(s.cachedPlotRect.height(), r.height())
            && s.cachedXMinimum == xMin && s.cachedXMaximum == xMax && s.cachedYMinimum == yMin
            && s.cachedYMaximum == yMax;
        if (!cached)
            buildSeriesPath(i, first, end, r, xMin, xMax, yMin, yMax, columns, dense);
        total += n;

        // A single point cannot form a line, so it is drawn as a dot.
        if (s.path.size() == 1) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(s.path.constFirst(), 2.4, 2.4);
        } else if (s.path.size() >= 2 && dense) {
            // Qt strokes pens wider than one pixel, and fills polygons whose edges run up and
            // down every column, through general routines that take hundreds of milliseconds
            // for a thinned path. Dense series are therefore drawn one pixel wide, column by
            // column where the path never goes back, and their fill is laid column by column.
            painter.setRenderHint(QPainter::Antialiasing, false);
            // Fills m_columnLow and m_columnHigh, which both the fill and the bars below read.
            computeColumnExtents(r, s.path);
            if (m_fillVisible && !s.fillPolygon.isEmpty())
                drawColumnFill(&painter, r, withAlpha(color, 34));
            if (s.monotonic) {
                drawColumnBars(&painter, r, color);
            } else {
                painter.setPen(QPen(QBrush(color), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolyline(s.path.constData(), int(s.path.size()));
            }
        } else if (s.path.size() >= 2) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (m_fillVisible && !s.fillPolygon.isEmpty()) {
                QLinearGradient gradient(r.topLeft(), r.bottomLeft());
                gradient.setColorAt(0, withAlpha(color, 48));
                gradient.setColorAt(1, withAlpha(color, 0));
                painter.setPen(Qt::NoPen);
                painter.setBrush(gradient);
                painter.drawPolygon(s.fillPolygon.constData(), int(s.fillPolygon.size()), Qt::OddEvenFill);
            }
            painter.setPen(QPen(QBrush(color), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            if (color.alpha() == 255) {
                // Qt strokes a long polyline as one outline, several times slower than its
                // segments one by one; with round caps an opaque line comes out the same.
                for (int k = 1; k < s.path.size(); ++k)
                    painter.drawLine(s.path.at(k - 1), s.path.at(k));
            } else {
                painter.drawPolyline(s.path.constData(), int(s.path.size()));
            }
        }
        // Point markers are skipped for dense ranges and for paths of more than 1000 points.
        if (m_pointsVisible && !dense && s.path.size() <= 1000) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            for (const QPointF &p : std::as_const(s.path))
                painter.drawEllipse(p, 2.4, 2.4);
        }
        if (crosshair) {
            // The nearest sample is searched within the extended range, so it may be a neighbour
            // just outside the window.
            const int k = nearestSampleIndex(i, hoverX, first, end);
            if (k >= 0) {
                const QPointF sample = logicalSample(s, k);
                markers.append({i, sample, dataToPixel(sample, r, xMin, xMax, yMin, yMax)});
            }
        }
        int badge = -1;
        // Monotonic series take the newest sample not past xMax, skipping the extended neighbour
        // beyond it; unordered series take the last one stored.
        if (s.monotonic) {
            for (int k = end - 1; k >= first; --k) {
                if (logicalSample(s, k).x() <= xMax) {
                    badge = k;
                    break;
                }
            }
        } else {
            badge = end - 1;
        }
        if (badge >= 0)
            badges.append({i, dataToPixel(logicalSample(s, badge), r, xMin, xMax, yMin, yMax)});
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // With no visible sample anywhere, a dashed midline marks the empty plot.
    if (total == 0) {
        painter.setPen(QPen(QBrush(withAlpha(text, 55)), 1.2, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin));
        const double cy = r.center().y();
        painter.drawLine(QPointF(r.left() + 8, cy), QPointF(r.right() - 8, cy));
    }

    if (crosshair) {
        painter.setPen(QPen(QBrush(withAlpha(text, 120)), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QPointF(m_hoverPos.x(), r.top()), QPointF(m_hoverPos.x(), r.bottom()));
        painter.drawLine(QPointF(r.left(), m_hoverPos.y()), QPointF(r.right(), m_hoverPos.y()));

        QStringList lines{QStringLiteral("x=%1").arg(formatTickValue(hoverX, (xMax - xMin) / 6.0))};
        QList<QColor> lineColors{text};
        for (const CrosshairMarker &marker : std::as_const(markers)) {
            const QColor color = seriesColor(marker.seriesIndex);
            painter.setPen(solidPen(plotBackgroundColor(), 3.0));
            painter.setBrush(color);
            painter.drawEllipse(marker.pixel, 4.5, 4.5);
            const QString name = m_series.at(marker.seriesIndex).name;
            lines.append(QStringLiteral("%1  %2").arg(name.isEmpty() ? defaultSeriesName(marker.seriesIndex) : name,
                                                      formatTickValue(marker.sample.y(), (yMax - yMin) / 5.0)));
            lineColors.append(color);
        }
        int widest = 0;
        for (const QString &line : std::as_const(lines))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const double boxWidth = widest + 18;
        const double boxHeight = lines.size() * fh + 12;
        // The box goes above and to the right of the pointer. It flips to the left when it would
        // cross the plot's right edge, and below when it would cross the top.
        double x = m_hoverPos.x() + 10;
        double y = m_hoverPos.y() - boxHeight - 10;
        if (x + boxWidth > r.right() - 4)
            x = m_hoverPos.x() - boxWidth - 10;
        if (y < r.top() + 4)
            y = m_hoverPos.y() + 10;
        const QRectF box(x, y, boxWidth, boxHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(backgroundColor(), 235));
        painter.drawRoundedRect(box, 5, 5);
        double baseline = box.top() + 6 + fm.ascent();
        for (int k = 0; k < lines.size(); ++k) {
            painter.setPen(lineColors.at(k));
            painter.drawText(QPointF(box.left() + 9, baseline), lines.at(k));
            baseline += fh;
        }
    }
    // Lifts the plot clip so the badges can be drawn in the right margin.
    painter.restore();

    for (const ValueBadge &badge : std::as_const(badges)) {
        // Badges whose newest point lies above or below the plot are not drawn.
        if (badge.pixel.y() < r.top() || badge.pixel.y() > r.bottom())
            continue;
        const QColor color = seriesColor(badge.seriesIndex);
        // The value is read back from the badge's pixel and formatted with the y tick precision.
        const QString value = formatTickValue(pixelToData(badge.pixel, r, xMin, xMax, yMin, yMax).y(), (yMax - yMin) / 5.0);
        // Badges are at most 44 px wide, less when the margin right of the plot is narrower;
        // badges 12 px wide or narrower are skipped.
        const double badgeWidth = std::min(44.0, (width() - 1) - r.right() - 8);
        const QRectF rect(r.right() + 6, badge.pixel.y() - fh / 2 - 3, badgeWidth, fh + 6);
        if (badgeWidth <= 12)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(color, 34));
        painter.drawRoundedRect(rect, 3, 3);
        painter.setPen(color);
        painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         fm.elidedText(value, Qt::ElideRight, int(badgeWidth - 8)));
    }

    // The legend is painted last, over the curves.
    drawLegend(&painter, r);
}

// Records, for each pixel column, the lowest and highest y that the polyline reaches over it.
void RealtimePlotWidget::computeColumnExtents(const QRectF &plot, const QList<QPointF> &path)
{
    // One entry per whole pixel column; y is measured from the plot's top and x from its left
    // edge.
    const int columns = std::max(0, int(std::floor(plot.width())));
    m_columnLow.fill(DBL_MAX, columns);
    m_columnHigh.fill(-DBL_MAX, columns);
    double *low = m_columnLow.data();
    double *high = m_columnHigh.data();
    const double left = plot.left();
    const double top = plot.top();
    // Just below columns, so int(last) is the last column index, columns - 1.
    const double last = double(columns) - 1e-9;
    auto take = [&](int c, double y0, double y1) {
        const double lo = std::min(y0, y1);
        const double hi = std::max(y0, y1);
        if (lo < low[c])
            low[c] = lo;
        if (hi > high[c])
            high[c] = hi;
    };
    for (int i = 1; i < path.size(); ++i) {
        double ax = path.at(i - 1).x() - left;
        double ay = path.at(i - 1).y() - top;
        double bx = path.at(i).x() - left;
        double by = path.at(i).y() - top;
        // Segments are turned to run left to right, so from and to below clip them to the plot's
        // columns.
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const double from = std::max(ax, 0.0);
        const double to = std::min(bx, last);
        if (from > to)
            continue;
        const int first = int(from);
        const int end = int(to);
        // A segment that lies fully inside one column, unclipped at either end, contributes just
        // its two ends.
        if (first == end && from == ax && to == bx) {
            // Most segments of a thinned path stay within one column.
            take(first, ay, by);
            continue;
        }
        // A vertical segment fails bx > ax and takes both of its ends in its column.
        const double slope = bx > ax ? (by - ay) / (bx - ax) : 0.0;
        // Each column the segment crosses takes the segment's y range over that column, found by
        // linear interpolation. From (2.5, 10) to (4.5, 30) the slope is 10, so column 2 takes 10
        // to 15, column 3 takes 15 to 25 and column 4 takes 25 to 30.
        for (int c = first; c <= end; ++c) {
            if (bx > ax)
                take(c, ay + (std::max(from, double(c)) - ax) * slope, ay + (std::min(to, double(c + 1)) - ax) * slope);
            else
                take(c, ay, by);
        }
    }
}

void RealtimePlotWidget::drawColumnBars(QPainter *painter, const QRectF &plot, const QColor &color)
{
    // For a path whose x never goes back, what a one-pixel line draws over a pixel column is the
    // span between the lowest and highest point over it.
    QList<QRect> &bars = m_barScratch;
    bars.clear();
    const int left = int(plot.left());
    const int top = int(plot.top());
    for (int c = 0; c < m_columnLow.size(); ++c) {
        // Columns that no segment reached still have low above high and get no bar.
        if (m_columnLow.at(c) > m_columnHigh.at(c))
            continue;
        // Each bar covers the rows of its lowest and highest points, both ends included: 10.3 to
        // 14.8 covers rows 10 to 14, a height of 5. The bars are not clipped here; the painter's
        // clip keeps them inside the plot.
        const int from = int(std::floor(m_columnLow.at(c)));
        const int to = int(std::floor(m_columnHigh.at(c)));
        bars.append(QRect(left + c, top + from, 1, to - from + 1));
    }
    if (color.alpha() == 255) {
        // Opaque rectangles are filled directly; as a list they would be blended row by row.
        for (const QRect &bar : std::as_const(bars))
            painter->fillRect(bar, color);
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    // Translucent bars go through drawRects as one list.
    painter->drawRects(bars.constData(), int(bars.size()));
}

void RealtimePlotWidget::drawColumnFill(QPainter *painter, const QRectF &plot, const QColor &topColor)
{
    const int columns = int(m_columnLow.size());
    const int rows = int(std::ceil(plot.height()));
    if (columns <= 0 || rows <= 0)
        return;
    // A pixel is filled when its centre lies at or below the column's highest point.
    std::vector<int> firstFilledRow(static_cast<size_t>(columns), INT_MAX);
    int firstColumn = columns;
    int lastColumn = -1;
    int firstRow = rows;
    for (int c = 0; c < columns; ++c) {
        // DBL_MAX marks a column the path never crossed; its entry stays at INT_MAX and it is
        // never filled.
        if (m_columnLow.at(c) == DBL_MAX)
            continue;
        // The first row whose centre lies at or below low: 10.3 gives row 10 and 10.7 gives row
        // 11, clamped to [0, rows].
        const int row = int(std::clamp(std::ceil(m_columnLow.at(c) - 0.5), 0.0, double(rows)));
        firstFilledRow[size_t(c)] = row;
        firstColumn = std::min(firstColumn, c);
        lastColumn = c;
        firstRow = std::min(firstRow, row);
    }
    if (lastColumn < 0 || firstRow >= rows)
        return;

    // Below the lowest of the column tops every column is filled: those rows are plain runs of
    // one shade, only the ragged band above them is decided pixel by pixel. The layer is drawn
    // in one piece, so that Qt blends it in one pass.
    int solidRow = firstRow;
    // solidRow is the lowest of the column tops on screen. An empty column between the first and
    // last filled ones holds it at rows, so then no row takes the solid path.
    for (int c = firstColumn; c <= lastColumn; ++c)
        solidRow = std::max(solidRow, std::min(firstFilledRow[size_t(c)], rows));

    // The layer is reallocated only when it is too small. Every pixel of the region drawn is
    // rewritten below, so a larger leftover layer can be reused.
    if (m_fillLayer.width() < columns || m_fillLayer.height() < rows)
        m_fillLayer = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    const int *filledFrom = firstFilledRow.data();
    for (int y = firstRow; y < rows; ++y) {
        // The gradient runs from the top colour at the plot's top to transparent at its bottom.
        const double fraction = std::clamp(1.0 - (y + 0.5) / plot.height(), 0.0, 1.0);
        // Premultiplied, to match the image's premultiplied ARGB format.
        const QRgb shade = qPremultiply(qRgba(topColor.red(), topColor.green(), topColor.blue(),
                                              int(std::lround(topColor.alpha() * fraction))));
        auto *line = reinterpret_cast<QRgb *>(m_fillLayer.scanLine(y));
        if (y >= solidRow) {
            std::fill(line + firstColumn, line + lastColumn + 1, shade);
            continue;
        }
        // Pixels above the column's top are set transparent.
        for (int c = firstColumn; c <= lastColumn; ++c)
            line[c] = filledFrom[c] <= y ? shade : 0;
    }
    painter->drawImage(plot.topLeft() + QPointF(firstColumn, firstRow), m_fillLayer,
                       QRect(firstColumn, firstRow, lastColumn - firstColumn + 1, rows - firstRow));
}

void RealtimePlotWidget::drawLegend(QPainter *painter, const QRectF &plot)
{
    // Cleared first, so a hidden legend leaves no clickable rectangles behind.
    for (QRectF &entry : m_legendRects)
        entry = QRectF();
    if (!m_legendVisible || m_series.isEmpty())
        return;
    painter->save();
    QFont legendFont = font();
    legendFont.setPointSizeF(std::max(8.0, legendFont.pointSizeF() - 1));
    painter->setFont(legendFont);
    const QFontMetrics fm(legendFont);

    QList<double> widths;
    double total = 0;
    for (const PlotSeries &s : std::as_const(m_series)) {
        // Each entry is its text width plus 28 px for the swatch, with 16 px between entries. The
        // row is centred on the plot but starts at least 8 px inside its left edge.
        const double w = fm.horizontalAdvance(s.name.isEmpty() ? QStringLiteral("Series") : s.name) + 28;
        widths.append(w);
        total += w + 16;
    }
    double x = std::max(plot.left() + 8, plot.center().x() - std::max(total - 16, 0.0) * 0.5);
    const double top = plot.top() + 8;
    const QColor text = textColor();
    for (int i = 0; i < m_series.size(); ++i) {
        const bool hidden = !m_series.at(i).visible;
        const QRectF entry(x, top, widths.at(i), fm.height() + 8);
        m_legendRects[i] = entry;
        // Hidden series stay listed in a faded text colour, so they can be clicked back on.
        const QColor color = hidden ? withAlpha(text, 82) : seriesColor(i);
        const double cy = entry.center().y();
        painter->setPen(QPen(QBrush(color), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter->drawLine(QPointF(entry.left() + 3, cy), QPointF(entry.left() + 19, cy));
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(QPointF(entry.left() + 11, cy), 3, 3);
        painter->setPen(hidden ? withAlpha(text, 86) : text);
        painter->drawText(QRectF(entry.left() + 26, entry.top(), entry.width() - 26, entry.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, m_series.at(i).name);
        x += widths.at(i) + 16;
    }
    painter->restore();
}

// ---- interaction ------------------------------------------------------------------------------

void RealtimePlotWidget::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    const QRectF r = plotRect();
    if (event->button() == Qt::LeftButton) {
        // Legend entries lie inside the plot, so they are tested before the pan and zoom gestures
        // take the click.
        for (int i = 0; i < m_legendRects.size(); ++i) {
            if (!m_legendRects.at(i).contains(p))
                continue;
            if (i < m_series.size())
                setSeriesVisible(i, !m_series.at(i).visible);
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::RightButton && r.contains(p)) {
        // A right press starts a pending zoom. The window and the anchor under the pointer are
        // saved so each move scales from this state, and the grab keeps the release coming here
        // even outside the widget.
        m_zoomPending = true;
        m_zoomDragging = false;
        m_suppressContextMenu = false;
        m_zoomPressPos = p;
        currentWindow(m_zoomXMinimum, m_zoomXMaximum, m_zoomYMinimum, m_zoomYMaximum);
        m_zoomAnchor = pixelToData(p, r, m_zoomXMinimum, m_zoomXMaximum, m_zoomYMinimum, m_zoomYMaximum);
        grabMouse();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && r.contains(p)) {
        // A left press starts a pan from a snapshot of the current window.
        m_panning = true;
        m_panPressPos = p;
        currentWindow(m_panXMinimum, m_panXMaximum, m_panYMinimum, m_panYMaximum);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void RealtimePlotWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    const QRectF r = plotRect();
    if (m_zoomPending || m_zoomDragging) {
        const double dx = p.x() - m_zoomPressPos.x();
        const double dy = p.y() - m_zoomPressPos.y();
        if (!m_zoomDragging) {
            // The drag starts only once the Manhattan distance reaches the platform's start-drag
            // distance; from then on, the context menu for this press is suppressed.
            const int distance = std::abs(int(std::lround(dx))) + std::abs(int(std::lround(dy)));
            if (distance == 0 || distance < QApplication::startDragDistance()) {
                event->accept();
                return;
            }
            m_zoomDragging = true;
            m_suppressContextMenu = true;
        }
        // Dragging right or up zooms in. 100 px to the right gives 1.01^-100, about 0.37, so the x
        // window shrinks to 37% around the anchor. The factors are clamped to [0.02, 50] and
        // always applied to the window saved at the press, so they never compound.
        const double fx = std::clamp(std::pow(1.01, -dx), 0.02, 50.0);
        const double fy = std::clamp(std::pow(1.01, dy), 0.02, 50.0);
        const double ax = m_zoomAnchor.x();
        const double ay = m_zoomAnchor.y();
        // Both setters fix their axis, which turns off auto-scroll and the automatic y range.
        setXRange(ax - (ax - m_zoomXMinimum) * fx, ax + (m_zoomXMaximum - ax) * fx);
        setYRange(ay - (ay - m_zoomYMinimum) * fy, ay + (m_zoomYMaximum - ay) * fy);
        event->accept();
        return;
    }
    if (m_panning) {
        // The window moves opposite to the pointer so that the content follows it: dragging 60 px
        // right on a 600 px plot showing 100 units moves the window 10 units left.
        const double dX = -(p.x() - m_panPressPos.x()) / std::max(r.width(), 1.0)
            * std::max(m_panXMaximum - m_panXMinimum, 1e-6);
        const double dY = (p.y() - m_panPressPos.y()) / std::max(r.height(), 1.0)
            * std::max(m_panYMaximum - m_panYMinimum, 1e-6);
        setXRange(m_panXMinimum + dX, m_panXMaximum + dX);
        setYRange(m_panYMinimum + dY, m_panYMaximum + dY);
        event->accept();
        return;
    }
    if (!r.contains(p)) {
        if (m_hoverActive) {
            m_hoverActive = false;
            update();
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Every move inside the plot repaints for the crosshair and reports the pointer in data
    // coordinates.
    m_hoverActive = true;
    m_hoverPos = p;
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    currentWindow(xMin, xMax, yMin, yMax);
    emit crosshairMoved(pixelToData(p, r, xMin, xMax, yMin, yMax));
    update();
    event->accept();
}

void RealtimePlotWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (!m_panning) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        m_panning = false;
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton && (m_zoomPending || m_zoomDragging)) {
        // A right click without a drag opens the menu here; the flag set below swallows the
        // context-menu event that may follow the release.
        const bool open = m_zoomPending && !m_zoomDragging;
        m_zoomPending = false;
        m_zoomDragging = false;
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        if (open) {
            m_suppressContextMenu = true;
            const QPointF g = event->globalPosition();
            // The global position is rounded and saturated to int.
            showContextMenu(QPoint(clampedInt(std::round(g.x())), clampedInt(std::round(g.y()))));
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RealtimePlotWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && plotRect().contains(event->position())) {
        // Double-clicking the plot returns both axes to automatic, as resetView does.
        m_autoScroll = true;
        m_autoYRange = true;
        update();
        emit interactionChanged();
        emit rangeChanged();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void RealtimePlotWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Consumes one event after a zoom drag, or after a right release has already opened the menu.
    if (m_suppressContextMenu) {
        m_suppressContextMenu = false;
        event->accept();
        return;
    }
    if (!plotRect().contains(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // While a right press is pending, the menu waits for its release, which opens it if there was
    // no drag.
    if (!m_zoomPending && !m_zoomDragging)
        showContextMenu(event->globalPos());
    event->accept();
}

void RealtimePlotWidget::leaveEvent(QEvent *event)
{
    if (m_hoverActive) {
        m_hoverActive = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void RealtimePlotWidget::wheelEvent(QWheelEvent *event)
{
    const QPointF p = event->position();
    const QRectF r = plotRect();
    // Only vertical wheel motion over the plot zooms; anything else goes to the base class.
    if (!r.contains(p) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    const double xMin = effectiveXMinimum();
    const double xMax = effectiveXMaximum();
    // The zoom centres on the x under the pointer, taken from the effective window, so the first
    // wheel step in auto-scroll fixes the current window. With a window of 0 to 100 and the
    // pointer in the middle, one step up gives 9 to 91.
    const double ax = xMin + (p.x() - r.left()) / std::max(r.width(), 1.0) * std::max(xMax - xMin, 1e-6);
    const double f = event->angleDelta().y() > 0 ? 0.82 : 1.18;
    setXRange(ax - (ax - xMin) * f, ax + (xMax - ax) * f);
    event->accept();
}

void RealtimePlotWidget::showContextMenu(const QPoint &globalPos)
{
    auto *menu = new CheckableMenu(QString(), this, 0);
    // The menu deletes itself when closed, so a new one is built each time it opens.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addTextAction(tr("View All")), &QAction::triggered, this, &RealtimePlotWidget::viewAll);
    connect(menu->addTextAction(tr("Auto Range")), &QAction::triggered, this, &RealtimePlotWidget::resetView);
    menu->addSeparator();

    auto *pointsMenu = new CheckableMenu(tr("Maximum visible points"), menu, 1);
    auto *group = new QActionGroup(pointsMenu);
    group->setExclusive(true);
    // These are preset limits. The one equal to the current limit is shown checked, and none is
    // checked if the limit was set to another value.
    for (const int value : {1000, 5000, 10000, 50000, 100000}) {
        QAction *action = pointsMenu->addCheckableAction(QString::number(value), value == m_maximumVisiblePoints);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, value] { setMaximumVisiblePoints(value); });
    }
    menu->addMenu(pointsMenu);
    menu->addSeparator();

    // Connects each checkable action's triggered(bool) to a boolean setter, so the checked state
    // is passed straight through.
    auto addToggle = [&](const QString &text, bool checked, void (RealtimePlotWidget::*setter)(bool)) {
        connect(menu->addCheckableAction(text, checked), &QAction::triggered, this, setter);
    };
    addToggle(tr("Auto-scroll X"), m_autoScroll, &RealtimePlotWidget::setAutoScroll);
    addToggle(tr("Auto Y Range"), m_autoYRange, &RealtimePlotWidget::setAutoYRange);
    menu->addSeparator();
    addToggle(tr("Grid"), m_gridVisible, &RealtimePlotWidget::setGridVisible);
    addToggle(tr("Fill under curves"), m_fillVisible, &RealtimePlotWidget::setFillVisible);
    addToggle(tr("Points"), m_pointsVisible, &RealtimePlotWidget::setPointsVisible);
    addToggle(tr("Crosshair"), m_crosshairVisible, &RealtimePlotWidget::setCrosshairVisible);
    addToggle(tr("Legend"), m_legendVisible, &RealtimePlotWidget::setLegendVisible);
    menu->addSeparator();
    connect(menu->addTextAction(tr("Export CSV")), &QAction::triggered, this, &RealtimePlotWidget::exportCsvFromMenu);
    connect(menu->addTextAction(tr("Export image")), &QAction::triggered, this, &RealtimePlotWidget::exportImageFromMenu);
    menu->exec(globalPos, true, MenuAnimationType::FadeInDropDown);
}

// ---- export -----------------------------------------------------------------------------------

QString RealtimePlotWidget::csvField(const QString &text)
{
    // Fields are separated by semicolons, so only fields holding a semicolon, a quote or a line
    // break are quoted, with inner quotes doubled: a"b becomes "a""b".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString RealtimePlotWidget::exportDirectory() const
{
    // The download folder is created when it is missing.
    const QDir dir(FluentConfig::instance()->downloadFolder());
    if (!dir.exists())
        QDir().mkpath(dir.path());
    return dir.absolutePath();
}

QString RealtimePlotWidget::defaultExportPath(const QString &suffix) const
{
    // The timestamp includes milliseconds, so exports made a moment apart get different names.
    const QString name = QStringLiteral("realtime_plot_%1.%2")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")), suffix);
    return QDir(exportDirectory()).filePath(name);
}

QString RealtimePlotWidget::askSavePath(const QString &caption, const QString &suffix, const QString &filter)
{
    const QString proposal = defaultExportPath(suffix);
    QFileDialog dialog(this, caption, exportDirectory(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // The dialog is Qt's own rather than the platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.selectFile(QFileInfo(proposal).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = QDir::fromNativeSeparators(dialog.selectedFiles().constFirst().trimmed());
    if (path.isEmpty())
        return QString();
    const QString ending = QLatin1Char('.') + suffix;
    // The suffix is appended when missing, compared without case: data.CSV is kept, data becomes
    // data.csv, and data.txt becomes data.txt.csv.
    if (!path.endsWith(ending, Qt::CaseInsensitive))
        path += ending;
    return QDir::cleanPath(path);
}

bool RealtimePlotWidget::exportImage()
{
    m_lastExportError.clear();
    const QString path = askSavePath(tr("Save image"), QStringLiteral("png"), tr("PNG images (*.png)"));
    // A cancelled dialog returns false with no error text, which the menu handler treats as
    // silence.
    if (path.isEmpty())
        return false;
    // The widget is rendered into an image as it is currently drawn.
    const QImage image = grab(rect()).toImage();
    // Written beside the target and renamed over it only when complete, so a failed save keeps
    // the file that was there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failExport(path, file.errorString());
    QImageWriter writer(&file, "PNG");
    // The buffer is flushed and checked here: a short write found only while committing is
    // not always reported by the commit.
    if (!writer.write(image) || !file.flush() || file.error() != QFileDevice::NoError) {
        // When the file failed the writer only says "device error": the file says why.
        const bool deviceFailed = file.error() != QFileDevice::NoError || writer.error() == QImageWriter::DeviceError;
        const QString reason = deviceFailed ? writeFailure(file) : writer.errorString();
        file.cancelWriting();
        return failExport(path, reason);
    }
    if (!file.commit())
        return failExport(path, writeFailure(file));
    return true;
}

void RealtimePlotWidget::exportImageFromMenu()
{
    // Only a recorded error is shown; a cancelled dialog leaves it empty.
    if (!exportImage() && !m_lastExportError.isEmpty())
        showExportFailure(tr("Image export failed"));
}

void RealtimePlotWidget::exportCsvFromMenu()
{
    m_lastExportError.clear();
    const QString path = askSavePath(tr("Save CSV"), QStringLiteral("csv"), tr("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled, so no message is shown.
    if (!path.isEmpty() && !exportCsv(path))
        showExportFailure(tr("CSV export failed"));
}

bool RealtimePlotWidget::failExport(const QString &path, const QString &reason)
{
    // The error is kept for the caller, and false is returned so that failure paths can return
    // this call directly.
    m_lastExportError = tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// Qt keeps no reason for a write the system cut short (a full disk, a size limit), and the
// text stream drops the rest of such a write. One more write and flush, into a file that is
// thrown away anyway, meets the same limit at once and brings the system's reason.
QString RealtimePlotWidget::writeFailure(QSaveFile &file)
{
    // The error string of a fresh QFile serves as the text for no known reason, which the file's
    // own error is compared against.
    const QString unknown = QFile().errorString();
    if (file.isOpen() && file.errorString() == unknown) {
        file.write("\n", 1);
        file.flush();
    }
    const QString reason = file.errorString();
    return reason == unknown ? tr("only part of the data was written") : reason;
}

// Shown on the plot's window: the plot itself may be too small to hold the bar.
void RealtimePlotWidget::showExportFailure(const QString &title)
{
    // The bar shows the stored error for 5 seconds at the window's top right.
    InfoBar::error(title, m_lastExportError, Qt::Horizontal, true, 5000, InfoBarPosition::TopRight, window());
}

bool RealtimePlotWidget::exportCsv(const QString &path)
{
    m_lastExportError.clear();
    QSaveFile file(path);
    // Text mode converts line endings to the platform's form when writing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return failExport(path, file.errorString());
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    auto number = [](double value) { return csvField(QString::number(value, 'g', 16)); };

    out << csvField(QStringLiteral("x"));
    for (int i = 0; i < m_series.size(); ++i) {
        const QString &name = m_series.at(i).name;
        out << ';' << csvField(name.isEmpty() ? defaultSeriesName(i) : name);
    }
    out << '\n';

    // If every series has rising x, the rows come from a merge; otherwise they come from a map
    // keyed by x.
    const bool monotonic = std::all_of(m_series.cbegin(), m_series.cend(), [](const PlotSeries &s) { return s.monotonic; });
    if (monotonic) {
        QList<int> cursor(m_series.size(), 0);
        // Each row takes the smallest next x among the series. Every series consumes all its
        // samples at that x, keeping the last y, and leaves its cell empty if it has none. With A
        // at x = 0, 1, 2 and B at x = 1, 1, 3, the rows are 0 (A), 1 (A and B's second y), 2 (A)
        // and 3 (B).
        for (;;) {
            bool any = false;
            double x = 0.0;
            for (int i = 0; i < m_series.size(); ++i) {
                if (cursor.at(i) >= m_series.at(i).count)
                    continue;
                const double candidate = logicalSample(m_series.at(i), cursor.at(i)).x();
                if (!any || candidate < x)
                    x = candidate;
                any = true;
            }
            if (!any)
                break;
            out << number(x);
            for (int i = 0; i < m_series.size(); ++i) {
                out << ';';
                const PlotSeries &s = m_series.at(i);
                bool consumed = false;
                double y = 0.0;
                while (cursor.at(i) < s.count && logicalSample(s, cursor.at(i)).x() == x) {
                    y = logicalSample(s, cursor.at(i)).y();
                    ++cursor[i];
                    consumed = true;
                }
                if (consumed)
                    out << number(y);
            }
            out << '\n';
        }
    } else {
        // The map sorts the rows by x. A later sample of a series at the same x overwrites the
        // earlier one, and missing cells stay empty.
        QMap<double, QStringList> rows;
        for (int i = 0; i < m_series.size(); ++i) {
            const PlotSeries &s = m_series.at(i);
            for (int k = 0; k < s.count; ++k) {
                const QPointF p = logicalSample(s, k);
                QStringList &row = rows[p.x()];
                if (row.isEmpty())
                    row.resize(m_series.size());
                row[i] = QString::number(p.y(), 'g', 16);
            }
        }
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            out << number(it.key());
            for (const QString &cell : it.value())
                out << ';' << csvField(cell);
            out << '\n';
        }
    }
    // The stream and the file are both flushed and checked before committing, so a short write
    // discards the temporary file instead of replacing the target.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = writeFailure(file);
        file.cancelWriting();
        return failExport(path, reason);
    }
    if (!file.commit())
        return failExport(path, writeFailure(file));
    return true;
}

} // namespace FluentQt

#include "moc_realtimeplotwidget.cpp"
