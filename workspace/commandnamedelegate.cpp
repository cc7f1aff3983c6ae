/*
 * A tree delegate that draws an item's display name in bold, with its DD name below in a smaller
 * grey font when the item has one. initStyleOption clears the text so the base class paints only
 * the background, selection and indicator, and paint then draws the text lines over them. sizeHint
 * gives two-line rows 44 px and single-line rows 30 px, so that height matches what paint lays
 * out.
 */
#include "workspace/commandnamedelegate.h"

#include "workspace/ddtreeroles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kTextLeft = 20;

} // namespace

CommandNameDelegate::CommandNameDelegate(QTreeView *parent)
    : FluentQt::TreeItemDelegate(parent)
{
}

void CommandNameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    FluentQt::TreeItemDelegate::initStyleOption(option, index);
    // The base paints background, selection and indicator; the two text lines are ours.
    option->text.clear();
}

void CommandNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base paints first, so the text lands on top of the background and selection.
    FluentQt::TreeItemDelegate::paint(painter, option, index);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString ddName = index.data(DdTreeRoles::DdNameRole).toString();
    // With neither name there is nothing to draw, so the painter is left untouched.
    if (name.isEmpty() && ddName.isEmpty())
        return;
    // Both drawing paths below restore the painter before they return.
    painter->save();
    // The tree draws its branch chevrons 15 px into the first column; the text starts clear of
    // them, where the tree's own item text would (its template pads items 20 px on the left).
    const QRect rect = option.rect.adjusted(kTextLeft, 0, -6, 0);
    const QColor primary = option.palette.color(QPalette::Text);
    // The secondary line uses a fixed grey, whatever the palette.
    const QColor secondary(0x8a, 0x8f, 0x98);
    QFont font1 = option.font;
    font1.setWeight(QFont::Bold);
    // With no DD name, the bold name is centred alone in the full height.
    if (ddName.isEmpty()) {
        painter->setFont(font1);
        painter->setPen(primary);
        const QString text = QFontMetrics(font1).elidedText(name, Qt::ElideRight, rect.width());
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        return;
    }
    QFont font2 = option.font;
    // One point smaller, but never below 7.5: 9 pt becomes 8 pt and 8 pt becomes 7.5 pt.
    font2.setPointSizeF(std::max(option.font.pointSizeF() - 1.0, 7.5));
    const int h1 = QFontMetrics(font1).height();
    const int h2 = QFontMetrics(font2).height();
    // Centres the two lines plus their 2 px gap within the row: in a 44 px row with 17 px and 15
    // px lines, top = (44 - 34) / 2 = 5.
    const int top = rect.y() + (rect.height() - (h1 + h2 + 2)) / 2;
    painter->setFont(font1);
    painter->setPen(primary);
    painter->drawText(QRect(rect.left(), top, rect.width(), h1), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font1).elidedText(name, Qt::ElideRight, rect.width()));
    painter->setFont(font2);
    painter->setPen(secondary);
    painter->drawText(QRect(rect.left(), top + h1 + 2, rect.width(), h2), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font2).elidedText(ddName, Qt::ElideRight, rect.width()));
    painter->restore();
}

QSize CommandNameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // 44 px holds the two lines and the gap. The width is at least 160 px.
    const bool twoLines = !index.data(DdTreeRoles::DdNameRole).toString().isEmpty();
    return QSize(std::max(option.rect.width(), 160), twoLines ? 44 : 30);
}

#include "moc_commandnamedelegate.cpp"
