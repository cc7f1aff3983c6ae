/*
 * Sets up the icon-only link button and paints its whole face itself: a text-button background,
 * then the icon tinted in the hyperlink colour for the enabled and down state. Clicks hand the
 * current URL to openUrlWhenValid.
 */
#include "fluentqt/widgets/hyperlinktoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/openurl.h"

#include <QPainter>

namespace FluentQt {

HyperlinkToolButton::HyperlinkToolButton(QWidget *parent)
    : ToolButton(parent)
{
    setUpToolButton(QStringLiteral("HyperlinkToolButton"));
    connect(this, &QToolButton::clicked, this, [this] { openUrlWhenValid(m_url); });
}

void HyperlinkToolButton::setUrl(const QUrl &url)
{
    m_url = url;
}

void HyperlinkToolButton::setUrl(const QString &url)
{
    m_url = QUrl(url, QUrl::TolerantMode);
}

void HyperlinkToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawHyperlinkIcon(painter, rect, icon(), isEnabled(), isPressed());
}

void HyperlinkToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawTextButtonBackground(&painter, this);
    // The base paint is never called, so nothing else is drawn. The tint here follows isDown,
    // while drawIcon uses isPressed.
    drawCenteredTintedIcon(&painter, this, icon(), hyperlinkIconColor(isEnabled(), isDown()));
}

} // namespace FluentQt

#include "moc_hyperlinktoolbutton.cpp"
