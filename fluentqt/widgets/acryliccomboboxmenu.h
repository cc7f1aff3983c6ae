#pragma once

#include "fluentqt/widgets/comboboxmenu.h"

namespace FluentQt {

// A combo-box menu painted on an acrylic background.
class AcrylicComboBoxMenu : public ComboBoxMenu
{
    Q_OBJECT

public:
    explicit AcrylicComboBoxMenu(QWidget *parent = nullptr);
};

} // namespace FluentQt
