/*
 * Colour and face logic for the status-coloured, self-painted buttons. A ButtonStatus maps to a
 * style-sheet property name and to a theme-dependent colour; the paint*Face functions pick fill
 * and pen from the button's enabled, down, checked and hover state, draw the rounded face and
 * return the foreground that callers pass on to drawStatusButtonIcon or drawIconAndText. Each
 * colour is worked out from isDarkThemeNow on every call, so nothing is cached between paints.
 */
#include "fluentqt/widgets/buttonstatus.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/painttheme.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>

namespace FluentQt {

// Style sheets match this name through the "severity" property; Information and any out-of-range
// value fall to "information".
QString buttonStatusName(ButtonStatus status)
{
    switch (status) {
    case ButtonStatus::Success:
        return QStringLiteral("success");
    case ButtonStatus::Attention:
        return QStringLiteral("attention");
    case ButtonStatus::Warning:
        return QStringLiteral("warning");
    case ButtonStatus::Error:
        return QStringLiteral("error");
    default:
        return QStringLiteral("information");
    }
}

QColor buttonStatusColor(ButtonStatus status)
{
    // Success, Warning and Error come from the semantic palette for the automatic theme; Attention
    // and Information use fixed cyan and grey pairs picked by dark.
    const bool dark = isDarkThemeNow();
    switch (status) {
    case ButtonStatus::Success:
        return semanticColor(SemanticColor::Success, Theme::Auto);
    case ButtonStatus::Warning:
        return semanticColor(SemanticColor::Caution, Theme::Auto);
    case ButtonStatus::Error:
        return semanticColor(SemanticColor::Critical, Theme::Auto);
    case ButtonStatus::Attention:
        return QColor(dark ? "#00d7ff" : "#00a2b7");
    default:
        return dark ? QColor(138, 138, 138) : QColor(128, 128, 128);
    }
}

ButtonStatus buttonStatusForSeverity(InfoBarSeverity severity)
{
    // Info and any other severity fall to Information.
    switch (severity) {
    case InfoBarSeverity::Success:
        return ButtonStatus::Success;
    case InfoBarSeverity::Warning:
        return ButtonStatus::Warning;
    case InfoBarSeverity::Error:
        return ButtonStatus::Error;
    default:
        return ButtonStatus::Information;
    }
}

void registerButtonStatusTypes()
{
    // Once per process; every status button's constructor asks.
    static const bool registered = [] {
        qRegisterMetaType<FluentQt::ButtonStatus>("FluentQt::ButtonStatus");
        qRegisterMetaType<FluentQt::InfoBarSeverity>("FluentQt::InfoBarSeverity");
        return true;
    }();
    // The static exists only for its initialiser; Q_UNUSED silences the unused-variable warning.
    Q_UNUSED(registered)
}

// Checked in order: disabled beats pressed, pressed beats hovered. The light theme raises alpha
// 75, 77, 128 and rests at white 179.
QColor neutralFillColor(bool enabled, bool hovered, bool pressed)
{
    const bool dark = isDarkThemeNow();
    if (!enabled)
        return dark ? QColor(255, 255, 255, 11) : QColor(249, 249, 249, 75);
    if (pressed)
        return dark ? QColor(255, 255, 255, 8) : QColor(249, 249, 249, 77);
    if (hovered)
        return dark ? QColor(255, 255, 255, 21) : QColor(249, 249, 249, 128);
    return dark ? QColor(255, 255, 255, 15) : QColor(255, 255, 255, 179);
}

// Hover plays no part; only disabled and pressed change the stroke, each by a small alpha step.
QColor neutralStrokeColor(bool enabled, bool pressed)
{
    const bool dark = isDarkThemeNow();
    if (!enabled)
        return dark ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 15);
    if (pressed)
        return dark ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 18);
    return dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 19);
}

QColor plainForegroundColor(bool inverse)
{
    // != acts as exclusive or: dark without inverse gives white, dark with inverse black, light
    // with inverse white.
    return isDarkThemeNow() != inverse ? QColor(Qt::white) : QColor(Qt::black);
}

QColor statusForegroundColor(ButtonStatus status)
{
    return status == ButtonStatus::Information ? plainForegroundColor() : buttonStatusColor(status);
}

