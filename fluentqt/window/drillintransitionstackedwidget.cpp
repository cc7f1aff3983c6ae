/*
 * The drill-in page change: the outgoing page's snapshot grows or shrinks slightly while fading
 * out over 100 ms, and the incoming page's snapshot scales from a slightly different size into the
 * full rectangle while fading in. Both snapshots stretch with their label's geometry, and the real
 * pages stay hidden while the animations run.
 */
#include "fluentqt/window/drillintransitionstackedwidget.h"

#include "fluentqt/window/pagestackcurves.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <cmath>

namespace FluentQt {

QRect DrillInTransitionStackedWidget::scaledRect(const QRect &rect, double factor)
{
    // lround keeps the change symmetric: 800×600 at 1.04 becomes 832×624 placed at (-16, -12), and
    // at 0.94 becomes 752×564 at (24, 18).
    const int w = int(std::lround(rect.width() * factor));
    const int h = int(std::lround(rect.height() * factor));
    // Centres on a rectangle assumed to start at (0, 0), as rect() always does.
    return QRect((rect.width() - w) / 2, (rect.height() - h) / 2, w, h);
}

void DrillInTransitionStackedWidget::startTransition(int index, int duration, bool isBack)
{
    const QRect whole = rect();
    // A duration of 0 or less falls back to 333 ms.
    const int d = duration > 0 ? duration : 333;
    // Forward, the old page grows past the edges (1.04) while the new one grows from 0.94; back,
    // the old shrinks to 0.96 and the new shrinks from 1.06.
    const double outFactor = isBack ? 0.96 : 1.04;
    const double inFactor = isBack ? 1.06 : 0.94;

    if (QWidget *current = currentWidget()) {
        snapshotInto(current, currentSnapshot());
        currentSnapshot()->setScaledContents(true);
        current->hide();
        aniGroup()->addAnimation(
            geometryAnimation(currentSnapshot(), 100, whole, scaledRect(whole, outFactor), accelerateCurve()));
        aniGroup()->addAnimation(opacityAnimation(effectOf(currentSnapshot()), 100, 1.0, 0.0));
    }

    QWidget *target = widget(index);
    snapshotInto(target, nextSnapshot());
    nextSnapshot()->setScaledContents(true);
    target->hide();
    const QRect start = scaledRect(whole, inFactor);
    nextSnapshot()->setGeometry(start);
    // The incoming motion uses the caller's duration, while the outgoing one is always 100 ms.
    aniGroup()->addAnimation(geometryAnimation(nextSnapshot(), d, start, whole, accelerateCurve()));
    aniGroup()->addAnimation(opacityAnimation(effectOf(nextSnapshot()), d, 0.0, 1.0));
}

} // namespace FluentQt

#include "moc_drillintransitionstackedwidget.cpp"
