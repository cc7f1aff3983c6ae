/*
 * Gives a scroll area a pair of overlay smooth bars and handles its viewport's wheel events. Each
 * wheel event goes either to a bar's animated scrollValue or to the matching SmoothScrollEngine,
 * which spreads it over timed steps. Events at a bar's end are left unhandled.
 */
#include "fluentqt/widgets/smoothscrolldelegate.h"

#include "fluentqt/widgets/smoothscrollbar.h"
#include "fluentqt/widgets/smoothscrollengine.h"

#include <QAbstractItemView>
#include <QListView>
#include <QScrollBar>
#include <QWheelEvent>

namespace FluentQt {

SmoothScrollDelegate::SmoothScrollDelegate(QAbstractScrollArea *parent, bool useAni)
    : QObject(parent)
    , m_widget(parent)
    , m_useAni(useAni)
{
    m_vScrollBar = new SmoothScrollBar(Qt::Vertical, parent);
    m_hScrollBar = new SmoothScrollBar(Qt::Horizontal, parent);
    m_vScrollBar->bindScrollArea(parent, Qt::Vertical);
    m_hScrollBar->bindScrollArea(parent, Qt::Horizontal);

    m_verticalEngine = new SmoothScrollEngine(parent, Qt::Vertical, this);
    m_horizontalEngine = new SmoothScrollEngine(parent, Qt::Horizontal, this);
    m_verticalEngine->setSmoothMode(m_smoothMode);
    m_horizontalEngine->setSmoothMode(m_smoothMode);

    // With no area, the bars and engines still exist but no policy or event filter is installed.
    if (!parent)
        return;
    parent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (auto *view = qobject_cast<QAbstractItemView *>(parent)) {
        // Per-pixel mode lets wheel deltas move item views by pixels rather than by whole items.
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        if (qobject_cast<QListView *>(parent)) {
            // List views keep their native horizontal bar on but styled to zero height, so it
            // takes no space.
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (QScrollBar *bar = view->horizontalScrollBar())
                bar->setStyleSheet(QStringLiteral("QScrollBar:horizontal{height:0px;}"));
        }
    }
    if (QWidget *viewport = parent->viewport())
        viewport->installEventFilter(this);
}

void SmoothScrollDelegate::setSmoothMode(SmoothMode mode)
{
    if (mode == m_smoothMode)
        return;
    m_smoothMode = mode;
    m_verticalEngine->setSmoothMode(mode);
    m_horizontalEngine->setSmoothMode(mode);
}

bool SmoothScrollDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel || !m_widget || watched != m_widget->viewport())
        return QObject::eventFilter(watched, event);
    if (!m_vScrollBar || !m_hScrollBar)
        return false;

    auto *wheel = static_cast<QWheelEvent *>(event);
    const int y = wheel->angleDelta().y();
    const int x = wheel->angleDelta().x();
    // A negative delta scrolls toward the maximum, so a bar already at its maximum with delta -120
    // counts as at the end; a zero delta never does.
    auto atEnd = [](const ScrollBar *bar, int delta) {
        return (delta < 0 && bar->value() == bar->maximum()) || (delta > 0 && bar->value() == bar->minimum());
    };
    if (atEnd(m_vScrollBar, y) || atEnd(m_hScrollBar, x))
        return false;

    // Vertical wins: an event with both deltas only scrolls vertically. The delta is negated, so a
    // wheel up of 120 lowers the value by 120.
    if (y != 0) {
        if (m_useAni)
            m_vScrollBar->scrollValue(-y);
        else
            m_verticalEngine->wheelEvent(wheel);
    } else if (x != 0) {
        if (m_useAni)
            m_hScrollBar->scrollValue(-x);
        else
            m_horizontalEngine->wheelEvent(wheel);
    }
    event->accept();
    return true;
}

} // namespace FluentQt

#include "moc_smoothscrolldelegate.cpp"
