#include "fluentqt/widgets/transparentdropdowntoolbutton.h"

namespace FluentQt {

TransparentDropDownToolButton::TransparentDropDownToolButton(QWidget *parent)
    : DropDownToolButton(parent)
{
    setUpToolButton(QStringLiteral("TransparentDropDownToolButton"));
    // The second set-up put the minimum back to 32 x 32; the chevron needs the drop-down width.
    setMinimumWidth(56);
}

} // namespace FluentQt

#include "moc_transparentdropdowntoolbutton.cpp"
