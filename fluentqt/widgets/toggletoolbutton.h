#pragma once

#include "fluentqt/widgets/toolbutton.h"

namespace FluentQt {

// A checkable tool button that turns accent-filled while checked.
class ToggleToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit ToggleToolButton(QWidget *parent = nullptr);

    void drawIcon(QPainter *painter, const QRectF &rect) override;

};

} // namespace FluentQt
