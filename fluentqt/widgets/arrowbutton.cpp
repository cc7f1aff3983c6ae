/*
 * A 10×10 tool button that paints a two-stroke chevron in its light or dark colour, chosen by the
 * effective theme. It is faded by its own opacity, the colour's alpha and any paintOpacity
 * inherited from itself or its parents, found by the helper below.
 */
#include "fluentqt/widgets/arrowbutton.h"

#include "fluentqt/foundation/thememanager.h"

#include <QPainter>

#include <algorithm>

namespace FluentQt {

double inheritedPaintOpacity(const QWidget *widget)
{
    // The first widget up the chain with a numeric paintOpacity wins, clamped to [0, 1]; e.g. 1.7
    // gives 1.0, and a non-numeric value is passed over.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property("paintOpacity");
        bool ok = false;
        const double opacity = value.toDouble(&ok);
        if (value.isValid() && ok)
            return std::clamp(opacity, 0.0, 1.0);
    }
    return 1.0;
}

ArrowButton::ArrowButton(int iconId, QWidget *parent)
    : QToolButton(parent)
    , m_icon(iconId)
{
    setFixedSize(10, 10);
    setAutoRaise(true);
    setCursor(Qt::ArrowCursor);
    setProperty("fqw", QStringLiteral("ArrowButton"));
}

void ArrowButton::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Adding 1 to both sides keeps qFuzzyCompare meaningful near zero, where it would otherwise
    // fail to match 0.0.
    if (qFuzzyCompare(opacity + 1.0, m_opacity + 1.0))
        return;
    m_opacity = opacity;
    update();
}

void ArrowButton::setLightColor(const QColor &color)
{
    if (color == m_lightColor)
        return;
    m_lightColor = color;
    update();
}

void ArrowButton::setDarkColor(const QColor &color)
{
    if (color == m_darkColor)
        return;
    m_darkColor = color;
    update();
}

void ArrowButton::paintEvent(QPaintEvent *)
{
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    QColor color = dark ? m_darkColor : m_lightColor;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour's alpha is folded into the painter opacity and the pen made opaque; the default
    // light colour alone gives 114/255 ≈ 0.45.
    painter.setOpacity(inheritedPaintOpacity(this) * m_opacity * color.alphaF());
    color.setAlpha(255);
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Pressed, the glyph box shrinks from 8 to 7; both give offset 1 in a 10 px button. For 8, the
    // centre is (5,5), w = 8 / 2.8 ≈ 2.86 and h ≈ 1.43.
    const int side = isDown() ? 7 : 8;
    const int offset = (width() - side) / 2;
    const QRectF box(offset, offset, side, side);
    const double cx = box.center().x();
    const double cy = box.center().y();
    const double w = std::min(box.width(), box.height()) / 2.8;
    const double h = w / 2;
    // Each case draws two strokes that meet at a tip w from the centre, with arms spread h across;
    // only the direction differs.
    switch (m_icon) {
    case 0:
        painter.drawLine(QPointF(cx - w, cy + h), QPointF(cx, cy - w));
        painter.drawLine(QPointF(cx + w, cy + h), QPointF(cx, cy - w));
        break;
    case 119:
        painter.drawLine(QPointF(cx + h, cy - w), QPointF(cx - w, cy));
        painter.drawLine(QPointF(cx + h, cy + w), QPointF(cx - w, cy));
        break;
    case 141:
        painter.drawLine(QPointF(cx - h, cy - w), QPointF(cx + w, cy));
        painter.drawLine(QPointF(cx - h, cy + w), QPointF(cx + w, cy));
        break;
    default:
        painter.drawLine(QPointF(cx - w, cy - h), QPointF(cx, cy + w));
        painter.drawLine(QPointF(cx + w, cy - h), QPointF(cx, cy + w));
        break;
    }
}

} // namespace FluentQt

#include "moc_arrowbutton.cpp"
