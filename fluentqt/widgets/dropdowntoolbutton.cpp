/*
 * The tool-button counterpart of the drop-down push button. It uses the same press and release
 * animation of the chevron offset and opens the menu on release. It also sets a minimum width and
 * moves the icon to the left edge so the chevron fits on the right.
 */
#include "fluentqt/widgets/dropdowntoolbutton.h"

#include "fluentqt/widgets/dropdownarrow.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPropertyAnimation>

namespace FluentQt {

DropDownToolButton::DropDownToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("DropDownToolButton"));
    // 56 px leaves room for the icon at the left and the 10 px chevron box that ends 12 px from
    // the right edge.
    setMinimumWidth(56);
    m_arrowAnimation = new QPropertyAnimation(this, "arrowOffset", this);
}

void DropDownToolButton::setArrowOffset(int offset)
{
    m_arrowOffset = offset;
    update();
}

void DropDownToolButton::animateArrowOffset(int target, int durationMs, QEasingCurve::Type easing)
{
    restartArrowAnimation(m_arrowAnimation, m_arrowOffset, target, durationMs, easing);
}

void DropDownToolButton::mousePressEvent(QMouseEvent *event)
{
    ToolButton::mousePressEvent(event);
    animateArrowOffset(2, 150, QEasingCurve::OutQuad);
}

void DropDownToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A clicked handler may delete the button.
    const QPointer<DropDownToolButton> self(this);
    ToolButton::mouseReleaseEvent(event);
    if (!self)
        return;
    // The elastic curve over 500 ms makes the chevron overshoot slightly before it settles back at
    // offset 0.
    animateArrowOffset(0, 500, QEasingCurve::OutElastic);
    showDropDownMenu(this, m_menu);
}

void DropDownToolButton::paintEvent(QPaintEvent *event)
{
    ToolButton::paintEvent(event);
    // Painted after the base class so the chevron lies over the face, in the non-primary colours.
    paintDropDownButtonArrow(this, m_arrowOffset, isHover(), isPressed(), false);
}

void DropDownToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    QRectF moved = rect;
    // Fixes the icon's left edge at x = 12 and keeps its size and vertical position, which frees
    // the right side for the chevron.
    moved.moveLeft(12);
    ToolButton::drawIcon(painter, moved);
}

} // namespace FluentQt

#include "moc_dropdowntoolbutton.cpp"