QColor filledStatusColor(ButtonStatus status, bool enabled, bool down, bool hovered)
{
    // A disabled face is a fixed grey whatever the status.
    if (!enabled)
        return isDarkThemeNow() ? QColor(52, 52, 52) : QColor(205, 205, 205);
    const QColor color = buttonStatusColor(status);
    // Down wins over hover: adjustColorHsv with -28 darkens, with 16 lightens.
    if (down)
        return adjustColorHsv(color, -28, 0);
    if (hovered)
        return adjustColorHsv(color, 16, 0);
    return color;
}

QColor withAlphaF(QColor color, qreal alpha)
{
    // The colour arrives by value, so the caller's copy is untouched.
    color.setAlphaF(float(alpha));
    return color;
}

QColor stateAlphaColor(QColor color, bool enabled, bool down, qreal disabledAlpha, qreal downAlpha)
{
    // Disabled is tested first, so a disabled button that is down still gets disabledAlpha.
    if (!enabled)
        color.setAlphaF(float(disabledAlpha));
    else if (down)
        color.setAlphaF(float(downAlpha));
    return color;
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

void applyButtonStatusProperty(QWidget *button, ButtonStatus status)
{
    // Setting the property alone does not restyle; repolishWidget makes the style sheet's severity
    // selectors apply again.
    button->setProperty("severity", buttonStatusName(status));
    repolishWidget(button);
}

QRectF buttonFaceRect(const QWidget *button)
{
    // The trimmed pixel keeps the stroke of a 1 px pen on the right and bottom edges from being
    // clipped.
    return QRectF(button->rect().adjusted(0, 0, -1, -1));
}

void drawButtonFace(QPainter *painter, const QRectF &face, const QColor &pen, const QColor &fill, qreal radius)
{
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawRoundedRect(face, radius, radius);
}

void drawStatusButtonIcon(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QRectF &rect,
                          const QColor &color, bool pressed, QIcon::State state)
{
    const bool enabled = button->isEnabled();
    // A disabled button also switches the icon to its Disabled mode before tinting.
    drawTintedIcon(painter, icon, rect, stateAlphaColor(color, enabled, pressed),
                   enabled ? QIcon::Normal : QIcon::Disabled, state);
}

QColor paintFilledFace(QPainter *painter, QAbstractButton *button, ButtonStatus status)
{
    const bool enabled = button->isEnabled();
    const bool down = button->isDown();
    // Pen and brush are both the fill, so the outline merges with the face; the radius is fixed at
    // 5.
    const QColor fill = filledStatusColor(status, enabled, down, button->underMouse());
    drawButtonFace(painter, buttonFaceRect(button), fill, fill, 5);
    // The foreground is the inverse plain colour (black on the dark theme's fill, white on the
    // light one's), faded when disabled or down.
    return stateAlphaColor(plainForegroundColor(true), enabled, down);
}

QColor paintOutlinedFace(QPainter *painter, QAbstractButton *button, ButtonStatus status, qreal radius)
{
    const bool enabled = button->isEnabled();
    const bool down = button->isDown();
    const bool checked = button->isChecked();
    // Information has no accent of its own, so checked Information buttons use the Attention
    // colour.
    const ButtonStatus accentStatus = status == ButtonStatus::Information ? ButtonStatus::Attention : status;
    const QColor accent = stateAlphaColor(buttonStatusColor(accentStatus), enabled, down);
    QColor fg = checked ? accent : plainForegroundColor();
    QColor fill = Qt::transparent;
    // Checked: the accent at alpha 34 (dark) or 22 (light); unchecked and hovered: the neutral
    // hover fill; otherwise transparent.
    if (enabled && checked)
        fill = withAlpha(accent, isDarkThemeNow() ? 34 : 22);
    else if (enabled && button->underMouse())
        fill = neutralFillColor(enabled, true, down);
    QColor pen = checked ? accent : neutralStrokeColor(enabled, down);
    // Disabled forces foreground and pen to 0.36 alpha, even when checked.
    if (!enabled) {
        fg.setAlphaF(0.36f);
        pen.setAlphaF(0.36f);
    }
    drawButtonFace(painter, buttonFaceRect(button), pen, fill, radius);
    return fg;
}

QColor paintRoundFace(QPainter *painter, QAbstractButton *button)
{
    const bool enabled = button->isEnabled();
    const bool down = button->isDown();
    // A radius of half the height makes the ends round; a 32 px button gets radius 16.
    drawButtonFace(painter, buttonFaceRect(button), neutralStrokeColor(enabled, down),
                   neutralFillColor(enabled, button->underMouse(), down), button->height() * 0.5);
    // Disabled fades to 0.36 instead of the default 0.43; down keeps 0.63.
    return stateAlphaColor(plainForegroundColor(), enabled, down, 0.36);
}

void drawPillFace(QPainter *painter, QAbstractButton *button)
{
    const bool dark = isDarkThemeNow();
    const bool enabled = button->isEnabled();
    QRectF face;
    QColor pen;
    QColor fill;
    // Unchecked: inset 1 px on every side with a thin outline. Checked: the full rect with no pen,
    // so the checked pill is 2 px larger each way.
    if (!button->isChecked()) {
        face = QRectF(button->rect().adjusted(1, 1, -1, -1));
        pen = dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 15);
        if (!enabled)
            fill = dark ? QColor(255, 255, 255, 11) : QColor(249, 249, 249, 75);
        else if (button->isDown() || button->underMouse())
            fill = dark ? QColor(255, 255, 255, 21) : QColor(249, 249, 249, 128);
        else
            fill = dark ? QColor(255, 255, 255, 15) : QColor(243, 243, 243, 194);
    } else {
        face = QRectF(button->rect());
        pen = Qt::transparent;
        const Theme theme = dark ? Theme::Dark : Theme::Light;
        const QColor accent = currentAccentColor();
        // Checked states: grey when disabled, the Dark2 shade when down, Dark1 on hover, the plain
        // accent at rest.
        if (!enabled)
            fill = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 55);
        else if (button->isDown())
            fill = themeColorShade(accent, AccentShade::Dark2, theme);
        else if (button->underMouse())
            fill = themeColorShade(accent, AccentShade::Dark1, theme);
        else
            fill = accent;
    }
    const qreal radius = face.height() * 0.5;
    // A transparent pen becomes NoPen, so no stroke is drawn at all.
    painter->setPen(pen == Qt::transparent ? QPen(Qt::NoPen) : QPen(pen));
    painter->setBrush(fill);
    painter->drawRoundedRect(face, radius, radius);
}

