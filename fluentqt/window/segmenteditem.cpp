/*
 * Narrows a pivot tab to a 14-pixel font and restyles it under the SegmentedItem name.
 */
#include "fluentqt/window/segmenteditem.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

SegmentedItem::SegmentedItem(QWidget *parent)
    : PivotItem(parent)
{
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setStyleName(this, QStringLiteral("SegmentedItem"));
}

} // namespace FluentQt

#include "moc_segmenteditem.cpp"
