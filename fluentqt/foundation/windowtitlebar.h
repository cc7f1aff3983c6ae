#pragma once

class QWidget;

namespace FluentQt {

// A frameless window draws its title bar as a child widget of its own. The window marks that
// widget, so that what floats over the window (info bars) keeps the window buttons free without
// knowing the window classes.

// Marks titleBar, a direct child of its window, as the window's title bar, or unmarks it.
void setWindowTitleBar(QWidget *titleBar, bool isTitleBar = true);

// The first row of widget below the visible title bar of its window, in widget's coordinates;
// 0 when no title bar lies over widget.
int belowWindowTitleBar(const QWidget *widget);

} // namespace FluentQt
