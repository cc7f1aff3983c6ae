#include "fluentqt/extra/horizontalseparator.h"

#include "fluentqt/extra/separatorpen.h"

#include <QPainter>

namespace FluentQt {

HorizontalSeparator::HorizontalSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(3);
    // Named for style sheets but deliberately not registered: no template draws it.
    setProperty("fqw", QStringLiteral("HorizontalSeparator"));
}

void HorizontalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(separatorLineColor());
    painter.drawLine(0, 1, width(), 1);
}

} // namespace FluentQt

#include "moc_horizontalseparator.cpp"
