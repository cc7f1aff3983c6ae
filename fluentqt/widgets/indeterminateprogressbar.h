/*
 * Declares the busy bar widget. shortPos and longPos are Qt properties so that QPropertyAnimation
 * can write them by name. The animation objects and groups are exposed read-only, which lets
 * callers tune the durations or easing of the objects the constructor builds. The custom light and
 * dark colours live in separate fields from the error flag, and those three fields feed barColor.
 */
#pragma once

#include <QColor>
#include <QProgressBar>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace FluentQt {

// Two bars that sweep from left to right, over and over.
class IndeterminateProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double shortPos READ shortPos WRITE setShortPos)
    Q_PROPERTY(double longPos READ longPos WRITE setLongPos)
    Q_PROPERTY(QColor lightBarColor READ lightBarColor WRITE setLightBarColor)
    Q_PROPERTY(QColor darkBarColor READ darkBarColor WRITE setDarkBarColor)
    Q_PROPERTY(QPropertyAnimation *shortBarAni READ shortBarAni)
    Q_PROPERTY(QPropertyAnimation *longBarAni READ longBarAni)
    Q_PROPERTY(QParallelAnimationGroup *aniGroup READ aniGroup)
    Q_PROPERTY(QSequentialAnimationGroup *longBarAniGroup READ longBarAniGroup)

public:
    // By default the animation starts as soon as the widget is constructed; pass false to start it
    // later with start().
    explicit IndeterminateProgressBar(QWidget *parent = nullptr, bool start = true);

    // The fraction of the width at which the short bar's right edge sits, running from 0 to 1.45.
    double shortPos() const { return m_shortPos; }
    // Same idea for the long bar, running from 0 to 1.75.
    double longPos() const { return m_longPos; }
    QColor lightBarColor() const;
    QColor darkBarColor() const;
    // Set by error() and cleared only by start(), which setError(false) also calls; stop() leaves
    // it unchanged.
    bool isError() const { return m_isError; }
    QPropertyAnimation *shortBarAni() const { return m_shortBarAni; }
    QPropertyAnimation *longBarAni() const { return m_longBarAni; }
    QParallelAnimationGroup *aniGroup() const { return m_aniGroup; }
    QSequentialAnimationGroup *longBarAniGroup() const { return m_longBarAniGroup; }
    // Error before paused before the colour of the effective theme.
    QColor barColor() const;

public slots:
    void setShortPos(double pos);
    void setLongPos(double pos);
    void setLightBarColor(const QColor &color);
    void setDarkBarColor(const QColor &color);
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void start();
    void stop();
    void pause();
    void resume();
    // Pausing switches barColor to the caution colour on the next paint.
    void setPaused(bool paused);
    void error();
    void setError(bool error);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Both positions stay at 0 until the animation writes them, and start() and stop() reset them
    // to 0.
    double m_shortPos = 0.0;
    double m_longPos = 0.0;
    QColor m_customLightBarColor;
    QColor m_customDarkBarColor;
    bool m_isError = false;
    // The constructor creates all four animation objects with this widget as their parent; the
    // pointers are null only before that.
    QPropertyAnimation *m_shortBarAni = nullptr;
    QPropertyAnimation *m_longBarAni = nullptr;
    QParallelAnimationGroup *m_aniGroup = nullptr;
    QSequentialAnimationGroup *m_longBarAniGroup = nullptr;
};

} // namespace FluentQt
