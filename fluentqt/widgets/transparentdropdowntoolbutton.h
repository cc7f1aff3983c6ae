#pragma once

#include "fluentqt/widgets/dropdowntoolbutton.h"

namespace FluentQt {

// A drop-down button without frame or background until hovered.
class TransparentDropDownToolButton : public DropDownToolButton
{
    Q_OBJECT

public:
    explicit TransparentDropDownToolButton(QWidget *parent = nullptr);
};

} // namespace FluentQt
