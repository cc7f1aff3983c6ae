/*
 * Flow layout that splits the available width into equal columns: as many as fit at the minimum
 * item width, each as wide as its share, capped by an optional maximum. Items fill rows left to
 * right and wrap once a row is full; each row is as tall as its tallest item. Setters clamp their
 * input and invalidate only when the stored value changes.
 */
#include "fluentqt/widgets/adaptiveflowlayout.h"

namespace FluentQt {

AdaptiveFlowLayout::AdaptiveFlowLayout(QWidget *parent, bool animationEnabled, bool tight)
    : FlowLayout(parent, animationEnabled, tight)
{
}

void AdaptiveFlowLayout::setWidgetMinimumWidth(int width)
{
    // Values below 2 become 1, so 0 or -3 store 1 and the column divisor stays positive.
    const int value = width < 2 ? 1 : width;
    if (value == m_widgetMinimumWidth)
        return;
    m_widgetMinimumWidth = value;
    invalidate();
}

void AdaptiveFlowLayout::setWidgetMaximumWidth(int width)
{
    // Any value below 1 means no cap and is stored as -1, so 0 and -5 both clear it.
    const int value = width < 1 ? -1 : width;
    if (value == m_widgetMaximumWidth)
        return;
    m_widgetMaximumWidth = value;
    invalidate();
}

void AdaptiveFlowLayout::clearWidgetMaximumWidth()
{
    setWidgetMaximumWidth(-1);
}

int AdaptiveFlowLayout::doLayout(const QRect &rect, bool move)
{
    const QMargins m = contentsMargins();
    const int spacing = horizontalSpacing();
    const int available = qMax(0, rect.width() - m.left() - m.right());
    int columns = 1;
    // E.g. available 640, minimum 200, spacing 10: (10 + 640) / 210 = 3 columns; at least one
    // always.
    if (m_widgetMinimumWidth + spacing > 0)
        columns = qMax(1, (spacing + available) / (m_widgetMinimumWidth + spacing));
    // With those numbers, (640 - 2 × 10) / 3 = 206 px per item; one column takes the whole width.
    int itemWidth = columns > 1 ? (available - (columns - 1) * spacing) / columns : available;
    if (m_widgetMaximumWidth > 0)
        itemWidth = qMin(itemWidth, m_widgetMaximumWidth);

    int x = rect.x() + m.left();
    int y = rect.y() + m.top();
    int rowHeight = 0;
    int inRow = 0;
    bool changed = false;
    for (int i = 0; i < m_itemList.size(); ++i) {
        QLayoutItem *item = m_itemList.at(i);
        if (isSkipped(item))
            continue;
        // A row wraps once it holds columns items.
        if (inRow == columns) {
            x = rect.x() + m.left();
            y += rowHeight + verticalSpacing();
            rowHeight = 0;
            inRow = 0;
        }
        // Only the height comes from the item; every item gets the column width.
        const int height = itemSize(item).height();
        if (move)
            changed = placeItem(i, item, QRect(x, y, itemWidth, height)) || changed;
        x += itemWidth + spacing;
        rowHeight = qMax(rowHeight, height);
        ++inRow;
    }
    if (animationEnabled() && changed)
        restartAnimations();
    // Height from the top of rect to the last row's bottom plus the bottom margin; with no items
    // it is just the two margins.
    return y + rowHeight + m.bottom() - rect.y();
}

} // namespace FluentQt

#include "moc_adaptiveflowlayout.cpp"
