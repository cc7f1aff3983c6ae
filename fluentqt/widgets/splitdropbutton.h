/*
 * Declares the drop part of a split button: a ToolButton whose chevron offset is a Qt property, so
 * a QPropertyAnimation can drive it. Subclasses can change the chevron's style and opacities
 * through the virtual getters without touching paintEvent.
 */
#pragma once

#include "fluentqt/widgets/toolbutton.h"

#include <QEasingCurve>

class QPropertyAnimation;

namespace FluentQt {

// The narrow right part of a split button: a bouncing chevron, or a custom icon in its place.
class SplitDropButton : public ToolButton
{
    Q_OBJECT
    Q_PROPERTY(double arrowOffset READ arrowOffset WRITE setArrowOffset)
    Q_PROPERTY(bool customDropIcon READ customDropIcon)

public:
    explicit SplitDropButton(QWidget *parent = nullptr);

    double arrowOffset() const { return m_arrowOffset; }
    bool customDropIcon() const { return m_customDropIcon; }
    QIcon dropIcon() const { return m_dropIcon; }
    void animateArrowOffset(double target, int durationMs, QEasingCurve::Type easing);

    // Passed to drawDropDownArrow when the chevron is painted; false here.
    virtual bool usesPrimaryArrow() const { return false; }
    virtual qreal normalOpacity() const { return 0.63; }
    virtual qreal hoverOpacity() const { return 1.0; }
    virtual qreal pressedOpacity() const { return 0.5; }

public slots:
    void setArrowOffset(double offset);
    void setDropIcon(const QIcon &icon);
    void setDropIconSize(const QSize &size);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // True while a non-null drop icon is painted in place of the chevron.
    bool m_customDropIcon = false;
    QIcon m_dropIcon;
    // Vertical shift of the chevron in pixels; 0 at rest and 2 when fully pressed.
    double m_arrowOffset = 0.0;
    QPropertyAnimation *m_arrowAnimation = nullptr;
};

} // namespace FluentQt
