/*
 * A 256×256 field that maps x to hue 0–359 and y to saturation, from 255 at the top down to 0 at
 * the bottom, with value always 255. setColor places the ring without emitting anything. Mouse
 * presses and drags go through pickAt, which maps the point back to a colour and emits
 * colorChanged. The background is a bundled image, or one vertical gradient per column when that
 * image did not load.
 */
#include "fluentqt/extra/huepanel.h"

#include "fluentqt/extra/colorhsv.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace FluentQt {

HuePanel::HuePanel(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_huePixmap(QStringLiteral(":/fluentqt/images/color_dialog/HuePanel.png"))
{
    setFixedSize(256, 256);
    setColor(color);
}

void HuePanel::setColor(const QColor &color)
{
    const QColor c = normalizedColor(color);
    const int hue = boundedHue(c);
    const int saturation = qBound(0, c.hsvSaturation(), 255);
    m_color = hsvColor(hue, saturation, 255, c.alpha());
    // For example, hue 180 and saturation 128 on 256×256 give x = round(256·180/359) = 128 and y =
    // round(256·127/255) = 127.
    m_pickerPosition = QPoint(qRound(width() * hue / 359.0), qRound(height() * (255 - saturation) / 255.0));
    update();
}

void HuePanel::pickAt(const QPointF &pos)
{
    // Clamped so that dragging outside the widget pins the ring to the nearest edge.
    const qreal x = qBound<qreal>(0, pos.x(), width());
    const qreal y = qBound<qreal>(0, pos.y(), height());
    m_pickerPosition = QPoint(qRound(x), qRound(y));
    // The inverse of setColor's mapping: x = 128 gives hue round(0.5·359) = 180, and y = 127 gives
    // saturation round(129/256·255) = 128. Alpha is kept from the previous colour.
    const int hue = qRound(qBound(0.0, x / width(), 1.0) * 359);
    const int saturation = qRound(qBound(0.0, (height() - y) / height(), 1.0) * 255);
    m_color = hsvColor(hue, saturation, 255, m_color.alpha());
    update();
    emit colorChanged(m_color);
}

void HuePanel::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->position());
    QWidget::mousePressEvent(event);
}

void HuePanel::mouseMoveEvent(QMouseEvent *event)
{
    pickAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void HuePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5.6, 5.6);
    painter.setClipPath(clip);
    if (!m_huePixmap.isNull()) {
        painter.drawPixmap(rect(), m_huePixmap);
    } else {
        const int w = width();
        for (int i = 0; i < w; ++i) {
            // Spreads hue from 0 in the leftmost column to 359 in the rightmost; max(w − 1, 1)
            // keeps the divisor at least 1.
            const int hue = qBound(0, qRound(double(i) / std::max(w - 1, 1) * 359), 359);
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, QColor::fromHsv(hue, 255, 255));
            gradient.setColorAt(1, QColor::fromHsv(hue, 0, 255));
            painter.fillRect(QRect(i, 0, 1, height()), gradient);
        }
    }
    // Clipping is turned off so the border and the ring are drawn without the rounded clip.
    painter.setClipping(false);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 15), 2.4));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5.6, 5.6);

    // A ring that stays visible on the colour under it.
    const int hue = boundedHue(m_color);
    QColor ring = Qt::black;
    // With numbers: a near-white ring is used when saturation is at most 153 and hue is 0–40 or
    // 180–359. Hue 60 at saturation 100 therefore keeps the black ring.
    if (m_color.hsvSaturation() <= 153 && (hue <= 40 || hue >= 180))
        ring = QColor(255, 253, 254);
    painter.setPen(QPen(ring, 3));
    // A ring of radius 8 centred on the picked point, so it can reach past the widget's edge.
    painter.drawEllipse(QPointF(m_pickerPosition), 8, 8);
}

} // namespace FluentQt

#include "moc_huepanel.cpp"
