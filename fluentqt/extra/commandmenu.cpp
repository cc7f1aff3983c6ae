/*
 * Sets up an untitled round menu as a command bar overflow menu, with 32 px rows and 16 px icons.
 */
#include "fluentqt/extra/commandmenu.h"

namespace FluentQt {

CommandMenu::CommandMenu(QWidget *parent)
    : RoundMenu(QString(), parent)
{
    setProperty("fqw", QStringLiteral("CommandMenu"));
    setItemHeight(32);
    view()->setIconSize(QSize(16, 16));
}

} // namespace FluentQt

#include "moc_commandmenu.cpp"
