#pragma once

#include "fluentqt/widgets/filledpushbutton.h"

namespace FluentQt {

// A softly tinted push button with a glow in its status colour.
class LuminaPushButton : public FilledPushButton
{
    Q_OBJECT

public:
    explicit LuminaPushButton(QWidget *parent = nullptr);

public slots:
    void setStatus(FluentQt::ButtonStatus status) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateGlow();
};

} // namespace FluentQt
