/*
 * Builds a page indicator from a row of small dot buttons inside a fixed-size container that fits
 * at most visibleNumber dots. Every dot is moved by a fractional scroll offset, counted in dots,
 * and that offset decides which part of the row shows. setCurrentIndex animates the offset through
 * the pipScrollOffset property towards the value targetOffset picks, and each animation frame
 * passes through setPipScrollOffset, which places the dots and hides those outside the window.
 * setPageNumber and setVisibleNumber stop the animation and jump straight to the target instead.
 * Two arrow buttons step the index and are shown or hidden from their display mode, the hover flag
 * and the current position.
 */
#include "fluentqt/extra/pipspager.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace FluentQt {

namespace {

// Side of one dot cell and of each arrow, in pixels, and also the step between neighbouring dots.
constexpr int kPip = 12;

// One page dot; hover and press repaint it.
class PipsDotButton : public QToolButton
{
public:
    explicit PipsDotButton(QWidget *parent)
        : QToolButton(parent)
    {
        setCheckable(true);
        setAutoRaise(true);
        setFixedSize(kPip, kPip);
        setCursor(Qt::PointingHandCursor);
        setStyleName(this, QStringLiteral("PipsPagerDot"));
    }

protected:
    bool event(QEvent *event) override
    {
        // The base class handles the event first, so underMouse and isDown already hold the new
        // state when the repaint is queued.
        const bool result = QToolButton::event(event);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            update();
            break;
        default:
            break;
        }
        return result;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool hover = underMouse();
        const bool strong = hover || isDown();
        const bool dark = isDarkThemeNow();
        painter.setBrush(strong ? (dark ? QColor(255, 255, 255, 197) : QColor(0, 0, 0, 157))
                                : (dark ? QColor(255, 255, 255, 138) : QColor(0, 0, 0, 114)));
        // Radius 3 when checked or hovered but not pressed, else 2; pressing a dot that is not
        // current shrinks it back to 2.
        const int r = isChecked() || (hover && !isDown()) ? 3 : 2;
        // Centred on (6, 6), the middle of the 12-pixel cell: r = 3 gives QRect(3, 3, 6, 6) and r
        // = 2 gives QRect(4, 4, 4, 4).
        painter.drawEllipse(QRect(6 - r, 6 - r, 2 * r, 2 * r));
    }
};

// A previous or next arrow.
class PipsScrollButton : public QToolButton
{
public:
    explicit PipsScrollButton(QWidget *parent)
        : QToolButton(parent)
    {
        setFixedSize(kPip, kPip);
        setIconSize(QSize(8, 8));
        setCursor(Qt::PointingHandCursor);
        setStyleName(this, QStringLiteral("PipsPagerScrollButton"));
        QSizePolicy policy = sizePolicy();
        // A hidden arrow keeps its slot in the layout, so the dots do not shift when an arrow
        // appears or disappears.
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

    FluentIcon arrow() const { return m_arrow; }
    void setArrow(FluentIcon arrow)
    {
        if (arrow == m_arrow)
            return;
        m_arrow = arrow;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const bool dark = isDarkThemeNow();
        const bool strong = underMouse() || isDown();
        painter.setOpacity(dark ? (strong ? 0.773 : 0.541) : (strong ? 0.616 : 0.45));
        const QIcon icon = fluentIcon(m_arrow, dark ? Theme::Dark : Theme::Light);
        // When pressed the icon shrinks from 8 to 6 pixels; both rectangles are centred in the
        // 12-pixel button.
        icon.paint(&painter, isDown() ? QRect(3, 3, 6, 6) : QRect(2, 2, 8, 8), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }

private:
    FluentIcon m_arrow = FluentIcon::CareLeftSolid;
};

// The cast holds only because the constructor creates both arrow buttons as PipsScrollButton.
PipsScrollButton *scrollButton(QToolButton *button)
{
    return static_cast<PipsScrollButton *>(button);
}

bool arrowWanted(PipsScrollButtonDisplayMode mode, bool hover)
{
    return mode == PipsScrollButtonDisplayMode::Always || (mode == PipsScrollButtonDisplayMode::OnHover && hover);
}

} // namespace

QString pipsScrollButtonDisplayModeName(PipsScrollButtonDisplayMode mode)
{
    switch (mode) {
    case PipsScrollButtonDisplayMode::Always:
        return QStringLiteral("Always");
    case PipsScrollButtonDisplayMode::OnHover:
        return QStringLiteral("OnHover");
    // Never and any value outside the enum both map to "Never".
    default:
        return QStringLiteral("Never");
    }
}

PipsPager::PipsPager(QWidget *parent)
    : PipsPager(Qt::Horizontal, parent)
{
}

PipsPager::PipsPager(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setAttribute(Qt::WA_MouseTracking);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(3);

    m_previousButton = new PipsScrollButton(this);
    m_previousButton->setToolTip(tr("Previous Page"));
    m_previousButton->setProperty("displayMode", pipsScrollButtonDisplayModeName(m_previousMode));
    connect(m_previousButton, &QAbstractButton::clicked, this, &PipsPager::scrollPrevious);
    m_nextButton = new PipsScrollButton(this);
    m_nextButton->setToolTip(tr("Next Page"));
    m_nextButton->setProperty("displayMode", pipsScrollButtonDisplayModeName(m_nextMode));
    connect(m_nextButton, &QAbstractButton::clicked, this, &PipsPager::scrollNext);

    m_pipContainer = new QWidget(this);
    // Sized for visibleNumber cells before any page exists; updateOrientation below resizes it
    // through updateContainerSize.
    m_pipContainer->setFixedSize(m_visibleNumber * kPip, kPip);
    m_scrollAnimation = new QPropertyAnimation(this, "pipScrollOffset", this);
    m_scrollAnimation->setDuration(500);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);

