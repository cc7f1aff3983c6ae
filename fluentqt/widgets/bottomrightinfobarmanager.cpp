/*
 * Places info bars in the bottom-right corner, margin() in from the right and bottom edges and
 * stacked upwards, sliding in from past the parent's right edge.
 */
#include "fluentqt/widgets/bottomrightinfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

BottomRightInfoBarManager::BottomRightInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

QPoint BottomRightInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    const QSize p = effectiveParentSize(bar, parentSize);
    // Example: a parent 800 wide, a bar 300 wide and a margin of 24 give x = 800 - 24 - 300 = 476.
    return QPoint(p.width() - margin() - bar->width(), p.height() - margin() - bar->height() - stackOffset(bar));
}

QPoint BottomRightInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    // Without a parent the slide starts at x = 0.
    const QWidget *parent = bar->parentWidget();
    return QPoint(parent ? parent->width() : 0, infoBarPosition(bar).y());
}

} // namespace FluentQt

#include "moc_bottomrightinfobarmanager.cpp"
