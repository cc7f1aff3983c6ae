/*
 * Shows the library's tool tip for item-view cells after a delay. An item delegate forwards help
 * events to helpEvent, which stores the cell's text and index and restarts a single-shot timer.
 * The timer runs showToolTip, which reuses or creates the tip in the view's window and places it
 * over the cell. Leaving or hiding the view, pressing in its viewport and scrolling all cancel the
 * tip.
 */
#include "fluentqt/widgets/itemviewtooltipdelegate.h"

#include "fluentqt/widgets/tooltip.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableView>

namespace FluentQt {

ItemViewToolTipDelegate::ItemViewToolTipDelegate(QAbstractItemView *view, int showDelay, int type)
    : QObject(view)
    , m_view(view)
    , m_type(type)
    , m_showDelay(showDelay)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ItemViewToolTipDelegate::showToolTip);
    // Without a view no filters are installed, and showToolTip always returns early.
    if (!view)
        return;
    m_viewKey = view;
    m_viewportKey = view->viewport();
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ItemViewToolTipDelegate::hideToolTip);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemViewToolTipDelegate::hideToolTip);
}

void ItemViewToolTipDelegate::hideToolTip()
{
    m_isEnter = false;
    m_timer.stop();
    if (m_toolTip)
        m_toolTip->hide();
}

bool ItemViewToolTipDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the view may be half destroyed when its last events arrive.
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_viewKey)
            m_isEnter = true;
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched == m_viewKey)
            hideToolTip();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_viewportKey)
            hideToolTip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ItemViewToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &,
                                        const QModelIndex &index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return false;
    const QString text = index.data(Qt::ToolTipRole).toString();
    // With no tooltip text, any pending or visible tip is hidden and the event is left unhandled.
    if (text.isEmpty()) {
        hideToolTip();
        return false;
    }
    m_text = text;
    m_index = index;
    m_isEnter = true;
    // Restarting on each help event means only the last one's delay counts.
    m_timer.start(m_showDelay);
    return true;
}

void ItemViewToolTipDelegate::showToolTip()
{
    if (!m_isEnter || !m_view || m_index.row() < 0 || m_index.column() < 0 || !m_index.model())
        return;
    if (m_toolTip) {
        m_toolTip->setText(m_text);
    } else {
        m_toolTip = new ToolTip(m_text, m_view->window());
        m_toolTip->setDuration(m_toolTipDuration);
    }
    const QRect cell = m_view->visualRect(m_index);
    const QPoint g = m_view->mapToGlobal(cell.topLeft());
    int x = g.x();
    // Example: a cell whose top maps to global y 300 and a 40 px high tip give y 270, so the tip
    // overlaps the cell by 10.
    int y = g.y() - m_toolTip->height() + 10;
    if (m_type == 1) {
        // visualRect is in viewport coordinates but is mapped through the view, so visible headers
        // are added for tables.
        if (auto *table = qobject_cast<QTableView *>(m_view.data())) {
            if (table->verticalHeader() && table->verticalHeader()->isVisible())
                x += table->verticalHeader()->width();
            if (table->horizontalHeader() && table->horizontalHeader()->isVisible())
                y += table->horizontalHeader()->height();
        }
    }
    m_toolTip->move(x, y);
    m_toolTip->show();
}

} // namespace FluentQt

#include "moc_itemviewtooltipdelegate.cpp"
