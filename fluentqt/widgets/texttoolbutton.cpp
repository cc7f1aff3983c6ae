/*
 * A text tool button coloured by a status. It keeps the status in a member and as a widget
 * property, and paints its background and then a centred icon tinted in the status foreground
 * colour for the current enabled and pressed state.
 */
#include "fluentqt/widgets/texttoolbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

namespace FluentQt {

TextToolButton::TextToolButton(QWidget *parent)
    : ToolButton(parent)
{
    registerButtonStatusTypes();
    setUpToolButton(QStringLiteral("TextToolButton"));
    // Sets the default Information status as a property at construction, so styling sees a status
    // from the start.
    applyButtonStatusProperty(this, m_status);
}

void TextToolButton::setSeverity(InfoBarSeverity severity)
{
    // Severity is only a second way in; it is converted and handed to setStatus.
    setStatus(buttonStatusForSeverity(severity));
}

void TextToolButton::setStatus(ButtonStatus status)
{
    m_status = status;
    // Updates the property in the same call as the member, so the two never differ.
    applyButtonStatusProperty(this, status);
}

void TextToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawStatusButtonIcon(painter, this, icon(), rect, statusForegroundColor(m_status), isPressed(), QIcon::Off);
}

void TextToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor fg = stateAlphaColor(statusForegroundColor(m_status), isEnabled(), isDown());
    drawTextButtonBackground(&painter, this);
    // Only a centred icon is drawn, with no text, in the state-adjusted status colour.
    drawCenteredTintedIcon(&painter, this, icon(), fg);
}

} // namespace FluentQt

#include "moc_texttoolbutton.cpp"
