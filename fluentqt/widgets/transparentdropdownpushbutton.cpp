/*
 * Runs push-button set-up again, after DropDownPushButton's constructor, under the
 * TransparentDropDownPushButton style name.
 */
#include "fluentqt/widgets/transparentdropdownpushbutton.h"

namespace FluentQt {

TransparentDropDownPushButton::TransparentDropDownPushButton(QWidget *parent)
    : DropDownPushButton(parent)
{
    setUpPushButton(QStringLiteral("TransparentDropDownPushButton"));
}

} // namespace FluentQt

#include "moc_transparentdropdownpushbutton.cpp"
