/*
 * Shows the rows of a menu and keeps its own fixed size fitted to them, clamped to the room on the
 * screen at a point for a given animation type. availableGeometryAt picks the screen,
 * menuViewSizeAt turns it into the largest view allowed, adjustSizeAt sums the row size hints and
 * fixes the size, and visibleHeightAt measures the same height without resizing so that callers
 * can choose a direction. Inserting or removing rows, changing the item height or changing the
 * margins re-runs adjustSizeAt at (0, 0) with None. The size then fits the screen at the origin
 * until a caller sizes the view for a real point.
 */
#include "fluentqt/widgets/menuactionlistwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/shortcutmenuitemdelegate.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace FluentQt {

QRect availableGeometryAt(const QPoint &pos)
{
    if (QScreen *screen = QGuiApplication::screenAt(pos))
        return screen->availableGeometry();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect();
}

MenuActionListWidget::MenuActionListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_MouseTracking);
    // The base setter is called by name so that construction sets the 6 px top and bottom margins
    // without running this class's re-fit; adjustSizeAt later adds those margins to the height.
    QAbstractScrollArea::setViewportMargins(0, 6, 0, 6);
    setTextElideMode(Qt::ElideNone);
    setDragEnabled(false);
    setIconSize(QSize(14, 14));
    // With both scroll bars off they take no width or height from the rows; the view is sized to
    // its rows instead.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The item delegate paints each row; the smooth scroll delegate is kept in m_scrollDelegate
    // and is reachable through scrollDelegate().
    setItemDelegate(new ShortcutMenuItemDelegate(this));
    m_scrollDelegate = new SmoothScrollDelegate(this, false);
    setStyleName(this, QStringLiteral("MenuActionListWidget"));
}

void MenuActionListWidget::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListWidget::rowsInserted(parent, start, end);
    // New rows change the summed height and perhaps the widest hint, so the view is re-fitted.
    adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

void MenuActionListWidget::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
    adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

// Worked example for a screen with available top 0 and bottom 1079 and a point at y 300: a
// drop-down gets 1079 - 300 - 10 = 769, a pull-up gets 300 - 0 - 28 = 272. The floor of 1 keeps
// the height positive when the point lies at the screen edge.
QSize menuViewSizeAt(const QPoint &pos, MenuAnimationType type)
{
    const QRect r = availableGeometryAt(pos);
    int height = 0;
    switch (type) {
    case MenuAnimationType::DropDown:
    case MenuAnimationType::FadeInDropDown:
        height = std::max(1, r.bottom() - pos.y() - 10);
        break;
    case MenuAnimationType::PullUp:
    case MenuAnimationType::FadeInPullUp:
        height = std::max(1, pos.y() - r.top() - 28);
        break;
    default:
        height = r.height() - 100;
        break;
    }
    return QSize(r.width() - 100, height);
}

QSize MenuActionListWidget::availableSizeAt(const QPoint &pos, MenuAnimationType type) const
{
    return menuViewSizeAt(pos, type);
}

// Width starts at -1 and becomes the widest hint; height also starts at -1, so three 28 px rows
// sum to 83. Adding the 6 + 6 margins and 3 gives 98, capped at the available height. The width
// gains the side margins plus 2, is capped at the available width, and is never below
// minimumWidth(). A positive row limit caps the height further, for example 5 * 28 + 12 + 3 = 155.
void MenuActionListWidget::adjustSizeAt(const QPoint &pos, MenuAnimationType type)
{
    int width = -1;
    int height = -1;
    for (int i = 0; i < count(); ++i) {
        const QSize hint = item(i)->sizeHint();
        width = std::max(width, hint.width());
        height = std::max(1, height + hint.height());
    }
    const QSize available = availableSizeAt(pos, type);
    const QMargins m = viewportMargins();
    width += m.left() + m.right() + 2;
    height += m.top() + m.bottom();
    height = std::min(available.height(), height + 3);
    width = std::max(minimumWidth(), std::min(available.width(), width));
    if (m_maxVisibleItems > 0)
        height = std::min(height, m_maxVisibleItems * m_itemHeight + m.top() + m.bottom() + 3);
    setFixedSize(width, height);
}

// The default limit of -1 counts every row. The sum of the row hints plus the margins is capped at
// the room for the point and type, and nothing is resized.
int MenuActionListWidget::visibleHeightAt(const QPoint &pos, MenuAnimationType type) const
{
    const int n = m_maxVisibleItems >= 0 ? std::min(m_maxVisibleItems, count()) : count();
    int height = 0;
    for (int i = 0; i < n; ++i)
        height += item(i)->sizeHint().height();
    const QMargins m = viewportMargins();
    height += m.top() + m.bottom();
    return std::min(height, availableSizeAt(pos, type).height());
}

// Rows that carry an item widget keep their own hint; every other row keeps its width and takes
// the new height. The same height returns at once.
void MenuActionListWidget::setItemHeight(int height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem *row = item(i);
        if (!itemWidget(row))
            row->setSizeHint(QSize(row->sizeHint().width(), height));
    }
    adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

// Public wrapper around the protected base setter that re-fits the view, because adjustSizeAt
// reads these margins.
void MenuActionListWidget::setViewportMargins(int left, int top, int right, int bottom)
{
    QAbstractScrollArea::setViewportMargins(left, top, right, bottom);
    adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
}

} // namespace FluentQt

#include "moc_menuactionlistwidget.cpp"
