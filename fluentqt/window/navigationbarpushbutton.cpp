/*
 * Paints a 64 × 58 navigation bar button. It draws a rounded background for hover, selection or an
 * about-to-be-selected state, a 4 px bar in the selected colour at the left when selected, a
 * tinted 20 px icon, and an optional caption below it. Setters store the value and schedule a
 * repaint. selectedColor picks the light or dark colour for the theme and falls back to the accent
 * colour when that is invalid.
 */
#include "fluentqt/window/navigationbarpushbutton.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

namespace {
constexpr int buttonWidth = 64;
constexpr int buttonHeight = 58;
} // namespace

NavigationBarPushButton::NavigationBarPushButton(const QIcon &icon, const QString &text, bool isSelectable,
                                                 const QIcon &selectedIcon, QWidget *parent)
    : NavigationWidget(isSelectable, parent)
    , m_icon(icon)
    , m_selectedIcon(selectedIcon)
    , m_text(text)
{
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFixedSize(buttonWidth, buttonHeight);
}

QSize NavigationBarPushButton::sizeHint() const
{
    return QSize(buttonWidth, buttonHeight);
}

void NavigationBarPushButton::setCompacted(bool)
{
    // The bar has one width only.
    setFixedSize(buttonWidth, buttonHeight);
}

void NavigationBarPushButton::setText(const QString &text)
{
    m_text = text;
    update();
}

void NavigationBarPushButton::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void NavigationBarPushButton::setSelectedIcon(const QIcon &icon)
{
    m_selectedIcon = icon;
    update();
}

void NavigationBarPushButton::setSelectedTextVisible(bool visible)
{
    m_selectedTextVisible = visible;
    update();
}

void NavigationBarPushButton::setSelectedColor(const QColor &light, const QColor &dark)
{
    m_lightSelectedColor = light;
    m_darkSelectedColor = dark;
    update();
}

QColor NavigationBarPushButton::selectedColor() const
{
    const QColor color = themedColor(m_lightSelectedColor, m_darkSelectedColor);
    return color.isValid() ? color : ThemeManager::instance()->accentColor();
}

QRectF NavigationBarPushButton::iconRect() const
{
    // With the caption shown, the icon sits at y 13 above the text box at y 32. Without the
    // caption it moves to y 19, which centres the 20 px icon in the 58 px height (19 + 20 + 19).
    return QRectF(22, isTextShown() ? 13 : 19, 20, 20);
}

void NavigationBarPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    // Disabled takes precedence over pressed: a disabled button is drawn at 0.4 opacity even while
    // pressed.
    if (!isEnabled())
        painter.setOpacity(0.4);
    else if (isPressed())
        painter.setOpacity(0.7);

    if (isSelected()) {
        // The selected background lightens on hover (grey 15 instead of 10). The 4 × 24 bar at y
        // 16 hugs the left edge.
        painter.setBrush(themeGrey(isEnter() ? 15 : 10));
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setBrush(selectedColor());
        painter.drawRoundedRect(QRectF(0, 16, 4, 24), 2, 2);
    } else if (isEnter() || isAboutSelected()) {
        // An about-to-be-selected item gets a fainter background (6) than a hovered one (10), even
        // while it is hovered.
        painter.setBrush(themeGrey(isAboutSelected() ? 6 : 10));
        painter.drawRoundedRect(rect(), 5, 5);
    }

    // A null selected icon falls back to the normal icon, which is still tinted with the selected
    // colour.
    const QIcon icon = isSelected() && !m_selectedIcon.isNull() ? m_selectedIcon : m_icon;
    const QColor ink = isSelected() ? selectedColor() : themeGrey(255);
    drawTintedIcon(&painter, icon, iconRect(), ink, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // The caption is skipped when the button is selected with selected text switched off, or when
    // the text is empty.
    if (!isTextShown() || m_text.isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(isSelected() ? selectedColor() : themeGrey(255));
    painter.drawText(QRect(0, 32, width(), 26), Qt::AlignCenter, m_text);
}

} // namespace FluentQt

#include "moc_navigationbarpushbutton.cpp"
