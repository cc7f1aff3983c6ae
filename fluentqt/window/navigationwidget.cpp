/*
 * Shared behaviour of navigation items: a fixed size of compact or expanded width and 36 px
 * height, hover and press flags driven by mouse events, and a selection state whose change clears
 * the about-selected hint. Selectable items get a hand cursor and emit clicked on left release;
 * presses on other items are left to subclasses. themeGrey and paintHoverBackground give
 * subclasses the theme's grey and the common rounded hover fill.
 */
#include "fluentqt/window/navigationwidget.h"

#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/window/navigationitemaccessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace FluentQt {

NavigationWidget::NavigationWidget(bool isSelectable, QWidget *parent)
    : QWidget(parent)
    , m_isSelectable(isSelectable)
{
    NavigationItemAccessible::install();
    setAttribute(Qt::WA_Hover);
    setCursor(isSelectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The compacted flag starts true, so a new item is 40 by 36.
    setFixedSize(sizeHint());
}

QSize NavigationWidget::sizeHint() const
{
    return QSize(m_isCompacted ? compactWidth : expandedWidth, 36);
}

void NavigationWidget::setCompacted(bool compacted)
{
    // A repeated value still applies the fixed size again, so a subclass's changed sizeHint takes
    // effect.
    if (compacted == m_isCompacted) {
        updateGeometry();
        setFixedSize(sizeHint());
        return;
    }
    m_isCompacted = compacted;
    setFixedSize(sizeHint());
    update();
}

void NavigationWidget::setSelected(bool selected)
{
    // Non-selectable items ignore selection entirely.
    if (!m_isSelectable)
        return;
    if (selected != m_isSelected) {
        m_isSelected = selected;
        m_isAboutSelected = false;
        update();
        emit selectedChanged(selected);
    } else if (m_isAboutSelected) {
        m_isAboutSelected = false;
        update();
    }
}

void NavigationWidget::setAboutSelected(bool selected)
{
    if (selected == m_isAboutSelected)
        return;
    m_isAboutSelected = selected;
    update();
}

void NavigationWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_isSelectable) {
        m_isPressed = true;
        event->accept();
        update();
    }
}

void NavigationWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_isSelectable) {
        m_isPressed = false;
        event->accept();
        emit clicked(true);
        update();
    }
}

void NavigationWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_isEnter = true;
    update();
}

void NavigationWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Leaving cancels a press, so the pressed look doesn't linger.
    m_isPressed = false;
    m_isEnter = false;
    update();
}

QColor NavigationWidget::themeGrey(int alpha)
{
    const int c = isDarkThemeNow() ? 255 : 0;
    return QColor(c, c, c, alpha);
}

void NavigationWidget::paintHoverBackground(QPainter *painter) const
{
    if (!m_isEnter && !m_isAboutSelected)
        return;
    painter->setPen(Qt::NoPen);
    // The about-selected fill, alpha 6, wins over the hover fill, alpha 10.
    painter->setBrush(themeGrey(m_isAboutSelected ? 6 : 10));
    painter->drawRoundedRect(rect(), 5, 5);
}

} // namespace FluentQt

#include "moc_navigationwidget.cpp"
