#pragma once

#include "fluentqt/widgets/splitdropbutton.h"

namespace FluentQt {

// The drop part of an accent-filled split button.
class PrimarySplitDropButton : public SplitDropButton
{
    Q_OBJECT

public:
    explicit PrimarySplitDropButton(QWidget *parent = nullptr);

    bool usesPrimaryArrow() const override { return true; }
    qreal normalOpacity() const override { return 1.0; }
    qreal hoverOpacity() const override { return 0.9; }
    qreal pressedOpacity() const override { return 0.7; }
};

} // namespace FluentQt
