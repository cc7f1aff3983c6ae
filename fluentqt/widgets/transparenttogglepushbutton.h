#pragma once

#include "fluentqt/widgets/togglepushbutton.h"

namespace FluentQt {

// A toggle push button without background while unchecked.
class TransparentTogglePushButton : public TogglePushButton
{
    Q_OBJECT

public:
    explicit TransparentTogglePushButton(QWidget *parent = nullptr);

};

} // namespace FluentQt
