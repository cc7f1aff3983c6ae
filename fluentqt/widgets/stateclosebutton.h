#pragma once

#include <QToolButton>

namespace FluentQt {

// The 12 x 12 close cross of a state tool tip.
class StateCloseButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool isPressed READ isPressed)
    Q_PROPERTY(bool isEnter READ isEnter)

public:
    explicit StateCloseButton(QWidget *parent = nullptr);

    bool isPressed() const { return m_isPressed; }
    bool isEnter() const { return m_isEnter; }
    // Opacity the cross is painted with in the current state.
    double paintOpacity() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isPressed = false;
    bool m_isEnter = false;
};

} // namespace FluentQt
