/*
 * Line edit whose factory overrides return an acrylic completion popup and an acrylic context
 * menu, both built on this edit; apart from its style name it keeps the base behaviour.
 */
#include "fluentqt/widgets/acryliclineedit.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acryliccompletermenu.h"
#include "fluentqt/widgets/acryliclineeditmenu.h"

namespace FluentQt {

AcrylicLineEdit::AcrylicLineEdit(QWidget *parent)
    : LineEdit(parent)
{
    setStyleName(this, QStringLiteral("AcrylicLineEdit"));
}

CompleterMenu *AcrylicLineEdit::createCompleterMenu()
{
    return new AcrylicCompleterMenu(this);
}

LineEditMenu *AcrylicLineEdit::createContextMenu()
{
    return new AcrylicLineEditMenu(this);
}

} // namespace FluentQt

#include "moc_acryliclineedit.cpp"
