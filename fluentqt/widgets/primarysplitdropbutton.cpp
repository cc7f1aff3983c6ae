/*
 * Sets up the drop part of a primary split button: its own style name, a fixed 32-pixel width and
 * at least 32 pixels of height.
 */
#include "fluentqt/widgets/primarysplitdropbutton.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

PrimarySplitDropButton::PrimarySplitDropButton(QWidget *parent)
    : SplitDropButton(parent)
{
    setStyleName(this, QStringLiteral("PrimarySplitDropButton"));
    setFixedWidth(32);
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace FluentQt

#include "moc_primarysplitdropbutton.cpp"
