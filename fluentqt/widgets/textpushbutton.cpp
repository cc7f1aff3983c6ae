/*
 * A text-only push button coloured by a status. The status is stored in a member and mirrored to
 * the widget as a property, so styling can follow it. Painting draws the text-button background,
 * then the icon and text in the status foreground colour, adjusted for the enabled and pressed
 * state.
 */
#include "fluentqt/widgets/textpushbutton.h"

#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>

namespace FluentQt {

TextPushButton::TextPushButton(QWidget *parent)
    : PushButton(parent)
{
    registerButtonStatusTypes();
    setUpPushButton(QStringLiteral("TextPushButton"));
    // Applies the default Information status right away, so the property is set before any
    // setStatus call.
    applyButtonStatusProperty(this, m_status);
}

void TextPushButton::setSeverity(InfoBarSeverity severity)
{
    // A severity is mapped to the matching status, so both setters end in the same state.
    setStatus(buttonStatusForSeverity(severity));
}

void TextPushButton::setStatus(ButtonStatus status)
{
    m_status = status;
    // Member and property are updated together, keeping status() and the property equal.
    applyButtonStatusProperty(this, status);
}

void TextPushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    // Called with the icon rect; it tints the icon in the status colour and passes the pressed
    // state.
    drawStatusButtonIcon(painter, this, icon(), rect, statusForegroundColor(m_status), isPressed(), QIcon::Off);
}

void TextPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QColor fg = stateAlphaColor(statusForegroundColor(m_status), isEnabled(), isDown());
    drawTextButtonBackground(&painter, this);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt

#include "moc_textpushbutton.cpp"
