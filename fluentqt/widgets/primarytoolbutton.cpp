/*
 * Gives a ToolButton its own style name and paints its icon with the shared primary-button
 * routine, always in the Off icon state.
 */
#include "fluentqt/widgets/primarytoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

namespace FluentQt {

PrimaryToolButton::PrimaryToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("PrimaryToolButton"));
}

void PrimaryToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawPrimaryButtonIcon(painter, rect, icon(), isEnabled(), QIcon::Off);
}

} // namespace FluentQt

#include "moc_primarytoolbutton.cpp"
