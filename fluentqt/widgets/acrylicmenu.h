#pragma once

#include "fluentqt/widgets/roundmenu.h"

namespace FluentQt {

// A round menu whose list is painted with the acrylic material.
class AcrylicMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit AcrylicMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
