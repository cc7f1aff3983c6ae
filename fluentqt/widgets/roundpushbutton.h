#pragma once

#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// A neutral push button with fully rounded ends.
class RoundPushButton : public PushButton
{
    Q_OBJECT

public:
    explicit RoundPushButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
