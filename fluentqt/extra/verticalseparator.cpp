#include "fluentqt/extra/verticalseparator.h"

#include "fluentqt/extra/separatorpen.h"

#include <QPainter>

namespace FluentQt {

VerticalSeparator::VerticalSeparator(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(3);
    // Named for style sheets but deliberately not registered: no template draws it.
    setProperty("fqw", QStringLiteral("VerticalSeparator"));
}

void VerticalSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(separatorLineColor());
    painter.drawLine(1, 0, 1, height());
}

} // namespace FluentQt

#include "moc_verticalseparator.cpp"
