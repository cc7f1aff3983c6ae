#pragma once

#include "fluentqt/widgets/pushbutton.h"

#include <QUrl>

namespace FluentQt {

// A flat push button in the accent colour that opens its URL when clicked.
class HyperlinkButton : public PushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
    explicit HyperlinkButton(QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    void drawIcon(QPainter *painter, const QRectF &rect) override;

public slots:
    void setUrl(const QUrl &url);
    void setUrl(const QString &url);
    void setIcon(const QIcon &icon) override;

private:
    QUrl m_url;
};

} // namespace FluentQt
