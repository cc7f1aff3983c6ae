/*
 * Implements an accent push button with a chevron that animates and a menu that opens on release.
 * A press animates arrowOffset to 2; a release springs it back to 0 and shows the menu. Painting
 * draws the chevron at the current offset.
 */
#include "fluentqt/widgets/primarydropdownpushbutton.h"

#include "fluentqt/widgets/dropdownarrow.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPropertyAnimation>

namespace FluentQt {

PrimaryDropDownPushButton::PrimaryDropDownPushButton(QWidget *parent)
    : PrimaryPushButton(parent)
{
    setUpPushButton(QStringLiteral("PrimaryDropDownPushButton"));
    // Drives the arrowOffset property, so each animation step goes through setArrowOffset and
    // repaints. The animation is parented to the button.
    m_arrowAnimation = new QPropertyAnimation(this, "arrowOffset", this);
}

void PrimaryDropDownPushButton::setArrowOffset(int offset)
{
    m_arrowOffset = offset;
    update();
}

void PrimaryDropDownPushButton::animateArrowOffset(int target, int durationMs, QEasingCurve::Type easing)
{
    restartArrowAnimation(m_arrowAnimation, m_arrowOffset, target, durationMs, easing);
}

void PrimaryDropDownPushButton::mousePressEvent(QMouseEvent *event)
{
    PrimaryPushButton::mousePressEvent(event);
    // Runs after the base press, moving the chevron to offset 2 over 150 ms.
    animateArrowOffset(2, 150, QEasingCurve::OutQuad);
}

void PrimaryDropDownPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A clicked handler may delete the button.
    const QPointer<PrimaryDropDownPushButton> self(this);
    PrimaryPushButton::mouseReleaseEvent(event);
    // The base release emits clicked; if a handler deleted the button, nothing below may touch it.
    if (!self)
        return;
    animateArrowOffset(0, 500, QEasingCurve::OutElastic);
    // The menu opens only after the chevron's elastic return has started.
    showDropDownMenu(this, m_menu);
}

void PrimaryDropDownPushButton::paintEvent(QPaintEvent *event)
{
    PrimaryPushButton::paintEvent(event);
    // Drawn after the base paint, so the chevron sits on top of the accent face.
    paintDropDownButtonArrow(this, m_arrowOffset, isHover(), isPressed(), true);
}

} // namespace FluentQt

#include "moc_primarydropdownpushbutton.cpp"
