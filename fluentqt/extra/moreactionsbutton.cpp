/*
 * Draws the more-actions button as its base command button with three theme-colored dots centered
 * on top, fixed at 40 by 34 pixels.
 */
#include "fluentqt/extra/moreactionsbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

MoreActionsButton::MoreActionsButton(QWidget *parent)
    : CommandButton(parent)
{
    setStyleName(this, QStringLiteral("MoreActionsButton"));
    setToolTip(tr("More"));
    setFixedSize(40, 34);
}

QSize MoreActionsButton::sizeHint() const
{
    return QSize(40, 34);
}

void MoreActionsButton::clearState()
{
    clearPressAndHover();
    setDown(false);
    // Clearing WA_UnderMouse drops the hover look even though the pointer has sent no leave.
    setAttribute(Qt::WA_UnderMouse, false);
    update();
}

void MoreActionsButton::paintEvent(QPaintEvent *event)
{
    CommandButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The dots fade to 43% opacity when disabled and 63% while pressed.
    QColor dot = themedColor(Qt::black, Qt::white);
    if (!isEnabled())
        dot.setAlphaF(0.43);
    else if (isDown())
        dot.setAlphaF(0.63);
    painter.setBrush(dot);
    const int cx = width() / 2;
    const int cy = height() / 2;
    // Dots of radius 1.5 sit 7 px apart around the center.
    for (const int dx : {-7, 0, 7})
        painter.drawEllipse(QPointF(cx + dx, cy), 1.5, 1.5);
}

} // namespace FluentQt

#include "moc_moreactionsbutton.cpp"
