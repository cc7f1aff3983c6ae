/*
 * A navigation item with icon and text whose nested child items fold open and shut. Children are
 * real child widgets, stacked by layoutChildren 8 px in from the left. sizeHint adds their heights
 * when expanded, so the item grows to hold them. setExpanded runs two 150 ms animations: one turns
 * the chevron to 180 or 0 degrees, and the other animates geometry, whose size the item copies as
 * its fixed size. Children hide at once on folding but show only when the geometry animation ends;
 * a child's resize re-lays out its parent, so height changes ripple upward.
 */
#include "fluentqt/window/navigationtreewidget.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace FluentQt {

NavigationTreeWidget::NavigationTreeWidget(const QIcon &icon, const QString &text, bool isSelectable,
                                           QWidget *parent)
    : NavigationWidget(isSelectable, parent)
    , m_icon(icon)
    , m_text(text)
    , m_expandAni(new QPropertyAnimation(this, "geometry", this))
    , m_rotateAni(new QPropertyAnimation(this, "arrowAngle", this))
{
    setCursor(Qt::PointingHandCursor);
    m_expandAni->setEasingCurve(QEasingCurve::OutQuad);
    m_expandAni->setDuration(150);
    m_rotateAni->setEasingCurve(QEasingCurve::OutQuad);
    m_rotateAni->setDuration(150);
    // Each animated rect's size becomes the fixed size, so the item's height follows the fold
    // frame by frame.
    connect(m_expandAni, &QPropertyAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedSize(value.toRect().size()); });
    connect(m_expandAni, &QAbstractAnimation::finished, this, &NavigationTreeWidget::onExpandAnimationFinished);
    setFixedSize(itemWidth(), sizeHint().height());
    syncElidedToolTip();
}

QSize NavigationTreeWidget::sizeHint() const
{
    // Example: folded, or with no children, the item is 36 tall; expanded over two leaf children
    // it is 36 + (36 + 4) + (36 + 4) = 116.
    int height = 36;
    if (m_isExpanded) {
        for (const NavigationTreeWidget *child : m_treeChildren)
            height += child->sizeHint().height() + 4;
    }
    return QSize(itemWidth(), height);
}

void NavigationTreeWidget::insertChild(int index, NavigationTreeWidget *child)
{
    if (!child || m_treeChildren.contains(child))
        return;
    for (const NavigationTreeWidget *up = this; up; up = up->m_treeParent) {
        if (up == child)
            return;
    }
    // A child moved from another tree is detached there first, so it never sits in two child
    // lists.
    if (child->m_treeParent)
        child->m_treeParent->removeChild(child);
    child->m_treeParent = this;
    child->setParent(this);
    // A child added under a folded item stays hidden until the item unfolds.
    child->setVisible(m_isExpanded);
    // An out-of-range index, including the -1 from addChild, appends.
    if (index < 0 || index > m_treeChildren.size())
        index = int(m_treeChildren.size());
    m_treeChildren.insert(index, child);
    layoutChildren();
}

void NavigationTreeWidget::removeChild(NavigationTreeWidget *child)
{
    if (!child || !m_treeChildren.removeOne(child))
        return;
    child->m_treeParent = nullptr;
    child->setParent(nullptr);
    layoutChildren();
}

void NavigationTreeWidget::layoutChildren()
{
    // While set, a resizing child does not start a nested layout of this item.
    m_layingOut = true;
    // The first child sits below the 36 px header and a 4 px gap; with two 36 px children they sit
    // at 40 and 80.
    int y = 40;
    for (NavigationTreeWidget *child : std::as_const(m_treeChildren)) {
        child->move(8, y);
        y += child->height() + 4;
    }
    setFixedSize(itemWidth(), sizeHint().height());
    // With children the text leaves room for the arrow.
    syncElidedToolTip();
    m_layingOut = false;
}

void NavigationTreeWidget::resizeEvent(QResizeEvent *event)
{
    NavigationWidget::resizeEvent(event);
    syncElidedToolTip();
    // A child that folds or unfolds changes its height; the items below it must follow.
    if (m_treeParent && !m_treeParent->m_layingOut && m_treeParent->m_expandAni->state() != QAbstractAnimation::Running)
        m_treeParent->layoutChildren();
}

bool NavigationTreeWidget::hasSelectedLook() const
{
    if (isSelected())
        return true;
    for (const NavigationTreeWidget *child : m_treeChildren) {
        // Only hidden children count, recursively, so a folded item shows a hidden descendant's
        // selection, while an expanded one leaves that to the visible child.
        if (!child->isVisible() && child->hasSelectedLook())
            return true;
    }
    return false;
}

void NavigationTreeWidget::setText(const QString &text)
{
    m_text = text;
    syncElidedToolTip();
    update();
}

QRect NavigationTreeWidget::textRect() const
{
    // Example: expanded to 312 with an icon and children, the text gets 312 - 44 - 28 = 240 px.
    const int x = m_icon.isNull() ? 16 : 44;
    const int right = m_treeChildren.isEmpty() ? 8 : 28;
    return QRect(x, 0, width() - x - right, 36);
}

