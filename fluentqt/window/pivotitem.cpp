/*
 * Builds one pivot tab: a flat, checkable button with an 18-pixel font, styled under the PivotItem
 * name and starting unselected.
 */
#include "fluentqt/window/pivotitem.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

PivotItem::PivotItem(QWidget *parent)
    : PushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    setProperty("isSelected", false);
    QFont f = font();
    f.setPixelSize(18);
    setFont(f);
    setStyleName(this, QStringLiteral("PivotItem"));
}

} // namespace FluentQt

#include "moc_pivotitem.cpp"
