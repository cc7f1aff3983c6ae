#pragma once

#include "fluentqt/widgets/checkablemenu.h"

namespace FluentQt {

// A check-mark menu whose list is painted with the acrylic material.
class AcrylicCheckableMenu : public CheckableMenu
{
    Q_OBJECT

public:
    explicit AcrylicCheckableMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
