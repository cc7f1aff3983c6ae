/*
 * Keeps the selection bar of a segmented widget under the current segment. After each resize and
 * show, it places the bar at once and again from the event loop. Each pass stops any indicator
 * slide first and activates the layout, so the bar is set from the buttons' current geometry.
 */
#include "monitor/stablesegmentedwidget.h"

#include "monitor/pagehelpers.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPropertyAnimation>
#include <QTimer>

namespace FluentUi {

StableSegmentedWidget::StableSegmentedWidget(QWidget *parent)
    : FluentQt::SegmentedWidget(parent)
{
}

void StableSegmentedWidget::resizeEvent(QResizeEvent *event)
{
    FluentQt::SegmentedWidget::resizeEvent(event);
    scheduleIndicatorSync();
}

void StableSegmentedWidget::showEvent(QShowEvent *event)
{
    FluentQt::SegmentedWidget::showEvent(event);
    scheduleIndicatorSync();
}

void StableSegmentedWidget::scheduleIndicatorSync()
{
    syncIndicator();
    // The queued second pass runs after pending events such as layout requests, which can still
    // move the buttons.
    QTimer::singleShot(0, this, [this] { syncIndicator(); });
}

void StableSegmentedWidget::syncIndicator()
{
    // A slide still running would carry the bar back to where the segment was before.
    for (QPropertyAnimation *animation : findPropertyAnimations(this, QString(), Qt::FindDirectChildrenOnly)) {
        if (animation->propertyName() == "indicatorGeometry")
            animation->stop();
    }
    // Activating the layout first means the button geometry read below is up to date.
    if (layout())
        layout()->activate();
    const QAbstractButton *current = item(currentItem());
    if (!current)
        return;
    // A bar 16 px wide and 3 px high, centred on the button at the bottom edge: a button at x 100
    // of width 80 puts it at x 132.
    setIndicatorGeometry(QRect(current->x() + (current->width() - 16) / 2, height() - 3, 16, 3));
    update();
}

} // namespace FluentUi
