/*
 * A push button with a drop-down chevron whose vertical offset is animated. A press moves the
 * chevron 2 px down. A release springs it back with an elastic curve and opens the assigned menu
 * against the button. Every change to the offset repaints, and the chevron is drawn over the
 * normal button face.
 */
#include "fluentqt/widgets/dropdownpushbutton.h"

#include "fluentqt/widgets/dropdownarrow.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPropertyAnimation>

namespace FluentQt {

DropDownPushButton::DropDownPushButton(QWidget *parent)
    : PushButton(parent)
{
    setUpPushButton(QStringLiteral("DropDownPushButton"));
    // A single animation object on arrowOffset, restarted by restartArrowAnimation on each press
    // and release.
    m_arrowAnimation = new QPropertyAnimation(this, "arrowOffset", this);
}

void DropDownPushButton::setArrowOffset(int offset)
{
    m_arrowOffset = offset;
    // Repaints so the chevron follows every step of the animation.
    update();
}

void DropDownPushButton::animateArrowOffset(int target, int durationMs, QEasingCurve::Type easing)
{
    restartArrowAnimation(m_arrowAnimation, m_arrowOffset, target, durationMs, easing);
}

void DropDownPushButton::mousePressEvent(QMouseEvent *event)
{
    PushButton::mousePressEvent(event);
    animateArrowOffset(2, 150, QEasingCurve::OutQuad);
}

void DropDownPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A clicked handler may delete the button.
    const QPointer<DropDownPushButton> self(this);
    PushButton::mouseReleaseEvent(event);
    if (!self)
        return;
    // Runs after the base release, so clicked has already been emitted when the menu opens; with
    // no menu set, showDropDownMenu does nothing.
    animateArrowOffset(0, 500, QEasingCurve::OutElastic);
    showDropDownMenu(this, m_menu);
}

void DropDownPushButton::paintEvent(QPaintEvent *event)
{
    PushButton::paintEvent(event);
    // Painted after the base class so the chevron lies over the button face, in the non-primary
    // colours.
    paintDropDownButtonArrow(this, m_arrowOffset, isHover(), isPressed(), false);
}

} // namespace FluentQt

#include "moc_dropdownpushbutton.cpp"
