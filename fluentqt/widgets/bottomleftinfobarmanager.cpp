/*
 * Places info bars in the bottom-left corner of their parent, margin() in from the left and
 * stacked upwards by stackOffset, sliding in from beyond the left edge.
 */
#include "fluentqt/widgets/bottomleftinfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

BottomLeftInfoBarManager::BottomLeftInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

QPoint BottomLeftInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    const QSize p = effectiveParentSize(bar, parentSize);
    return QPoint(margin(), p.height() - margin() - bar->height() - stackOffset(bar));
}

// Starting at x = -width puts the whole bar just off the left edge at its final height.
QPoint BottomLeftInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    return QPoint(-bar->width(), infoBarPosition(bar).y());
}

} // namespace FluentQt

#include "moc_bottomleftinfobarmanager.cpp"
