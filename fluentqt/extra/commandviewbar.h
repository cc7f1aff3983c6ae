#pragma once

#include "fluentqt/extra/commandbar.h"

namespace FluentQt {

// The command bar of a CommandBarView: its overflow menu fades in and merges with the view.
class CommandViewBar : public CommandBar
{
    Q_OBJECT

public:
    explicit CommandViewBar(QWidget *parent = nullptr);

    CommandMenu *buildMoreActionsMenu() override;
    void openMoreActionsMenu() override;

public slots:
    void setMenuDropDown(bool down) override;
};

} // namespace FluentQt
