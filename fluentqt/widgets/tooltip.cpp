/*
 * Builds a frameless, click-through tool window whose outer margins surround an inner container
 * holding a word-wrapping label. Showing restarts a 150 ms window-opacity fade from 0 to 1 and,
 * when duration is positive, a single-shot timer of fade time plus duration whose timeout hides
 * the window. Hiding stops that timer. setText resizes the container and then the window to fit
 * the new text.
 */
#include "fluentqt/widgets/tooltip.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

namespace FluentQt {

ToolTip::ToolTip(QWidget *parent)
    : QFrame(parent)
{
    // Qt::Tool makes this its own top-level window, so it can sit outside the parent's bounds.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QHBoxLayout(this);
    // These margins leave room around the container for its shadow, with more below, where the 5
    // px offset pushes it.
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(0);
    m_container = new QFrame(this);
    m_container->setObjectName(QStringLiteral("container"));
    layout->addWidget(m_container);

    m_containerLayout = new QHBoxLayout(m_container);
    m_containerLayout->setContentsMargins(8, 6, 8, 6);
    m_containerLayout->setSpacing(0);
    m_label = new QLabel(m_container);
    m_label->setObjectName(QStringLiteral("contentLabel"));
    m_label->setWordWrap(true);
    m_containerLayout->addWidget(m_label);

    m_shadowEffect = new QGraphicsDropShadowEffect(this);
    m_shadowEffect->setBlurRadius(25);
    m_shadowEffect->setColor(QColor(0, 0, 0, 60));
    m_shadowEffect->setOffset(0, 5);
    m_container->setGraphicsEffect(m_shadowEffect);

    m_timer.setSingleShot(true);
    // One timeout hides the whole window, not just the container.
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);

    m_opacityAni = new QPropertyAnimation(this, "windowOpacity", this);
    m_opacityAni->setDuration(150);
    setStyleName(this, QStringLiteral("ToolTip"));
}

ToolTip::ToolTip(const QString &text, QWidget *parent)
    : ToolTip(parent)
{
    setText(text);
}

QString ToolTip::text() const
{
    return m_label->text();
}

void ToolTip::setText(const QString &text)
{
    m_label->setText(text);
    // The container is sized first so the window's own adjustSize sees its new size hint.
    m_container->adjustSize();
    adjustSize();
}

void ToolTip::showEvent(QShowEvent *event)
{
    if (m_opacityAni) {
        m_opacityAni->stop();
        // Opacity is set to 0 before the animation starts, so the window is not shown fully opaque
        // for a frame.
        setWindowOpacity(0);
        m_opacityAni->setStartValue(0.0);
        m_opacityAni->setEndValue(1.0);
        m_opacityAni->start();
    }
    m_timer.stop();
    if (m_duration > 0)
        m_timer.start(m_opacityAni->duration() + m_duration);
    QFrame::showEvent(event);
}

void ToolTip::hideEvent(QHideEvent *event)
{
    // Without this, a stale timer could hide a tip that is later shown again.
    m_timer.stop();
    QFrame::hideEvent(event);
}

} // namespace FluentQt

#include "moc_tooltip.cpp"
