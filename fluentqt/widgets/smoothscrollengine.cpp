/*
 * Smooths wheel scrolling for one direction of a scroll area by splitting each full wheel notch
 * into a queue of timed steps. Every 16 ms tick sums each queued notch's share for that step,
 * using the chosen SmoothMode curve, and sends the total to the native scroll bar as a synthesized
 * wheel event. The timer stops once the queue empties.
 */
#include "fluentqt/widgets/smoothscrollengine.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace FluentQt {

int roundHalfAway(double value)
{
    // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(value));
}

SmoothScrollEngine::SmoothScrollEngine(QAbstractScrollArea *widget, Qt::Orientation orientation, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_orientation(orientation)
{
    m_timer.setInterval(16);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

QScrollBar *SmoothScrollEngine::nativeBar() const
{
    if (!m_widget)
        return nullptr;
    return m_orientation == Qt::Vertical ? m_widget->verticalScrollBar() : m_widget->horizontalScrollBar();
}

void SmoothScrollEngine::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    // Deltas that are not whole multiples of 120, such as 30, pass straight to the native bar
    // unsmoothed.
    if (m_smoothMode == SmoothMode::NoSmooth || std::abs(delta) % 120 != 0) {
        if (QScrollBar *bar = nativeBar())
            QCoreApplication::sendEvent(bar, event);
        return;
    }
    m_lastWheelPos = QPoint(roundHalfAway(event->position().x()), roundHalfAway(event->position().y()));
    m_lastWheelGlobalPos =
        QPoint(roundHalfAway(event->globalPosition().x()), roundHalfAway(event->globalPosition().y()));
    // For example 400 ms at 60 fps gives 24 steps; every queued entry is shared out against this
    // latest total.
    const int steps = roundHalfAway(m_duration * m_fps / 1000.0);
    m_stepsQueue.emplace_back(delta * m_stepRatio, steps);
    m_stepsTotal = steps;
    if (!m_timer.isActive())
        m_timer.start();
}

double SmoothScrollEngine::stepShare(SmoothMode mode, double delta, int stepsTotal, int stepsLeft)
{
    const double n = stepsTotal;
    const double m = n / 2.0;
    const double x = std::abs((n - stepsLeft) - m);
    switch (mode) {
    case SmoothMode::Constant:
        return delta / n;
    // A triangle peaking midway: with n = 4 and stepsLeft 4, 3, 2, 1, x is 2, 1, 0, 1 and the
    // shares are 0, delta/4, delta/2, delta/4, summing to delta.
    case SmoothMode::Linear:
        return 2 * delta / n * (m - x) / m;
    case SmoothMode::Quadratic:
        return (1 - x * x / (m * m)) * (0.75 / m) * delta;
    case SmoothMode::Cosine:
        return (std::cos(x * M_PI / m) + 1) / (2 * m) * delta;
    default:
        return 0.0;
    }
}

void SmoothScrollEngine::step()
{
    if (m_stepsQueue.empty()) {
        m_timer.stop();
        return;
    }
    double sum = 0;
    for (auto &entry : m_stepsQueue) {
        sum += stepShare(m_smoothMode, entry.first, m_stepsTotal, entry.second);
        --entry.second;
    }
    while (!m_stepsQueue.empty() && m_stepsQueue.front().second <= 0)
        m_stepsQueue.pop_front();

    QScrollBar *bar = nativeBar();
    if (!bar) {
        m_timer.stop();
        return;
    }
    // The fraction of each tick's sum is rounded away and not carried to the next tick.
    const int amount = roundHalfAway(sum);
    const QPoint angle = m_orientation == Qt::Vertical ? QPoint(0, amount) : QPoint(amount, 0);
    QWheelEvent event(QPointF(m_lastWheelPos), QPointF(m_lastWheelGlobalPos), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized,
                      QPointingDevice::primaryPointingDevice());
    // The bar's handler may end up destroying the area; the timer is ours, so check the queue after.
    QPointer<SmoothScrollEngine> self(this);
    QCoreApplication::sendEvent(bar, &event);
    if (self && m_stepsQueue.empty())
        m_timer.stop();
}

} // namespace FluentQt
