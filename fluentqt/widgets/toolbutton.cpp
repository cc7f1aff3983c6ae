/*
 * Implements the library's tool button. The style draws the button face with the native icon
 * removed, then the button draws its own stored icon centred at iconSize, dimmed while disabled or
 * pressed. setIcon keeps the icon in m_icon and empties QToolButton's copy, so the style does not
 * paint it a second time. The mouse and enter/leave handlers update the pressed and hover flags
 * and schedule a repaint, and subclasses override drawIcon to change only the glyph.
 */
#include "fluentqt/widgets/toolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace FluentQt {

ToolButton::ToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setUpToolButton(QStringLiteral("ToolButton"));
}

ToolButton::ToolButton(const QIcon &icon, QWidget *parent)
    : ToolButton(parent)
{
    setIcon(icon);
}

// Subclasses call this again with their own style name; it resets cursor, minimum size, icon size
// and font, so any change to those must come after it.
void ToolButton::setUpToolButton(const QString &styleName)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(32, 32);
    setIconSize(QSize(16, 16));
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setStyleName(this, styleName);
}

void ToolButton::clearPressAndHover()
{
    m_isPressed = false;
    m_isHover = false;
}

void ToolButton::setIcon(const QIcon &icon)
{
    m_icon = icon;
    // The base icon is left empty so the style draws only the face; the real icon lives in m_icon.
    QToolButton::setIcon(QIcon());
    update();
}

QRect ToolButton::iconRect() const
{
    const int w = iconSize().width();
    const int h = iconSize().height();
    // A 32 x 32 button with a 16 x 16 icon gives the rect (8, 8, 16, 16).
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void ToolButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawButtonIcon(painter, rect, m_icon, isEnabled());
}

void ToolButton::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = true;
    QToolButton::mousePressEvent(event);
    update();
}

void ToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the base handler emits clicked, so slots connected to clicked already see
    // isPressed() false.
    m_isPressed = false;
    QToolButton::mouseReleaseEvent(event);
    update();
}

void ToolButton::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    QToolButton::enterEvent(event);
    update();
}

void ToolButton::leaveEvent(QEvent *event)
{
    m_isHover = false;
    QToolButton::leaveEvent(event);
    update();
}

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Also drops any icon placed on the base through the non-virtual QAbstractButton::setIcon.
    option.icon = QIcon();
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
    // Without an icon only the face is painted.
    if (m_icon.isNull())
        return;
    // Disabled wins over pressed: 0.43 opacity, otherwise 0.63 while pressed, otherwise full.
    if (!isEnabled())
        painter.setOpacity(0.43);
    else if (m_isPressed)
        painter.setOpacity(0.63);
    drawIcon(&painter, iconRect());
}

} // namespace FluentQt

#include "moc_toolbutton.cpp"
