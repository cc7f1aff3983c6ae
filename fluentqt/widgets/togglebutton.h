#pragma once

#include "fluentqt/widgets/togglepushbutton.h"

namespace FluentQt {

// The toggle push button under its short name; it keeps the toggle style.
class ToggleButton : public TogglePushButton
{
    Q_OBJECT

public:
    explicit ToggleButton(QWidget *parent = nullptr);

};

} // namespace FluentQt
