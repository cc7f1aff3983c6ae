/*
 * Re-runs tool-button set-up under the TransparentToggleToolButton style name. That set-up leaves
 * checkability alone, so the button stays checkable from ToggleToolButton.
 */
#include "fluentqt/widgets/transparenttoggletoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

TransparentToggleToolButton::TransparentToggleToolButton(QWidget *parent)
    : ToggleToolButton(parent)
{
    setUpToolButton(QStringLiteral("TransparentToggleToolButton"));
}

} // namespace FluentQt

#include "moc_transparenttoggletoolbutton.cpp"
