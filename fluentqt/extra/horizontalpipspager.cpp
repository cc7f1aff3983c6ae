/*
 * Only fixes PipsPager's orientation to Qt::Horizontal; everything else is inherited.
 */
#include "fluentqt/extra/horizontalpipspager.h"

namespace FluentQt {

HorizontalPipsPager::HorizontalPipsPager(QWidget *parent)
    : PipsPager(Qt::Horizontal, parent)
{
}

} // namespace FluentQt

#include "moc_horizontalpipspager.cpp"
