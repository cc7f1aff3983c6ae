/*
 * The main window with navigation: a FluentTitleBar floats over a content widget that holds a
 * NavigationInterface, whose panel and stacked pages do the routing. Each route change is pushed
 * onto a NavigationHistory keyed by the stacked widget, except while goBack is running, and the
 * panel's return button is disabled whenever that history is empty. Pages carry an
 * "isStackedTransparent" property that updateStackedTransparency copies onto the stack with a
 * style repolish. As in FluentWidget, a NativeFrameHandler sees native messages first, theme
 * changes reapply the backdrop, and resizes keep the title bar, mask and any splash screen fitted.
 */
#include "fluentqt/window/fluentwindow.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/nativeframehandler.h"
#include "fluentqt/window/navigationhistory.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/popupanistackedwidget.h"
#include "fluentqt/window/windowbackdrop.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace FluentQt {

FluentWindow::FluentWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    // The window cannot be resized below 900×620.
    setMinimumSize(900, 620);
    setStyleName(this, QStringLiteral("FluentWindow"));

    m_frameHandler = std::make_unique<NativeFrameHandler>(this);
    m_history = new NavigationHistory(this);
    m_titleBar = new FluentTitleBar(this);
    m_titleBar->setProperty("navigationBackground", true);
    // The property is set before the repolish, so rules keyed on "navigationBackground" take
    // effect at once.
    repolishWidget(m_titleBar);
    m_frameHandler->setTitleBar(m_titleBar);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("FluentWindowContent"));
    m_contentWidget->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(m_contentWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_navigationInterface = new NavigationInterface(m_contentWidget, true);
    // The interface starts with the window's default top margin so that the two stay equal.
    m_navigationInterface->setContentTopMargin(m_contentTopMargin);
    layout->addWidget(m_navigationInterface);
    setCentralWidget(m_contentWidget);

    NavigationPanel *panel = m_navigationInterface->panel();
    connect(m_navigationInterface, &NavigationInterface::currentRouteKeyChanged, this,
            &FluentWindow::onCurrentRouteKeyChanged);
    connect(panel, &NavigationPanel::returnRequested, this, &FluentWindow::goBack);
    // The title bar is raised again on every panel mode change so it stays above the panel.
    connect(panel, &NavigationPanel::displayModeChanged, m_titleBar, &QWidget::raise);
    connect(m_history, &NavigationHistory::emptyChanged, panel, [panel](bool isEmpty) {
        if (NavigationToolButton *button = panel->returnButton())
            button->setDisabled(isEmpty);
    });
    connect(ThemeManager::instance(), &ThemeManager::themeChangedFinished, this, [this] { reapplyWindowBackdrop(this); });

    placeTitleBar();
    clearMask();
    applyNativeFrameStyle(this);
    applyWindowBackdrop(this, m_micaEnabled, false);
}

FluentWindow::~FluentWindow() = default;

int FluentWindow::addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey,
                                  NavigationItemPosition position, const QString &parentRouteKey, bool isTransparent)
{
    // Stored before the page is added, because updateStackedTransparency below reads it.
    if (widget)
        widget->setProperty("isStackedTransparent", isTransparent);
    const int index = m_navigationInterface->addSubInterface(widget, text, icon, routeKey, position, parentRouteKey);
    // The first page added becomes the history's default route.
    if (index == 0 && widget)
        m_history->setDefaultRouteKey(stackedWidget(), m_navigationInterface->routeKeyAt(0));
    updateStackedTransparency();
    return index;
}

int FluentWindow::addSubInterface(QWidget *widget, const QIcon &icon, const QString &text, const QString &routeKey,
                                  bool isTransparent)
{
    // Places the item in the Scroll section with no parent item.
    return addSubInterface(widget, icon, text, routeKey, NavigationItemPosition::Scroll, QString(), isTransparent);
}

bool FluentWindow::switchTo(const QString &routeKey)
{
    // Unknown keys return false and leave the current page alone.
    if (!m_navigationInterface->contains(routeKey))
        return false;
    m_navigationInterface->setCurrentRouteKey(routeKey);
    return true;
}

QWidget *FluentWindow::currentInterface() const
{
    return m_navigationInterface->currentWidget();
}

bool FluentWindow::removeInterface(const QString &routeKey, bool deleteWidget)
{
    const bool removed = m_navigationInterface->removeInterface(routeKey, deleteWidget);
    // History entries for the key are dropped only when the interface was actually removed.
    if (removed)
        m_history->remove(stackedWidget(), routeKey);
    return removed;
}

