/*
 * Passing the parent to QVBoxLayout installs the layout on that widget when one is given.
 */
#include "fluentqt/widgets/vboxlayout.h"

namespace FluentQt {

VBoxLayout::VBoxLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
}

} // namespace FluentQt

#include "moc_vboxlayout.cpp"
