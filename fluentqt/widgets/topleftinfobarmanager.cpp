/*
 * Places info bars margin() from the left at the top margin plus stack offset, ignoring the parent
 * size. Each bar slides in from fully off the left edge.
 */
#include "fluentqt/widgets/topleftinfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

TopLeftInfoBarManager::TopLeftInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

QPoint TopLeftInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    Q_UNUSED(parentSize)
    return QPoint(margin(), topMargin(bar) + stackOffset(bar));
}

QPoint TopLeftInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    // Starting at minus its own width keeps the bar entirely outside until it moves.
    return QPoint(-bar->width(), infoBarPosition(bar).y());
}

} // namespace FluentQt

#include "moc_topleftinfobarmanager.cpp"
