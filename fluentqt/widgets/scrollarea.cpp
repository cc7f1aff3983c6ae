/*
 * Builds a frameless, widget-resizable scroll area whose smoothed wheel scrolling and overlay bars
 * come from a SmoothScrollDelegate; the bar pointers are copied from the delegate and must be
 * taken again whenever it is replaced. The policy setters keep the native bars off and turn each
 * policy into the overlay bar's forced hiding. The transparency switch restyles the area, its
 * viewport and its content widget together.
 */
#include "fluentqt/widgets/scrollarea.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

namespace FluentQt {

ScrollArea::ScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    m_scrollDelegate = new SmoothScrollDelegate(this, false);
    m_vScrollBar = m_scrollDelegate->vScrollBar();
    m_hScrollBar = m_scrollDelegate->hScrollBar();
    setStyleName(this, QStringLiteral("ScrollArea"));
}

// The new delegate is dereferenced at once, so it must not be null.
void ScrollArea::replaceScrollDelegate(SmoothScrollDelegate *delegate)
{
    // The old bars are still bound to the native bars; left alone they would show twice.
    delete m_vScrollBar;
    delete m_hScrollBar;
    // Until it is gone the old delegate would still see the viewport's wheel events.
    if (viewport())
        viewport()->removeEventFilter(m_scrollDelegate);
    m_scrollDelegate->deleteLater();
    m_scrollDelegate = delegate;
    m_vScrollBar = delegate->vScrollBar();
    m_hScrollBar = delegate->hScrollBar();
}

void ScrollArea::enableTransparentBackground(bool enabled)
{
    // The content widget is null before setWidget() and is then skipped, so a widget set later
    // needs another call.
    for (QWidget *w : {static_cast<QWidget *>(this), viewport(), widget()}) {
        if (!w)
            continue;
        w->setAttribute(Qt::WA_StyledBackground);
        w->setAutoFillBackground(!enabled);
        w->setProperty("transparent", enabled);
        repolishWidget(w);
    }
}

// QAbstractScrollArea declares these protected; the overrides expose them as public slots.
void ScrollArea::setViewportMargins(int left, int top, int right, int bottom)
{
    QScrollArea::setViewportMargins(left, top, right, bottom);
}

void ScrollArea::setViewportMargins(const QMargins &margins)
{
    QScrollArea::setViewportMargins(margins);
}

void ScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    // AsNeeded and AlwaysOn both only clear the forced hiding; the overlay bar then shows whenever
    // its range is non-empty.
    QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_vScrollBar)
        m_vScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void ScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    QScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_hScrollBar)
        m_hScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

} // namespace FluentQt

#include "moc_scrollarea.cpp"
