/*
 * A FlipView whose orientation is fixed to vertical by its constructor.
 */
#include "fluentqt/extra/verticalflipview.h"

namespace FluentQt {

VerticalFlipView::VerticalFlipView(QWidget *parent)
    : FlipView(Qt::Vertical, parent)
{
}

} // namespace FluentQt

#include "moc_verticalflipview.cpp"
