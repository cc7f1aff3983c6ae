/*
 * Paints a filled push button with a faint tint of its status colour and keeps a glow in that
 * colour behind it. The glow is a drop shadow with no offset, created once and recoloured on each
 * status change. paintEvent picks the fill, stroke and text alphas from the status, theme, hover,
 * press and enabled state.
 */
#include "fluentqt/widgets/luminapushbutton.h"

#include "fluentqt/widgets/painttheme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace FluentQt {

LuminaPushButton::LuminaPushButton(QWidget *parent)
    : FilledPushButton(parent)
{
    setUpPushButton(QStringLiteral("LuminaPushButton"));
    updateGlow();
}

void LuminaPushButton::setStatus(ButtonStatus status)
{
    FilledPushButton::setStatus(status);
    updateGlow();
}

void LuminaPushButton::updateGlow()
{
    auto *glow = qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect());
    // Reuses the installed drop shadow; any other type of effect is replaced by a new one.
    if (!glow) {
        glow = new QGraphicsDropShadowEffect(this);
        glow->setBlurRadius(20);
        glow->setOffset(0, 0);
        setGraphicsEffect(glow);
    }
    glow->setColor(withAlpha(buttonStatusColor(status()), 120));
}

void LuminaPushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    const bool down = isDown();
    const bool hovered = underMouse();
    const bool dark = isDarkThemeNow();
    const QColor color = buttonStatusColor(status());

    QColor fill;
    QColor pen;
    if (status() == ButtonStatus::Information) {
        fill = neutralFillColor(enabled, hovered, down);
        pen = neutralStrokeColor(enabled, down);
    } else {
        // Alphas are out of 255: in the dark theme a hovered button fills at 36 and strokes at 96,
        // and a pressed one fills at 22.
        int alpha = dark ? 28 : 14;
        if (down)
            alpha = dark ? 22 : 10;
        else if (hovered)
            alpha = dark ? 36 : 22;
        fill = withAlpha(color, alpha);
        pen = withAlpha(color, dark ? 96 : 80);
    }
    QColor text = plainForegroundColor();
    QColor iconColor = color;
    if (!enabled) {
        // Dims the text, icon and stroke while disabled; a pressed button dims only the text and
        // icon.
        text.setAlphaF(0.36f);
        iconColor.setAlphaF(0.43f);
        pen.setAlphaF(0.24f);
    } else if (down) {
        text.setAlphaF(0.63f);
        iconColor.setAlphaF(0.63f);
    }
    drawButtonFace(&painter, buttonFaceRect(this), pen, fill, 7);
    drawIconAndText(&painter, this, icon(), text, iconColor);
}

} // namespace FluentQt

#include "moc_luminapushbutton.cpp"
