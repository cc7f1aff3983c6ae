/*
 * Makes a tool button whose set-up runs again under the TransparentToolButton style name,
 * replacing the ToolButton name from the base constructor. The icon overload delegates first, so
 * set-up is done before the icon is stored.
 */
#include "fluentqt/widgets/transparenttoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

TransparentToolButton::TransparentToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("TransparentToolButton"));
}

TransparentToolButton::TransparentToolButton(const QIcon &icon, QWidget *parent)
    : TransparentToolButton(parent)
{
    setIcon(icon);
}

} // namespace FluentQt

#include "moc_transparenttoolbutton.cpp"
