/*
 * Sets up a command bar view's overflow menu and names its list commandListWidget so style sheets
 * can target it.
 */
#include "fluentqt/extra/commandviewmenu.h"

namespace FluentQt {

CommandViewMenu::CommandViewMenu(QWidget *parent)
    : CommandMenu(parent)
{
    setProperty("fqw", QStringLiteral("CommandViewMenu"));
    view()->setObjectName(QStringLiteral("commandListWidget"));
}

} // namespace FluentQt

#include "moc_commandviewmenu.cpp"
