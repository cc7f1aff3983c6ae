/*
 * Paints the badge as a 4 x 4 filled circle in its level's background colour, with no outline and
 * no text.
 */
#include "fluentqt/widgets/dotinfobadge.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QPainter>

namespace FluentQt {

DotInfoBadge::DotInfoBadge(InfoLevel level, QWidget *parent)
    : InfoBadge(parent)
{
    setLevel(level);
    setFixedSize(4, 4);
    // Empties the text, because paintEvent draws only the dot.
    setText(QString());
    setStyleName(this, QStringLiteral("DotInfoBadge"));
}

void DotInfoBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawEllipse(rect());
}

} // namespace FluentQt

#include "moc_dotinfobadge.cpp"
