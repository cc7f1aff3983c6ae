/*
 * Passes the parent to TogglePushButton and adds no behaviour of its own.
 */
#include "fluentqt/widgets/togglebutton.h"

namespace FluentQt {

ToggleButton::ToggleButton(QWidget *parent)
    : TogglePushButton(parent)
{
}

} // namespace FluentQt

#include "moc_togglebutton.cpp"
