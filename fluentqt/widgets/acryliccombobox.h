#pragma once

#include "fluentqt/widgets/combobox.h"

namespace FluentQt {

// A combo box whose menu is acrylic.
class AcrylicComboBox : public ComboBox
{
    Q_OBJECT

public:
    explicit AcrylicComboBox(QWidget *parent = nullptr);

    ComboBoxMenu *createComboMenu() override;
};

} // namespace FluentQt
