/*
 * A hoverable, optionally clickable card frame that paints its own rounded border and fill. Enter,
 * leave, press and release events update the hover and pressed flags through setHoverPressed,
 * which repolishes and repaints; release emits clicked only after a press that began on the card
 * while clicking was enabled. paintEvent picks border and fill colours from the theme, the
 * selected flag and those two flags, so each state change must go through the setters to be
 * repainted.
 */
#include "fluentqt/widgets/cardwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace FluentQt {

CardWidget::CardWidget(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(false);
    setStyleName(this, QStringLiteral("CardWidget"));
}

// A press already in progress is not cleared; its release emits nothing, because the flag is
// checked again there.
void CardWidget::setClickEnabled(bool enabled)
{
    m_clickEnabled = enabled;
    update();
}

QColor CardWidget::normalBackgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 170), QColor(255, 255, 255, 13));
}

QColor CardWidget::hoverBackgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 64), QColor(255, 255, 255, 21));
}

QColor CardWidget::pressedBackgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 64), QColor(255, 255, 255, 8));
}

QColor CardWidget::selectedBackgroundColor() const
{
    const QColor accent = currentAccentColor();
    // Pressed wins over hover: the Dark1 shade while pressed, Light1 while hovered, else the plain
    // accent.
    if (m_isPressed)
        return themeColorShade(accent, AccentShade::Dark1, Theme::Auto);
    if (m_isHover)
        return themeColorShade(accent, AccentShade::Light1, Theme::Auto);
    return accent;
}

void CardWidget::setBorderRadius(int radius)
{
    // Negative radii clamp to 0; an unchanged radius skips the repaint.
    radius = std::max(0, radius);
    if (radius == m_borderRadius)
        return;
    m_borderRadius = radius;
    update();
}

void CardWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Mirrored as the "selected" property so style-sheet selectors can match it after the
    // repolish; the signal fires only on a real change.
    setProperty("selected", selected);
    repolishWidget(this);
    update();
    emit selectedChanged(selected);
}

void CardWidget::setHoverPressed(bool hover, bool pressed)
{
    // Returning early on no change avoids a repolish on every mouse event.
    if (hover == m_isHover && pressed == m_isPressed)
        return;
    m_isHover = hover;
    m_isPressed = pressed;
    repolishWidget(this);
    update();
}

void CardWidget::enterEvent(QEnterEvent *event)
{
    // Hover turns on while the pressed flag stays as it was.
    setHoverPressed(true, m_isPressed);
    QFrame::enterEvent(event);
}

void CardWidget::leaveEvent(QEvent *event)
{
    // Leaving cancels a press, so a press dragged out and released elsewhere is no click.
    setHoverPressed(false, false);
    QFrame::leaveEvent(event);
}

void CardWidget::mousePressEvent(QMouseEvent *event)
{
    // Only a left press with clicking enabled marks the card pressed; the event still reaches
    // QFrame either way.
    if (event->button() == Qt::LeftButton && m_clickEnabled)
        setHoverPressed(m_isHover, true);
    QFrame::mousePressEvent(event);
}

void CardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    const bool wasPressed = m_isPressed;
    // Needs a press that began on the card (leaving clears it) and a release inside rect().
    // Example: press inside, drag out, release: leaveEvent has cleared pressed, so no click.
    if (left && m_clickEnabled && wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
    // Only a left release clears pressed, so releasing another button leaves it set.
    if (left && wasPressed)
        setHoverPressed(m_isHover, false);
    QFrame::mouseReleaseEvent(event);
}

void CardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // d is the side of each corner arc's bounding square; the four squares sit 1 px in from the
    // widget's corners.
    const int r = m_borderRadius;
    const int d = 2 * r;
    const int w = width();
    const int h = height();
    const QRectF bottomLeft(1, h - d - 1, d, d);
    const QRectF topLeft(1, 1, d, d);
    const QRectF topRight(w - d - 1, 1, d, d);
    const QRectF bottomRight(w - d - 1, h - d - 1, d, d);

    QPainterPath border;
    // Runs clockwise from the bottom-left arc up the left side, across the top and down the right
    // side into the bottom-right arc; the bottom edge is a separate path so it can take its own
    // colour.
    border.arcMoveTo(bottomLeft, 240);
    border.arcTo(bottomLeft, 225, -60);
    border.lineTo(1, r);
    border.arcTo(topLeft, -180, -90);
    border.lineTo(w - r, 1);
    border.arcTo(topRight, 90, -90);
    border.lineTo(w - 1, h - r);
    border.arcTo(bottomRight, 0, -60);

    const bool dark = isDarkThemeNow();
    // The light theme keeps one border colour in every state; the dark theme turns it translucent
    // white on hover and brighter on press.
    QColor borderColor(0, 0, 0, 15);
    if (dark) {
        borderColor = QColor(0, 0, 0, 20);
        if (m_isPressed)
            borderColor = QColor(255, 255, 255, 18);
        else if (m_isHover)
            borderColor = QColor(255, 255, 255, 13);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderColor, 1));
    painter.drawPath(border);

    // From 240° to 270° on the bottom-left arc, along the bottom, then 270° to 300° on the
    // bottom-right arc, meeting the ends of the side path.
    QPainterPath bottom;
    bottom.arcMoveTo(bottomLeft, 240);
    bottom.arcTo(bottomLeft, 240, 30);
    bottom.lineTo(w - r - 1, h - 1);
    bottom.arcTo(bottomRight, 270, 30);
    // Only a hovered, unpressed card in the light theme gets the darker bottom line, alpha 27
    // against 15.
    const QColor bottomColor = (!dark && m_isHover && !m_isPressed) ? QColor(0, 0, 0, 27) : borderColor;
    painter.setPen(QPen(bottomColor, 1));
    painter.drawPath(bottom);

    // Selected overrides pressed, and pressed overrides hover.
    QColor fill = normalBackgroundColor();
    if (m_selected)
        fill = selectedBackgroundColor();
    else if (m_isPressed)
        fill = pressedBackgroundColor();
    else if (m_isHover)
        fill = hoverBackgroundColor();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Inset 1 px on each side, with the same radius as the corner arcs.
    painter.drawRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), r, r);
}

// A plainer look: the normal fill and one themed outline, ignoring hover, press and selection; it
// opens its own QPainter on the widget, so it belongs inside a paint event.
void CardWidget::paintSimpleCard()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(themedColor(QColor(255, 255, 255, 170), QColor(255, 255, 255, 13)));
    painter.setPen(themedColor(QColor(0, 0, 0, 12), QColor(0, 0, 0, 48)));
    painter.drawRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), m_borderRadius, m_borderRadius);
}

} // namespace FluentQt

#include "moc_cardwidget.cpp"
