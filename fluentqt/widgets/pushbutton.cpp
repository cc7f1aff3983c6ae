/*
 * Keeps the icon in its own member instead of QPushButton's, so the style draws the face and text
 * without an icon and paintEvent then draws the icon at iconRect, dimmed when disabled or pressed.
 * A dynamic "hasIcon" property follows whether an icon is set. sizeHint reserves room for the text
 * and the icon, and iconRect centres them using that hint.
 */
#include "fluentqt/widgets/pushbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace FluentQt {

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent)
{
    setUpPushButton(QStringLiteral("PushButton"));
}

PushButton::PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setUpPushButton(QStringLiteral("PushButton"));
}

PushButton::PushButton(const QIcon &icon, const QString &text, QWidget *parent)
    : PushButton(text, parent)
{
    // Virtual dispatch in a constructor resolves to PushButton::setIcon, not to a subclass
    // override.
    setIcon(icon);
}

void PushButton::setUpPushButton(const QString &styleName)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(32);
    setIconSize(QSize(16, 16));
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleName(this, styleName);
    // In the constructors m_icon is still null, so "hasIcon" starts false.
    setProperty("hasIcon", !m_icon.isNull());
}

void PushButton::setIcon(const QIcon &icon)
{
    storeIconAndRepolish(icon);
}

void PushButton::storeIconAndRepolish(const QIcon &icon)
{
    m_icon = icon;
    // The base icon is cleared so the style never draws a second copy.
    QPushButton::setIcon(QIcon());
    setProperty("hasIcon", !icon.isNull());
    repolishWidget(this);
}

QSize PushButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    const QSize icon = iconSize().isValid() ? iconSize() : QSize(16, 16);
    // Example: text 50 px wide with a 16 px icon gives 98; without an icon, 74.
    const int width = QFontMetrics(font()).horizontalAdvance(text()) + (m_icon.isNull() ? 24 : icon.width() + 32);
    // The height is at least 32 and at least the icon height plus 12.
    const int height = std::max({base.height(), icon.height() + 12, 32});
    return base.expandedTo(QSize(width, height));
}

QSize PushButton::minimumSizeHint() const
{
    // Minimum equals preferred, so layouts cannot squeeze the text.
    return sizeHint();
}

QRect PushButton::iconRect() const
{
    const int w = iconSize().width();
    const int h = iconSize().height();
    int x = 12;
    const int hintWidth = minimumSizeHint().width();
    // Example: width 200, hint 98 gives x = 51 + 12 = 63; right-to-left mirrors it to 200 - 63 -
    // 16 = 121.
    if (hintWidth >= 1)
        x = (width() - hintWidth) / 2 + 12;
    if (isRightToLeft())
        x = width() - x - w;
    return QRect(x, (height() - h) / 2, w, h);
}

void PushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    drawButtonIcon(painter, rect, m_icon, isEnabled());
}

void PushButton::mousePressEvent(QMouseEvent *event)
{
    // In paintEvent this flag only changes the icon's opacity.
    m_isPressed = true;
    QPushButton::mousePressEvent(event);
    update();
}

void PushButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPressed = false;
    QPushButton::mouseReleaseEvent(event);
    update();
}

void PushButton::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    QPushButton::enterEvent(event);
    update();
}

void PushButton::leaveEvent(QEvent *event)
{
    m_isHover = false;
    QPushButton::leaveEvent(event);
    update();
}

void PushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared in the option as well, since the icon is painted separately below.
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    if (m_icon.isNull())
        return;
    // The disabled opacity wins over the pressed one.
    if (!isEnabled())
        painter.setOpacity(0.3628);
    else if (m_isPressed)
        painter.setOpacity(0.786);
    drawIcon(&painter, iconRect());
}

} // namespace FluentQt

#include "moc_pushbutton.cpp"
