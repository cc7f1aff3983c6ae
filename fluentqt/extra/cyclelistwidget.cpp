/*
 * Implements a picker column that keeps the chosen row in the middle of m_visibleNumber visible
 * rows. setItems either lists the items twice, when there are more items than visible rows, so the
 * column can wrap, or lists them once, padded at both ends with empty disabled rows. Keys, the
 * wheel, the hover buttons and clicks all go through setCurrentIndex, which clamps or wraps the
 * index, and then the scrollToItem override. That override animates the hidden smooth scroll bar
 * to centre the row and emits the change signals. stepTo switches to a fast linear animation while
 * a scroll button is held.
 */
#include "fluentqt/extra/cyclelistwidget.h"

#include "fluentqt/extra/scrollbutton.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/smoothscrollbar.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace FluentQt {

namespace {
// Height of the up and down buttons laid over the top and bottom of the column.
constexpr int kScrollButtonHeight = 34;
// Below this gap between two steps a held scroll button steps quickly and linearly.
constexpr qint64 kRepeatGapMs = 200;
} // namespace

CycleListWidget::CycleListWidget(const QStringList &items, const QSize &itemSize, Qt::Alignment alignment,
                                 QWidget *parent)
    : QListWidget(parent)
    , m_itemSize(itemSize)
    , m_alignment(alignment)
{
    m_upButton = new ScrollButton(FluentIcon::Up, this);
    m_downButton = new ScrollButton(FluentIcon::ChevronDown, this);
    m_vScrollBar = new SmoothScrollBar(Qt::Vertical, this);
    // Measures the time between steps for stepTo.
    m_stepTimer.start();

    setProperty("cycleColumn", true);
    setStyleName(this, QStringLiteral("CycleListWidget"));
    setStyleSource(this, StyleSourceId::TimePicker);

    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setFixedHeight(0);

    m_vScrollBar->bindScrollArea(this, Qt::Vertical);
    m_vScrollBar->setScrollAnimation(m_scrollDuration, QEasingCurve::OutCubic);
    // The scroll bar is never shown; it only drives the animated scrolling.
    m_vScrollBar->setForceHidden(true);

    connect(this, &QListWidget::itemClicked, this, &CycleListWidget::onItemClicked);
    connect(m_upButton, &QToolButton::clicked, this, &CycleListWidget::scrollUp);
    connect(m_downButton, &QToolButton::clicked, this, &CycleListWidget::scrollDown);
    for (ScrollButton *button : {m_upButton, m_downButton}) {
        // Held buttons repeat after 500 ms, then every 50 ms, which is below kRepeatGapMs, so held
        // stepping uses the fast animation.
        button->setAutoRepeatDelay(500);
        button->setAutoRepeatInterval(50);
    }

    // Filtering its own events lets eventFilter take Up and Down before QListWidget handles them.
    installEventFilter(this);
    setItems(items);

    setScrollButtonRepeatEnabled(true);
    m_upButton->hide();
    m_downButton->hide();
}

QListWidgetItem *CycleListWidget::appendRow(const QString &text, bool enabled)
{
    auto *row = new QListWidgetItem(text, nullptr, QListWidgetItem::Type);
    row->setSizeHint(m_itemSize);
    row->setTextAlignment(m_alignment | Qt::AlignVCenter);
    // Padding rows get no flags, so they cannot be selected and onItemClicked ignores them.
    if (!enabled)
        row->setFlags(Qt::NoItemFlags);
    addItem(row);
    return row;
}

