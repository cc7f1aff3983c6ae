#pragma once

#include "fluentqt/widgets/roundmenu.h"

namespace FluentQt {

// The drop-down menu of the combo boxes; the current item carries the accent bar.
class ComboBoxMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit ComboBoxMenu(QWidget *parent = nullptr);

protected:
    // The list set-up that the plain and the acrylic menus share.
    void setUpComboView();
};

} // namespace FluentQt
