/*
 * Places top info bars centred horizontally in the parent, at the top margin plus this bar's stack
 * offset. Each bar slides in from 16 px above its resting spot.
 */
#include "fluentqt/widgets/topinfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

TopInfoBarManager::TopInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

QPoint TopInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    const QSize p = effectiveParentSize(bar, parentSize);
    // A 800 px parent and a 300 px bar give x = 250.
    return QPoint((p.width() - bar->width()) / 2, topMargin(bar) + stackOffset(bar));
}

QPoint TopInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    const QPoint pos = infoBarPosition(bar);
    return QPoint(pos.x(), pos.y() - 16);
}

} // namespace FluentQt

#include "moc_topinfobarmanager.cpp"
