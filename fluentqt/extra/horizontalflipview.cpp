/*
 * Only fixes FlipView's orientation to Qt::Horizontal; everything else is inherited.
 */
#include "fluentqt/extra/horizontalflipview.h"

namespace FluentQt {

HorizontalFlipView::HorizontalFlipView(QWidget *parent)
    : FlipView(Qt::Horizontal, parent)
{
}

} // namespace FluentQt

#include "moc_horizontalflipview.cpp"