void drawIconAndText(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QColor &textColor,
                     const QColor &iconColor)
{
    if (!painter || !button)
        return;
    // 12 px of padding on each side; the icon and text are centred together inside it.
    const QRect content = button->rect().adjusted(12, 0, -12, 0);
    const QString text = button->text();
    const bool hasIcon = !icon.isNull();
    const QSize iconSize = !hasIcon ? QSize() : (button->iconSize().isValid() ? button->iconSize() : QSize(16, 16));
    const int iconWidth = hasIcon ? iconSize.width() : 0;
    const int spacing = hasIcon && !text.isEmpty() ? 8 : 0;
    const int textWidth = text.isEmpty() ? 0 : painter->fontMetrics().horizontalAdvance(text);
    const int total = textWidth + iconWidth + spacing;
    const int used = std::min(content.width(), total);
    // Example: content 176 wide, text 60, icon 16 and spacing 8 give total 84 and start = left +
    // (176 - 84) / 2 = left + 46; when total exceeds the width, max clamps start to the content's
    // left.
    int start = content.left() + std::max(0, (content.width() - total) / 2);
    const bool rtl = button->isRightToLeft();

    if (hasIcon) {
        if (total > content.width())
            start = content.left();
        // Right-to-left with text puts the icon at the right end of the used span; otherwise it
        // leads at start.
        const int iconX = rtl && !text.isEmpty() ? start + used - iconWidth : start;
        const QRectF iconRect(iconX, (button->height() - iconSize.height()) / 2, iconSize.width(), iconSize.height());
        drawTintedIcon(painter, icon, iconRect, iconColor, button->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                       button->isChecked() ? QIcon::On : QIcon::Off);
    }

    QRect textRect = content;
    // Right-to-left, the text takes the used span left of the icon; left-to-right, it runs from
    // after the icon and spacing to the content's right edge. With only icon or only text, the
    // whole content rect is used.
    if (hasIcon && !text.isEmpty()) {
        if (rtl)
            textRect = QRect(start, content.top(), std::max(0, used - spacing - iconWidth), content.height());
        else
            textRect = QRect(start + iconWidth + spacing, content.top(),
                             std::max(0, content.right() + 1 - start - spacing - iconWidth), content.height());
    }
    painter->setPen(textColor);
    // Elided at the right to the text rect's width; max keeps a negative width at 0.
    const QString elided = painter->fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, textRect.width()));
    // Without an icon the text is centred; with one it is aligned to the edge next to the icon.
    const Qt::Alignment align = !hasIcon ? Qt::AlignCenter
                                         : Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    painter->drawText(textRect, int(align), elided);
}

} // namespace FluentQt
