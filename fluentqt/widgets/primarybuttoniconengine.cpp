/*
 * Implements an icon engine that renders the wrapped icon, then tints it with one solid colour for
 * an accent-filled face. paint and pixmap both go through scaledPixmap: paint passes the painter's
 * device pixel ratio, and pixmap passes 1.0.
 */
#include "fluentqt/widgets/primarybuttoniconengine.h"

#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace FluentQt {

PrimaryButtonIconEngine::PrimaryButtonIconEngine(const QIcon &icon)
    : m_icon(icon)
{
}

PrimaryButtonIconEngine::~PrimaryButtonIconEngine() = default;

void PrimaryButtonIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // A null painter or an empty rectangle paints nothing.
    if (!painter || !rect.isValid())
        return;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, painterDevicePixelRatio(painter)));
}

QPixmap PrimaryButtonIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QIconEngine *PrimaryButtonIconEngine::clone() const
{
    return new PrimaryButtonIconEngine(m_icon);
}

QPixmap PrimaryButtonIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (m_icon.isNull() || !size.isValid())
        return QPixmap();
    // A NaN, infinite, zero or negative ratio falls back to 1.0 instead of reaching QIcon::pixmap.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    const QPixmap source = m_icon.pixmap(size, scale, mode, state);
    if (source.isNull())
        return QPixmap();

    const bool dark = isDarkThemeNow();
    QColor color = dark ? QColor(Qt::black) : QColor(Qt::white);
    // Disabled gives alpha 0.43 on dark and 0.9 on light, Selected gives 0.63 on both, and every
    // other mode stays opaque.
    if (mode == QIcon::Disabled)
        color.setAlphaF(dark ? 0.43f : 0.9f);
    else if (mode == QIcon::Selected)
        color.setAlphaF(0.63f);

    return tintedPixmap(source, size, color);
}

} // namespace FluentQt
