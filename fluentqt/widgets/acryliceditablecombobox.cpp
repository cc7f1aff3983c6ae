/*
 * An editable combo box whose three factory overrides return acrylic versions of the drop-down
 * list, the completion popup and the context menu, each built on this box.
 */
#include "fluentqt/widgets/acryliceditablecombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acryliccomboboxmenu.h"
#include "fluentqt/widgets/acryliccompletermenu.h"
#include "fluentqt/widgets/acryliclineeditmenu.h"

namespace FluentQt {

AcrylicEditableComboBox::AcrylicEditableComboBox(QWidget *parent)
    : EditableComboBox(parent)
{
    setStyleName(this, QStringLiteral("AcrylicEditableComboBox"));
}

ComboBoxMenu *AcrylicEditableComboBox::createComboMenu()
{
    return new AcrylicComboBoxMenu(this);
}

CompleterMenu *AcrylicEditableComboBox::createCompleterMenu()
{
    // The box itself is passed as the line edit the completion menu serves.
    return new AcrylicCompleterMenu(this);
}

LineEditMenu *AcrylicEditableComboBox::createContextMenu()
{
    return new AcrylicLineEditMenu(this);
}

} // namespace FluentQt

#include "moc_acryliceditablecombobox.cpp"
