/*
 * A layout that stacks visible widgets top to bottom at the full inner width, keeping each
 * widget's own height. The layout watches each widget it holds through an event filter, so when a
 * widget changes height alone, the host widget grows or shrinks by the same amount. Hidden widgets
 * take no space, and spacing is added only between the widgets that are laid out.
 */
#include "fluentqt/widgets/expandlayout.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace FluentQt {

ExpandLayout::ExpandLayout(QWidget *parent)
    : QLayout(parent)
{
}

ExpandLayout::~ExpandLayout()
{
    // Event filters are removed before deleting each item; deleting a QWidgetItem does not delete
    // its widget.
    while (!m_itemList.isEmpty()) {
        QLayoutItem *item = m_itemList.takeFirst();
        if (item->widget())
            item->widget()->removeEventFilter(this);
        invalidate();
        delete item;
    }
}

void ExpandLayout::addWidget(QWidget *widget)
{
    if (!widget)
        return;
    // Adding a widget that is already held does nothing.
    for (QLayoutItem *item : std::as_const(m_itemList)) {
        if (item->widget() == widget)
            return;
    }
    // addChildWidget makes the widget a child of the layout's parent widget before it is wrapped
    // in an item.
    addChildWidget(widget);
    addItem(new QWidgetItem(widget));
}

void ExpandLayout::addItem(QLayoutItem *item)
{
    if (!item)
        return;
    m_itemList.append(item);
    if (item->widget())
        item->widget()->installEventFilter(this);
    invalidate();
}

QLayoutItem *ExpandLayout::itemAt(int index) const
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.at(index) : nullptr;
}

QLayoutItem *ExpandLayout::takeAt(int index)
{
    if (index < 0 || index >= m_itemList.size())
        return nullptr;
    QLayoutItem *item = m_itemList.takeAt(index);
    if (item->widget())
        item->widget()->removeEventFilter(this);
    invalidate();
    return item;
}

int ExpandLayout::count() const
{
    return m_itemList.size();
}

QSize ExpandLayout::minimumSize() const
{
    // Starting at (-1, -1) lets expandedTo take the first item's size. With no items the result is
    // (-1, -1) plus the margins.
    QSize size(-1, -1);
    for (QLayoutItem *item : m_itemList)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ExpandLayout::sizeHint() const
{
    return minimumSize();
}

Qt::Orientations ExpandLayout::expandingDirections() const
{
    return Qt::Vertical;
}

bool ExpandLayout::hasHeightForWidth() const
{
    return true;
}

int ExpandLayout::heightForWidth(int width) const
{
    // Runs the layout pass without moving anything; because the rect starts at y 0, the returned
    // value is the total height.
    return doLayout(QRect(0, 0, width, 0), false);
}

void ExpandLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int ExpandLayout::doLayout(const QRect &rect, bool move) const
{
    const QMargins m = contentsMargins();
    const int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    // Margins wider than the rect would give a negative width, so it is clamped to 0.
    const int width = qMax(0, rect.width() - m.left() - m.right());
    bool first = true;
    for (QLayoutItem *item : m_itemList) {
        QWidget *widget = item->widget();
        if (!widget || widget->isHidden())
            continue;
        if (!first)
            y += spacing();
        first = false;
        if (move)
            widget->setGeometry(QRect(x, y, width, widget->height()));
        y += widget->height();
    }
    // Example: top and bottom margins of 10, spacing 6, and visible widgets 30 and 40 high give y
    // = 10 + 30 + 6 + 40 = 86, so 96 is returned.
    return y + m.bottom() - rect.y();
}

bool ExpandLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        bool held = false;
        for (QLayoutItem *item : std::as_const(m_itemList))
            held = held || item->widget() == watched;
        QWidget *host = parentWidget();
        if (held && host) {
            auto *resize = static_cast<QResizeEvent *>(event);
            const QSize delta = resize->size() - resize->oldSize();
            // Only a change in height alone resizes the host, by the same delta: a widget going
            // from 40 to 60 px high adds 20 px. Any resize that also changes width is ignored.
            if (delta.height() != 0 && delta.width() == 0)
                host->resize(host->width(), host->height() + delta.height());
        }
    }
    return QLayout::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_expandlayout.cpp"
