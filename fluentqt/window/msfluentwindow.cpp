/*
 * Builds a frameless main window: a title bar floats over a content widget that lays out a
 * NavigationBar and a QStackedWidget side by side below a 48 px top margin. Pages and bar items
 * are paired by position. Entry i of m_routeKeys is the key of stack index i, so a bar click maps
 * a key to an index and a stack change maps the index back to a key. Native messages go to
 * NativeFrameHandler first. The window paints its own background so the backdrop chosen by the
 * mica flag shows.
 */
#include "fluentqt/window/msfluentwindow.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/nativeframehandler.h"
#include "fluentqt/window/navigationbar.h"
#include "fluentqt/window/navigationbarpushbutton.h"
#include "fluentqt/window/windowbackdrop.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>

namespace FluentQt {

MSFluentWindow::MSFluentWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    setMinimumSize(900, 620);
    setStyleName(this, QStringLiteral("MSFluentWindow"));

    m_frameHandler = std::make_unique<NativeFrameHandler>(this);
    m_titleBar = new FluentTitleBar(this);
    m_frameHandler->setTitleBar(m_titleBar);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("FluentWindowContent"));
    m_contentWidget->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(m_contentWidget);
    // The 48 px top margin leaves room for the title bar, which is a child of the window and not
    // part of this layout.
    layout->setContentsMargins(0, 48, 0, 0);
    layout->setSpacing(0);
    m_navigationBar = new NavigationBar(m_contentWidget);
    m_stackedWidget = new QStackedWidget(m_contentWidget);
    m_stackedWidget->setObjectName(QStringLiteral("NavigationStack"));
    layout->addWidget(m_navigationBar, 0);
    layout->addWidget(m_stackedWidget, 1);
    setCentralWidget(m_contentWidget);

    connect(m_navigationBar, &NavigationBar::itemClicked, this, &MSFluentWindow::onBarItemClicked);
    connect(m_stackedWidget, &QStackedWidget::currentChanged, this, &MSFluentWindow::onStackChanged);
    // A theme change reapplies the backdrop so it matches the new theme.
    connect(ThemeManager::instance(), &ThemeManager::themeChangedFinished, this, [this] { reapplyWindowBackdrop(this); });

    // The title bar was created before the content widget, so it is raised to stay above it.
    // resizeEvent repeats this placement on every resize.
    m_titleBar->raise();
    m_titleBar->move(0, 0);
    m_titleBar->resize(width(), m_titleBar->height());
    m_titleBar->raise();
    clearMask();
    applyNativeFrameStyle(this);
    applyWindowBackdrop(this, m_micaEnabled, false);
}

MSFluentWindow::~MSFluentWindow() = default;

int MSFluentWindow::addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey,
                                    const QIcon &selectedIcon, NavigationItemPosition position)
{
    // A null page, an empty key or a key already in use fails before anything changes.
    if (!widget || routeKey.isEmpty() || m_routeKeys.contains(routeKey))
        return -1;
    // If the bar refuses the item, the page is not added, so the keys, the bar and the stack stay
    // in step.
    if (!m_navigationBar->addItem(routeKey, icon, text, position, selectedIcon))
        return -1;
    widget->setObjectName(routeKey);
    widget->setProperty("routeKey", routeKey);
    // The key is in place before the page, so the stack's first currentChanged finds it.
    m_routeKeys.append(routeKey);
    // The stack index equals the key's position in m_routeKeys as long as pages reach the stack
    // only through this method.
    return m_stackedWidget->addWidget(widget);
}

void MSFluentWindow::onBarItemClicked(const QString &routeKey)
{
    // Clicks on keys without a page are ignored.
    const int index = int(m_routeKeys.indexOf(routeKey));
    if (index < 0)
        return;
    m_stackedWidget->setCurrentIndex(index);
    // Setting the current index has already run onStackChanged, which selects the item; this call
    // keeps the bar right when the index did not change.
    m_navigationBar->setCurrentItem(routeKey);
}

void MSFluentWindow::onStackChanged(int index)
{
    // Index -1 (empty stack) or an index past the keys gives an empty key, which leaves the bar as
    // it is.
    const QString key = index >= 0 && index < m_routeKeys.size() ? m_routeKeys.at(index) : QString();
    if (!key.isEmpty() && key != m_navigationBar->currentRouteKey())
        m_navigationBar->setCurrentItem(key);
    QWidget *page = m_stackedWidget->currentWidget();
    if (!page)
        return;
    // The stack's isTransparent property follows the current page. Unpolish and polish make
    // property-based style rules apply again; both are skipped when the value is unchanged.
    const bool want = page->property("isStackedTransparent").toBool();
    if (want == m_stackedWidget->property("isTransparent").toBool())
        return;
    m_stackedWidget->setProperty("isTransparent", want);
    if (QStyle *style = m_stackedWidget->style()) {
        style->unpolish(m_stackedWidget);
        style->polish(m_stackedWidget);
    }
}

void MSFluentWindow::setMicaEffectEnabled(bool enabled)
{
    // Mica stays off below Windows 11, whatever is asked, and the background then paints opaque.
    m_micaEnabled = enabled && isWindows11OrLater();
    applyWindowBackdrop(this, m_micaEnabled, false);
    update();
}

void MSFluentWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fluentWindowBackground(m_micaEnabled));
    painter.drawRect(rect());
}

void MSFluentWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Keeps the title bar at the top-left, across the full width and above the content after every
    // resize.
    m_titleBar->move(0, 0);
    m_titleBar->resize(width(), m_titleBar->height());
    m_titleBar->raise();
    clearMask();
}

bool MSFluentWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // When the handler takes a message, it has already filled result and Qt never sees the
    // message.
    if (m_frameHandler->handleMessage(message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void MSFluentWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // A state change, such as maximizing from the title bar button, must not leave that button
        // drawn as pressed.
        m_frameHandler->resetMaximizeButton();
        clearMask();
    }
}

} // namespace FluentQt

#include "moc_msfluentwindow.cpp"
