/*
 * Painting and opening steps shared by the drop-down buttons. A chevron icon is chosen by theme
 * and primary flag, then drawn near the button's right edge with an opacity that depends on the
 * button state. Each offset animation restarts from the current offset, and the menu opens against
 * the button at least as wide as the button.
 */
#include "fluentqt/widgets/dropdownarrow.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/menuplacement.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace FluentQt {

void drawDropDownArrow(QPainter *painter, const QRectF &rect, bool primary)
{
    if (!painter)
        return;
    const bool dark = isDarkThemeNow();
    QIcon icon;
    // A primary chevron takes the icon of the other theme; otherwise the dark theme uses its own
    // icon and the light theme uses a #646464 tint.
    if (primary)
        icon = fluentIcon(FluentIcon::ChevronDown, dark ? Theme::Light : Theme::Dark);
    else if (dark)
        icon = fluentIcon(FluentIcon::ChevronDown, Theme::Dark);
    else
        icon = fluentIcon(FluentIcon::ChevronDown, Theme::Light, QColor(QStringLiteral("#646464")));
    icon.paint(painter, rect.toRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

void paintDropDownButtonArrow(QWidget *button, int arrowOffset, bool hover, bool pressed, bool primary)
{
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled takes priority over hover, and hover over pressed, so a pressed button under the
    // cursor is drawn at 0.8.
    if (!button->isEnabled())
        painter.setOpacity(0.36);
    else if (hover)
        painter.setOpacity(0.8);
    else if (pressed)
        painter.setOpacity(0.7);
    // A 10 x 10 box that ends 12 px from the right edge and is centred vertically, then moved down
    // by arrowOffset; width 120, height 32 and offset 2 give (98, 13).
    const QRectF rect(button->width() - 22, arrowOffset + button->height() / 2 - 5, 10, 10);
    drawDropDownArrow(&painter, rect, primary);
}

void restartArrowAnimation(QPropertyAnimation *animation, const QVariant &current, const QVariant &target,
                           int durationMs, QEasingCurve::Type easing)
{
    // Stopping first lets a press cut off a running release animation and start from the current
    // offset instead of jumping.
    animation->stop();
    animation->setStartValue(current);
    animation->setEndValue(target);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easing);
    animation->start();
}

void showDropDownMenu(QWidget *button, RoundMenu *menu)
{
    if (!button || !menu)
        return;
    // Sizing the menu before placing it means the choice of below or above uses the menu's final
    // size.
    menu->view()->setMinimumWidth(button->width());
    menu->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
    execMenuBelowOrAbove(menu, button);
}

} // namespace FluentQt
