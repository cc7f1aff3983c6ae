/*
 * Declares the object that wires overlay bars and wheel smoothing into a scroll area, exposing the
 * bars and the smooth mode as Qt properties.
 */
#pragma once

#include "fluentqt/widgets/smoothmode.h"
#include "fluentqt/widgets/smoothscrollbar.h"

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>

namespace FluentQt {

class SmoothScrollEngine;

// Gives a scroll area the library's overlay bars and smoothed wheel scrolling.
class SmoothScrollDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::SmoothScrollBar *vScrollBar READ vScrollBar CONSTANT)
    Q_PROPERTY(FluentQt::SmoothScrollBar *hScrollBar READ hScrollBar CONSTANT)
    Q_PROPERTY(FluentQt::SmoothMode smoothMode READ smoothMode WRITE setSmoothMode)

public:
    SmoothScrollDelegate(QAbstractScrollArea *parent, bool useAni = false);

    SmoothScrollBar *vScrollBar() const { return m_vScrollBar; }
    SmoothScrollBar *hScrollBar() const { return m_hScrollBar; }
    SmoothMode smoothMode() const { return m_smoothMode; }
    bool useAni() const { return m_useAni; }
    SmoothScrollEngine *verticalEngine() const { return m_verticalEngine; }
    SmoothScrollEngine *horizontalEngine() const { return m_horizontalEngine; }

    void setSmoothMode(FluentQt::SmoothMode mode);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // QPointer turns to null when the area is destroyed, and eventFilter checks it before using
    // the viewport.
    QPointer<QAbstractScrollArea> m_widget;
    // Chosen once in the constructor: true scrolls through the bars' animation, false through the
    // engines.
    bool m_useAni = false;
    QPointer<SmoothScrollBar> m_vScrollBar;
    QPointer<SmoothScrollBar> m_hScrollBar;
    SmoothScrollEngine *m_verticalEngine = nullptr;
    SmoothScrollEngine *m_horizontalEngine = nullptr;
    // Linear unless changed; the constructor hands it to both engines.
    SmoothMode m_smoothMode = SmoothMode::Linear;
};

} // namespace FluentQt
