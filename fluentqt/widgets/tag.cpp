/*
 * Paints a non-checkable outlined button tinted by its status. The Information status uses the
 * neutral stroke and fill. Any other status uses its foreground colour as the pen and a
 * translucent status colour as the fill. The face and the icon and text are drawn over that.
 */
#include "fluentqt/widgets/tag.h"

#include "fluentqt/widgets/painttheme.h"

#include <QPainter>

namespace FluentQt {

Tag::Tag(QWidget *parent)
    : OutlinedPushButton(parent)
{
    // Tags are labels, so clicking never leaves them checked.
    setCheckable(false);
    setUpPushButton(QStringLiteral("Tag"));
    setStatus(ButtonStatus::Information);
}

void Tag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    const bool down = isDown();
    const bool hovered = underMouse();
    const bool dark = isDarkThemeNow();

    QColor fg = stateAlphaColor(statusForegroundColor(status()), enabled, down);
    QColor pen;
    QColor fill;
    if (status() == ButtonStatus::Information) {
        pen = neutralStrokeColor(enabled, down);
        fill = neutralFillColor(enabled, hovered, down);
    } else {
        pen = fg;
        // The fill alpha is 38 in dark theme and 24 in light; pressed gives 30/18 and hovered
        // gives 48/32.
        int alpha = dark ? 38 : 24;
        if (down)
            alpha = dark ? 30 : 18;
        else if (hovered)
            alpha = dark ? 48 : 32;
        fill = withAlpha(buttonStatusColor(status()), alpha);
    }
    // Fixed alphas for a disabled tag replace whatever alpha the state colours had.
    if (!enabled) {
        fg.setAlphaF(0.36f);
        pen.setAlphaF(0.24f);
    }
    // Draws the face with a corner radius of 5.
    drawButtonFace(&painter, buttonFaceRect(this), pen, fill, 5);
    drawIconAndText(&painter, this, icon(), fg, fg);
}

} // namespace FluentQt

#include "moc_tag.cpp"
