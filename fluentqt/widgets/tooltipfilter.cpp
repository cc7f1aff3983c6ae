/*
 * Places and drives the library's tool tips. toolTipPlacement computes a global top-left for one
 * of eight positions around a widget and clamps it into the available screen area. ToolTipFilter
 * swallows the platform ToolTip event, and on Enter it arms a single-shot timer if the widget can
 * show a tip. On timeout it refreshes the tip's text, sizes it, places it and shows it. A press,
 * leave or hide disarms the timer and hides the tip. One ToolTip is made lazily per filter and
 * reused, parented to the window of the first widget that needed it.
 */
#include "fluentqt/widgets/tooltipfilter.h"

#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/tooltip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace FluentQt {

QPoint toolTipPlacement(const ToolTip *toolTip, const QWidget *widget, ToolTipPosition position)
{
    const QPoint g = widget->mapToGlobal(QPoint(0, 0));
    const int w = widget->width();
    const int h = widget->height();
    const QSize s = toolTip->sizeHint();
    // The corner positions shift by the layout margins so the visible container, not the
    // transparent margin around it, lines up with the widget edge.
    const QMargins m = toolTip->layout() ? toolTip->layout()->contentsMargins() : QMargins();
    int x = 0;
    int y = 0;
    switch (position) {
    case ToolTipPosition::Top:
        // A 100 px wide widget and a 60 px wide tip give x = g.x() + 20.
        x = g.x() + (w - s.width()) / 2;
        y = g.y() - s.height();
        break;
    case ToolTipPosition::Bottom:
        x = g.x() + (w - s.width()) / 2;
        y = g.y() + h;
        break;
    case ToolTipPosition::Left:
        x = g.x() - s.width();
        y = g.y() + (h - s.height()) / 2;
        break;
    case ToolTipPosition::Right:
        x = g.x() + w;
        y = g.y() + (h - s.height()) / 2;
        break;
    case ToolTipPosition::TopLeft:
        // With a left margin of 12, x = g.x() - 12 puts the container's left edge at the widget's
        // left edge.
        x = g.x() - m.left();
        y = g.y() - s.height();
        break;
    case ToolTipPosition::TopRight:
        x = g.x() + w - s.width() + m.right();
        y = g.y() - s.height();
        break;
    case ToolTipPosition::BottomLeft:
        x = g.x() - m.left();
        y = g.y() + h;
        break;
    case ToolTipPosition::BottomRight:
        x = g.x() + w - s.width() + m.right();
        y = g.y() + h;
        break;
    default:
        break;
    }
    // Without a primary screen the raw position is returned unclamped.
    if (!QGuiApplication::primaryScreen())
        return QPoint(x, y);
    const QRect r = availableGeometryAt(g);
    // The right and bottom bounds keep 4 px clear; a tip wider than the area ends at the area's
    // left edge, because max is applied last.
    x = std::max(r.left(), std::min(x, r.right() - s.width() - 4));
    y = std::max(r.top(), std::min(y, r.bottom() - s.height() - 4));
    return QPoint(x, y);
}

ToolTipFilter::ToolTipFilter(QWidget *parent, int showDelay, ToolTipPosition position)
    : QObject(parent)
    , m_position(position)
    , m_showDelay(std::max(0, showDelay))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToolTipFilter::showToolTip);
}

bool ToolTipFilter::canShowToolTip(QWidget *widget) const
{
    // Disabled widgets and widgets with an empty tool tip never arm the timer.
    return widget && widget->isEnabled() && !widget->toolTip().isEmpty();
}

ToolTip *ToolTipFilter::createToolTip(const QString &text, QWidget *parent)
{
    return new ToolTip(text, parent);
}

void ToolTipFilter::ensureToolTip(QWidget *widget)
{
    if (m_toolTip)
        return;
    // Runs only once per filter, so the parent window and duration come from the first widget that
    // needed a tip.
    m_toolTip = createToolTip(widget->toolTip(), widget->window());
    // A non-positive widget duration maps to -1, which ToolTip treats as staying up until hidden.
    m_toolTip->setDuration(widget->toolTipDuration() > 0 ? widget->toolTipDuration() : -1);
}

void ToolTipFilter::hideToolTip()
{
    m_isEnter = false;
    m_timer.stop();
    if (m_toolTip)
        m_toolTip->hide();
}

bool ToolTipFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Every ToolTip event is consumed, for any watched object, so the platform tip never appears.
    if (event->type() == QEvent::ToolTip)
        return true;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Leave:
    case QEvent::Hide:
        hideToolTip();
        break;
    case QEvent::Enter:
        m_isEnter = true;
        // Recorded even when no tip can show, so a later timeout reads this widget's current text.
        m_watched = widget;
        if (canShowToolTip(widget)) {
            ensureToolTip(widget);
            // Re-entering restarts the delay from zero.
            m_timer.start(m_showDelay);
        }
        break;
    default:
        break;
    }
    // All other events pass on unchanged.
    return QObject::eventFilter(watched, event);
}

void ToolTipFilter::showToolTip()
{
    // A timeout after a leave, or after the watched widget was destroyed, does nothing.
    if (!m_isEnter || !m_watched)
        return;
    const QString text = m_watched->toolTip();
    if (text.isEmpty())
        return;
    ensureToolTip(m_watched);
    m_toolTip->setText(text);
    // Sized before placement so the size hint used by toolTipPlacement matches the new text.
    m_toolTip->adjustSize();
    m_toolTip->move(toolTipPlacement(m_toolTip, m_watched, m_position));
    m_toolTip->show();
}

} // namespace FluentQt

#include "moc_tooltipfilter.cpp"
