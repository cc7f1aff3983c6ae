#pragma once

#include "fluentqt/widgets/toggletoolbutton.h"

namespace FluentQt {

// A toggle tool button without background while unchecked.
class TransparentToggleToolButton : public ToggleToolButton
{
    Q_OBJECT

public:
    explicit TransparentToggleToolButton(QWidget *parent = nullptr);

};

} // namespace FluentQt
