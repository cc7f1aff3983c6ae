/*
 * Implements a checkable push button used as one tab. It has a close button pinned near its right
 * edge, a drop shadow shown only while selected with shadows enabled, and a slide animation of its
 * position. Clicks do not toggle the check state; selection changes only through setSelected.
 * Hover and selection feed the close-button rule. A left-button drag past the platform drag
 * distance, inside a movable TabBar ancestor, starts a move drag with mime data from that bar.
 */
#include "fluentqt/extra/tabitem.h"

#include "fluentqt/extra/tabbar.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsDropShadowEffect>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace FluentQt {

TabItem::TabItem(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The minimum of 64 and maximum of 240 match the widths TabBar applies; the height stays
    // fixed.
    setMinimumSize(64, 36);
    setMaximumWidth(240);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The effect stays installed, and applyShadowRule hides it by setting a transparent color.
    m_shadowEffect = new QGraphicsDropShadowEffect(this);
    m_shadowEffect->setBlurRadius(5);
    m_shadowEffect->setOffset(0, 1);
    setGraphicsEffect(m_shadowEffect);
    // Animates the widget's pos property; the animation is parented to the item.
    m_slideAnimation = new QPropertyAnimation(this, "pos", this);

    m_closeButton = new TransparentToolButton(fluentIcon(FluentIcon::Close, Theme::Auto), this);
    m_closeButton->setFixedSize(24, 24);
    m_closeButton->setIconSize(QSize(10, 10));
    // The bundle's translations use the plain class name as context.
    m_closeButton->setToolTip(QCoreApplication::translate("TabItem", "Close"));
    setStyleName(m_closeButton, QStringLiteral("TabCloseButton"));
    connect(m_closeButton, &QToolButton::clicked, this, &TabItem::closed);

    // Shows the tooltip above the tab after 1000 ms.
    installEventFilter(new ToolTipFilter(this, 1000, ToolTipPosition::Top));
    setStyleName(this, QStringLiteral("TabItem"));
    // Both rules are applied once, so a new tab starts with its close button set by the mode and a
    // transparent shadow.
    applyCloseButtonRule();
    applyShadowRule();
}

TabItem::TabItem(const QString &text, QWidget *parent, const QIcon &icon)
    : TabItem(parent)
{
    setText(text);
    setIcon(icon);
}

void TabItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The checked state is kept in step for styling. raise puts a selected tab above its
    // neighbours so its shadow is not covered.
    setChecked(selected);
    applyCloseButtonRule();
    applyShadowRule();
    if (selected)
        raise();
    repolishWidget(this);
}

void TabItem::setCloseButtonDisplayMode(TabCloseButtonDisplayMode mode)
{
    if (mode == m_closeButtonDisplayMode)
        return;
    m_closeButtonDisplayMode = mode;
    applyCloseButtonRule();
}

void TabItem::setShadowEnabled(bool enabled)
{
    if (enabled == m_shadowEnabled)
        return;
    m_shadowEnabled = enabled;
    applyShadowRule();
}

void TabItem::applyCloseButtonRule()
{
    // OnHover shows the button while the tab is hovered or selected; Never hides it even on the
    // selected tab.
    const bool shown = m_closeButtonDisplayMode == TabCloseButtonDisplayMode::Always
        || (m_closeButtonDisplayMode == TabCloseButtonDisplayMode::OnHover && (m_hover || m_selected));
    m_closeButton->setVisible(shown);
}

void TabItem::applyShadowRule()
{
    m_shadowEffect->setColor(m_shadowEnabled && m_selected ? QColor(0, 0, 0, 50) : QColor(0, 0, 0, 0));
}

void TabItem::slideTo(int x, int durationMs)
{
    // Stopping first lets a new target interrupt a running slide, which restarts from the current
    // position. Only x changes, and a negative duration becomes 0.
    m_slideAnimation->stop();
    m_slideAnimation->setStartValue(pos());
    m_slideAnimation->setEndValue(QPoint(x, y()));
    m_slideAnimation->setDuration(qMax(0, durationMs));
    m_slideAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    m_slideAnimation->start();
}

void TabItem::slideTo(int x)
{
    slideTo(x, 250);
}

// This empty override means clicking never toggles the checked state.
void TabItem::nextCheckState()
{
}

void TabItem::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    m_hover = true;
    applyCloseButtonRule();
}

void TabItem::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hover = false;
    applyCloseButtonRule();
}

void TabItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The press point is stored as the origin for the drag-distance test in mouseMoveEvent.
        m_pressPos = event->position().toPoint();
        m_isDragging = false;
    }
    QPushButton::mousePressEvent(event);
}

void TabItem::mouseMoveEvent(QMouseEvent *event)
{
    // The search walks up through the parents, because the item lives in the bar's inner view
    // rather than directly in the bar.
    TabBar *bar = nullptr;
    for (QWidget *w = parentWidget(); w && !bar; w = w->parentWidget())
        bar = qobject_cast<TabBar *>(w);
    // For example, with a drag distance of 10, a move of 6 right and 4 down sums to 10 and starts
    // a drag.
    const bool dragging = bar && bar->isMovable() && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    QMimeData *data = bar->createTabDragData(this);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // exec runs until the drop finishes, and the bar's dropEvent does the move within it.
    // m_isDragging and dragStarted therefore follow the finished drag.
    drag->exec(Qt::MoveAction);
    m_isDragging = true;
    emit dragStarted();
}

void TabItem::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    m_isDragging = false;
}

void TabItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QPushButton::mouseDoubleClickEvent(event);
}

void TabItem::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The 24x24 close button sits 6 px from the right, vertically centred; for example, in a
    // 200x36 tab it lands at (170, 6).
    m_closeButton->move(width() - m_closeButton->width() - 6, (height() - m_closeButton->height()) / 2);
}

} // namespace FluentQt

#include "moc_tabitem.cpp"
