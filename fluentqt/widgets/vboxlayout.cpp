#include "fluentqt/widgets/vboxlayout.h"

namespace FluentQt {

VBoxLayout::VBoxLayout(QWidget *parent)
    : QVBoxLayout(parent)
{
}

} // namespace FluentQt