    m_layout->addWidget(m_previousButton, 0, Qt::AlignCenter);
    m_layout->addWidget(m_pipContainer, 0, Qt::AlignCenter);
    m_layout->addWidget(m_nextButton, 0, Qt::AlignCenter);
    setStyleName(this, QStringLiteral("PipsPager"));
    // Sets the real arrow icons and the layout direction for the chosen orientation, replacing the
    // LeftToRight used above.
    updateOrientation();
    updateArrowVisibility();
}

QSize PipsPager::sizeHint() const
{
    // The extra 30 pixels are two 12-pixel arrows plus two 3-pixel spacings, so with 5 visible
    // dots the hint is 90 by 12.
    const int length = m_visibleNumber * kPip + 30;
    return m_orientation == Qt::Horizontal ? QSize(length, kPip) : QSize(kPip, length);
}

int PipsPager::targetOffset(int index) const
{
    const int n = int(m_dots.size());
    if (n == 0)
        return 0;
    const int v = std::min(m_visibleNumber, n);
    // With 10 pages and 5 visible, index 7 gives 5, showing dots 5 to 9. Index 1 gives -1, clamped
    // to 0. Index 9 gives 7, clamped to 5. A negative index, meaning no current page, gives 0.
    const int a = index < 0 ? 0 : index - v / 2;
    return std::max(0, std::min(n - v, a));
}

void PipsPager::placeDots()
{
    // The first dot starts offset cells before the container's leading edge: offset 2.5 puts dot 0
    // at -30 and dot 3 at 6, half a cell in.
    const int x0 = -qRound(m_pipScrollOffset * kPip);
    for (int k = 0; k < m_dots.size(); ++k) {
        const int along = x0 + kPip * k;
        m_dots.at(k)->move(m_orientation == Qt::Horizontal ? QPoint(along, 0) : QPoint(0, along));
    }
}

void PipsPager::updateDotVisibility()
{
    // Rounds the fractional offset so exactly min(visibleNumber, page count) dots stay visible
    // mid-slide; offset 2.4 with 5 visible shows dots 2 to 6.
    const int s = qRound(m_pipScrollOffset);
    const int shown = std::min(m_visibleNumber, int(m_dots.size()));
    for (int k = 0; k < m_dots.size(); ++k)
        m_dots.at(k)->setVisible(k >= s && k < s + shown);
}

void PipsPager::updateDotState()
{
    for (int k = 0; k < m_dots.size(); ++k) {
        QToolButton *dot = m_dots.at(k);
        dot->setChecked(k == m_currentIndex);
        // The checked state sets the painted radius. "current" is a dynamic property, and Qt style
        // sheets only pick up a changed property after the widget is re-polished, so
        // repolishWidget follows each change.
        dot->setProperty("current", k == m_currentIndex);
        repolishWidget(dot);
    }
}

void PipsPager::updateContainerSize()
{
    // Fits the page count, but never more than visibleNumber cells nor less than one: 3 pages with
    // 5 visible give 36 pixels, and 0 pages give 12.
    const int length = std::min(m_visibleNumber * kPip, std::max(m_pageNumber * kPip, kPip));
    if (m_orientation == Qt::Horizontal)
        m_pipContainer->setFixedSize(length, kPip);
    else
        m_pipContainer->setFixedSize(kPip, length);
}

void PipsPager::updateOrientation()
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    scrollButton(m_previousButton)->setArrow(horizontal ? FluentIcon::CareLeftSolid : FluentIcon::CareUpSolid);
    scrollButton(m_nextButton)->setArrow(horizontal ? FluentIcon::CareRightSolid : FluentIcon::CareDownSolid);
    m_layout->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    updateContainerSize();
    placeDots();
}

void PipsPager::updateArrowVisibility()
{
    // Previous needs a page before the current one and next needs a page after it. With no pages
    // the index is -1, so both stay hidden whatever the mode.
    m_previousButton->setVisible(m_currentIndex >= 1 && arrowWanted(m_previousMode, m_isHover));
    m_nextButton->setVisible(m_currentIndex >= 0 && m_currentIndex < m_pageNumber - 1
                             && arrowWanted(m_nextMode, m_isHover));
}

