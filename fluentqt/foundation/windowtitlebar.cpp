/*
 * Marks a frameless window's title-bar child with a dynamic property, and measures how far that
 * visible marked child reaches down over any widget, so overlays can start below it.
 */
#include "fluentqt/foundation/windowtitlebar.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

namespace FluentQt {

namespace {
const char titleBarProperty[] = "fluentWindowTitleBar";
}

void setWindowTitleBar(QWidget *titleBar, bool isTitleBar)
{
    if (titleBar)
        titleBar->setProperty(titleBarProperty, isTitleBar);
}

int belowWindowTitleBar(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QWidget *window = widget->window();
    int below = 0;
    const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (!child->property(titleBarProperty).toBool() || !child->isVisibleTo(window))
            continue;
        // The child is a direct child, so its pos is in window coordinates; e.g. a 32 px bar at
        // window y 0 over a widget at window y 10 maps to y -10, giving 22.
        const QRect bar(widget->mapFrom(window, child->pos()), child->size());
        if (bar.intersects(widget->rect()))
            below = qMax(below, bar.bottom() + 1);
    }
    return below;
}

} // namespace FluentQt
