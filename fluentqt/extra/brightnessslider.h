#pragma once

#include "fluentqt/extra/clickableslider.h"

#include <QColor>

namespace FluentQt {

// The colour dialog's value slider: its groove runs from black to the full colour of the
// current hue and saturation, its position is the colour's HSV value.
class BrightnessSlider : public ClickableSlider
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit BrightnessSlider(const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);

private:
    void onValueChanged(int value);
    void updateStyle();

    QColor m_color;
    QString m_lightSheet;
};

} // namespace FluentQt
