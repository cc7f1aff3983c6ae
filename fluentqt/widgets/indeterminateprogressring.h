/*
 * Declares the spinning ring widget. startAngle and spanAngle are Qt properties so that the
 * property animations can write them by name. The four animations and three groups are exposed
 * read-only, so their timings can be changed after construction. Bar colours and background
 * colours each have a light and a dark variant, and paintEvent picks between them by theme. Stroke
 * width sets the pen used for both the track and the arc.
 */
#pragma once

#include <QColor>
#include <QProgressBar>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace FluentQt {

// An arc that turns while it grows and shrinks.
class IndeterminateProgressRing : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(int spanAngle READ spanAngle WRITE setSpanAngle)
    Q_PROPERTY(int strokeWidth READ strokeWidth WRITE setStrokeWidth)
    Q_PROPERTY(QColor lightBarColor READ lightBarColor WRITE setLightBarColor)
    Q_PROPERTY(QColor darkBarColor READ darkBarColor WRITE setDarkBarColor)
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor)
    Q_PROPERTY(QPropertyAnimation *startAngleAni1 READ startAngleAni1)
    Q_PROPERTY(QPropertyAnimation *startAngleAni2 READ startAngleAni2)
    Q_PROPERTY(QPropertyAnimation *spanAngleAni1 READ spanAngleAni1)
    Q_PROPERTY(QPropertyAnimation *spanAngleAni2 READ spanAngleAni2)
    Q_PROPERTY(QSequentialAnimationGroup *startAngleAniGroup READ startAngleAniGroup)
    Q_PROPERTY(QSequentialAnimationGroup *spanAngleAniGroup READ spanAngleAniGroup)
    Q_PROPERTY(QParallelAnimationGroup *aniGroup READ aniGroup)

public:
    // Passing false leaves the ring still until start() is called.
    explicit IndeterminateProgressRing(QWidget *parent = nullptr, bool start = true);

    // Raw animated value in degrees, from 0 up to 1080 during a cycle; painting converts it
    // through arcStartDegrees.
    int startAngle() const { return m_startAngle; }
    // Arc length in degrees, 0 to 180, drawn clockwise from the start point.
    int spanAngle() const { return m_spanAngle; }
    // Never below 1, because setStrokeWidth raises smaller values to 1.
    int strokeWidth() const { return m_strokeWidth; }
    QColor lightBarColor() const;
    QColor darkBarColor() const;
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    // The first half of the start-angle sequence; the second is returned by startAngleAni2.
    QPropertyAnimation *startAngleAni1() const { return m_startAngleAni1; }
    QPropertyAnimation *startAngleAni2() const { return m_startAngleAni2; }
    QPropertyAnimation *spanAngleAni1() const { return m_spanAngleAni1; }
    QPropertyAnimation *spanAngleAni2() const { return m_spanAngleAni2; }
    QSequentialAnimationGroup *startAngleAniGroup() const { return m_startAngleAniGroup; }
    QSequentialAnimationGroup *spanAngleAniGroup() const { return m_spanAngleAniGroup; }
    QParallelAnimationGroup *aniGroup() const { return m_aniGroup; }
    // Where the arc starts on the dial, in degrees: (180 - startAngle) with the sign of C's remainder.
    int arcStartDegrees() const;

public slots:
    void setStartAngle(int angle);
    void setSpanAngle(int angle);
    // Widths under 2 are raised to 1.
    void setStrokeWidth(int width);
    void setLightBarColor(const QColor &color);
    void setDarkBarColor(const QColor &color);
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Builds a 1000 ms animation on the named int property of this ring; the name must match a
    // declared Q_PROPERTY for the animation to write it.
    QPropertyAnimation *makeAngleAnimation(const QByteArray &property, int from, int to);

    // The default track colours have zero alpha, so only the moving arc is visible until a
    // background colour is set.
    QColor m_lightBackgroundColor = QColor(0, 0, 0, 0);
    QColor m_darkBackgroundColor = QColor(255, 255, 255, 0);
    QColor m_customLightBarColor;
    QColor m_customDarkBarColor;
    // Starts at 6 px; the same pen width is used for the track and the arc.
    int m_strokeWidth = 6;
    // Before start() runs, -180 makes arcStartDegrees return (180 + 180) % 360 = 0.
    int m_startAngle = -180;
    int m_spanAngle = 0;
    // All animation pointers are filled in by the constructor and owned by the ring through
    // QObject parenting.
    QPropertyAnimation *m_startAngleAni1 = nullptr;
    QPropertyAnimation *m_startAngleAni2 = nullptr;
    QPropertyAnimation *m_spanAngleAni1 = nullptr;
    QPropertyAnimation *m_spanAngleAni2 = nullptr;
    QSequentialAnimationGroup *m_startAngleAniGroup = nullptr;
    QSequentialAnimationGroup *m_spanAngleAniGroup = nullptr;
    QParallelAnimationGroup *m_aniGroup = nullptr;
};

} // namespace FluentQt
