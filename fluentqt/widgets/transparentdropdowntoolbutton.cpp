#include "fluentqt/widgets/transparentdropdowntoolbutton.h"

namespace FluentQt {

TransparentDropDownToolButton::TransparentDropDownToolButton(QWidget *parent)
    : DropDownToolButton(parent)
{
    setUpToolButton(QStringLiteral("TransparentDropDownToolButton"));
}

} // namespace FluentQt

#include "moc_transparentdropdowntoolbutton.cpp"
