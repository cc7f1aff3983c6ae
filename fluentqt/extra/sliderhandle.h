/*
 * Declares the slider handle. radius is a property so that QPropertyAnimation can drive it; the
 * light and dark colours are those of the dot.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

// The round handle of Slider; its inner dot grows under the pointer and shrinks while pressed.
class SliderHandle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius)
    Q_PROPERTY(QColor lightHandleColor READ lightHandleColor WRITE setLightHandleColor)
    Q_PROPERTY(QColor darkHandleColor READ darkHandleColor WRITE setDarkHandleColor)

public:
    explicit SliderHandle(QWidget *parent = nullptr);

    double radius() const { return m_radius; }
    QColor lightHandleColor() const { return m_lightHandleColor; }
    QColor darkHandleColor() const { return m_darkHandleColor; }
    // Exposed so that callers can change the duration or easing.
    QPropertyAnimation *radiusAnimation() const { return m_radiusAnimation; }

    void setRadius(double radius);
    void setLightHandleColor(const QColor &color);
    void setDarkHandleColor(const QColor &color);

signals:
    // pressed and released fire for any mouse button, because the handlers do not check which one
    // was used.
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void animateRadiusTo(double radius);

    // Starts at 5, the same size the dot returns to on leave.
    double m_radius = 5;
    QColor m_lightHandleColor;
    QColor m_darkHandleColor;
    QPropertyAnimation *m_radiusAnimation = nullptr;
};

} // namespace FluentQt
