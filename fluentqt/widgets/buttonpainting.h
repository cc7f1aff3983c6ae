#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QAbstractButton;
class QPainter;
class QWidget;

namespace FluentQt {

// The source drawn at (0, 0) in size, every opaque pixel recoloured to color; same pixel size and ratio.
QPixmap tintedPixmap(const QPixmap &source, const QSize &size, const QColor &color);
// Device pixel ratio of the painter's device; 1 without one or for a ratio that is not finite and positive.
qreal painterDevicePixelRatio(QPainter *painter);
// Paints the icon into rect, every opaque pixel recoloured to color.
void drawTintedIcon(QPainter *painter, const QIcon &icon, const QRectF &rect, const QColor &color,
                    QIcon::Mode mode = QIcon::Normal, QIcon::State state = QIcon::Off);
// A tinted icon of the button's icon size centred in the button.
void drawCenteredTintedIcon(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QColor &color);
// The hover background of text-like buttons.
void drawTextButtonBackground(QPainter *painter, QWidget *button);

// The accent-tinted icon of the hyperlink buttons: 43 % alpha when disabled, 63 % while pressed.
void drawHyperlinkIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled, bool pressed);
// The accent colour of a hyperlink button's icon for its state.
QColor hyperlinkIconColor(bool enabled, bool pressed);
// The own icon of a library button as QIcon paints it: centred, disabled look when disabled.
void drawButtonIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled,
                    QIcon::State state = QIcon::Off);
// The own icon of an accent-filled button, recoloured white (light theme) or black (dark theme).
void drawPrimaryButtonIcon(QPainter *painter, const QRectF &rect, const QIcon &icon, bool enabled, QIcon::State state);

} // namespace FluentQt
