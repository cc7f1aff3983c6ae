/*
 * Restricts a scroll area to one direction: both native bars stay off, the overlay bar for the
 * other direction is force-hidden, and input for that direction is turned aside. The orientation
 * can change later, and each change reapplies the same settings.
 */
#include "fluentqt/widgets/singledirectionscrollarea.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/scrollbar.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace FluentQt {

SingleDirectionScrollArea::SingleDirectionScrollArea(QWidget *parent)
    : SingleDirectionScrollArea(Qt::Vertical, parent)
{
}

SingleDirectionScrollArea::SingleDirectionScrollArea(Qt::Orientation orientation, QWidget *parent)
    : ScrollArea(parent)
    , m_orientation(orientation)
{
    setStyleName(this, QStringLiteral("SingleDirectionScrollArea"));
    applyOrientation();
}

void SingleDirectionScrollArea::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    applyOrientation();
}

void SingleDirectionScrollArea::applyOrientation()
{
    QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool vertical = m_orientation == Qt::Vertical;
    // Either overlay bar may be absent, so each is checked before it is hidden or shown.
    if (vScrollBar())
        vScrollBar()->setForceHidden(!vertical);
    if (hScrollBar())
        hScrollBar()->setForceHidden(vertical);
}

void SingleDirectionScrollArea::wheelEvent(QWheelEvent *event)
{
    if (m_orientation == Qt::Horizontal && horizontalScrollBar()) {
        const QPoint angle = event->angleDelta();
        // A plain vertical wheel also scrolls sideways: angleDelta (0, -120) gives delta -120 and
        // moves the bar 120 to the right.
        const int delta = angle.x() != 0 ? angle.x() : angle.y();
        if (delta != 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::wheelEvent(event);
}

void SingleDirectionScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (m_orientation == Qt::Vertical && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // A vertical area ignores Left and Right, so those keys go on to the parent instead of
        // being used here.
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace FluentQt

#include "moc_singledirectionscrollarea.cpp"
