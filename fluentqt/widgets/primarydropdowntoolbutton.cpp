/*
 * Implements an accent tool button with a chevron at its right end. A press animates arrowOffset
 * to 2 over 150 ms; a release springs it back to 0 over 500 ms and then shows the menu. The icon
 * is moved to the left edge, and the minimum width leaves room for both the icon and the chevron.
 */
#include "fluentqt/widgets/primarydropdowntoolbutton.h"

#include "fluentqt/widgets/dropdownarrow.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPropertyAnimation>

namespace FluentQt {

PrimaryDropDownToolButton::PrimaryDropDownToolButton(QWidget *parent)
    : PrimaryToolButton(parent)
{
    setUpToolButton(QStringLiteral("PrimaryDropDownToolButton"));
    // 56 pixels fit the icon at x = 12 plus the chevron.
    setMinimumWidth(56);
    // Drives the arrowOffset property, so each animation step goes through setArrowOffset and
    // repaints.
    m_arrowAnimation = new QPropertyAnimation(this, "arrowOffset", this);
}

void PrimaryDropDownToolButton::setArrowOffset(int offset)
{
    m_arrowOffset = offset;
    update();
}

void PrimaryDropDownToolButton::animateArrowOffset(int target, int durationMs, QEasingCurve::Type easing)
{
    restartArrowAnimation(m_arrowAnimation, m_arrowOffset, target, durationMs, easing);
}

void PrimaryDropDownToolButton::mousePressEvent(QMouseEvent *event)
{
    PrimaryToolButton::mousePressEvent(event);
    animateArrowOffset(2, 150, QEasingCurve::OutQuad);
}

void PrimaryDropDownToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A clicked handler may delete the button.
    const QPointer<PrimaryDropDownToolButton> self(this);
    PrimaryToolButton::mouseReleaseEvent(event);
    // The base release emits clicked; if a handler deleted the button, the animation and the menu
    // are skipped.
    if (!self)
        return;
    animateArrowOffset(0, 500, QEasingCurve::OutElastic);
    showDropDownMenu(this, m_menu);
}

void PrimaryDropDownToolButton::paintEvent(QPaintEvent *event)
{
    PrimaryToolButton::paintEvent(event);
    // Drawn after the base paint, so the chevron sits on top of the accent face.
    paintDropDownButtonArrow(this, m_arrowOffset, isHover(), isPressed(), true);
}

void PrimaryDropDownToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    QRectF moved = rect;
    // moveLeft keeps the width: a 16-wide rectangle at x = 20 becomes x = 12 to 28.
    moved.moveLeft(12);
    PrimaryToolButton::drawIcon(painter, moved);
}

} // namespace FluentQt

#include "moc_primarydropdowntoolbutton.cpp"
