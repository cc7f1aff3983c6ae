#pragma once

#include "fluentqt/widgets/togglepushbutton.h"

namespace FluentQt {

// A toggle button on a pill-shaped face: neutral while unchecked, accent-filled while checked.
class PillPushButton : public TogglePushButton
{
    Q_OBJECT

public:
    explicit PillPushButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
