/*
 * Runs push-button set-up again, after TogglePushButton's constructor, under the
 * TransparentTogglePushButton style name; icon drawing is inherited unchanged.
 */
#include "fluentqt/widgets/transparenttogglepushbutton.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

TransparentTogglePushButton::TransparentTogglePushButton(QWidget *parent)
    : TogglePushButton(parent)
{
    setUpPushButton(QStringLiteral("TransparentTogglePushButton"));
}

} // namespace FluentQt

#include "moc_transparenttogglepushbutton.cpp"
