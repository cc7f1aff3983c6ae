/*
 * Draws the narrow drop part of a split button and animates its chevron. A press animates the
 * arrowOffset property down to 2 px, and a release springs it back to 0 with an elastic curve.
 * paintEvent reads that offset to move the chevron's 10 x 10 box up or down. Setting a non-null
 * custom icon stops the animation and resets the offset. From then on paintEvent draws the icon
 * centred at the icon size instead of the chevron, so press and release no longer move anything.
 */
#include "fluentqt/widgets/splitdropbutton.h"

#include "fluentqt/foundation/fuzzyequal.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/dropdownarrow.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace FluentQt {

SplitDropButton::SplitDropButton(QWidget *parent)
    : ToolButton(parent)
{
    setStyleName(this, QStringLiteral("SplitDropButton"));
    ToolButton::setIcon(QIcon());
    setIconSize(QSize(10, 10));
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(32);
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The animation writes the Qt property arrowOffset, so each frame goes through setArrowOffset
    // and its repaint.
    m_arrowAnimation = new QPropertyAnimation(this, "arrowOffset", this);
    m_arrowAnimation->setStartValue(0.0);
    m_arrowAnimation->setEndValue(0.0);
}

void SplitDropButton::setArrowOffset(double offset)
{
    // Changes that fuzzyEqual treats as none queue no repaint.
    if (fuzzyEqual(offset, m_arrowOffset))
        return;
    m_arrowOffset = offset;
    update();
}

void SplitDropButton::animateArrowOffset(double target, int durationMs, QEasingCurve::Type easing)
{
    // Without an animation object, the offset jumps straight to the target.
    if (!m_arrowAnimation) {
        setArrowOffset(target);
        return;
    }
    restartArrowAnimation(m_arrowAnimation, m_arrowOffset, target, durationMs, easing);
}

void SplitDropButton::setDropIcon(const QIcon &icon)
{
    m_dropIcon = icon;
    // A null icon switches back to the animated chevron.
    m_customDropIcon = !icon.isNull();
    // Stopping first keeps a running bounce from moving the offset again after the reset.
    if (m_customDropIcon && m_arrowAnimation) {
        m_arrowAnimation->stop();
        setArrowOffset(0.0);
    }
    update();
}

void SplitDropButton::setDropIconSize(const QSize &size)
{
    setIconSize(size);
    update();
}

void SplitDropButton::mousePressEvent(QMouseEvent *event)
{
    if (!m_customDropIcon)
        animateArrowOffset(2.0, 150, QEasingCurve::OutQuad);
    ToolButton::mousePressEvent(event);
}

void SplitDropButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_customDropIcon)
        animateArrowOffset(0.0, 500, QEasingCurve::OutElastic);
    ToolButton::mouseReleaseEvent(event);
}

void SplitDropButton::paintEvent(QPaintEvent *event)
{
    ToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The first matching state sets the opacity: disabled, then pressed, then hovered, then
    // normal. The last three come from virtual getters that a subclass can override.
    if (!isEnabled())
        painter.setOpacity(0.36);
    else if (isDown())
        painter.setOpacity(pressedOpacity());
    else if (underMouse())
        painter.setOpacity(hoverOpacity());
    else
        painter.setOpacity(normalOpacity());

    if (m_customDropIcon) {
        // An invalid icon size falls back to 10 x 10.
        const QSize size = iconSize().isValid() ? iconSize() : QSize(10, 10);
        const QRect rect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
        m_dropIcon.paint(&painter, rect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        return;
    }
    // Example: in a 32 x 32 button with offset 2, the box starts at x (32 - 10) * 0.5 = 11 and y
    // 16 - 5 + 2 = 13.
    const QRectF rect((width() - 10) * 0.5, height() * 0.5 - 5 + m_arrowOffset, 10, 10);
    drawDropDownArrow(&painter, rect, usesPrimaryArrow());
}

} // namespace FluentQt

#include "moc_splitdropbutton.cpp"