void CycleListWidget::setItems(const QStringList &items)
{
    m_items = items;
    clear();
    const int n = int(items.size());
    // Wrapping needs more items than visible rows; for example, with 5 visible rows 12 items wrap
    // and 4 do not.
    m_cycle = n > m_visibleNumber;
    // Sized first, so the scroll range the jumps below rely on matches the final column.
    setFixedSize(m_itemSize.width() + 8, m_itemSize.height() * m_visibleNumber);
    if (m_cycle) {
        for (int copy = 0; copy < 2; ++copy)
            for (const QString &text : items)
                appendRow(text, true);
        // The first row of the second copy is current and the view is scrolled to centre it: with
        // 12 items and 5 rows, row 12 is current and row 10 is at the top.
        m_currentIndex = n;
        QListWidget::scrollToItem(item(qMax(n - m_visibleNumber / 2, 0)), QAbstractItemView::PositionAtTop);
    } else {
        const int half = m_visibleNumber / 2;
        for (int i = 0; i < half; ++i)
            appendRow(QString(), false);
        for (const QString &text : items)
            appendRow(text, true);
        for (int i = 0; i < half; ++i)
            appendRow(QString(), false);
        // The padding rows come first, so row half holds item 0. With 5 rows, half is 2 and item 0
        // sits centred under two blank rows.
        m_currentIndex = half;
        setCurrentRow(half, QItemSelectionModel::NoUpdate);
    }
}

void CycleListWidget::setCurrentIndex(int index)
{
    const int rows = count();
    // An empty list resets the index to 0 and selects nothing.
    if (rows == 0) {
        m_currentIndex = 0;
        return;
    }
    if (!m_cycle) {
        const int half = m_visibleNumber / 2;
        // Without wrapping, the index is clamped to the real items, rows half to items − 1 + half;
        // for example, 4 items and 5 rows allow rows 2 to 5.
        m_currentIndex = qMax(half, qMin(index, int(m_items.size()) - 1 + half));
        setCurrentRow(m_currentIndex, QItemSelectionModel::NoUpdate);
        return;
    }
    // An index beyond the rows would leave no current row and send later steps further out.
    index = qBound(0, index, rows - 1);
    const int half = rows / 2;
    // An index within margin rows of either end of the doubled list jumps to the same item in the
    // other copy. For 12 items (24 rows) and 5 visible, margin is 3 and half is 12: index 21
    // becomes 9 and index 2 becomes 14.
    const int margin = (m_visibleNumber + 1) / 2;
    m_currentIndex = index;
    if (index >= rows - margin) {
        m_currentIndex = half + index - rows;
        // The base QListWidget scroll, not the animated override, centres the neighbouring row in
        // the other copy, so the animated scroll that follows covers just one row.
        QListWidget::scrollToItem(item(qMax(m_currentIndex - 1, 0)), QAbstractItemView::PositionAtCenter);
    } else if (index <= margin - 1) {
        m_currentIndex = half + index;
        QListWidget::scrollToItem(item(qMin(rows - 1, m_currentIndex + 1)), QAbstractItemView::PositionAtCenter);
    }
    setCurrentRow(m_currentIndex, QItemSelectionModel::NoUpdate);
}

void CycleListWidget::stepTo(int index)
{
    // restart returns the milliseconds since the previous step and starts timing the next one.
    const qint64 sinceLast = m_stepTimer.restart();
    // Only a held button stepping faster than kRepeatGapMs gets the 100 ms linear animation;
    // single clicks, keys and the wheel use m_scrollDuration with OutQuad.
    if ((m_upButton->isDown() || m_downButton->isDown()) && sinceLast < kRepeatGapMs)
        m_vScrollBar->setScrollAnimation(100, QEasingCurve::Linear);
    else
        m_vScrollBar->setScrollAnimation(m_scrollDuration, QEasingCurve::OutQuad);
    // setCurrentIndex may first jump to the other copy; the animation then runs to the resulting
    // current row.
    setCurrentIndex(index);
    scrollToItem(currentItem());
}

void CycleListWidget::scrollDown()
{
    stepTo(m_currentIndex + 1);
}

void CycleListWidget::scrollUp()
{
    stepTo(m_currentIndex - 1);
}

void CycleListWidget::scrollToItem(QListWidgetItem *item, QAbstractItemView::ScrollHint)
{
    if (!item)
        return;
    // This scroll offset puts the row in the middle by placing row − visible/2 at the top. For row
    // 12 and 5 rows of 30 px, it is (12 − 2) × 30 = 360.
    const int target = (row(item) - m_visibleNumber / 2) * item->sizeHint().height();
    m_vScrollBar->scrollTo(target, true);
    // The row stays current but is left unselected.
    clearSelection();
    item->setSelected(false);
    emit cycleCurrentItemChanged(item);
    emit currentItemChanged(item);
}

