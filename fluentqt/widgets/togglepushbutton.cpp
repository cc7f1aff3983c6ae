/*
 * Makes a push button checkable under the TogglePushButton style name. While checked, its icon
 * goes through the primary-button painter in the QIcon::On state; unchecked, it falls back to
 * PushButton's icon drawing.
 */
#include "fluentqt/widgets/togglepushbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

namespace FluentQt {

TogglePushButton::TogglePushButton(QWidget *parent)
    : PushButton(parent)
{
    setUpPushButton(QStringLiteral("TogglePushButton"));
    setCheckable(true);
}

void TogglePushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    if (!isChecked()) {
        PushButton::drawIcon(painter, rect);
        return;
    }
    drawPrimaryButtonIcon(painter, rect, icon(), isEnabled(), QIcon::On);
}

} // namespace FluentQt

#include "moc_togglepushbutton.cpp"
