/*
 * A frameless top-level widget with a FluentTitleBar across its top. A NativeFrameHandler owned
 * through unique_ptr receives every native message first and is told which widget is the title
 * bar. The background is painted from a light/dark colour pair unless Mica is on, in which case it
 * is transparent. Theme changes reapply the backdrop, while resizes and state changes re-place the
 * title bar and clear the mask.
 */
#include "fluentqt/window/fluentwidget.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/nativeframehandler.h"
#include "fluentqt/window/windowbackdrop.h"

#include <QEvent>
#include <QPainter>

namespace FluentQt {

FluentWidget::FluentWidget(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    setStyleName(this, QStringLiteral("FluentWidget"));

    // The handler is created before the title bar so it can be given the bar straight away.
    m_frameHandler = std::make_unique<NativeFrameHandler>(this);
    m_titleBar = new FluentTitleBar(this);
    m_frameHandler->setTitleBar(m_titleBar);
    connect(ThemeManager::instance(), &ThemeManager::themeChangedFinished, this, [this] { reapplyWindowBackdrop(this); });

    // Mica starts on only where isWindows11OrLater reports true.
    m_micaEnabled = isWindows11OrLater();
    applyWindowBackdrop(this, m_micaEnabled, false);
    update();
    placeTitleBar();
    clearMask();
    applyNativeFrameStyle(this);
    applyWindowBackdrop(this, m_micaEnabled, false);
}

FluentWidget::~FluentWidget() = default;

void FluentWidget::placeTitleBar()
{
    // m_titleBar is a QPointer and becomes null if the bar is destroyed elsewhere.
    if (!m_titleBar)
        return;
    m_titleBar->move(0, 0);
    m_titleBar->resize(width(), m_titleBar->height());
    // Raised so content added later does not cover the bar.
    m_titleBar->raise();
}

void FluentWidget::setMicaEffectEnabled(bool enabled)
{
    // Asking for Mica on an older system leaves it off, and the painted background returns.
    m_micaEnabled = enabled && isWindows11OrLater();
    applyWindowBackdrop(this, m_micaEnabled, false);
    update();
}

void FluentWidget::setSystemTitleBarButtonVisible(bool visible)
{
    m_systemTitleBarButtonVisible = visible;
}

void FluentWidget::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackgroundColor = light;
    m_darkBackgroundColor = dark;
    update();
}

void FluentWidget::setTitleBar(QWidget *titleBar)
{
    // Null or the same bar is ignored, so the present bar is never deleted by mistake.
    if (!titleBar || titleBar == m_titleBar)
        return;
    if (m_titleBar) {
        m_titleBar->hide();
        // deleteLater rather than delete, since the old bar may be inside one of its own handlers;
        // it is hidden now so it doesn't show for that moment.
        m_titleBar->deleteLater();
    }
    m_titleBar = titleBar;
    titleBar->setParent(this);
    titleBar->show();
    m_frameHandler->setTitleBar(titleBar);
    placeTitleBar();
}

QColor FluentWidget::backgroundColor() const
{
    if (m_micaEnabled)
        return QColor(0, 0, 0, 0);
    // themedColor picks between the light and dark values; the defaults are (240, 244, 249) and
    // (32, 32, 32).
    return themedColor(m_lightBackgroundColor, m_darkBackgroundColor);
}

void FluentWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRect(rect());
}

void FluentWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTitleBar();
    clearMask();
}

bool FluentWidget::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // The frame handler sees each native message first; only messages it declines reach QWidget.
    if (m_frameHandler->handleMessage(message, result))
        return true;
    return QWidget::nativeEvent(eventType, message, result);
}

void FluentWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Runs after the base change handling, so the handler sees the new window state.
        m_frameHandler->resetMaximizeButton();
        clearMask();
    }
}

} // namespace FluentQt

#include "moc_fluentwidget.cpp"
