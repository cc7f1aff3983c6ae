/*
 * Draws the progress as a ring: first a full track circle, then an arc of the bar colour sized by
 * val, and, when text is visible, ringText in the centre. Value, animation, colours and paused or
 * error state all come from ProgressBar; only the geometry, the stroke width and the text belong
 * to the ring.
 */
#include "fluentqt/widgets/progressring.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace FluentQt {

QRectF progressRingArcRect(const QWidget *ring, int strokeWidth)
{
    const double s = strokeWidth;
    // The diameter leaves room for the stroke: a 100x100 ring with stroke 6 gets the rect (3, 3,
    // 94, 94).
    const double d = std::min(ring->width(), ring->height()) - s;
    return QRectF(s / 2.0, ring->height() / 2.0 - d / 2.0, d, d);
}

ProgressRing::ProgressRing(QWidget *parent, bool useAni)
    : ProgressBar(parent, useAni)
{
    // A fainter track (alpha 34) than the bar's default.
    setCustomBackgroundColor(QColor(0, 0, 0, 34), QColor(255, 255, 255, 34));
    setTextVisible(false);
    setFixedSize(100, 100);
    setStyleName(this, QStringLiteral("ProgressRing"));
}

QSize ProgressRing::sizeHint() const
{
    return QSize(100, 100);
}

void ProgressRing::setStrokeWidth(int width)
{
    if (width == m_strokeWidth)
        return;
    // Widths below 2, zero and negative values included, become 1.
    m_strokeWidth = width < 2 ? 1 : width;
    update();
}

QString ProgressRing::ringText() const
{
    if (minimum() >= maximum())
        return QString();
    QLocale loc = locale();
    // Without group separators a value of 1000 is not split into digit groups.
    loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    const double range = double(maximum()) - minimum();
    QString text = format();
    // %m is replaced by the length of the range, not by maximum().
    text.replace(QStringLiteral("%m"), loc.toString(qlonglong(maximum()) - minimum()));
    text.replace(QStringLiteral("%v"), loc.toString(int(val())));
    // Example: range 0..200 with val 50 gives "25" for %p.
    text.replace(QStringLiteral("%p"), loc.toString(int((val() - minimum()) * 100 / range)));
    return text;
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF arc = progressRingArcRect(this, m_strokeWidth);
    QPen pen(trackColor(), m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // Qt arc angles are in 1/16 degree, so 360 * 16 is a full circle.
    painter.drawArc(arc, 0, 360 * 16);
    if (minimum() >= maximum())
        return;
    pen.setColor(barColor());
    painter.setPen(pen);
    // val 25 of a 0..100 range gives 90 degrees; the negative span makes the arc run clockwise
    // from the 90-degree start.
    const int span = int(val() / (double(maximum()) - minimum()) * 360);
    painter.drawArc(arc, 90 * 16, -span * 16);
    if (!isTextVisible())
        return;
    painter.setFont(font());
    painter.setPen(isDarkThemeNow() ? Qt::white : Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, ringText());
}

} // namespace FluentQt

#include "moc_progressring.cpp"
