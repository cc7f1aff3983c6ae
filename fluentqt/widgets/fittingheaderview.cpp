#include "fluentqt/widgets/fittingheaderview.h"

#include <QPainter>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace FluentQt {

namespace {

void copySettings(const QHeaderView *from, QHeaderView *to)
{
    to->setHighlightSections(from->highlightSections());
    to->setDefaultAlignment(from->defaultAlignment());
    to->setStretchLastSection(from->stretchLastSection());
    to->setSectionsClickable(from->sectionsClickable());
    to->setSectionsMovable(from->sectionsMovable());
}

} // namespace

FittingHeaderView::FittingHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

FittingHeaderView *FittingHeaderView::installOn(QTableView *view)
{
    auto *header = new FittingHeaderView(view);
    copySettings(view->horizontalHeader(), header);
    view->setHorizontalHeader(header);
    return header;
}

FittingHeaderView *FittingHeaderView::installOn(QTreeView *view)
{
    auto *header = new FittingHeaderView(view);
    copySettings(view->header(), header);
    view->setHeader(header);
    return header;
}

int FittingHeaderView::titleWidth(int logicalIndex) const
{
    if (!model() || logicalIndex < 0 || logicalIndex >= count())
        return 0;
    // The title is measured in the header's own font, which the style sheet sets.
    ensurePolished();
    // Wide enough that the contents keep a positive width whatever the padding.
    const QRect probe(0, 0, 1000, std::max(height(), 1));
    const QStyleOptionHeaderV2 option = sectionOption(logicalIndex, probe);
    if (option.text.isEmpty())
        return 0;
    const QRect contents = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    return option.fontMetrics.horizontalAdvance(option.text) + probe.width() - contents.width();
}

QSize FittingHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.setWidth(std::max(size.width(), titleWidth(logicalIndex)));
    return size;
}

void FittingHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // Where the style sheet styles the sort arrows, Qt's style sheet style takes the section's
    // padding and border off twice before it centres the title: once for the label's place in
    // the section and once more while it paints the label, so titles that fit were cut. The base
    // class paints the frame without the title; the title is painted once, over the whole
    // section, where the label painting takes the padding and border off a single time.
    // The style leaves an empty clip region behind when there was no clip before.
    painter->save();
    m_paintingFrame = true;
    QHeaderView::paintSection(painter, rect, logicalIndex);
    m_paintingFrame = false;
    painter->restore();
    const QStyleOptionHeaderV2 option = sectionOption(logicalIndex, rect);
    if (option.text.isEmpty() && option.icon.isNull())
        return;
    // A title wider than its section stays inside it.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
    painter->restore();
}

void FittingHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (m_paintingFrame) {
        option->text.clear();
        option->icon = QIcon();
    }
}

QStyleOptionHeaderV2 FittingHeaderView::sectionOption(int logicalIndex, const QRect &rect) const
{
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    return option;
}

} // namespace FluentQt

#include "moc_fittingheaderview.cpp"
