/*
 * Drives a busy bar with two rounded bars whose positions are animated properties, expressed as
 * fractions of the widget width. The short bar's animation runs in parallel with a sequence of a
 * pause and then the long bar's animation, and the whole group loops forever. Each property setter
 * stores its value and schedules a repaint. paintEvent turns those fractions into rectangles. The
 * bar colour is chosen per paint from the error flag, the group's pause state and the current
 * theme, so every state change is followed by update().
 */
#include "fluentqt/widgets/indeterminateprogressbar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace FluentQt {

IndeterminateProgressBar::IndeterminateProgressBar(QWidget *parent, bool start)
    : QProgressBar(parent)
{
    // The 4 px height also makes each bar's corner radius 2 px, since paintEvent uses half the
    // height.
    setFixedHeight(4);
    // A 0..0 range puts QProgressBar into its busy mode, so value() carries no progress.
    setRange(0, 0);

    m_shortBarAni = new QPropertyAnimation(this, "shortPos", this);
    m_shortBarAni->setStartValue(0.0);
    // The end value 1.45 lets the 0.4-wide bar travel fully off the right edge: at 1.45 it spans
    // 1.05 to 1.45 of the width.
    m_shortBarAni->setEndValue(1.45);
    m_shortBarAni->setDuration(833);

    m_longBarAni = new QPropertyAnimation(this, "longPos", this);
    m_longBarAni->setStartValue(0.0);
    // The 0.6-wide long bar ends at 1.75, spanning 1.15 to 1.75 of the width, so it too leaves the
    // view before the loop restarts.
    m_longBarAni->setEndValue(1.75);
    m_longBarAni->setDuration(1167);
    m_longBarAni->setEasingCurve(QEasingCurve::OutQuad);

    m_aniGroup = new QParallelAnimationGroup(this);
    m_longBarAniGroup = new QSequentialAnimationGroup(this);
    m_aniGroup->addAnimation(m_shortBarAni);
    // The long bar waits 785 ms, so one loop lasts max(833, 785 + 1167) = 1952 ms; the short bar
    // stays parked off-screen at 1.45 for the remaining 1119 ms.
    m_longBarAniGroup->addPause(785);
    m_longBarAniGroup->addAnimation(m_longBarAni);
    m_aniGroup->addAnimation(m_longBarAniGroup);
    // A loop count of -1 repeats the group until stop() or error() halts it.
    m_aniGroup->setLoopCount(-1);

    setStyleName(this, QStringLiteral("IndeterminateProgressBar"));
    if (start)
        this->start();
}

QColor IndeterminateProgressBar::lightBarColor() const
{
    return colorOrAccent(m_customLightBarColor);
}

QColor IndeterminateProgressBar::darkBarColor() const
{
    return colorOrAccent(m_customDarkBarColor);
}

QColor IndeterminateProgressBar::barColor() const
{
    if (m_isError)
        return semanticColor(SemanticColor::Critical, Theme::Auto);
    // Reading the group's state here is why pause, resume and setPaused must call update(): the
    // colour only changes on the next paint.
    if (m_aniGroup->state() == QAbstractAnimation::Paused)
        return semanticColor(SemanticColor::Caution, Theme::Auto);
    return isDarkThemeNow() ? darkBarColor() : lightBarColor();
}

void IndeterminateProgressBar::setShortPos(double pos)
{
    m_shortPos = pos;
    update();
}

void IndeterminateProgressBar::setLongPos(double pos)
{
    m_longPos = pos;
    update();
}

void IndeterminateProgressBar::setLightBarColor(const QColor &color)
{
    m_customLightBarColor = color;
    update();
}

void IndeterminateProgressBar::setDarkBarColor(const QColor &color)
{
    m_customDarkBarColor = color;
    update();
}

void IndeterminateProgressBar::setCustomBarColor(const QColor &light, const QColor &dark)
{
    m_customLightBarColor = light;
    m_customDarkBarColor = dark;
    update();
}

// Clears the error flag and resets both bars to 0 before restarting, so a bar coming out of error
// starts a fresh sweep.
void IndeterminateProgressBar::start()
{
    m_shortPos = 0.0;
    m_longPos = 0.0;
    m_isError = false;
    m_aniGroup->start();
    update();
}

// With both positions at 0 the bars span negative x up to 0, so nothing is visible after stopping.
void IndeterminateProgressBar::stop()
{
    m_aniGroup->stop();
    m_shortPos = 0.0;
    m_longPos = 0.0;
    update();
}

void IndeterminateProgressBar::pause()
{
    m_aniGroup->pause();
    update();
}

void IndeterminateProgressBar::resume()
{
    m_aniGroup->resume();
    update();
}

void IndeterminateProgressBar::setPaused(bool paused)
{
    m_aniGroup->setPaused(paused);
    update();
}

// The positions are left as they were, so the bars freeze where the animation stopped and are
// drawn in the critical colour.
void IndeterminateProgressBar::error()
{
    m_isError = true;
    m_aniGroup->stop();
    update();
}

void IndeterminateProgressBar::setError(bool error)
{
    if (error) {
        this->error();
        return;
    }
    // Clearing the error restarts the sweep from the left rather than continuing from the frozen
    // positions.
    start();
}

void IndeterminateProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    const qreal radius = height() / 2.0;
    // The position is the bar's right edge; for example, with a width of 200 and shortPos 0.7 the
    // rect starts at int(0.3 * 200) = 60 and is int(0.4 * 200) = 80 wide.
    painter.drawRoundedRect(QRectF(int((m_shortPos - 0.4) * width()), 0, int(width() * 0.4), height()), radius, radius);
    painter.drawRoundedRect(QRectF(int((m_longPos - 0.6) * width()), 0, int(width() * 0.6), height()), radius, radius);
}

} // namespace FluentQt

#include "moc_indeterminateprogressbar.cpp"
