#pragma once

#include "fluentqt/widgets/smoothmode.h"

#include <QAbstractScrollArea>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>

class QScrollBar;
class QWheelEvent;

namespace FluentQt {

// Spreads each wheel notch over a train of small wheel events sent to one native scroll bar.
class SmoothScrollEngine : public QObject
{
public:
    SmoothScrollEngine(QAbstractScrollArea *widget, Qt::Orientation orientation, QObject *parent = nullptr);

    void wheelEvent(QWheelEvent *event);

    SmoothMode smoothMode() const { return m_smoothMode; }
    void setSmoothMode(SmoothMode mode) { m_smoothMode = mode; }
    bool isRunning() const { return m_timer.isActive(); }
    int frameInterval() const { return m_timer.interval(); }
    int queuedNotches() const { return int(m_stepsQueue.size()); }

    // The share of one notch's delta at a step, for the given mode.
    static double stepShare(SmoothMode mode, double delta, int stepsTotal, int stepsLeft);

private:
    void step();
    QScrollBar *nativeBar() const;

    QPointer<QAbstractScrollArea> m_widget;
    Qt::Orientation m_orientation;
    SmoothMode m_smoothMode = SmoothMode::Linear;
    QTimer m_timer;
    std::deque<std::pair<double, int>> m_stepsQueue;
    QPoint m_lastWheelPos;
    QPoint m_lastWheelGlobalPos;
    int m_fps = 60;
    int m_duration = 400;
    int m_stepsTotal = 0;
    double m_stepRatio = 1.5;
};

// Rounds halves away from zero.
int roundHalfAway(double value);

} // namespace FluentQt
