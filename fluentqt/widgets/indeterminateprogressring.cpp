/*
 * Draws a spinning arc on a fixed 80x80 widget from two int properties, startAngle and spanAngle,
 * each driven by a sequence of two one-second animations. The two sequences run in parallel inside
 * a group that loops forever. Each setter stores its value and schedules a repaint. paintEvent
 * first draws a full background circle and then the coloured arc, whose start point comes from
 * arcStartDegrees and whose length is spanAngle.
 */
#include "fluentqt/widgets/indeterminateprogressring.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/progressring.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace FluentQt {

IndeterminateProgressRing::IndeterminateProgressRing(QWidget *parent, bool start)
    : QProgressBar(parent)
{
    setTextVisible(false);
    setFixedSize(80, 80);

    // startAngle goes 0 to 450 and then 450 to 1080, which is three full turns over a 2000 ms
    // cycle; that makes the loop's end point match its start.
    m_startAngleAni1 = makeAngleAnimation("startAngle", 0, 450);
    m_startAngleAni2 = makeAngleAnimation("startAngle", 450, 1080);
    // The span grows to 180 degrees in the first second and shrinks back to 0 in the second, so
    // the arc is empty again exactly when the loop wraps.
    m_spanAngleAni1 = makeAngleAnimation("spanAngle", 0, 180);
    m_spanAngleAni2 = makeAngleAnimation("spanAngle", 180, 0);

    m_startAngleAniGroup = new QSequentialAnimationGroup(this);
    m_startAngleAniGroup->addAnimation(m_startAngleAni1);
    m_startAngleAniGroup->addAnimation(m_startAngleAni2);
    m_spanAngleAniGroup = new QSequentialAnimationGroup(this);
    m_spanAngleAniGroup->addAnimation(m_spanAngleAni1);
    m_spanAngleAniGroup->addAnimation(m_spanAngleAni2);
    m_aniGroup = new QParallelAnimationGroup(this);
    m_aniGroup->addAnimation(m_startAngleAniGroup);
    m_aniGroup->addAnimation(m_spanAngleAniGroup);
    m_aniGroup->setLoopCount(-1);

    setStyleName(this, QStringLiteral("IndeterminateProgressRing"));
    if (start)
        this->start();
}

QPropertyAnimation *IndeterminateProgressRing::makeAngleAnimation(const QByteArray &property, int from, int to)
{
    // Each animation is parented to the ring, uses the default linear easing and lasts 1000 ms.
    auto *animation = new QPropertyAnimation(this, property, this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(1000);
    return animation;
}

QColor IndeterminateProgressRing::lightBarColor() const
{
    return colorOrAccent(m_customLightBarColor);
}

QColor IndeterminateProgressRing::darkBarColor() const
{
    return colorOrAccent(m_customDarkBarColor);
}

int IndeterminateProgressRing::arcStartDegrees() const
{
    // C++'s % keeps the sign of the dividend, so startAngle 450 gives (180 - 450) % 360 = -270,
    // which is 90 degrees on the dial; startAngle 1080 gives -180, the same point as startAngle 0,
    // which gives 180.
    return (180 - m_startAngle) % 360;
}

void IndeterminateProgressRing::setStartAngle(int angle)
{
    m_startAngle = angle;
    update();
}

void IndeterminateProgressRing::setSpanAngle(int angle)
{
    m_spanAngle = angle;
    update();
}

void IndeterminateProgressRing::setStrokeWidth(int width)
{
    // Values below 2, including 0 and negatives, become 1; passing the current width changes
    // nothing but still repaints.
    if (width != m_strokeWidth)
        m_strokeWidth = width < 2 ? 1 : width;
    update();
}

void IndeterminateProgressRing::setLightBarColor(const QColor &color)
{
    m_customLightBarColor = color;
    update();
}

void IndeterminateProgressRing::setDarkBarColor(const QColor &color)
{
    m_customDarkBarColor = color;
    update();
}

void IndeterminateProgressRing::setCustomBarColor(const QColor &light, const QColor &dark)
{
    m_customLightBarColor = light;
    m_customDarkBarColor = dark;
    update();
}

void IndeterminateProgressRing::setLightBackgroundColor(const QColor &color)
{
    m_lightBackgroundColor = color;
    update();
}

void IndeterminateProgressRing::setDarkBackgroundColor(const QColor &color)
{
    m_darkBackgroundColor = color;
    update();
}

void IndeterminateProgressRing::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackgroundColor = light;
    m_darkBackgroundColor = dark;
    update();
}

// Resets both angles to 0, replacing the -180 initial start angle, before the loop begins.
void IndeterminateProgressRing::start()
{
    m_startAngle = 0;
    m_spanAngle = 0;
    m_aniGroup->start();
    update();
}

void IndeterminateProgressRing::stop()
{
    m_aniGroup->stop();
    m_startAngle = 0;
    m_spanAngle = 0;
    update();
}

void IndeterminateProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF arc = progressRingArcRect(this, m_strokeWidth);
    QPen pen(themedColor(m_lightBackgroundColor, m_darkBackgroundColor), m_strokeWidth, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    // Qt arcs use sixteenths of a degree, so 360 * 16 is a full circle, drawn as the track behind
    // the bar.
    painter.drawArc(arc, 0, 360 * 16);
    pen.setColor(isDarkThemeNow() ? darkBarColor() : lightBarColor());
    painter.setPen(pen);
    // A negative span makes Qt draw clockwise from the start point. The start point moves
    // clockwise as startAngle grows, so the arc turns and grows in the same direction.
    painter.drawArc(arc, arcStartDegrees() * 16, -m_spanAngle * 16);
}

} // namespace FluentQt

#include "moc_indeterminateprogressring.cpp"
