/*
 * Painting helpers shared by the button widgets: icons recoloured to one flat colour, the hover
 * background of text buttons, and the accent and primary-button icon looks. drawTintedIcon fetches
 * a pixmap at the painter's device pixel ratio and recolours it through tintedPixmap;
 * drawCenteredTintedIcon and drawHyperlinkIcon work out the rect, colour, mode and state and hand
 * them to it. Theme and accent colours are read at paint time.
 */
#include "fluentqt/widgets/buttonpainting.h"

#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/primarybuttoniconengine.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace FluentQt {

QPixmap tintedPixmap(const QPixmap &source, const QSize &size, const QColor &color)
{
    // Keeping the source's pixel size and ratio keeps a high-DPI pixmap sharp; only the size
    // rectangle, in device-independent units, is drawn and filled.
    QPixmap tinted(source.size());
    tinted.setDevicePixelRatio(source.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(QRect(QPoint(0, 0), size), source);
    // SourceIn keeps the icon's alpha and replaces its colour, so the fill lands only where the
    // icon has opaque or partly opaque pixels.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    painter.end();
    return tinted;
}

qreal painterDevicePixelRatio(QPainter *painter)
{
    // Falls back to 1 without a painter or device, and for a zero, negative, infinite or NaN
    // ratio, so icon.pixmap always gets a usable scale.
    if (!painter || !painter->device())
        return 1.0;
    const qreal ratio = painter->device()->devicePixelRatioF();
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

void drawTintedIcon(QPainter *painter, const QIcon &icon, const QRectF &rect, const QColor &color, QIcon::Mode mode,
                    QIcon::State state)
{
    if (!painter || icon.isNull() || !rect.isValid())
        return;
    const QSize size = rect.size().toSize();
    // Requested at the device ratio so it is rendered in device pixels; a null pixmap draws
    // nothing.
    const QPixmap source = icon.pixmap(size, painterDevicePixelRatio(painter), mode, state);
    if (source.isNull())
        return;
    const QPixmap tinted = tintedPixmap(source, size, color);
    // The source rect is the whole pixmap in its own pixels, scaled into rect.
    painter->drawPixmap(rect, tinted, QRectF(tinted.rect()));
}

void drawCenteredTintedIcon(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QColor &color)
{
    if (!painter || !button || icon.isNull())
        return;
    // Example: a 100x32 button with a 16x16 icon size gets the rect at (42, 8); an invalid icon
    // size falls back to 16x16.
    const QSize size = button->iconSize().isValid() ? button->iconSize() : QSize(16, 16);
    const QRectF rect((button->width() - size.width()) * 0.5, (button->height() - size.height()) * 0.5, size.width(),
                      size.height());
    drawTintedIcon(painter, icon, rect, color, button->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                   button->isChecked() ? QIcon::On : QIcon::Off);
}

void drawTextButtonBackground(QPainter *painter, QWidget *button)
{
    if (!painter || !button)
        return;
    QColor fill = Qt::transparent;
    // Only an enabled button under the mouse gets a faint fill; otherwise the transparent pen and
    // brush leave nothing visible.
    if (button->isEnabled() && button->underMouse())
        fill = isDarkThemeNow() ? QColor(255, 255, 255, 21) : QColor(0, 0, 0, 10);
    painter->setPen(Qt::transparent);
    painter->setBrush(fill);
    // The 1 px trim at right and bottom keeps the 5 px rounded rect inside the widget.
    painter->drawRoundedRect(button->rect().adjusted(0, 0, -1, -1), 5, 5);
}

QColor hyperlinkIconColor(bool enabled, bool pressed)
{
    QColor color = currentAccentColor();
    // Disabled (0.43) takes precedence over pressed (0.63); the normal state keeps the accent's
    // own alpha.
    if (!enabled)
        color.setAlphaF(0.43f);
    else if (pressed)
        color.setAlphaF(0.63f);
    return color;
}

void drawHyperlinkIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled, bool pressed)
{
    drawTintedIcon(painter, icon, rect, hyperlinkIconColor(enabled, pressed), enabled ? QIcon::Normal : QIcon::Disabled,
                   QIcon::Off);
}

void drawButtonIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled, QIcon::State state)
{
    icon.paint(painter, rect.toRect(), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled, state);
}

void drawPrimaryButtonIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled, QIcon::State state)
{
    if (!enabled) {
        // save and restore bracket only the disabled case, so the lowered opacity does not carry
        // over into later painting.
        painter->save();
        painter->setOpacity(isDarkThemeNow() ? 0.786 : 0.9);
    }
    // A null icon stays null instead of being wrapped in the engine.
    const QIcon recoloured = icon.isNull() ? QIcon() : QIcon(new PrimaryButtonIconEngine(icon));
    drawButtonIcon(painter, rect, recoloured, enabled, state);
    if (!enabled)
        painter->restore();
}

} // namespace FluentQt
