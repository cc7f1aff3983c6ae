#pragma once

#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"

namespace FluentQt {

// Tool tips of a command bar: only for a command button that shows no text, where the tip is
// the only place its text appears.
class CommandToolTipFilter : public ToolTipFilter
{
    Q_OBJECT

public:
    CommandToolTipFilter(QWidget *parent, int showDelay = 300, ToolTipPosition position = ToolTipPosition::Top);

    bool canShowToolTip(QWidget *widget) const override;
};

} // namespace FluentQt
