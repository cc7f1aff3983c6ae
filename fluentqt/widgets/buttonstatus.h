#pragma once

#include "fluentqt/widgets/infobartypes.h"

#include <QColor>
#include <QIcon>
#include <QMetaType>
#include <QRectF>

class QAbstractButton;
class QPainter;
class QWidget;

namespace FluentQt {

// The status that colours the self-painted buttons, tags and chips.
enum class ButtonStatus : int { Information = 0, Success = 1, Attention = 2, Warning = 3, Error = 4 };

// "success", "attention", "warning", "error"; every other value "information".
QString buttonStatusName(ButtonStatus status);
// The colour of a status for the effective theme.
QColor buttonStatusColor(ButtonStatus status);
// Success, Warning and Error keep their name; every other severity is Information.
ButtonStatus buttonStatusForSeverity(InfoBarSeverity severity);
// Registers ButtonStatus and InfoBarSeverity with the meta-type system under their names.
void registerButtonStatusTypes();

QColor neutralFillColor(bool enabled, bool hovered, bool pressed);
QColor neutralStrokeColor(bool enabled, bool pressed);
// The status colour, or for Information black (light theme) or white (dark theme).
QColor statusForegroundColor(ButtonStatus status);
// Black in the light theme, white in the dark one; inverted when inverse is true.
QColor plainForegroundColor(bool inverse = false);
// The filled face of a status: grey when disabled, darker when down, lighter when hovered.
QColor filledStatusColor(ButtonStatus status, bool enabled, bool down, bool hovered);
QColor withAlphaF(QColor color, qreal alpha);
// The colour at disabledAlpha when disabled, else at downAlpha when down, else unchanged.
QColor stateAlphaColor(QColor color, bool enabled, bool down, qreal disabledAlpha = 0.43, qreal downAlpha = 0.63);
QColor withAlpha(QColor color, int alpha);

// Stores the status as the "severity" property and re-polishes and repaints the button.
void applyButtonStatusProperty(QWidget *button, ButtonStatus status);
// The widget rect less one pixel at the right and bottom, where the faces are drawn.
QRectF buttonFaceRect(const QWidget *button);
void drawButtonFace(QPainter *painter, const QRectF &face, const QColor &pen, const QColor &fill, qreal radius);

// The drawIcon of the status buttons: the icon tinted in color at its state's alpha.
void drawStatusButtonIcon(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QRectF &rect,
                          const QColor &color, bool pressed, QIcon::State state = QIcon::Off);

// The faces of the filled and outlined status buttons; each returns the foreground for icon and text.
QColor paintFilledFace(QPainter *painter, QAbstractButton *button, ButtonStatus status);
QColor paintOutlinedFace(QPainter *painter, QAbstractButton *button, ButtonStatus status, qreal radius);
// The neutral face of the round buttons, radius half the height; returns the foreground.
QColor paintRoundFace(QPainter *painter, QAbstractButton *button);

// The pill under a pill toggle button: neutral outline unchecked, accent fill checked.
void drawPillFace(QPainter *painter, QAbstractButton *button);

// Icon and text centred together in the button, 12 px in from either side; the text elided to fit.
void drawIconAndText(QPainter *painter, QAbstractButton *button, const QIcon &icon, const QColor &textColor,
                     const QColor &iconColor);

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::ButtonStatus)
