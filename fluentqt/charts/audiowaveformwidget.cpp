/*
 * Setters normalize their input, store it only when it differs, repaint and emit the matching
 * change signal. paintEvent resamples the stored levels to as many bars as fit the inset area and
 * colours each bar by the progress fraction. A left press and drag turn pointer x into progress
 * through seekTo. Colours come in light and dark pairs resolved by themedColor at paint time, and
 * a theme change repaints through the connection made in the constructor.
 */
#include "fluentqt/charts/audiowaveformwidget.h"

#include "fluentqt/foundation/fuzzyequal.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

// Setters and seeking count a value as changed only beyond Qt's fuzzy tolerance around 1 + value.
bool sameValue(double a, double b)
{
    // Shifting both values by 1 lets zero compare equal to tiny nearby values, which a purely
    // relative tolerance never allows.
    return fuzzyEqual(1.0 + a, 1.0 + b);
}

double normalizedLevel(double value)
{
    // NaN and infinities become 0, negatives become their magnitude, and values above 1 are
    // capped: -0.4 gives 0.4 and 2.5 gives 1.0.
    return std::isfinite(value) ? std::min(std::abs(value), 1.0) : 0.0;
}

} // namespace

AudioWaveformWidget::AudioWaveformWidget(QWidget *parent)
    : QWidget(parent)
{
    // Tracking delivers moves with no button held; mouseMoveEvent passes those to the base class
    // unless a seek is under way.
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_StyledBackground);
    // Only the colour choice depends on the theme, so a repaint is all a theme change needs.
    connect(ThemeManager::instance(), &ThemeManager::effectiveThemeChanged, this, qOverload<>(&QWidget::update));
}

QSize AudioWaveformWidget::sizeHint() const
{
    return QSize(640, 180);
}

QSize AudioWaveformWidget::minimumSizeHint() const
{
    return QSize(180, 72);
}

QVariantList AudioWaveformWidget::sampleLevels() const
{
    QVariantList levels;
    levels.reserve(m_samples.size());
    for (const double level : m_samples)
        levels.append(level);
    return levels;
}

void AudioWaveformWidget::setSamples(const QList<double> &samples)
{
    QList<double> normalized;
    normalized.reserve(samples.size());
    for (const double value : samples)
        normalized.append(normalizedLevel(value));
    // Comparing after normalizing means inputs that differ only in sign or above 1 (2 versus 3,
    // say) cause no repaint or signal.
    if (normalized == m_samples)
        return;
    m_samples = normalized;
    update();
    emit samplesChanged();
}

void AudioWaveformWidget::setSampleLevels(const QVariantList &samples)
{
    QList<double> values;
    values.reserve(samples.size());
    for (const QVariant &sample : samples)
        values.append(sample.toReal());
    // Variants that do not convert to a number give 0 through toReal, then go through the same
    // normalization as setSamples.
    setSamples(values);
}

void AudioWaveformWidget::clear()
{
    // An already-empty list emits nothing, matching the no-change rule of the setters.
    if (m_samples.isEmpty())
        return;
    m_samples.clear();
    update();
    emit samplesChanged();
}

void AudioWaveformWidget::setProgress(double progress)
{
    // std::clamp returns NaN unchanged, so NaN is mapped to 0 first; infinities clamp to 0 or 1.
    const double value = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (sameValue(value, m_progress))
        return;
    m_progress = value;
    update();
    emit progressChanged(m_progress);
}

// The three metric setters share this, and all of them report through the single metricsChanged
// signal; the result tells whether the value changed.
bool AudioWaveformWidget::storeMetric(double &member, double value)
{
    if (sameValue(value, member))
        return false;
    member = value;
    update();
    emit metricsChanged();
    return true;
}

void AudioWaveformWidget::setBarWidth(double width)
{
    // Width is at least 1 pixel and NaN resets it to 1; an infinite width is accepted here and
    // paintEvent then allows one bar.
    storeMetric(m_barWidth, std::isnan(width) ? 1.0 : std::max(1.0, width));
}

void AudioWaveformWidget::setBarGap(double gap)
{
    storeMetric(m_barGap, std::isnan(gap) ? 0.0 : std::max(0.0, gap));
}

void AudioWaveformWidget::setMinBarHeight(double height)
{
    storeMetric(m_minBarHeight, std::isnan(height) ? 1.0 : std::max(1.0, height));
}

// Colours compare exactly, unlike the fuzzy comparison used for metrics.
bool AudioWaveformWidget::storeColor(QColor &member, const QColor &color)
{
    if (member == color)
        return false;
    member = color;
    update();
    emit colorsChanged();
    return true;
}

void AudioWaveformWidget::setLightPlayedColor(const QColor &color)
{
    storeColor(m_lightPlayedColor, color);
}

void AudioWaveformWidget::setDarkPlayedColor(const QColor &color)
{
    storeColor(m_darkPlayedColor, color);
}

void AudioWaveformWidget::setLightRemainingColor(const QColor &color)
{
    storeColor(m_lightRemainingColor, color);
}

void AudioWaveformWidget::setDarkRemainingColor(const QColor &color)
{
    storeColor(m_darkRemainingColor, color);
}

void AudioWaveformWidget::setLightBackgroundColor(const QColor &color)
{
    storeColor(m_lightBackgroundColor, color);
}

void AudioWaveformWidget::setDarkBackgroundColor(const QColor &color)
{
    storeColor(m_darkBackgroundColor, color);
}

