#pragma once

#include "fluentqt/widgets/editablecombobox.h"

namespace FluentQt {

// An editable combo box whose item, completion and context menus are acrylic.
class AcrylicEditableComboBox : public EditableComboBox
{
    Q_OBJECT

public:
    explicit AcrylicEditableComboBox(QWidget *parent = nullptr);

    ComboBoxMenu *createComboMenu() override;
    CompleterMenu *createCompleterMenu() override;
    LineEditMenu *createContextMenu() override;
};

} // namespace FluentQt
