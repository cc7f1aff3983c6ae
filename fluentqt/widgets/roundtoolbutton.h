#pragma once

#include "fluentqt/widgets/toolbutton.h"

namespace FluentQt {

// A neutral round icon-only button.
class RoundToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit RoundToolButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
