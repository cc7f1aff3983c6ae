#pragma once

class QWidget;

namespace FluentQt {

class ArrowAnimation;
class RoundMenu;

// Opens the menu centred under the widget, or above it when less of the menu fits below;
// equal room opens downwards. The menu must already be sized for the point (0, 0).
void execMenuBelowOrAbove(RoundMenu *menu, QWidget *widget);

// Prepares a combo menu: at least as wide as the box, the row limit, deleted on close, and the
// current row as default action.
void prepareComboMenu(RoundMenu *menu, QWidget *box, int maxVisibleItems, int currentIndex);

// True when the pointer is on the box with the left button down, i.e. that press closed the menu.
bool closedByPressOn(QWidget *box);

// The chevron of a combo box: down by 2 px while open, springing back when closed.
void animateArrowOpen(ArrowAnimation *animation);
void animateArrowClose(ArrowAnimation *animation);

// Paints the chevron of a combo box at vertical offset y.
void paintComboArrow(QWidget *box, double y, bool hover, bool pressed);

} // namespace FluentQt
