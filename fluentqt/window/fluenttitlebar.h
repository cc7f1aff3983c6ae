#pragma once

#include <QFrame>
#include <QIcon>
#include <QPointer>

class QLabel;

namespace FluentQt {

class CaptionLabel;
class TitleBarToolButton;

// The title bar of the frameless windows: icon, title and the caption buttons. It follows its
// window's title, icon and maximized state, moves the window when its free area is dragged and
// maximizes or restores it on a double click.
class FluentTitleBar : public QFrame
{
    Q_OBJECT

public:
    explicit FluentTitleBar(QWidget *parent = nullptr);

    CaptionLabel *titleLabel() const { return m_titleLabel; }
    QLabel *iconLabel() const { return m_iconLabel; }
    TitleBarToolButton *minimizeButton() const { return m_minimizeButton; }
    TitleBarToolButton *maximizeButton() const { return m_maximizeButton; }
    TitleBarToolButton *closeButton() const { return m_closeButton; }
    bool isDragging() const { return m_isDragging; }
    // A point of the title bar that drags the window: inside it and on none of the caption buttons.
    bool isDragRegion(const QPoint &pos) const;

public slots:
    void setTitle(const QString &title);
    void setWindowIcon(const QIcon &icon);
    void updateMaximizeButtonState();
    void toggleMaximized();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Follows the present top-level window; a title bar re-parented into another window follows that.
    void bindWindow();
    bool isWindowMaximizedOrFullScreen() const;

    CaptionLabel *m_titleLabel = nullptr;
    QLabel *m_iconLabel = nullptr;
    TitleBarToolButton *m_minimizeButton = nullptr;
    TitleBarToolButton *m_maximizeButton = nullptr;
    TitleBarToolButton *m_closeButton = nullptr;
    QPointer<QWidget> m_boundWindow;
    QList<QMetaObject::Connection> m_windowConnections;
    QPoint m_dragOffset;
    bool m_isDragging = false;
};

} // namespace FluentQt
