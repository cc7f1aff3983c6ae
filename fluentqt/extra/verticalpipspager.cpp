/*
 * A PipsPager whose orientation is fixed to vertical by its constructor.
 */
#include "fluentqt/extra/verticalpipspager.h"

namespace FluentQt {

VerticalPipsPager::VerticalPipsPager(QWidget *parent)
    : PipsPager(Qt::Vertical, parent)
{
}

} // namespace FluentQt

#include "moc_verticalpipspager.cpp"
