/*
 * Narrows the base tooltip filter: a tip shows only when the base allows it and the widget is a
 * CommandButton that paints just its icon.
 */
#include "fluentqt/extra/commandtooltipfilter.h"

#include "fluentqt/extra/commandbutton.h"

namespace FluentQt {

CommandToolTipFilter::CommandToolTipFilter(QWidget *parent, int showDelay, ToolTipPosition position)
    : ToolTipFilter(parent, showDelay, position)
{
}

bool CommandToolTipFilter::canShowToolTip(QWidget *widget) const
{
    if (!ToolTipFilter::canShowToolTip(widget))
        return false;
    // Any widget that is not a CommandButton gets no tip from this filter.
    const auto *button = qobject_cast<const CommandButton *>(widget);
    return button && button->isIconOnly();
}

} // namespace FluentQt

#include "moc_commandtooltipfilter.cpp"
