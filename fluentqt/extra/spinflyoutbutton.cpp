/*
 * Paints a step button inside the compact spin flyout. The transparent tool button draws its
 * background with its own icon cleared. The theme arrow is then painted centred over it, and faded
 * when the button is disabled or held down.
 */
#include "fluentqt/extra/spinflyoutbutton.h"

#include <QPainter>

namespace FluentQt {

SpinFlyoutButton::SpinFlyoutButton(SpinIconType iconType, QWidget *parent)
    : TransparentToolButton(parent)
    , m_iconType(iconType)
{
    setCursor(Qt::PointingHandCursor);
    // The empty icon keeps the base button from drawing any icon under the hand-painted arrow.
    setIcon(QIcon());
    setIconSize(QSize(13, 13));
}

void SpinFlyoutButton::paintEvent(QPaintEvent *event)
{
    TransparentToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.36);
    else if (isDown())
        painter.setOpacity(0.7);
    const QSize size = iconSize();
    // An invalid icon size falls back to 13, and the smaller side keeps the arrow square. For
    // example, 13x10 gives 10, drawn at (36 - 10) / 2 = 13 in a 36x36 button.
    const int side = size.isValid() ? qMin(size.width(), size.height()) : 13;
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2, spinIconPixmap(m_iconType, side));
}

} // namespace FluentQt

#include "moc_spinflyoutbutton.cpp"
