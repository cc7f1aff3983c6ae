#pragma once

#include "fluentqt/widgets/tooltip.h"

namespace FluentQt {

// A translucent tool tip; its look comes from the style sheet.
class AcrylicToolTip : public ToolTip
{
    Q_OBJECT

public:
    explicit AcrylicToolTip(QWidget *parent = nullptr);
};

} // namespace FluentQt
