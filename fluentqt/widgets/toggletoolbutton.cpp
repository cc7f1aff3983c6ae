/*
 * Makes a tool button checkable under the ToggleToolButton style name. While checked, its icon
 * goes through the primary-button painter in the QIcon::On state; unchecked, it uses ToolButton's
 * icon drawing.
 */
#include "fluentqt/widgets/toggletoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

namespace FluentQt {

ToggleToolButton::ToggleToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("ToggleToolButton"));
    setCheckable(true);
}

void ToggleToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    if (!isChecked()) {
        ToolButton::drawIcon(painter, rect);
        return;
    }
    drawPrimaryButtonIcon(painter, rect, icon(), isEnabled(), QIcon::On);
}

} // namespace FluentQt

#include "moc_toggletoolbutton.cpp"
