/*
 * The entrance page change: the outgoing page's snapshot fades over 150 ms, and after a 150 ms
 * pause the real incoming page is shown. Going forward it then slides up 140 px into place; going
 * back it appears in place while the old snapshot sinks 140 px as it fades.
 */
#include "fluentqt/window/entrancetransitionstackedwidget.h"

#include "fluentqt/window/pagestackcurves.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>

namespace FluentQt {

void EntranceTransitionStackedWidget::startTransition(int index, int duration, bool isBack)
{
    // A duration of 0 or less becomes 300 ms, which applies only to the forward slide.
    const int d = duration > 0 ? duration : 300;

    if (QWidget *current = currentWidget()) {
        snapshotInto(current, currentSnapshot());
        current->hide();
        aniGroup()->addAnimation(opacityAnimation(effectOf(currentSnapshot()), 150, 1.0, 0.0));
        if (isBack)
            aniGroup()->addAnimation(
                posAnimation(currentSnapshot(), 150, QPoint(0, 0), QPoint(0, 140), decelerateCurve()));
    }

    QWidget *target = widget(index);
    target->hide();
    auto *sequence = new QSequentialAnimationGroup(this);
    QPauseAnimation *pause = sequence->addPause(150);
    // The target is hidden until the pause ends, so it never overlaps the fading old page.
    connect(pause, &QAbstractAnimation::finished, target, &QWidget::show);
    aniGroup()->addAnimation(sequence);

    if (isBack) {
        // Going back there is no slide, so the page is placed at its final geometry and only shows
        // after the pause.
        target->setGeometry(rect());
        return;
    }
    // Placed 140 px low before the pause, so it is already offset when it appears and then rises.
    target->setGeometry(0, 140, width(), height());
    sequence->addAnimation(posAnimation(target, d, QPoint(0, 140), QPoint(0, 0), accelerateCurve()));
}

} // namespace FluentQt

#include "moc_entrancetransitionstackedwidget.cpp"
