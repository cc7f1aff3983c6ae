/*
 * Sets up a flat push button that looks like a link and opens its URL on click. The underline is
 * kept both in the font and in an "underline" dynamic property that style sheets can match.
 */
#include "fluentqt/widgets/hyperlinklabel.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/openurl.h"

namespace FluentQt {

HyperlinkLabel::HyperlinkLabel(QWidget *parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setStyleName(this, QStringLiteral("HyperlinkLabel"));
    // Starts as false, so style rules keyed on the property match from the outset.
    setProperty("underline", false);
    connect(this, &QPushButton::clicked, this, [this] { openUrlWhenValid(m_url); });
}

void HyperlinkLabel::setUrl(const QUrl &url)
{
    m_url = url;
}

void HyperlinkLabel::setUrl(const QString &url)
{
    m_url = QUrl(url, QUrl::TolerantMode);
}

void HyperlinkLabel::setUnderlineVisible(bool visible)
{
    m_underlineVisible = visible;
    setProperty("underline", visible);
    QFont f = font();
    f.setUnderline(visible);
    setFont(f);
    // Style sheets evaluate property selectors at polish time, so the widget must be repolished
    // before the new value can restyle it.
    repolishWidget(this);
}

} // namespace FluentQt

#include "moc_hyperlinklabel.cpp"
