#pragma once

#include "fluentqt/widgets/toggletoolbutton.h"

namespace FluentQt {

// A toggle button on a pill-shaped face: neutral while unchecked, accent-filled while checked.
class PillToolButton : public ToggleToolButton
{
    Q_OBJECT

public:
    explicit PillToolButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
