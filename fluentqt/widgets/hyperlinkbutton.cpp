/*
 * Sets up the hyperlink push button with a pointer cursor, a flat look and a click handler that
 * passes the current URL to openUrlWhenValid.
 */
#include "fluentqt/widgets/hyperlinkbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/openurl.h"

namespace FluentQt {

HyperlinkButton::HyperlinkButton(QWidget *parent)
    : PushButton(parent)
{
    setUpPushButton(QStringLiteral("HyperlinkButton"));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // The lambda reads m_url at click time, so a URL set later is the one that opens.
    connect(this, &QPushButton::clicked, this, [this] { openUrlWhenValid(m_url); });
}

void HyperlinkButton::setUrl(const QUrl &url)
{
    m_url = url;
}

void HyperlinkButton::setUrl(const QString &url)
{
    // TolerantMode parses the string leniently instead of rejecting common small mistakes.
    m_url = QUrl(url, QUrl::TolerantMode);
}

void HyperlinkButton::setIcon(const QIcon &icon)
{
    storeIconAndRepolish(icon);
}

void HyperlinkButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawHyperlinkIcon(painter, rect, icon(), isEnabled(), isPressed());
}

} // namespace FluentQt

#include "moc_hyperlinkbutton.cpp"
