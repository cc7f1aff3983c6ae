/*
 * Hands a new PrimaryPushButton with the given text to the protected PushSettingCard constructor,
 * which parents and places it, then gives the card its own style name.
 */
#include "fluentqt/extra/primarypushsettingcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/primarypushbutton.h"

namespace FluentQt {

PrimaryPushSettingCard::PrimaryPushSettingCard(const QString &text, FluentIcon icon, const QString &title,
                                               const QString &content, QWidget *parent)
    : PushSettingCard(new PrimaryPushButton(text), icon, title, content, parent)
{
    setStyleName(this, QStringLiteral("PrimaryPushSettingCard"));
}

} // namespace FluentQt

#include "moc_primarypushsettingcard.cpp"
