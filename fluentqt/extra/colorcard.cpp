/*
 * Paints a 44x128 colour swatch as a rounded rectangle with a faint border. When alpha is enabled,
 * a checkerboard is drawn first so a translucent colour shows it through. Colours are normalized
 * on the way in, and setters repaint.
 */
#include "fluentqt/extra/colorcard.h"

#include "fluentqt/extra/colorhsv.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPixmap>

namespace FluentQt {

ColorCard::ColorCard(const QColor &color, QWidget *parent, bool alphaEnabled)
    : QWidget(parent)
    , m_color(normalizedColor(color))
    , m_alphaEnabled(alphaEnabled)
{
    // The dialog positions the old-colour card directly below the new one using this fixed height.
    setFixedSize(44, 128);
}

void ColorCard::setColor(const QColor &color)
{
    m_color = normalizedColor(color);
    update();
}

void ColorCard::setAlphaEnabled(bool enabled)
{
    // Setting the same value again skips a needless repaint.
    if (enabled == m_alphaEnabled)
        return;
    m_alphaEnabled = enabled;
    update();
}

void ColorCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPen pen(QColor(0, 0, 0, 13));
    if (m_alphaEnabled) {
        // An 8x8 tile with two 4x4 squares in opposite corners repeats as a checkerboard when used
        // as a brush. The square colour follows the theme.
        QPixmap tile(8, 8);
        tile.fill(Qt::transparent);
        {
            QPainter tilePainter(&tile);
            const QColor square = themedColor(QColor(0, 0, 0, 26), QColor(255, 255, 255, 26));
            tilePainter.fillRect(4, 0, 4, 4, square);
            tilePainter.fillRect(0, 4, 4, 4, square);
        }
        painter.setBrush(QBrush(tile));
        painter.setPen(pen);
        painter.drawRoundedRect(r, 4, 4);
    }
    // The colour is painted over the checkerboard, so its alpha controls how much of the pattern
    // shows.
    painter.setBrush(m_color);
    painter.setPen(pen);
    painter.drawRoundedRect(r, 4, 4);
}

} // namespace FluentQt

#include "moc_colorcard.cpp"
