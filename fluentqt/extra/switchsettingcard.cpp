/*
 * A setting card that places a switch button at the right end of its trailing layout. The switch's
 * checked changes are forwarded as the card's own signal, and checked state is read and written
 * straight through to the switch.
 */
#include "fluentqt/extra/switchsettingcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/switchbutton.h"

#include <QHBoxLayout>

namespace FluentQt {

SwitchSettingCard::SwitchSettingCard(FluentIcon icon, const QString &title, const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
{
    m_switchButton = new SwitchButton(this, SwitchButton::Left);
    trailingLayout()->addWidget(m_switchButton, 0, Qt::AlignRight);
    // This is a signal-to-signal connection, so the card emits checkedChanged whenever the switch
    // does, including for changes made through setChecked.
    connect(m_switchButton, &SwitchButton::checkedChanged, this, &SwitchSettingCard::checkedChanged);
    setStyleName(this, QStringLiteral("SwitchSettingCard"));
}

bool SwitchSettingCard::isChecked() const
{
    return m_switchButton && m_switchButton->isChecked();
}

void SwitchSettingCard::setChecked(bool checked)
{
    if (m_switchButton)
        m_switchButton->setChecked(checked);
}

} // namespace FluentQt

#include "moc_switchsettingcard.cpp"
