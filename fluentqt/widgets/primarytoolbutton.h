#pragma once

#include "fluentqt/widgets/toolbutton.h"

namespace FluentQt {

// An accent-filled tool button with a recoloured icon.
class PrimaryToolButton : public ToolButton
{
    Q_OBJECT

public:
    explicit PrimaryToolButton(QWidget *parent = nullptr);

    void drawIcon(QPainter *painter, const QRectF &rect) override;

};

} // namespace FluentQt
