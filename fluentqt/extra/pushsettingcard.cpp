/*
 * Both constructors end in the one taking a ready button. That constructor reparents the button to
 * the card, right-aligns it in the trailing layout and re-emits its clicks as the card's clicked
 * signal.
 */
#include "fluentqt/extra/pushsettingcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/pushbutton.h"

#include <QHBoxLayout>

namespace FluentQt {

PushSettingCard::PushSettingCard(const QString &text, FluentIcon icon, const QString &title, const QString &content,
                                 QWidget *parent)
    : PushSettingCard(new PushButton(text), icon, title, content, parent)
{
}

PushSettingCard::PushSettingCard(PushButton *button, FluentIcon icon, const QString &title, const QString &content,
                                 QWidget *parent)
    : SettingCard(icon, title, content, parent)
    , m_button(button)
{
    m_button->setParent(this);
    trailingLayout()->addWidget(m_button, 0, Qt::AlignRight);
    // A signal-to-signal connection; the checked argument of QPushButton::clicked is dropped.
    connect(m_button, &QPushButton::clicked, this, &PushSettingCard::clicked);
    setStyleName(this, QStringLiteral("PushSettingCard"));
}

} // namespace FluentQt

#include "moc_pushsettingcard.cpp"
