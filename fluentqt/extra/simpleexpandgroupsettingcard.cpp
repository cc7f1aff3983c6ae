/*
 * Gives ExpandGroupSettingCard its own style name so the style template can style it separately.
 * The FluentIcon constructor renders the icon under Theme::Auto and delegates to the QIcon one.
 */
#include "fluentqt/extra/simpleexpandgroupsettingcard.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

SimpleExpandGroupSettingCard::SimpleExpandGroupSettingCard(const QIcon &icon, const QString &title,
                                                           const QString &content, QWidget *parent)
    : ExpandGroupSettingCard(icon, title, content, parent)
{
    // Runs after the base constructor, so this name replaces any name the base set.
    setStyleName(this, QStringLiteral("SimpleExpandGroupSettingCard"));
}

SimpleExpandGroupSettingCard::SimpleExpandGroupSettingCard(FluentIcon icon, const QString &title,
                                                           const QString &content, QWidget *parent)
    : SimpleExpandGroupSettingCard(fluentIcon(icon, Theme::Auto), title, content, parent)
{
}

} // namespace FluentQt

#include "moc_simpleexpandgroupsettingcard.cpp"
