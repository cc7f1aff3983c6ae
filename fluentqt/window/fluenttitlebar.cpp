/*
 * The custom title bar: an icon, a caption label and minimize, maximize and close buttons, all
 * acting on whatever window() is at the time of the click. bindWindow ties the bar to its
 * top-level window by copying its title and icon, connecting their change signals and installing
 * an event filter for state changes. The event handler re-runs bindWindow after each parent
 * change. Presses on the free area either hand the move to the platform or set m_dragOffset and
 * m_isDragging, which the move handler uses to move the window; release clears the flag.
 */
#include "fluentqt/window/fluenttitlebar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/window/titlebartoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace FluentQt {

FluentTitleBar::FluentTitleBar(QWidget *parent)
    : QFrame(parent)
{
    setFixedHeight(48);
    setAttribute(Qt::WA_StyledBackground);
    setStyleName(this, QStringLiteral("FluentTitleBar"));

    auto *layout = new QHBoxLayout(this);
    // No right margin, so the close button sits flush with the window edge.
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(4);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(18, 18);
    m_titleLabel = new CaptionLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));

    auto makeButton = [this](int kind, const QString &name, const QString &tip) {
        auto *button = new TitleBarToolButton(kind, this);
        button->setFixedSize(46, 32);
        button->setObjectName(name);
        button->setToolTip(tip);
        return button;
    };
    m_minimizeButton = makeButton(TitleBarToolButton::Minimize, QStringLiteral("MinimizeButton"), tr("Minimize"));
    m_maximizeButton = makeButton(TitleBarToolButton::Maximize, QStringLiteral("MaximizeButton"), tr("Maximize"));
    m_closeButton = makeButton(TitleBarToolButton::Close, QStringLiteral("CloseButton"), tr("Close"));

    layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    layout->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    // The stretch pushes the three caption buttons to the right end.
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_minimizeButton, 0);
    buttons->addWidget(m_maximizeButton, 0);
    buttons->addWidget(m_closeButton, 0);
    layout->addLayout(buttons, 0);

    // window() is read at click time, so after re-parenting the buttons act on the new window.
    connect(m_minimizeButton, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &FluentTitleBar::toggleMaximized);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { window()->close(); });

    // Called here because the window has no ParentChange event yet for the bar's first parent;
    // with no parent, window() is the bar itself.
    bindWindow();
}

void FluentTitleBar::bindWindow()
{
    QWidget *w = window();
    // Rebinding to the same window is skipped, so repeated parent changes inside one window don't
    // pile up connections.
    if (w == m_boundWindow)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    // m_boundWindow is a QPointer, so a window already destroyed is null here and needs no filter
    // removal.
    if (m_boundWindow)
        m_boundWindow->removeEventFilter(this);

    m_boundWindow = w;
    m_titleLabel->setText(w->windowTitle());
    m_titleLabel->adjustSize();
    setWindowIcon(w->windowIcon());
    updateMaximizeButtonState();
    m_windowConnections.append(connect(w, &QWidget::windowTitleChanged, this, &FluentTitleBar::setTitle));
    m_windowConnections.append(connect(w, &QWidget::windowIconChanged, this, &FluentTitleBar::setWindowIcon));
    w->installEventFilter(this);
}

bool FluentTitleBar::event(QEvent *event)
{
    const bool result = QFrame::event(event);
    if (event->type() == QEvent::ParentChange)
        bindWindow();
    return result;
}

void FluentTitleBar::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    m_titleLabel->adjustSize();
}

void FluentTitleBar::setWindowIcon(const QIcon &icon)
{
    // Asks for 18×18 at the bar's device pixel ratio, so high-DPI screens get a sharp icon in the
    // 18 px label.
    m_iconLabel->setPixmap(icon.pixmap(QSize(18, 18), devicePixelRatioF(), QIcon::Normal, QIcon::Off));
}

bool FluentTitleBar::isWindowMaximizedOrFullScreen() const
{
    const QWidget *w = window();
    return w->isMaximized() || w->isFullScreen();
}

void FluentTitleBar::updateMaximizeButtonState()
{
    const bool maximized = isWindowMaximizedOrFullScreen();
    // Full screen counts as maximized, so the button offers Restore in both states.
    m_maximizeButton->setKind(maximized ? TitleBarToolButton::Restore : TitleBarToolButton::Maximize);
    m_maximizeButton->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
    // Exposes the state as a dynamic property on the button as well as through its kind.
    m_maximizeButton->setProperty("windowMaximized", maximized);
}

void FluentTitleBar::toggleMaximized()
{
    QWidget *w = window();
    if (w->isMaximized() || w->isFullScreen())
        w->showNormal();
    else
        w->showMaximized();
#ifdef Q_OS_WIN
    // The system may still hold the press that started the double click; release it.
    SendMessageW(reinterpret_cast<HWND>(w->winId()), WM_LBUTTONUP, 0, 0);
#endif
    // Deferred one event-loop turn, because the window's state may not be updated yet right after
    // showNormal or showMaximized; the event filter also catches the WindowStateChange.
    QTimer::singleShot(0, this, &FluentTitleBar::updateMaximizeButtonState);
}

bool FluentTitleBar::isDragRegion(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return false;
    // Walks from the deepest child under the point up to the bar, so a point on any child of a
    // caption button is also excluded, while the icon and title label still drag.
    for (QWidget *w = childAt(pos); w && w != this; w = w->parentWidget()) {
        if (w == m_minimizeButton || w == m_maximizeButton || w == m_closeButton)
            return false;
    }
    return true;
}

bool FluentTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's own state changes update the button; events from other watched objects
    // pass through untouched.
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        updateMaximizeButtonState();
    return QFrame::eventFilter(watched, event);
}

void FluentTitleBar::mousePressEvent(QMouseEvent *event)
{
    // Right and middle presses, presses on the caption buttons and any press while maximized or
    // full screen go to QFrame, so a maximized window cannot be dragged from here.
    if (event->button() != Qt::LeftButton || !isDragRegion(event->position().toPoint())
        || isWindowMaximizedOrFullScreen()) {
        QFrame::mousePressEvent(event);
        return;
    }
    QWidget *w = window();
    // The offset of the pointer from the window frame's corner: press at global (500, 20) with the
    // frame at (300, 0) gives (200, 20), so moving to (600, 50) puts the window at (400, 30).
    m_dragOffset = event->globalPosition().toPoint() - w->frameGeometry().topLeft();
    m_isDragging = true;
    // Without a window manager that moves windows the title bar follows the mouse itself.
    if (QWindow *handle = w->windowHandle(); handle && handle->startSystemMove())
        m_isDragging = false;
    event->accept();
}

void FluentTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // Also the path taken after startSystemMove succeeds, since the platform moves the window
    // then.
    if (!m_isDragging) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // The move is dropped if the window got maximized mid-drag.
    if (isWindowMaximizedOrFullScreen())
        return;
    window()->move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void FluentTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared on every release, whatever button, so a drag never outlives the press.
    m_isDragging = false;
    QFrame::mouseReleaseEvent(event);
}

void FluentTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a caption button falls through to QFrame and does not toggle the window.
    if (event->button() == Qt::LeftButton && isDragRegion(event->position().toPoint())) {
        toggleMaximized();
        event->accept();
        return;
    }
    QFrame::mouseDoubleClickEvent(event);
}

} // namespace FluentQt

#include "moc_fluenttitlebar.cpp"
