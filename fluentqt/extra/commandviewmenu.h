#pragma once

#include "fluentqt/extra/commandmenu.h"

namespace FluentQt {

// The overflow menu of a command bar view; its list merges with the view's edge.
class CommandViewMenu : public CommandMenu
{
    Q_OBJECT

public:
    explicit CommandViewMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