void CycleListWidget::scrollToItem(QListWidgetItem *item)
{
    // The one-argument form, used by stepTo and clicks, always goes through the animated override
    // above.
    scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void CycleListWidget::onItemClicked(QListWidgetItem *item)
{
    // Clicks on padding rows, which have no flags, are ignored.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    setCurrentIndex(row(item));
    scrollToItem(currentItem());
}

void CycleListWidget::setSelectedItem(const QString &text)
{
    // A null string is ignored; an empty string is searched for like any other text.
    if (text.isNull())
        return;
    const QList<QListWidgetItem *> matches = findItems(text, Qt::MatchExactly);
    if (matches.isEmpty())
        return;
    // When the column wraps, the text appears in both copies, and the second match is taken.
    QListWidgetItem *match = matches.size() >= 2 ? matches.at(1) : matches.at(0);
    setCurrentIndex(row(match));
    // This uses the base scroll, so no change signals are emitted here.
    QListWidget::scrollToItem(currentItem(), QAbstractItemView::PositionAtCenter);
}

void CycleListWidget::setItemSize(const QSize &size)
{
    // Invalid sizes are ignored; a new size rebuilds every row and resets the current index.
    if (!size.isValid() || size == m_itemSize)
        return;
    m_itemSize = size;
    setItems(m_items);
}

void CycleListWidget::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    // The padding rows get the new alignment too.
    for (int i = 0; i < count(); ++i)
        item(i)->setTextAlignment(alignment | Qt::AlignVCenter);
}

void CycleListWidget::setVisibleNumber(int visibleNumber)
{
    // At least one row is kept; a new count rebuilds the list, because wrapping and padding depend
    // on it.
    visibleNumber = qMax(1, visibleNumber);
    if (visibleNumber == m_visibleNumber)
        return;
    m_visibleNumber = visibleNumber;
    setItems(m_items);
}

void CycleListWidget::setScrollDuration(int durationMs)
{
    // Negative durations become 0.
    m_scrollDuration = qMax(0, durationMs);
    m_vScrollBar->setScrollAnimation(m_scrollDuration, QEasingCurve::OutCubic);
}

void CycleListWidget::setScrollButtonRepeatEnabled(bool enabled)
{
    if (enabled == m_scrollButtonRepeatEnabled)
        return;
    m_scrollButtonRepeatEnabled = enabled;
    m_upButton->setAutoRepeat(enabled);
    m_downButton->setAutoRepeat(enabled);
}

bool CycleListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only Up and Down are taken here; other keys go on to QListWidget.
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down) {
            stepTo(m_currentIndex + 1);
            return true;
        }
        if (key == Qt::Key_Up) {
            stepTo(m_currentIndex - 1);
            return true;
        }
    }
    return QListWidget::eventFilter(watched, event);
}

void CycleListWidget::wheelEvent(QWheelEvent *event)
{
    // Each wheel event moves one step whatever the size of its delta; a zero y delta counts as up.
    stepTo(event->angleDelta().y() < 0 ? m_currentIndex + 1 : m_currentIndex - 1);
    event->accept();
}

void CycleListWidget::enterEvent(QEnterEvent *event)
{
    QListWidget::enterEvent(event);
    // The scroll buttons show only while the pointer is over the column.
    m_upButton->show();
    m_downButton->show();
}

void CycleListWidget::leaveEvent(QEvent *event)
{
    QListWidget::leaveEvent(event);
    m_upButton->hide();
    m_downButton->hide();
}

void CycleListWidget::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // The buttons span the full width and cover the first and last 34 px of the column.
    m_upButton->resize(width(), kScrollButtonHeight);
    m_downButton->resize(width(), kScrollButtonHeight);
    m_upButton->move(0, 0);
    m_downButton->move(0, height() - kScrollButtonHeight);
}

} // namespace FluentQt

#include "moc_cyclelistwidget.cpp"
