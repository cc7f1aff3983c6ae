/*
 * Helpers that drop-down buttons and combo boxes share. They choose whether a RoundMenu opens
 * below or above a widget, prepare the menu of a combo box, tell whether a press on the box closed
 * the menu, and animate and paint the combo chevron. All menu sizing goes through the menu's view
 * and adjustSizeAt, so the menu must be fitted before its height is compared.
 */
#include "fluentqt/widgets/menuplacement.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/arrowanimation.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>

namespace FluentQt {

void execMenuBelowOrAbove(RoundMenu *menu, QWidget *widget)
{
    if (!menu || !widget)
        return;
    const int left = menu->menuLayout() ? menu->menuLayout()->contentsMargins().left() : 0;
    // Worked example for a widget 100 px wide, a menu 200 px wide and a left margin of 12: x = 12
    // + 50 - 100 = -38. The margin is added here because targetPosition subtracts it again.
    const int x = left + widget->width() / 2 - menu->width() / 2;
    const QPoint down = widget->mapToGlobal(QPoint(x, widget->height()));
    const QPoint up = widget->mapToGlobal(QPoint(x, 0));
    // Each direction is measured at its own anchor: the widget's bottom edge for down and its top
    // edge for up.
    const int hd = menu->view()->visibleHeightAt(down, MenuAnimationType::DropDown);
    const int hu = menu->view()->visibleHeightAt(up, MenuAnimationType::PullUp);
    if (hd >= hu) {
        menu->adjustSizeAt(down, MenuAnimationType::DropDown);
        menu->exec(down, true, MenuAnimationType::DropDown);
    } else {
        menu->adjustSizeAt(up, MenuAnimationType::PullUp);
        menu->exec(up, true, MenuAnimationType::PullUp);
    }
}

void prepareComboMenu(RoundMenu *menu, QWidget *box, int maxVisibleItems, int currentIndex)
{
    // The width is only ever raised. The view is re-fitted because adjustSizeAt is what applies
    // the new minimum width.
    if (menu->view()->width() < box->width()) {
        menu->view()->setMinimumWidth(box->width());
        menu->view()->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
    }
    // A limit of 0 or less leaves the menu's own limit unchanged.
    if (maxVisibleItems > 0)
        menu->setMaxVisibleItems(maxVisibleItems);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<QAction *> actions = menu->menuActions();
    // An index out of range leaves no current action.
    if (currentIndex >= 0 && currentIndex < actions.size())
        menu->setCurrentAction(actions.at(currentIndex));
    menu->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

bool closedByPressOn(QWidget *box)
{
    // The pointer must be inside the box and the left button must still be down.
    return box->rect().contains(box->mapFromGlobal(QCursor::pos()))
           && QApplication::mouseButtons().testFlag(Qt::LeftButton);
}

void animateArrowOpen(ArrowAnimation *animation)
{
    // Each run restarts from the current y, so reversing midway does not jump.
    animation->stop();
    animation->setStartValue(animation->y());
    animation->setEndValue(2.0);
    animation->setDuration(150);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->setDirection(QAbstractAnimation::Forward);
    animation->start();
}

void animateArrowClose(ArrowAnimation *animation)
{
    animation->stop();
    animation->setStartValue(animation->y());
    animation->setEndValue(0.0);
    // Closing springs back over 500 ms with an elastic curve, against 150 ms for opening.
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::OutElastic);
    animation->setDirection(QAbstractAnimation::Forward);
    animation->start();
}

void paintComboArrow(QWidget *box, double y, bool hover, bool pressed)
{
    QPainter painter(box);
    painter.setRenderHint(QPainter::Antialiasing);
    // Hover takes precedence over pressed when both are set.
    if (hover)
        painter.setOpacity(0.8);
    else if (pressed)
        painter.setOpacity(0.7);
    // A 10 by 10 box, 22 px from the right edge and vertically centred, shifted by the animated y.
    const QRectF rect(box->width() - 22, box->height() * 0.5 - 5 + y, 10, 10);
    const QIcon icon = ThemeManager::instance()->effectiveTheme() == Theme::Dark
                           ? fluentIcon(FluentIcon::ChevronDown, Theme::Dark)
                           : fluentIcon(FluentIcon::ChevronDown, Theme::Light, QColor(QStringLiteral("#646464")));
    icon.paint(&painter, rect.toRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt
