/*
 * Filter hook that builds the translucent tool tip under the given parent and sets its text before
 * returning it.
 */
#include "fluentqt/widgets/acrylictooltipfilter.h"

#include "fluentqt/widgets/acrylictooltip.h"

namespace FluentQt {

ToolTip *AcrylicToolTipFilter::createToolTip(const QString &text, QWidget *parent)
{
    auto *toolTip = new AcrylicToolTip(parent);
    toolTip->setText(text);
    return toolTip;
}

} // namespace FluentQt

#include "moc_acrylictooltipfilter.cpp"
