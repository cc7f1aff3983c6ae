/*
 * Paints the minimize, maximize, restore and close title bar buttons by hand. The tool button's
 * own icon and text are cleared, and paintEvent fills a hover or press colour. It then draws the
 * Fluent glyph for the current kind, centred at the icon size.
 */
#include "fluentqt/window/titlebartoolbutton.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

namespace {

FluentIcon iconOfKind(int kind)
{
    // Any kind not listed draws the minimize glyph.
    switch (kind) {
    case TitleBarToolButton::Maximize:
        return FluentIcon::FullScreen;
    case TitleBarToolButton::Restore:
        return FluentIcon::BackToWindow;
    case TitleBarToolButton::Close:
        return FluentIcon::Close;
    default:
        return FluentIcon::Minimize;
    }
}

} // namespace

TitleBarToolButton::TitleBarToolButton(int kind, QWidget *parent)
    : TransparentToolButton(parent)
    , m_kind(kind)
{
    ToolButton::setIcon(QIcon());
    setText(QString());
    setIconSize(QSize(10, 10));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    // Styled background off and stylesheet cleared below, so only paintEvent draws the button.
    setAttribute(Qt::WA_StyledBackground, false);
    // Painted entirely here; the name only marks the button, no template is registered for it.
    setProperty("fqw", QStringLiteral("TitleBarButton"));
    setStyleSheet(QString());
}

void TitleBarToolButton::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    update();
}

QSize TitleBarToolButton::sizeHint() const
{
    return QSize(46, 32);
}

QSize TitleBarToolButton::minimumSizeHint() const
{
    return QSize(46, 32);
}

QColor TitleBarToolButton::backgroundColor() const
{
    // Without hover there is no fill, pressed or not.
    if (!underMouse())
        return Qt::transparent;
    // Close shows a strong red on hover and a lighter red while pressed.
    if (m_kind == Close)
        return isDown() ? QColor(241, 112, 122, 255) : QColor(232, 17, 35, 255);
    // Other kinds use white on dark themes and black on light ones, at alpha 26 on hover and 51
    // while pressed.
    const int c = isDarkThemeNow() ? 255 : 0;
    return QColor(c, c, c, isDown() ? 51 : 26);
}

QColor TitleBarToolButton::iconColor() const
{
    // White only on a hovered close button, to stand out on its red fill.
    if (m_kind == Close && underMouse())
        return Qt::white;
    return isDarkThemeNow() ? Qt::white : Qt::black;
}

void TitleBarToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), backgroundColor());
    const QSize size = iconSize();
    // Example: a 46 by 32 button with a 10 by 10 icon paints it at (18, 11).
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    fluentIcon(iconOfKind(m_kind), iconColor()).paint(&painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_titlebartoolbutton.cpp"