QString NavigationTreeWidget::displayedText() const
{
    // Compact, the width can go negative, for example 40 - 44 - 8 = -12, so it is held at 0.
    return fontMetrics().elidedText(m_text, Qt::ElideRight, qMax(0, textRect().width()));
}

void NavigationTreeWidget::syncElidedToolTip()
{
    // The full-text tool tip is on only when the item is expanded and its text was elided.
    m_elidedToolTip.sync(this, m_text, !isCompacted() && displayedText() != m_text);
}

void NavigationTreeWidget::setIcon(const QIcon &icon)
{
    m_icon = icon;
    syncElidedToolTip();
    update();
}

void NavigationTreeWidget::setCompacted(bool compacted)
{
    // Unlike the base, a repeated value returns at once, without resizing.
    if (compacted == isCompacted())
        return;
    storeCompacted(compacted);
    setFixedSize(itemWidth(), sizeHint().height());
    syncElidedToolTip();
    // Children take the same mode, all the way down the tree.
    for (NavigationTreeWidget *child : std::as_const(m_treeChildren))
        child->setCompacted(compacted);
    update();
}

void NavigationTreeWidget::setArrowAngle(double angle)
{
    if (qFuzzyCompare(angle, m_arrowAngle))
        return;
    m_arrowAngle = angle;
    update();
}

void NavigationTreeWidget::setExpanded(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    // Set before sizeHint is read below, so the animation's end rect has the new height.
    m_isExpanded = expanded;

    m_rotateAni->stop();
    // Starting from the present angle lets a quick second click turn the arrow back from wherever
    // it stands.
    m_rotateAni->setStartValue(m_arrowAngle);
    m_rotateAni->setEndValue(expanded ? 180.0 : 0.0);
    m_rotateAni->start();

    m_expandAni->stop();
    m_expandAni->setStartValue(geometry());
    m_expandAni->setEndValue(QRect(pos(), sizeHint()));
    m_expandAni->start();

    // Folding hides children at once so they don't overhang the shrinking item; unfolding waits
    // for onExpandAnimationFinished to show them.
    if (!expanded) {
        for (NavigationTreeWidget *child : std::as_const(m_treeChildren))
            child->hide();
    }
}

void NavigationTreeWidget::onExpandAnimationFinished()
{
    if (m_isExpanded) {
        for (NavigationTreeWidget *child : std::as_const(m_treeChildren))
            child->show();
    }
    // Settles the final size and child positions; resizes during the animation did not trigger a
    // layout.
    layoutChildren();
}

void NavigationTreeWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler is not called, so this clears the press and emits clicked on any left
    // release, selectable or not.
    if (event->button() != Qt::LeftButton)
        return;
    setPressed(false);
    // Compact items never fold; the click only emits clicked.
    if (!m_treeChildren.isEmpty() && !isCompacted())
        setExpanded(!m_isExpanded);
    emit clicked(true);
    update();
}

void NavigationTreeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    else if (isPressed())
        painter.setOpacity(0.7);

    painter.setPen(Qt::NoPen);
    // The selected look is a grey fill, alpha 10 under the pointer and 6 otherwise, plus a 3 by 16
    // accent bar at the left edge, 10 px down.
    if (hasSelectedLook()) {
        painter.setBrush(themeGrey(isEnter() ? 10 : 6));
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setBrush(ThemeManager::instance()->accentColor());
        painter.drawRoundedRect(QRectF(0, 10, 3, 16), 1.5, 1.5);
    } else if (isEnter() || isAboutSelected()) {
        painter.setBrush(themeGrey(isAboutSelected() ? 6 : 10));
        painter.drawRoundedRect(rect(), 5, 5);
    }

    if (!m_icon.isNull())
        drawTintedIcon(&painter, m_icon, QRectF(11, 10, 16, 16), themeGrey(255),
                       isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // Compact, only the background and the icon are painted.
    if (isCompacted())
        return;
    if (!m_text.isEmpty()) {
        painter.setPen(themeGrey(255));
        painter.setFont(font());
        painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft, displayedText());
    }
    if (!m_treeChildren.isEmpty()) {
        painter.save();
        // The chevron turns about its centre, 20 px in from the right and 18 px down, the middle
        // of the header; at 180 degrees it points up.
        painter.translate(width() - 20, 18);
        painter.rotate(m_arrowAngle);
        const QIcon arrow = isDarkThemeNow() ? fluentIcon(FluentIcon::ChevronDown, Theme::Dark)
                                             : fluentIcon(FluentIcon::ChevronDown, Theme::Light, QColor("#646464"));
        arrow.paint(&painter, QRect(-5, -5, 10, 10), Qt::AlignCenter);
        painter.restore();
    }
}

} // namespace FluentQt

#include "moc_navigationtreewidget.cpp"
