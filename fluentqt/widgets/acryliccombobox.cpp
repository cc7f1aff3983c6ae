/*
 * A combo box with base behaviour whose createComboMenu override hands out an acrylic drop-down
 * menu built on this box, plus its own style name.
 */
#include "fluentqt/widgets/acryliccombobox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acryliccomboboxmenu.h"

namespace FluentQt {

AcrylicComboBox::AcrylicComboBox(QWidget *parent)
    : ComboBox(parent)
{
    setStyleName(this, QStringLiteral("AcrylicComboBox"));
}

ComboBoxMenu *AcrylicComboBox::createComboMenu()
{
    return new AcrylicComboBoxMenu(this);
}

} // namespace FluentQt

#include "moc_acryliccombobox.cpp"
