/*
 * A card with a soft drop shadow that animates its position upward by 3 px on mouse enter and back
 * on leave or press. The shadow effect and a 100 ms animation of the "pos" property are created
 * once in the constructor. m_originPos records the resting position, and animateTo always starts
 * from the current position, so a reversal in mid-flight continues smoothly.
 */
#include "fluentqt/widgets/elevatedcardwidget.h"

#include "fluentqt/widgets/painttheme.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>

namespace FluentQt {

ElevatedCardWidget::ElevatedCardWidget(QWidget *parent)
    : SimpleCardWidget(parent)
{
    m_shadowEffect = new QGraphicsDropShadowEffect(this);
    m_shadowEffect->setOffset(0, 5);
    m_shadowEffect->setBlurRadius(38);
    m_shadowEffect->setColor(QColor(0, 0, 0, 20));
    setGraphicsEffect(m_shadowEffect);
    m_posAnimation = new QPropertyAnimation(this, "pos", this);
    m_posAnimation->setDuration(100);
    setBorderRadius(8);
}

QColor ElevatedCardWidget::hoverBackgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 255), QColor(255, 255, 255, 16));
}

QColor ElevatedCardWidget::pressedBackgroundColor() const
{
    return themedColor(QColor(255, 255, 255, 118), QColor(255, 255, 255, 6));
}

void ElevatedCardWidget::animateTo(const QPoint &target)
{
    m_posAnimation->setStartValue(pos());
    m_posAnimation->setEndValue(target);
    m_posAnimation->start();
}

void ElevatedCardWidget::enterEvent(QEnterEvent *event)
{
    SimpleCardWidget::enterEvent(event);
    // The origin is taken only while no animation runs. If the mouse re-enters while the card is
    // still sinking, pos() is somewhere between rest and raised, and recording it would make the
    // card creep 3 px higher on each pass.
    if (m_posAnimation->state() != QAbstractAnimation::Running)
        m_originPos = pos();
    animateTo(pos() - QPoint(0, 3));
}

void ElevatedCardWidget::leaveEvent(QEvent *event)
{
    SimpleCardWidget::leaveEvent(event);
    animateTo(m_originPos);
}

void ElevatedCardWidget::mousePressEvent(QMouseEvent *event)
{
    SimpleCardWidget::mousePressEvent(event);
    // A press sends the card back down even while the mouse stays over it.
    animateTo(m_originPos);
}

} // namespace FluentQt

#include "moc_elevatedcardwidget.cpp"
