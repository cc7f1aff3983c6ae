/*
 * Right-aligns info bars margin() inside the parent width and stacks them at the top margin plus
 * stack offset. The slide starts at the parent's right edge, or at x 0 without a parent, at the
 * bar's resting height.
 */
#include "fluentqt/widgets/toprightinfobarmanager.h"

#include "fluentqt/widgets/infobar.h"

namespace FluentQt {

TopRightInfoBarManager::TopRightInfoBarManager(QObject *parent)
    : InfoBarManager(parent)
{
}

QPoint TopRightInfoBarManager::infoBarPosition(InfoBar *bar, QSize parentSize) const
{
    const QSize p = effectiveParentSize(bar, parentSize);
    // A 800 px parent, a 300 px bar and margin m give x = 500 - m.
    return QPoint(p.width() - margin() - bar->width(), topMargin(bar) + stackOffset(bar));
}

QPoint TopRightInfoBarManager::slideStartPosition(InfoBar *bar) const
{
    const QWidget *parent = bar->parentWidget();
    return QPoint(parent ? parent->width() : 0, infoBarPosition(bar).y());
}

} // namespace FluentQt

#include "moc_toprightinfobarmanager.cpp"
