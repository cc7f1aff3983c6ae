/*
 * Opens and closes a view of rows beneath a fixed header by animating the card's height together
 * with its scroll offset. The card is a scroll area whose content is the view stacked over an
 * empty space of the same height h. adjustViewSize measures the rows and fixes both heights, and
 * layoutChildren places the header and sizes the content. setExpanded drives a QVariantAnimation
 * whose value is both the scroll offset and how much of the view stays hidden. The header's expand
 * button toggles the state.
 */
#include "fluentqt/extra/expandsettingcard.h"

#include "fluentqt/extra/expandbutton.h"
#include "fluentqt/extra/headersettingcard.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QFrame>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace FluentQt {

// The header stays on top; below it the scrolled content holds the view and, under it, an empty
// space of the same height. Scrolling from the space back to the view slides the rows in.
ExpandSettingCard::ExpandSettingCard(const QIcon &icon, const QString &title, const QString &content, QWidget *parent)
    : QScrollArea(parent)
{
    m_scrollWidget = new QFrame(this);
    m_scrollWidget->setObjectName(QStringLiteral("scrollWidget"));
    m_view = new QFrame(m_scrollWidget);
    m_view->setObjectName(QStringLiteral("view"));
    m_spaceWidget = new QWidget(m_scrollWidget);
    auto *contentLayout = new QVBoxLayout(m_scrollWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_view);
    contentLayout->addWidget(m_spaceWidget);
    m_viewLayout = new QVBoxLayout(m_view);
    m_viewLayout->setContentsMargins(0, 0, 0, 0);
    m_viewLayout->setSpacing(0);

    m_header = new HeaderSettingCard(icon, title, content, this);
    m_expandButton = m_header->expandButton();
    m_expandButton->setToolTip(tr("Expand"));

    setWidget(m_scrollWidget);
    // Not resizable: layoutChildren sizes the scrolled content itself to twice the view height,
    // and the scroll range depends on that.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_scrollWidget->setAutoFillBackground(false);

    m_expandAnimation = new QVariantAnimation(this);
    m_expandAnimation->setDuration(200);
    m_expandAnimation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_expandAnimation, &QVariantAnimation::valueChanged, this, &ExpandSettingCard::onAnimationValue);
    // When an animation ends the card is re-fitted, which settles its final height after a
    // collapse.
    connect(m_expandAnimation, &QVariantAnimation::finished, this, &ExpandSettingCard::adjustViewSize);
    connect(m_expandButton, &QToolButton::clicked, this, &ExpandSettingCard::toggleExpanded);
    // A header whose content changes can change its height, and the card's height includes it.
    connect(m_header, &SettingCard::contentChanged, this, &ExpandSettingCard::adjustViewSize);

    setStyleName(this, QStringLiteral("ExpandSettingCard"));
    // Sizes the card once so that it starts closed at the header's height.
    adjustViewSize();
}

ExpandSettingCard::ExpandSettingCard(FluentIcon icon, const QString &title, const QString &content, QWidget *parent)
    : ExpandSettingCard(fluentIcon(icon, Theme::Auto), title, content, parent)
{
}

int ExpandSettingCard::wantedViewHeight() const
{
    // An empty or missing layout gives 0, so an empty card opens by nothing.
    if (!m_viewLayout || m_viewLayout->isEmpty())
        return 0;
    const int w = width();
    // Layouts with height-for-width items are measured at the card's current width, so wrapped
    // rows get their real height.
    return m_viewLayout->hasHeightForWidth() ? m_viewLayout->totalHeightForWidth(w)
                                             : m_viewLayout->totalSizeHint().height();
}

void ExpandSettingCard::layoutChildren()
{
    if (!m_header)
        return;
    const int f = frameWidth();
    const int headerHeight = m_header->height();
    m_header->setGeometry(0, 0, width(), headerHeight);
    m_header->raise();
    // The viewport starts right under the header and reaches the card's outer edges.
    setViewportMargins(-f, headerHeight - f, -f, -f);
    const int h = m_spaceWidget ? m_spaceWidget->height() : 0;
    // With a viewport h tall over content 2h tall, the scroll range is 2h - h = h. Offset 0 shows
    // the view and offset h shows only the empty space.
    m_scrollWidget->resize(width(), 2 * h);
    if (m_scrollWidget->layout())
        m_scrollWidget->layout()->activate();
}

