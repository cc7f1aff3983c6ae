#pragma once

#include "fluentqt/widgets/toolbutton.h"

#include <QUrl>

namespace FluentQt {

// An icon-only link: paints its whole face and opens its URL when clicked.
class HyperlinkToolButton : public ToolButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)

public:
    explicit HyperlinkToolButton(QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    void drawIcon(QPainter *painter, const QRectF &rect) override;

public slots:
    void setUrl(const QUrl &url);
    void setUrl(const QString &url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
};

} // namespace FluentQt
