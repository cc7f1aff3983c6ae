/*
 * Paints a spin box step button. The tool button draws its styled background first, then the arrow
 * for the current theme is drawn over it. The arrow is faded when the button is disabled or while
 * a press is held; the press and release handlers track that press.
 */
#include "fluentqt/extra/spinbutton.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QPainter>

namespace FluentQt {

SpinButton::SpinButton(SpinIconType iconType, QWidget *parent)
    : QToolButton(parent)
    , m_iconType(iconType)
{
    setFixedSize(31, 23);
    setIconSize(QSize(10, 10));
    setStyleName(this, QStringLiteral("SpinButton"));
}

void SpinButton::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = true;
    QToolButton::mousePressEvent(event);
}

void SpinButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPressed = false;
    QToolButton::mouseReleaseEvent(event);
}

void SpinButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Disabled takes precedence over pressed: a disabled button draws its arrow at 0.36 opacity
    // even while m_isPressed is set.
    if (!isEnabled())
        painter.setOpacity(0.36);
    else if (m_isPressed)
        painter.setOpacity(0.7);
    // The 11x11 arrow is centred in the fixed 31x23 button. Across, (31 - 11) / 2 = 10; down, (23
    // - 11) / 2 = 6, plus half a pixel.
    painter.drawPixmap(QRectF(10, 6.5, 11, 11), spinIconPixmap(m_iconType, 11), QRectF(0, 0, 11, 11));
}

} // namespace FluentQt

#include "moc_spinbutton.cpp"
