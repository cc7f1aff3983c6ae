#pragma once

#include <QPushButton>
#include <QUrl>

namespace FluentQt {

// A flat push button that looks like a link and opens its URL.
class HyperlinkLabel : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
    Q_PROPERTY(bool underlineVisible READ isUnderlineVisible WRITE setUnderlineVisible)

public:
    explicit HyperlinkLabel(QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    bool isUnderlineVisible() const { return m_underlineVisible; }

public slots:
    void setUrl(const QUrl &url);
    void setUrl(const QString &url);
    void setUnderlineVisible(bool visible);

private:
    QUrl m_url;
    bool m_underlineVisible = false;
};

} // namespace FluentQt
