/*
 * Draws table rows with per-row state. The owning view pushes hover, pressed and selected row
 * numbers into the delegate, and each setter repaints the parent viewport only when the value
 * changes. paint turns that state into a translucent tint, an accent bar in column 0 and a check
 * box, then lets the base delegate draw text and icon with its own highlight cleared. Row height
 * gains m_margin above and below, and paint takes it off again. Tool tips go first to a helper
 * built for an item-view parent, and editing uses a LineEdit.
 */
#include "fluentqt/widgets/tableitemdelegate.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/itemviewtooltipdelegate.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/lineedit.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>
#include <QTableView>
#include <QTreeView>

#include <cmath>

namespace FluentQt {

TableItemDelegate::TableItemDelegate(QObject *parent)
    : TableItemDelegate(parent, -1)
{
}

TableItemDelegate::TableItemDelegate(QObject *parent, int toolTipKind)
    : QStyledItemDelegate(parent)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(parent)) {
        // A negative kind picks 1 for a QTableView parent and 0 for any other view; with a parent
        // that is not an item view, no tool-tip helper exists.
        const int kind = toolTipKind >= 0 ? toolTipKind : (qobject_cast<QTableView *>(view) ? 1 : 0);
        m_tooltipDelegate = new ItemViewToolTipDelegate(view, 100, kind);
    }
}

QColor TableItemDelegate::checkedColor() const
{
    return customColorOrAccent(m_lightCheckedColor, m_darkCheckedColor);
}

void TableItemDelegate::updateParentViewport() const
{
    // The whole viewport is repainted because one row's state changes the look of every cell in
    // that row.
    if (auto *view = qobject_cast<QAbstractItemView *>(parent()); view && view->viewport())
        view->viewport()->update();
}

void TableItemDelegate::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    m_hoverRow = row;
    updateParentViewport();
}

void TableItemDelegate::setPressedRow(int row)
{
    if (row == m_pressedRow)
        return;
    m_pressedRow = row;
    updateParentViewport();
}

void TableItemDelegate::setSelectedRows(const QModelIndexList &indexes)
{
    // The indexes are reduced to row numbers, so the many columns of one row count once.
    QSet<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    // A click selects its row before the view reports the press, so the press of an unchanged
    // selection must still end here or the row would keep its pressed look after the release.
    const bool pressEnds = rows.contains(m_pressedRow);
    if (rows == m_selectedRows && !pressEnds)
        return;
    m_selectedRows = rows;
    if (pressEnds)
        m_pressedRow = -1;
    updateParentViewport();
}

QSize TableItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Adds m_margin above and below; the default 2 makes each row 4 px taller, and paint shrinks
    // the rect by the same amount.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * m_margin);
}

QWidget *TableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // Filled only to get the cell's display text into opt.text for the editor.
    initStyleOption(&opt, index);
    auto *edit = new LineEdit(parent);
    edit->setProperty("transparent", false);
    // A dynamic property does not restyle by itself, so the widget is repolished after it is set
    // and style rules keyed on it apply.
    repolishWidget(edit);
    edit->setText(opt.text);
    edit->setClearButtonEnabled(true);
    return edit;
}

void TableItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (!editor)
        return;
    const QRect rect = option.rect;
    // The editor starts at least 8 px in; in column 0 the width also loses 8, so for x=0 and width
    // 100 it spans 8 to 100.
    const int x = qMax(8, rect.x());
    // Centres the editor's current height in the cell, then setGeometry gives it the full cell
    // height.
    const int y = rect.y() + (rect.height() - editor->height()) / 2;
    const int w = index.column() == 0 ? rect.width() - 8 : rect.width();
    editor->setGeometry(x, y, w, rect.height());
}

bool TableItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // The helper answers first; when it does not handle the event, the generic delegate handling
    // runs.
    if (m_tooltipDelegate && m_tooltipDelegate->helpEvent(event, view, option, index))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

void TableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid() && font.canConvert<QFont>())
        option->font = font.value<QFont>();
    // Black in light theme and white in dark; this is used when the model gives no foreground and
    // always for highlighted text.
    const QColor textColor = isDarkThemeNow() ? QColor(Qt::white) : QColor(Qt::black);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const QColor text = foreground.isValid() && foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                                                 : textColor;
    option->palette.setColor(QPalette::All, QPalette::Text, text);
    option->palette.setColor(QPalette::All, QPalette::HighlightedText, textColor);
}

void TableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    // Takes back the padding that sizeHint added, so backgrounds leave a gap of m_margin between
    // rows.
    opt.rect.adjust(0, m_margin, 0, -m_margin);
    initStyleOption(&opt, index);

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    // Clips to the unshrunk cell, so the overhangs drawn by drawBackground past the cell's side
    // edges are cut off.
    painter->setClipRect(option.rect);

    const int row = index.row();
    const bool selected = m_selectedRows.contains(row);
    const bool pressed = row == m_pressedRow;
    const bool hovered = row == m_hoverRow;
    const auto *view = qobject_cast<const QAbstractItemView *>(parent());
    const bool alternate = view && view->alternatingRowColors() && row % 2 == 0;
    const bool dark = isDarkThemeNow();

    // Pressed beats hover, and hover beats the alternate stripe. For example, a selected, hovered
    // row in dark theme gets white at alpha 25, and an unpressed, unhovered even row with
    // alternating colours gets alpha 5 when it is not selected.
    int alpha = selected ? 17 : 0;
    if (pressed)
        alpha = selected ? (dark ? 15 : 9) : (dark ? 9 : 6);
    else if (hovered)
        alpha = selected ? 25 : 12;
    else if (alternate && !selected)
        alpha = 5;
    const int v = dark ? 255 : 0;
    const QVariant background = index.data(Qt::BackgroundRole);
    // A model background brush replaces the state tint entirely, so such rows show no hover or
    // selection tint.
    if (background.isValid() && background.canConvert<QBrush>())
        painter->setBrush(background.value<QBrush>());
    else
        painter->setBrush(QColor(v, v, v, alpha));
    drawBackground(painter, opt, index);

    if (selected && index.column() == 0)
        drawIndicator(painter, opt, index);
    if (index.data(Qt::CheckStateRole).isValid())
        drawCheckBox(painter, opt, index);
    painter->restore();

    // Selection and hover are cleared from the option, so the base paint adds no highlight over
    // the custom background.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    QStyledItemDelegate::paint(painter, opt, index);
}

void TableItemDelegate::drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // Without a model, the current column counts as the last one.
    const int last = index.model() ? index.model()->columnCount(index.parent()) - 1 : index.column();
    const QRect r = option.rect;
    // A single column is rounded on both sides. The first column stretches 6 px right and the last
    // stretches 6 px left, so the clip removes their inner rounded corners and leaves a straight
    // seam. Middle cells overlap their neighbours by 1 px.
    if (index.column() == 0 && last == 0)
        painter->drawRoundedRect(r.adjusted(4, 0, -4, 0), 5, 5);
    else if (index.column() == 0)
        painter->drawRoundedRect(r.adjusted(4, 0, 6, 0), 5, 5);
    else if (index.column() == last)
        painter->drawRoundedRect(r.adjusted(-6, 0, -4, 0), 5, 5);
    else
        painter->drawRect(r.adjusted(-1, 0, 1, 0));
}

void TableItemDelegate::drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const int h = option.rect.height();
    // For a 36 px rect, the inset is lround(9.25)=9, which gives an 18 px bar; when pressed it is
    // lround(12.6)=13, which gives 10 px.
    const int inset = int(std::lround(h * (index.row() == m_pressedRow ? 0.35 : 0.257)));
    painter->setBrush(checkedColor());
    // x is fixed at 4, so the bar sits at the view's left edge whatever the rect's x.
    painter->drawRoundedRect(QRectF(4, option.rect.y() + inset, 3, h - 2 * inset), 1.5, 1.5);
}

void TableItemDelegate::drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    paintCheckBox(painter, option, index, false);
}

void TableItemDelegate::paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index, bool tree) const
{
    const int state = index.data(Qt::CheckStateRole).toInt();
    QRect box;
    if (option.widget)
        box = option.widget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
    if (box.isEmpty()) {
        const QRect r = option.rect;
        box = tree ? QRect(r.x() + 23, r.center().y() - 9, 19, 19)
                   : QRect(r.x() + 15, int(std::lround(r.center().y() - 9.5)), 19, 19);
    }
    const QPointF centre = QRectF(box).center();
    // The square is always 19x19 and centred on the box, whatever size the style's rect has.
    const QRectF square(centre.x() - 9.5, centre.y() - 9.5, 19, 19);
    const bool dark = isDarkThemeNow();

    painter->save();
    if (state == Qt::Unchecked) {
        painter->setBrush(dark ? QColor(0, 0, 0, 26) : QColor(0, 0, 0, 6));
        painter->setPen(dark ? QColor(255, 255, 255, 142) : QColor(0, 0, 0, 122));
        painter->drawRoundedRect(square, 4.5, 4.5);
    } else {
        const QColor color = checkedColor();
        painter->setPen(color);
        painter->setBrush(color);
        painter->drawRoundedRect(square, 4.5, 4.5);
        // Any state other than Unchecked draws a filled box; PartiallyChecked picks the partial
        // glyph. The glyph is black in dark theme and white in light theme, against the checked
        // colour.
        const QString name = state == Qt::PartiallyChecked ? QStringLiteral("PartialAccept") : QStringLiteral("Accept");
        const QIcon icon(QStringLiteral(":/fluentqt/images/check_box/%1_%2.svg")
                             .arg(name, dark ? QStringLiteral("black") : QStringLiteral("white")));
        icon.paint(painter, square.toRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter->restore();
}

} // namespace FluentQt

#include "moc_tableitemdelegate.cpp"
