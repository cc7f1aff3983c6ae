/*
 * A SettingCard with a HyperlinkButton at its right end. The card's url lives only on the button,
 * and the string setter parses its text in QUrl::TolerantMode before passing it on as a QUrl.
 */
#include "fluentqt/extra/hyperlinkcard.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/hyperlinkbutton.h"

#include <QHBoxLayout>

namespace FluentQt {

HyperlinkCard::HyperlinkCard(const QString &url, const QString &text, FluentIcon icon, const QString &title,
                             const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
{
    m_linkButton = new HyperlinkButton(this);
    m_linkButton->setText(text);
    trailingLayout()->addWidget(m_linkButton, 0, Qt::AlignRight);
    setStyleName(this, QStringLiteral("HyperlinkCard"));
    setUrl(url);
}

QUrl HyperlinkCard::url() const
{
    return m_linkButton ? m_linkButton->url() : QUrl();
}

void HyperlinkCard::setUrl(const QString &url)
{
    // TolerantMode corrects common mistakes, such as unescaped spaces, instead of rejecting the
    // string.
    setUrl(QUrl(url, QUrl::TolerantMode));
}

void HyperlinkCard::setUrl(const QUrl &url)
{
    if (m_linkButton)
        m_linkButton->setUrl(url);
}

} // namespace FluentQt

#include "moc_hyperlinkcard.cpp"
