#pragma once

#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// A push button without background until hovered.
class TransparentPushButton : public PushButton
{
    Q_OBJECT

public:
    explicit TransparentPushButton(const QString &text = QString(), QWidget *parent = nullptr);

};

} // namespace FluentQt
