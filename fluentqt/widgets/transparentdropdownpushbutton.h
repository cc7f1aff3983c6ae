#pragma once

#include "fluentqt/widgets/dropdownpushbutton.h"

namespace FluentQt {

// A drop-down button without frame or background until hovered.
class TransparentDropDownPushButton : public DropDownPushButton
{
    Q_OBJECT

public:
    explicit TransparentDropDownPushButton(QWidget *parent = nullptr);
};

} // namespace FluentQt
