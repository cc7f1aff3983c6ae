#pragma once

#include "fluentqt/window/framehittest.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWindow;
class QWidget;

namespace FluentQt {

// Resizing of a frameless window where no native frame answers hit tests: it watches the
// window's mouse events before the widgets get them, shows edge cursors on the 5 px border and
// hands a left press there to the window manager; without one (startSystemResize fails) it
// resizes the window itself while the mouse moves.
class FrameResizeFilter : public QObject
{
    Q_OBJECT

public:
    explicit FrameResizeFilter(QWidget *window);
    ~FrameResizeFilter() override;

    bool isResizing() const { return m_resizeEdges != Qt::Edges(); }
    // The geometry a resize from start by the mouse offset gives, held to the window's limits.
    static QRect resizedGeometry(const QRect &start, Qt::Edges edges, const QPoint &offset, const QSize &minimum,
                                 const QSize &maximum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachWindowHandle();
    void showEdgeCursor(FrameHitArea area);
    void restoreCursor();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    Qt::Edges m_resizeEdges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    bool m_cursorOverridden = false;
};

} // namespace FluentQt
