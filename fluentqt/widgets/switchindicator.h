/*
 * Declares the toggle switch's track-and-knob button: the knob offset, the pressed and hover
 * flags, and a pair of checked colours for the light and dark themes. The public slots set this
 * state from outside. sliderX and both colours are Q_PROPERTYs, so the meta-object system can read
 * and write them by name, and style sheets can set them through qproperty- rules. checkedChanged
 * carries the new checked state.
 */
#pragma once

#include <QColor>
#include <QToolButton>

namespace FluentQt {

// The pill-shaped track with the sliding knob; it holds the checked state of a switch.
class SwitchIndicator : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(double sliderX READ sliderX WRITE setSliderX)
    Q_PROPERTY(QColor lightCheckedColor READ lightCheckedColor WRITE setLightCheckedColor)
    Q_PROPERTY(QColor darkCheckedColor READ darkCheckedColor WRITE setDarkCheckedColor)

public:
    explicit SwitchIndicator(QWidget *parent = nullptr);

    double sliderX() const { return m_sliderX; }
    bool isDownState() const { return m_isDown; }
    bool isHoverState() const { return m_isHover; }
    QColor lightCheckedColor() const { return m_lightCheckedColor; }
    QColor darkCheckedColor() const { return m_darkCheckedColor; }

    QSize sizeHint() const override;

    // Colour of the track for the current state and effective theme.
    QColor trackColor() const;

signals:
    void checkedChanged(bool checked);

public slots:
    void toggleIndicator();
    void setDown(bool isDown);
    void setHover(bool isHover);
    void setLightCheckedColor(const QColor &color);
    void setDarkCheckedColor(const QColor &color);
    // Sets the light and dark checked colours in one call instead of two separate setter calls.
    void setCheckedColor(const QColor &light, const QColor &dark);
    void setSliderX(double x);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Takes the target checked state, which decides where the knob is to move.
    void startSlide(bool checked);

    // Knob offset starts at 5.0; setSliderX changes it, and the sliderX property reads it.
    double m_sliderX = 5.0;
    bool m_isDown = false;
    bool m_isHover = false;
    QColor m_lightCheckedColor;
    QColor m_darkCheckedColor;
};

} // namespace FluentQt
