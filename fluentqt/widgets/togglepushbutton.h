#pragma once

#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// A checkable push button that turns accent-filled while checked.
class TogglePushButton : public PushButton
{
    Q_OBJECT

public:
    explicit TogglePushButton(QWidget *parent = nullptr);

    void drawIcon(QPainter *painter, const QRectF &rect) override;

};

} // namespace FluentQt
