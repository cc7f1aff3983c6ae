/*
 * Reports the hint of an empty area until the first show, then calls updateGeometry so the layout
 * asks again and gets the base hint.
 */
#include "app/ddcardscrollarea.h"

DdCardScrollArea::DdCardScrollArea(QWidget *parent)
    : FluentQt::ScrollArea(parent)
{
}

QSize DdCardScrollArea::sizeHint() const
{
    if (m_shown)
        return FluentQt::ScrollArea::sizeHint();
    // What QScrollArea reports without a widget.
    const int f = 2 * frameWidth();
    const int h = fontMetrics().height();
    // With a 16-pixel font and a 1-pixel frame this is 194 by 130.
    return QSize(12 * h + f, 8 * h + f);
}

void DdCardScrollArea::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        updateGeometry();
    }
    FluentQt::ScrollArea::showEvent(event);
}
