/*
 * Draws a fixed 26×33 tool button with an I-beam cursor, painting an up arrow and a down arrow
 * stacked around its vertical centre.
 */
#include "fluentqt/extra/compactspinbutton.h"

#include "fluentqt/extra/spinicontype.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QPainter>

namespace FluentQt {

CompactSpinButton::CompactSpinButton(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(26, 33);
    setCursor(Qt::IBeamCursor);
    setStyleName(this, QStringLiteral("CompactSpinButton"));
}

void CompactSpinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Both 9 px arrows share x (width − 10) / 2, which is 8 for 26 px. For 33 px of height the up
    // arrow spans 8.5 to 17.5 and the down arrow 16.5 to 25.5, so they overlap by 1 px.
    const double x = (width() - 10) * 0.5;
    const QRectF source(0, 0, 9, 9);
    painter.drawPixmap(QRectF(x, height() * 0.5 - 9 + 1, 9, 9), spinIconPixmap(SpinIconType::Up, 9), source);
    painter.drawPixmap(QRectF(x, height() * 0.5, 9, 9), spinIconPixmap(SpinIconType::Down, 9), source);
}

} // namespace FluentQt

#include "moc_compactspinbutton.cpp"
