/*
 * Search line edit whose factory overrides return an acrylic completion popup and an acrylic
 * context menu built on this edit; it adds its own style name.
 */
#include "fluentqt/widgets/acrylicsearchlineedit.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/acryliccompletermenu.h"
#include "fluentqt/widgets/acryliclineeditmenu.h"

namespace FluentQt {

AcrylicSearchLineEdit::AcrylicSearchLineEdit(QWidget *parent)
    : SearchLineEdit(parent)
{
    setStyleName(this, QStringLiteral("AcrylicSearchLineEdit"));
}

CompleterMenu *AcrylicSearchLineEdit::createCompleterMenu()
{
    return new AcrylicCompleterMenu(this);
}

LineEditMenu *AcrylicSearchLineEdit::createContextMenu()
{
    return new AcrylicLineEditMenu(this);
}

} // namespace FluentQt

#include "moc_acrylicsearchlineedit.cpp"
