/*
 * Declares the chevron button with angle, hover and pressed as Qt properties, so a
 * QPropertyAnimation can drive them by name. The rotation animation is created by the button and
 * exposed through rotationAnimation.
 */
#pragma once

#include <QToolButton>

class QPropertyAnimation;

namespace FluentQt {

// The chevron of an expandable setting card; it turns to point up while the card is open.
class ExpandButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)
    Q_PROPERTY(bool hover READ isHover WRITE setHover)
    Q_PROPERTY(bool pressed READ isPressed WRITE setPressed)

public:
    explicit ExpandButton(QWidget *parent = nullptr);

    double angle() const { return m_angle; }
    bool isHover() const { return m_hover; }
    bool isPressed() const { return m_pressed; }
    // Returns the animation the button created as its child, so callers can tune its duration or
    // stop it.
    QPropertyAnimation *rotationAnimation() const { return m_rotationAnimation; }

public slots:
    void setAngle(double angle);
    void setHover(bool hover);
    void setPressed(bool pressed);
    void setExpand(bool expanded);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPropertyAnimation *m_rotationAnimation = nullptr;
    // 0 means collapsed with the chevron pointing down; 180 means expanded.
    double m_angle = 0;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace FluentQt
