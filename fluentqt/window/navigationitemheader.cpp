/*
 * Draws a section caption for the navigation panel in 12 px grey text, 16 px from the left. While
 * compact it shrinks to 40 by 0 and hides, so it takes no room. Mouse presses and releases are
 * ignored so they reach the parent, and enter and leave events do nothing.
 */
#include "fluentqt/window/navigationitemheader.h"

#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace FluentQt {

NavigationItemHeader::NavigationItemHeader(const QString &text, QWidget *parent)
    : NavigationWidget(false, parent)
    , m_text(text)
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setCursor(Qt::ArrowCursor);
    // Starts in the compact shape, zero height and hidden, until setCompacted(false) gives it 312
    // by 30 and shows it.
    setFixedSize(40, 0);
    hide();
}

void NavigationItemHeader::setText(const QString &text)
{
    m_text = text;
    update();
}

void NavigationItemHeader::setCompacted(bool compacted)
{
    storeCompacted(compacted);
    if (compacted)
        setFixedSize(40, 0);
    else
        setFixedSize(312, 30);
    setVisible(!compacted);
    update();
}

// A caption is no button: presses go on to the parent, and it keeps no hover state.
void NavigationItemHeader::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}

void NavigationItemHeader::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}

void NavigationItemHeader::enterEvent(QEnterEvent *) {}

void NavigationItemHeader::leaveEvent(QEvent *) {}

void NavigationItemHeader::paintEvent(QPaintEvent *)
{
    // Nothing is drawn while compact, hidden or collapsed to zero height.
    if (isCompacted() || height() < 1 || !isVisible())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(isDarkThemeNow() ? QColor(160, 160, 160) : QColor(96, 96, 96));
    painter.drawText(QRectF(16, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace FluentQt

#include "moc_navigationitemheader.cpp"