void ExpandSettingCard::adjustViewSize()
{
    if (!m_header || !m_viewLayout || !m_spaceWidget)
        return;
    // Activated first so the measurement includes rows just added or removed.
    m_viewLayout->activate();
    const int h = qMax(0, wantedViewHeight());
    m_spaceWidget->setFixedHeight(h);
    m_view->setFixedHeight(h);
    // While open the card fits the rows. While closing it keeps the height the animation set, and
    // it settles at the header's height only once no animation runs.
    if (m_expanded)
        setFixedHeight(m_header->height() + h);
    else if (m_expandAnimation->state() != QAbstractAnimation::Running)
        setFixedHeight(m_header->height());
    layoutChildren();
    // The offset is reset unless an opening animation is running, because that animation sets the
    // offset until it ends.
    if (!m_expanded || m_expandAnimation->state() != QAbstractAnimation::Running)
        verticalScrollBar()->setValue(0);
    if (layout())
        layout()->invalidate();
    updateGeometry();
    // The parent's layout is invalidated too, because the card's fixed height changed and the
    // widgets around it must move.
    if (QWidget *parent = parentWidget()) {
        if (parent->layout())
            parent->layout()->invalidate();
        parent->updateGeometry();
    }
}

void ExpandSettingCard::onAnimationValue(const QVariant &value)
{
    // The card is as tall as the part of the view that has slid out from under the header.
    const int v = value.toInt();
    const int h = m_spaceWidget->height();
    // Example: with h = 120 and v = 90, the card is header + 30 tall and scrolled by 90, so only
    // the bottom 30 pixels of the view show under the header.
    setFixedHeight(m_header->height() + qMax(0, h - v));
    layoutChildren();
    verticalScrollBar()->setValue(v);
}

void ExpandSettingCard::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    // Re-fitting before the flag flips measures the rows under the old state, so the animation
    // below starts from current heights.
    adjustViewSize();
    m_expanded = expanded;

    // The isExpand property feeds style sheet selectors, which take effect only after a repolish.
    setProperty("isExpand", expanded);
    repolishWidget(this);
    m_header->setProperty("isExpand", expanded);
    repolishWidget(m_header);

    {
        // The button's signals are blocked while it mirrors the new state, so nothing connected to
        // it reacts to this change.
        const QSignalBlocker blocker(m_expandButton);
        m_expandButton->setChecked(expanded);
        m_expandButton->setToolTip(expanded ? tr("Collapse") : tr("Expand"));
        m_expandButton->setExpand(expanded);
    }

    if (m_expandAnimation) {
        m_expandAnimation->stop();
        const int h = qMax(0, wantedViewHeight());
        if (expanded) {
            // Opening runs the value from h down to 0. Applying h at once shrinks the card to the
            // header and scrolls the view out of sight before the first frame.
            m_expandAnimation->setStartValue(h);
            m_expandAnimation->setEndValue(0);
            onAnimationValue(h);
        } else {
            m_expandAnimation->setStartValue(0);
            // Closing runs from 0 to the scroll maximum, which is h while the card is open, so the
            // view slides up under the header as the card shrinks.
            m_expandAnimation->setEndValue(verticalScrollBar()->maximum());
        }
        m_expandAnimation->start();
    } else {
        adjustViewSize();
    }
    emit expandedChanged(expanded);
}

void ExpandSettingCard::toggleExpanded()
{
    setExpanded(!m_expanded);
}

void ExpandSettingCard::addWidget(QWidget *widget)
{
    if (!widget || !m_header)
        return;
    // The widget goes into the header card, not the view. The card re-fits because its height
    // includes the header's.
    m_header->addWidget(widget);
    adjustViewSize();
}

void ExpandSettingCard::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Keeps the header and the scrolled content as wide as the card after each resize.
    layoutChildren();
}

void ExpandSettingCard::wheelEvent(QWheelEvent *event)
{
    // The card only scrolls by its own animation; the wheel belongs to the page around it.
    event->ignore();
}

} // namespace FluentQt

#include "moc_expandsettingcard.cpp"
