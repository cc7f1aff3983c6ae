#pragma once

#include "fluentqt/widgets/roundmenu.h"

namespace FluentQt {

// The overflow menu of a command bar: 32 px rows, 16 px icons.
class CommandMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit CommandMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
