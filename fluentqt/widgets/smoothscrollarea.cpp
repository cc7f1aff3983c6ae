/*
 * Sets up a scroll area whose overlay bars glide on each wheel step, and lets callers retune that
 * glide per direction.
 */
#include "fluentqt/widgets/smoothscrollarea.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

namespace FluentQt {

SmoothScrollArea::SmoothScrollArea(QWidget *parent)
    : ScrollArea(parent)
{
    // Passing true makes the delegate send wheel steps to the bars' own animation instead of to
    // the step engines.
    replaceScrollDelegate(new SmoothScrollDelegate(this, true));
    setStyleName(this, QStringLiteral("SmoothScrollArea"));
}

void SmoothScrollArea::setScrollAnimation(Qt::Orientation orientation, int durationMs, QEasingCurve::Type easing)
{
    ScrollBar *bar = orientation == Qt::Vertical ? vScrollBar() : hScrollBar();
    if (auto *smooth = qobject_cast<SmoothScrollBar *>(bar))
        smooth->setScrollAnimation(durationMs, easing);
}

} // namespace FluentQt

#include "moc_smoothscrollarea.cpp"
