#pragma once

#include "fluentqt/extra/settingcard.h"

#include <QUrl>

namespace FluentQt {

class HyperlinkButton;

// A setting card with a link button at its right end.
class HyperlinkCard : public SettingCard
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
    HyperlinkCard(const QString &url, const QString &text, FluentIcon icon, const QString &title,
                  const QString &content = QString(), QWidget *parent = nullptr);

    QUrl url() const;
    HyperlinkButton *linkButton() const { return m_linkButton; }

public slots:
    void setUrl(const QString &url);
    void setUrl(const QUrl &url);

private:
    HyperlinkButton *m_linkButton = nullptr;
};

} // namespace FluentQt
