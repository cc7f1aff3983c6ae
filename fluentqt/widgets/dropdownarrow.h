#pragma once

#include <QEasingCurve>
#include <QRectF>
#include <QVariant>

class QPainter;
class QPropertyAnimation;
class QWidget;

namespace FluentQt {

class RoundMenu;

// The chevron of the drop-down and split buttons; white or black on accent fills when primary.
void drawDropDownArrow(QPainter *painter, const QRectF &rect, bool primary);

// The chevron of a drop-down button at its right end, over what the button already painted.
void paintDropDownButtonArrow(QWidget *button, int arrowOffset, bool hover, bool pressed, bool primary);

// Restarts the chevron animation from the current offset towards target.
void restartArrowAnimation(QPropertyAnimation *animation, const QVariant &current, const QVariant &target,
                           int durationMs, QEasingCurve::Type easing);

// Sizes the menu to at least the button's width and opens it centred below the button, or above
// it when less of the menu fits below.
void showDropDownMenu(QWidget *button, RoundMenu *menu);

} // namespace FluentQt
