/*
 * Turns a pivot into a boxed selector. Items are SegmentedItems, and painting draws a light
 * rounded box behind the current item with a short accent bar at the widget's foot. Both are
 * placed from the pivot's animated indicator, so they slide together.
 */
#include "fluentqt/window/segmentedwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/window/segmenteditem.h"

#include <QPainter>

namespace FluentQt {

SegmentedWidget::SegmentedWidget(QWidget *parent)
    : Pivot(parent)
{
    setStyleName(this, QStringLiteral("SegmentedWidget"));
    setAttribute(Qt::WA_StyledBackground);
}

QAbstractButton *SegmentedWidget::createItem(const QString &routeKey, const QString &text)
{
    auto *item = new SegmentedItem(this);
    item->setRouteKey(routeKey);
    item->setText(text);
    return item;
}

void SegmentedWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const QAbstractButton *current = item(currentItem());
    if (!current)
        return;

    // The box follows the sliding indicator, not the item, so both move together.
    const QRect indicator = indicatorGeometry();
    // The indicator is taken as a 16-pixel bar centred on its item. Example: a 100-wide item with
    // the indicator at x 142 gives left 142 - 42 = 100.
    const int left = indicator.isNull() ? current->x() : indicator.x() - (current->width() - 16) / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Faint white on dark themes; mostly opaque white with a thin dark edge on light ones.
    if (isDarkThemeNow()) {
        painter.setPen(QColor(255, 255, 255, 14));
        painter.setBrush(QColor(255, 255, 255, 15));
    } else {
        painter.setPen(QColor(0, 0, 0, 19));
        painter.setBrush(QColor(255, 255, 255, 179));
    }
    // Inset by one pixel so that the pen stays inside the item's area.
    painter.drawRoundedRect(QRectF(left + 1, current->y() + 1, current->width() - 2, current->height() - 2), 5, 5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->accentColor());
    // A 16 by 3 bar centred on the box, 3.5 pixels above the widget's bottom edge.
    painter.drawRoundedRect(QRectF(left + current->width() * 0.5 - 8, height() - 3.5, 16, 3), 1.5, 1.5);
}

} // namespace FluentQt

#include "moc_segmentedwidget.cpp"
