/*
 * Implements a label that sizes itself to its pixmap and paints the pixmap over its rectangle.
 */
#include "fluentqt/widgets/pixmaplabel.h"

#include <QPainter>

namespace FluentQt {

PixmapLabel::PixmapLabel(QWidget *parent)
    : QLabel(parent)
{
}

void PixmapLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    // A fixed size equal to the pixmap's means the paint is normally 1:1 rather than stretched.
    setFixedSize(pixmap.size());
    update();
}

void PixmapLabel::paintEvent(QPaintEvent *event)
{
    // With no pixmap set, ordinary QLabel painting is used.
    if (m_pixmap.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), m_pixmap);
}

} // namespace FluentQt

#include "moc_pixmaplabel.cpp"
