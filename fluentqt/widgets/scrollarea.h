#pragma once

#include "fluentqt/widgets/scrollbar.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"

#include <QScrollArea>

namespace FluentQt {

// A frameless scroll area with the library's overlay bars and smoothed wheel scrolling.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::ScrollBar *vScrollBar READ vScrollBar)
    Q_PROPERTY(FluentQt::ScrollBar *hScrollBar READ hScrollBar)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelegate READ scrollDelegate)
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *scrollDelagate READ scrollDelegate)

public:
    explicit ScrollArea(QWidget *parent = nullptr);

    ScrollBar *vScrollBar() const { return m_vScrollBar; }
    ScrollBar *hScrollBar() const { return m_hScrollBar; }
    SmoothScrollDelegate *scrollDelegate() const { return m_scrollDelegate; }

public slots:
    void enableTransparentBackground(bool enabled = true);
    void setViewportMargins(int left, int top, int right, int bottom);
    void setViewportMargins(const QMargins &margins);
    // The native bar stays off; the overlay bar is hidden exactly for Qt::ScrollBarAlwaysOff.
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);

protected:
    // Replaces the delegate and takes the overlay bars from the new one.
    void replaceScrollDelegate(SmoothScrollDelegate *delegate);

private:
    ScrollBar *m_vScrollBar = nullptr;
    ScrollBar *m_hScrollBar = nullptr;
    SmoothScrollDelegate *m_scrollDelegate = nullptr;
};

} // namespace FluentQt
