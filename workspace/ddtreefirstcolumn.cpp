/*
 * Sizes the DD tree's first column to the viewport width less the other sections. The size is
 * recomputed whenever the viewport resizes, another section resizes, the section count changes or
 * header data changes.
 */
#include "workspace/ddtreefirstcolumn.h"

#include "fluentqt/widgets/fittingheaderview.h"

#include <QEvent>
#include <QTreeView>

#include <algorithm>

DdTreeFirstColumn::DdTreeFirstColumn(QTreeView *tree)
    : QObject(tree)
    , m_viewport(tree->viewport())
    , m_header(FluentQt::FittingHeaderView::installOn(tree))
{
    m_header->setSectionResizeMode(0, QHeaderView::Interactive);
    m_viewport->installEventFilter(this);
    // The other columns follow their contents; the first takes up what they give or leave.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logicalIndex) {
        // Resizing section 0 inside apply emits sectionResized for section 0, so ignoring it
        // avoids endless recursion.
        if (logicalIndex != 0)
            apply();
    });
    connect(m_header, &QHeaderView::sectionCountChanged, this, &DdTreeFirstColumn::apply);
    if (m_header->model())
        connect(m_header->model(), &QAbstractItemModel::headerDataChanged, this, &DdTreeFirstColumn::apply);
}

void DdTreeFirstColumn::apply()
{
    // The QPointer turns null once the viewport is destroyed, so late calls do nothing.
    if (!m_viewport || m_header->count() == 0)
        return;
    int others = 0;
    for (int section = 1; section < m_header->count(); ++section)
        others += m_header->sectionSize(section);
    // Example: viewport 600, other sections 450, title 200 gives max(150, 200) = 200, and the
    // header scrolls sideways.
    m_header->resizeSection(0, std::max(m_viewport->width() - others, m_header->titleWidth(0)));
}

bool DdTreeFirstColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

#include "moc_ddtreefirstcolumn.cpp"
