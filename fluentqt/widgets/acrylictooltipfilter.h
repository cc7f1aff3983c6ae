#pragma once

#include "fluentqt/widgets/tooltipfilter.h"

namespace FluentQt {

// A tool-tip filter that shows the translucent tool tip.
class AcrylicToolTipFilter : public ToolTipFilter
{
    Q_OBJECT

public:
    using ToolTipFilter::ToolTipFilter;

    ToolTip *createToolTip(const QString &text, QWidget *parent) override;
};

} // namespace FluentQt