void PipsPager::applyOffsetNow()
{
    const qreal offset = targetOffset(m_currentIndex);
    // Adding 1.0 to both sides keeps qFuzzyCompare usable when an offset is 0, where comparing the
    // raw values would fail.
    if (!qFuzzyCompare(1.0 + offset, 1.0 + m_pipScrollOffset)) {
        m_pipScrollOffset = offset;
        placeDots();
        updateDotVisibility();
    }
}

void PipsPager::setPageNumber(int pageNumber)
{
    pageNumber = std::max(pageNumber, 0);
    if (pageNumber == m_pageNumber)
        return;
    m_pageNumber = pageNumber;
    // The current page is clamped into the new range, or set to -1 when empty. Shrinking from 10
    // to 5 pages with page 7 current makes page 4 current, and adding pages to an empty pager
    // makes page 0 current.
    m_currentIndex = pageNumber > 0 ? qBound(0, m_currentIndex, pageNumber - 1) : -1;

    for (QToolButton *dot : std::as_const(m_dots))
        dot->deleteLater();
    m_dots.clear();
    for (int i = 0; i < pageNumber; ++i) {
        auto *dot = new PipsDotButton(m_pipContainer);
        dot->setToolTip(tr("Page %1").arg(i + 1));
        dot->setProperty("pageIndex", i);
        // A click on the current dot would leave it unchecked; the state is put back each time.
        connect(dot, &QAbstractButton::clicked, this, [this, i] {
            setCurrentIndex(i);
            updateDotState();
        });
        m_dots.append(dot);
    }
    // Stopped first so a running slide cannot write an offset for the old page count after the
    // jump below.
    m_scrollAnimation->stop();
    updateContainerSize();
    applyOffsetNow();
    updateOrientation();
    updateDotVisibility();
    updateDotState();
    updateArrowVisibility();
    updateGeometry();
    // Both signals fire on every real change of the count, even when the clamped current index
    // stays the same.
    emit pageNumberChanged(pageNumber);
    emit currentIndexChanged(m_currentIndex);
}

void PipsPager::setCurrentIndex(int index)
{
    // Out-of-range indices, including every index of an empty pager, and the current index are
    // ignored, which also makes the arrows no-ops at either end.
    if (index < 0 || index >= m_pageNumber || index == m_currentIndex)
        return;
    m_scrollAnimation->stop();
    // The slide starts from wherever the offset is now, so a click during a slide continues from
    // the partial position instead of snapping.
    m_scrollAnimation->setStartValue(m_pipScrollOffset);
    m_scrollAnimation->setEndValue(qreal(targetOffset(index)));
    // The index is updated before the animation starts, so dot states, arrows and the signal
    // reflect the new page at once while the dots are still sliding.
    m_currentIndex = index;
    m_scrollAnimation->start();
    updateDotState();
    updateArrowVisibility();
    emit currentIndexChanged(index);
}

void PipsPager::scrollNext()
{
    setCurrentIndex(m_currentIndex + 1);
}

void PipsPager::scrollPrevious()
{
    setCurrentIndex(m_currentIndex - 1);
}

void PipsPager::setPipScrollOffset(qreal offset)
{
    // No clamping happens here; values come from the animation running between two targetOffset
    // results, or from callers of the property.
    if (qFuzzyCompare(1.0 + offset, 1.0 + m_pipScrollOffset))
        return;
    m_pipScrollOffset = offset;
    placeDots();
    updateDotVisibility();
}

void PipsPager::setVisibleNumber(int visibleNumber)
{
    visibleNumber = std::max(visibleNumber, 1);
    if (visibleNumber == m_visibleNumber)
        return;
    m_visibleNumber = visibleNumber;
    // The window changes size, so the current dot could fall outside it: re-centre at once.
    m_scrollAnimation->stop();
    updateContainerSize();
    applyOffsetNow();
    placeDots();
    updateDotVisibility();
    updateGeometry();
    emit visibleNumberChanged(visibleNumber);
}

void PipsPager::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    updateOrientation();
    updateGeometry();
    emit orientationChanged(orientation);
}

void PipsPager::setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode mode)
{
    if (mode == m_previousMode)
        return;
    m_previousMode = mode;
    m_previousButton->setProperty("displayMode", pipsScrollButtonDisplayModeName(mode));
    updateArrowVisibility();
}

void PipsPager::setNextButtonDisplayMode(PipsScrollButtonDisplayMode mode)
{
    if (mode == m_nextMode)
        return;
    m_nextMode = mode;
    m_nextButton->setProperty("displayMode", pipsScrollButtonDisplayModeName(mode));
    updateArrowVisibility();
}

void PipsPager::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    updateArrowVisibility();
    QWidget::enterEvent(event);
}

void PipsPager::leaveEvent(QEvent *event)
{
    m_isHover = false;
    updateArrowVisibility();
    QWidget::leaveEvent(event);
}

void PipsPager::wheelEvent(QWheelEvent *event)
{
    // Ignored so the wheel event propagates to the parent widget instead of stopping here.
    event->ignore();
}

} // namespace FluentQt

#include "moc_pipspager.cpp"
