/*
 * Declares a card whose shadow effect and position animation are created in its constructor and
 * exposed through getters, together with the resting position the animation returns to.
 */
#pragma once

#include "fluentqt/widgets/simplecardwidget.h"

#include <QPoint>

class QGraphicsDropShadowEffect;
class QPropertyAnimation;

namespace FluentQt {

// A simple card with a soft shadow that rises 3 px under the mouse.
class ElevatedCardWidget : public SimpleCardWidget
{
    Q_OBJECT

public:
    explicit ElevatedCardWidget(QWidget *parent = nullptr);

    QColor hoverBackgroundColor() const override;
    QColor pressedBackgroundColor() const override;

    QGraphicsDropShadowEffect *shadowEffect() const { return m_shadowEffect; }
    QPropertyAnimation *posAnimation() const { return m_posAnimation; }
    QPoint originPos() const { return m_originPos; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void animateTo(const QPoint &target);

    QGraphicsDropShadowEffect *m_shadowEffect = nullptr;
    QPropertyAnimation *m_posAnimation = nullptr;
    // The resting position, recorded on mouse enter; leave and press animate back to it.
    QPoint m_originPos;
};

} // namespace FluentQt
