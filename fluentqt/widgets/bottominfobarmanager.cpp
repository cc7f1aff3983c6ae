/*
 * Places info bars centred along the bottom edge of their parent, each raised above earlier ones
 * by stackOffset, and slides them up 16 px into place.
 */
#include "fluentqt/widgets/bottominfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

BottomInfoBarManager::BottomInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

// Example: a parent 800x600, a bar 300x40, a margin of 24 and no offset give x = (800 - 300) / 2 =
// 250 and y = 600 - 24 - 40 = 536.
QPoint BottomInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    const QSize p = effectiveParentSize(bar, parentSize);
    return QPoint((p.width() - bar->width()) / 2, p.height() - margin() - bar->height() - stackOffset(bar));
}

// Starts 16 px below the final spot, so the slide moves upwards.
QPoint BottomInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    const QPoint pos = infoBarPosition(bar);
    return QPoint(pos.x(), pos.y() + 16);
}

} // namespace FluentQt

#include "moc_bottominfobarmanager.cpp"
