/*
 * Paints a radio button itself: a circular indicator around indicatorPos made of a ring and an
 * inner disc, then the text at a fixed offset. The ring and disc sizes and colours depend on the
 * checked, enabled, pressed and hover states and on the current theme. QRadioButton keeps the
 * checking and grouping logic, and enter and leave only set the hover flag and repaint.
 */
#include "fluentqt/extra/radiobutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

RadioButton::RadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("RadioButton"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

RadioButton::RadioButton(const QString &text, QWidget *parent)
    : RadioButton(parent)
{
    setText(text);
}

void RadioButton::setLightTextColor(const QColor &color)
{
    m_lightTextColor = color;
    update();
}

void RadioButton::setDarkTextColor(const QColor &color)
{
    m_darkTextColor = color;
    update();
}

void RadioButton::setLightIndicatorColor(const QColor &color)
{
    m_lightIndicatorColor = color;
    update();
}

void RadioButton::setDarkIndicatorColor(const QColor &color)
{
    m_darkIndicatorColor = color;
    update();
}

void RadioButton::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightTextColor = light;
    m_darkTextColor = dark;
    update();
}

void RadioButton::setIndicatorColor(const QColor &light, const QColor &dark)
{
    m_lightIndicatorColor = light;
    m_darkIndicatorColor = dark;
    update();
}

void RadioButton::setIndicatorPos(const QPoint &pos)
{
    if (pos == m_indicatorPos)
        return;
    m_indicatorPos = pos;
    update();
}

void RadioButton::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    QRadioButton::enterEvent(event);
    update();
}

void RadioButton::leaveEvent(QEvent *event)
{
    m_isHover = false;
    QRadioButton::leaveEvent(event);
    update();
}

void RadioButton::drawCircle(QPainter *painter, double radius, double thickness, const QColor &ring,
                             const QColor &inner) const
{
    // The ring is the outer circle minus the inner disc, so the two fills never overlap and
    // translucent colours do not add up. Radius 10 with thickness 5 gives a ring from 5 to 10
    // around a disc of radius 5.
    const QPointF centre(m_indicatorPos);
    QPainterPath outer;
    outer.addEllipse(centre, radius, radius);
    QPainterPath disc;
    disc.addEllipse(centre, radius - thickness, radius - thickness);
    painter->setPen(Qt::NoPen);
    painter->fillPath(outer.subtracted(disc), ring);
    painter->fillPath(disc, inner);
}

void RadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const bool dark = isDarkThemeNow();
    const QColor dimRing = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 55);
    const QColor solid = dark ? QColor(Qt::black) : QColor(Qt::white);

    if (isChecked()) {
        // A disabled checked button gets the dim ring instead of the indicator colour.
        const QColor ring = isEnabled() ? customColorOrAccent(m_lightIndicatorColor, m_darkIndicatorColor) : dimRing;
        // Hover without press thins the ring to 4, which widens the centre disc from radius 5 to
        // 6.
        drawCircle(&painter, 10, m_isHover && !isDown() ? 4 : 5, ring, solid);
    } else if (isEnabled()) {
        QColor inner;
        if (isDown())
            inner = solid;
        else if (m_isHover)
            inner = dark ? QColor(255, 255, 255, 11) : QColor(0, 0, 0, 15);
        else
            inner = dark ? QColor(0, 0, 0, 26) : QColor(0, 0, 0, 6);
        const QColor ring = isDown() ? dimRing : dark ? QColor(255, 255, 255, 153) : QColor(0, 0, 0, 153);
        drawCircle(&painter, 10, 1, ring, inner);
        // A pressed unchecked button gets a second ring from radius 5 to 9 over the solid centre.
        if (isDown())
            drawCircle(&painter, 9, 4, dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 24), Qt::transparent);
    } else {
        // Disabled and unchecked: only a faint 1-pixel outline with an empty centre.
        drawCircle(&painter, 10, 1, dimRing, Qt::transparent);
    }

    // Set after the indicator is drawn, so the 0.36 opacity dims only the text.
    if (!isEnabled())
        painter.setOpacity(0.36);
    painter.setFont(font());
    painter.setPen(dark ? m_darkTextColor : m_lightTextColor);
    // Text starts at x = 29 whatever indicatorPos is; with the default centre (11, 12) the
    // indicator reaches x = 21.
    painter.drawText(QRect(29, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace FluentQt

#include "moc_radiobutton.cpp"