// The played colours are always replaced, but a remaining colour is kept when its argument is
// invalid (the default); colorsChanged is emitted even when nothing differs.
void AudioWaveformWidget::setCustomWaveformColor(const QColor &lightPlayed, const QColor &darkPlayed,
                                                 const QColor &lightRemaining, const QColor &darkRemaining)
{
    m_lightPlayedColor = lightPlayed;
    m_darkPlayedColor = darkPlayed;
    if (lightRemaining.isValid())
        m_lightRemainingColor = lightRemaining;
    if (darkRemaining.isValid())
        m_darkRemainingColor = darkRemaining;
    update();
    emit colorsChanged();
}

QList<double> AudioWaveformWidget::resampleLevels(const QList<double> &samples, int n)
{
    const qsizetype s = samples.size();
    if (s == 0 || n <= 0)
        return {};
    if (n >= s)
        return samples;
    QList<double> levels;
    levels.reserve(n);
    for (int i = 0; i < n; ++i) {
        // With s = 10 samples and n = 4 bars, bar i covers floor(i*10/4) up to floor((i+1)*10/4):
        // [0,2), [2,5), [5,7), [7,10); the max with first + 1 keeps every bucket non-empty.
        const qsizetype first = qsizetype(std::floor(double(i) * double(s) / n));
        const qsizetype last =
            std::min<qsizetype>(s, std::max<qsizetype>(first + 1, qsizetype(std::floor(double(i + 1) * double(s) / n))));
        double level = 0.0;
        for (qsizetype k = first; k < last; ++k)
            level = std::max(level, samples.at(k));
        levels.append(level);
    }
    return levels;
}

QRectF AudioWaveformWidget::barArea() const
{
    // A 16-pixel inset on each side; painting and seeking both use it, so a click maps onto the
    // same span the bars occupy.
    return QRectF(rect()).adjusted(16, 16, -16, -16);
}

void AudioWaveformWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themedColor(m_lightBackgroundColor, m_darkBackgroundColor));
    painter.drawRoundedRect(rect(), 8, 8);

    const QRectF area = barArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double step = m_barWidth + m_barGap;
    // An infinite gap or width leaves room for a single bar at most.
    const double fit = std::floor((area.width() + m_barGap) / step);
    // Solving n*w + (n-1)*g <= W gives n = floor((W + g)/(w + g)); with the default 2 and 3 in a
    // 608-pixel area this is floor(611/5) = 122 bars. The result is clamped to at least 1 and at
    // most W + 1.
    const int n = std::isfinite(fit) ? int(std::clamp(fit, 1.0, area.width() + 1.0)) : 1;
    const QList<double> levels = resampleLevels(m_samples, n);
    const double cy = area.center().y();
    const double progressX = area.left() + area.width() * m_progress;
    const QColor played = themedColor(m_lightPlayedColor, m_darkPlayedColor);
    const QColor remaining = themedColor(m_lightRemainingColor, m_darkRemainingColor);

    // Without samples, a dotted midline in the remaining colour stands in for the bars.
    if (levels.isEmpty()) {
        painter.setPen(QPen(QBrush(remaining), std::max(m_barWidth, 1.0), Qt::DotLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(QPointF(area.left(), cy), QPointF(area.right(), cy));
        return;
    }
    QPen pen(QBrush(played), m_barWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    const double H = area.height();
    for (int i = 0; i < levels.size(); ++i) {
        // Each bar is stroked as a vertical line at its centre, half a bar width in from its
        // slot's left edge.
        const double x = area.left() + (i > 0 ? i * step : 0.0) + m_barWidth * 0.5;
        // Written as a negation so that a NaN position also stops the loop.
        if (!(x <= area.right()))
            break;
        // Height grows linearly from minBarHeight at level 0 to the full area height at level 1,
        // clamped between the two; H = 148, minimum 2 and level 0.5 give 75.
        const double h = std::max(m_minBarHeight, std::min(H, (H - m_minBarHeight) * levels.at(i) + m_minBarHeight));
        // A bar counts as played once the progress line reaches its centre.
        pen.setColor(progressX >= x ? played : remaining);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, cy - h / 2), QPointF(x, cy + h / 2));
    }
}

void AudioWaveformWidget::seekTo(double x, bool clicked)
{
    const QRectF area = barArea();
    // A collapsed area yields 0; otherwise x outside the area clamps to 0 or 1.
    const double fraction = area.width() <= 0 ? 0.0 : std::clamp((x - area.left()) / area.width(), 0.0, 1.0);
    // progressChanged fires only on an actual change, but waveformClicked or waveformMoved fires
    // on every call.
    setProgress(fraction);
    if (clicked)
        emit waveformClicked(fraction);
    else
        emit waveformMoved(fraction);
}

void AudioWaveformWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press starts the seek and emits waveformClicked; later moves and the release emit
    // waveformMoved.
    m_isSeeking = true;
    seekTo(event->position().x(), true);
    event->accept();
}

void AudioWaveformWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isSeeking) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    seekTo(event->position().x(), false);
    event->accept();
}

void AudioWaveformWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of another button goes to the base class, so the seek continues until the left
    // button is released.
    if (!m_isSeeking || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_isSeeking = false;
    seekTo(event->position().x(), false);
    event->accept();
}

} // namespace FluentQt

#include "moc_audiowaveformwidget.cpp"
