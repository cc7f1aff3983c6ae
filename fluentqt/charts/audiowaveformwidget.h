/*
 * Declares a QWidget whose levels, progress, bar metrics and six theme colours are Qt properties,
 * each written through a setter that normalizes its input and notifies. The three metric
 * properties share metricsChanged and the six colours share colorsChanged, so a listener cannot
 * tell which member changed. Levels are held as doubles but reach the property system as a
 * QVariantList through sampleLevels and setSampleLevels. Mouse handlers drive progress through
 * seekTo, and paintEvent reads all the state.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QWidget>

namespace FluentQt {

// A row of rounded bars showing levels between 0 and 1 (an audio track's loudness, say); bars
// left of the playback position are drawn as played, and a click or drag seeks.
class AudioWaveformWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariantList sampleLevels READ sampleLevels WRITE setSampleLevels NOTIFY samplesChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY metricsChanged)
    Q_PROPERTY(double barGap READ barGap WRITE setBarGap NOTIFY metricsChanged)
    Q_PROPERTY(double minBarHeight READ minBarHeight WRITE setMinBarHeight NOTIFY metricsChanged)
    Q_PROPERTY(QColor lightPlayedColor READ lightPlayedColor WRITE setLightPlayedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor darkPlayedColor READ darkPlayedColor WRITE setDarkPlayedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lightRemainingColor READ lightRemainingColor WRITE setLightRemainingColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor darkRemainingColor READ darkRemainingColor WRITE setDarkRemainingColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor NOTIFY colorsChanged)

public:
    explicit AudioWaveformWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Returns the normalized levels in [0, 1], not the values passed to setSamples.
    QList<double> samples() const { return m_samples; }
    QVariantList sampleLevels() const;
    double progress() const { return m_progress; }
    double barWidth() const { return m_barWidth; }
    double barGap() const { return m_barGap; }
    double minBarHeight() const { return m_minBarHeight; }
    QColor lightPlayedColor() const { return m_lightPlayedColor; }
    QColor darkPlayedColor() const { return m_darkPlayedColor; }
    QColor lightRemainingColor() const { return m_lightRemainingColor; }
    QColor darkRemainingColor() const { return m_darkRemainingColor; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }

    // The levels of n bars: each the largest sample it covers; the samples themselves when
    // there are no more of them than bars.
    static QList<double> resampleLevels(const QList<double> &samples, int n);

public slots:
    // Each value is normalized into [0, 1] before storing, and nothing is emitted when the result
    // equals the held list.
    void setSamples(const QList<double> &samples);
    void setSampleLevels(const QVariantList &samples);
    // NaN becomes 0; other values clamp to [0, 1].
    void setProgress(double progress);
    // Lower bounds are width 1, gap 0 and minimum height 1, and NaN yields those same values.
    void setBarWidth(double width);
    void setBarGap(double gap);
    void setMinBarHeight(double height);
    void setLightPlayedColor(const QColor &color);
    void setDarkPlayedColor(const QColor &color);
    void setLightRemainingColor(const QColor &color);
    void setDarkRemainingColor(const QColor &color);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    // Invalid remaining colours keep the current ones, while the played colours are always
    // replaced.
    void setCustomWaveformColor(const QColor &lightPlayed, const QColor &darkPlayed,
                                const QColor &lightRemaining = QColor(), const QColor &darkRemaining = QColor());
    void clear();

signals:
    void samplesChanged();
    void progressChanged(double progress);
    void metricsChanged();
    void colorsChanged();
    // Carries the seek fraction on a left press; waveformMoved carries it on each drag move and on
    // the release.
    void waveformClicked(double progress);
    void waveformMoved(double progress);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF barArea() const;
    // Maps widget x to a progress fraction over barArea, stores it, and emits the click or move
    // signal.
    void seekTo(double x, bool clicked);
    // Both helpers return whether the member changed, and on a change they repaint and emit the
    // shared signal.
    bool storeMetric(double &member, double value);
    bool storeColor(QColor &member, const QColor &color);

    // Holds only values in [0, 1] and is written only by setSamples and clear.
    QList<double> m_samples;
    double m_progress = 0.0;
    double m_barWidth = 2.0;
    // The defaults give a 5-pixel pitch: 2-pixel bars with 3-pixel gaps.
    double m_barGap = 3.0;
    double m_minBarHeight = 2.0;
    // Light and dark variants are resolved per theme at paint time, and their alpha sets the
    // played and remaining contrast.
    QColor m_lightPlayedColor{36, 36, 36, 190};
    QColor m_darkPlayedColor{255, 255, 255, 210};
    QColor m_lightRemainingColor{36, 36, 36, 36};
    QColor m_darkRemainingColor{255, 255, 255, 46};
    QColor m_lightBackgroundColor{255, 255, 255, 255};
    QColor m_darkBackgroundColor{32, 32, 32, 255};
    // True from a left press until the matching left release; move events seek only while it is
    // set.
    bool m_isSeeking = false;
};

} // namespace FluentQt