QStackedWidget *FluentWindow::stackedWidget() const
{
    return m_navigationInterface->stackedWidget();
}

void FluentWindow::onCurrentRouteKeyChanged(const QString &routeKey)
{
    // The flag keeps the route goBack just popped to from being pushed again, which would
    // otherwise make back step in place; empty keys are never recorded.
    if (!m_isGoingBack && !routeKey.isEmpty())
        m_history->push(stackedWidget(), routeKey);
    NavigationPanel *panel = m_navigationInterface->panel();
    // The panel is updated only when it disagrees, avoiding a second selection change for the same
    // route.
    if (panel->currentRouteKey() != routeKey)
        panel->setCurrentItem(routeKey);
    updateStackedTransparency();
}

void FluentWindow::goBack()
{
    QStackedWidget *stack = stackedWidget();
    // Does nothing while the history has nowhere to go back to.
    if (!m_history->canGoBack(stack))
        return;
    // Set around the route change so onCurrentRouteKeyChanged does not record the backward step.
    m_isGoingBack = true;
    m_history->pop(stack);
    m_navigationInterface->setCurrentRouteKey(m_history->currentRouteKey(stack));
    m_isGoingBack = false;
    updateStackedTransparency();
}

void FluentWindow::updateStackedTransparency()
{
    QWidget *page = m_navigationInterface->currentWidget();
    if (!page)
        return;
    QStackedWidget *stack = stackedWidget();
    const bool want = page->property("isStackedTransparent").toBool();
    // The stack is repolished only when the wanted value differs from its present one.
    if (want == stack->property("isTransparent").toBool())
        return;
    stack->setProperty("isTransparent", want);
    if (QStyle *style = stack->style()) {
        // unpolish then polish makes style sheet rules that depend on "isTransparent" read the new
        // value.
        style->unpolish(stack);
        style->polish(stack);
    }
}

void FluentWindow::setTitleBarOffset(int offset)
{
    m_titleBarOffset = offset;
    placeTitleBar();
}

void FluentWindow::setContentTopMargin(int margin)
{
    m_contentTopMargin = margin;
    m_navigationInterface->setContentTopMargin(margin);
}

void FluentWindow::placeTitleBar()
{
    // A negative offset means the default of 48: a 900 px wide window gets the bar at x 48, 852 px
    // wide.
    const int x = m_titleBarOffset >= 0 ? m_titleBarOffset : 48;
    m_titleBar->move(x, 0);
    // Clamped at 0, so an offset wider than the window gives a zero-width bar, not a negative
    // size.
    m_titleBar->resize(std::max(0, width() - x), m_titleBar->height());
    m_titleBar->raise();
}

void FluentWindow::setMicaEffectEnabled(bool enabled)
{
    // Mica is kept only where isWindows11OrLater holds; otherwise the painted background is used.
    m_micaEnabled = enabled && isWindows11OrLater();
    applyWindowBackdrop(this, m_micaEnabled, false);
    update();
}

void FluentWindow::setSplashScreen(QWidget *splashScreen)
{
    if (splashScreen == m_splashScreen)
        return;
    // The old splash screen is only hidden, not deleted, so its owner can still use it.
    if (m_splashScreen)
        m_splashScreen->hide();
    m_splashScreen = splashScreen;
    if (!splashScreen)
        return;
    splashScreen->setParent(this);
    // The splash covers the whole window and is raised above the content and the title bar.
    splashScreen->resize(size());
    splashScreen->show();
    splashScreen->raise();
}

void FluentWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // fluentWindowBackground chooses the fill from the Mica flag.
    painter.setBrush(fluentWindowBackground(m_micaEnabled));
    painter.drawRect(rect());
}

void FluentWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeTitleBar();
    clearMask();
    // A hidden splash screen is not resized; setSplashScreen resizes it again when it is set.
    if (m_splashScreen && m_splashScreen->isVisible())
        m_splashScreen->resize(size());
}

bool FluentWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Native messages go to the frame handler first and reach QMainWindow only when it declines
    // them.
    if (m_frameHandler->handleMessage(message, result))
        return true;
    return QMainWindow::nativeEvent(eventType, message, result);
}

void FluentWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // After each maximize or restore, the handler's maximize button state is reset and the
        // mask cleared.
        m_frameHandler->resetMaximizeButton();
        clearMask();
    }
}

} // namespace FluentQt

#include "moc_fluentwindow.cpp"
