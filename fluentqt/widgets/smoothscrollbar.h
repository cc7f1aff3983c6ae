/*
 * Declares the scroll bar that glides to a target value, with val as the animated property and an
 * adjustable duration and easing.
 */
#pragma once

#include "fluentqt/widgets/scrollbar.h"

#include <QEasingCurve>

class QPropertyAnimation;

namespace FluentQt {

// An overlay scroll bar whose value can glide to a target.
class SmoothScrollBar : public ScrollBar
{
    Q_OBJECT
    Q_PROPERTY(int val READ value WRITE setAnimatedValue)

public:
    explicit SmoothScrollBar(QWidget *parent = nullptr);
    SmoothScrollBar(Qt::Orientation orientation, QWidget *parent);

    // The value the next scrollValue delta is added to, which may run ahead of value() while an
    // animation plays.
    int target() const { return m_target; }
    int duration() const { return m_duration; }
    QEasingCurve::Type easing() const { return m_easing; }
    QPropertyAnimation *valueAnimation() const { return m_valueAnimation; }

public slots:
    void setScrollAnimation(int durationMs, QEasingCurve::Type easing = QEasingCurve::OutCubic);
    void setAnimatedValue(int value);
    void setValueWithAnimation(int value, bool useAnimation = true);
    void scrollValue(int delta, bool useAnimation = true);
    void scrollTo(int value, bool useAnimation = true);
    void resetValue(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setUpSmooth();
    void stopForPointer();

    // In milliseconds; 0 makes every move immediate, and setScrollAnimation raises negative values
    // to 0.
    int m_duration = 500;
    QEasingCurve::Type m_easing = QEasingCurve::OutCubic;
    int m_target = 0;
    QPropertyAnimation *m_valueAnimation = nullptr;
};

} // namespace FluentQt
