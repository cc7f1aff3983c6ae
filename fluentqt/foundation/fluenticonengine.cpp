/*
 * Implements the QIconEngine that draws a library icon from its SVG resource. An untinted icon is
 * painted as vectors straight onto the caller's painter. Tinted painting, pixmap and scaledPixmap
 * all go through renderPixmap instead, which rasterises the SVG and recolours its coverage. Every
 * entry point rebuilds the resource path, so an Auto theme is resolved again on each draw. When
 * the resource is missing, an empty pixmap is returned or nothing is drawn.
 */
#include "fluentqt/foundation/fluenticonengine.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace FluentQt {

FluentIconEngine::FluentIconEngine(FluentIcon icon, Theme theme, const QColor &tint)
    : m_icon(int(icon))
    , m_theme(int(theme))
    , m_tint(tint)
{
}

FluentIconEngine::~FluentIconEngine() = default;

QPixmap FluentIconEngine::renderPixmap(const QSize &size, qreal ratio) const
{
    if (!size.isValid() || size.isEmpty())
        return QPixmap();
    const QString path = fluentIconPath(icon(), theme());
    if (!QFile::exists(path))
        return QPixmap();
    if (!std::isfinite(ratio) || ratio <= 0)
        ratio = 1.0;

    // Rounds the device size up and keeps it at least one pixel. For example, 16x16 at ratio 1.25
    // gives 20x20, and 15x15 at 1.5 gives 23x23.
    const int width = std::max(1, int(std::ceil(size.width() * ratio)));
    const int height = std::max(1, int(std::ceil(size.height() * ratio)));
    QPixmap pixmap(width, height);
    // With the ratio set, the pixmap's logical size matches size, so target below is given in
    // logical units.
    pixmap.setDevicePixelRatio(ratio);
    // A transparent start matters because SourceIn later keeps colour only where the SVG drew.
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    QSvgRenderer renderer(path);
    renderer.render(&painter, target);
    if (m_tint.isValid()) {
        // SourceIn keeps the alpha already drawn and replaces the colour, so the icon becomes a
        // silhouette in the one tint colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(target, m_tint);
    }
    painter.end();
    return pixmap;
}

void FluentIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    if (!painter || !rect.isValid())
        return;
    const QString path = fluentIconPath(icon(), theme());
    if (!QFile::exists(path))
        return;
    if (!m_tint.isValid()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        QSvgRenderer renderer(path);
        renderer.render(painter, QRectF(rect));
        painter->restore();
        return;
    }
    // The tint needs a pixmap of its own. SourceIn on the caller's painter would recolour
    // everything already drawn under rect. The ratio comes from the target device so the raster
    // matches it.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : screenDevicePixelRatio();
    painter->drawPixmap(rect, renderPixmap(rect.size(), ratio));
}

QPixmap FluentIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    return renderPixmap(size, screenDevicePixelRatio());
}

QIconEngine *FluentIconEngine::clone() const
{
    // The theme is copied unresolved, so a clone of an Auto icon keeps following the theme.
    return new FluentIconEngine(icon(), theme(), m_tint);
}

QPixmap FluentIconEngine::scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale)
{
    // The requested scale is used as the pixel ratio. renderPixmap replaces a non-finite or
    // non-positive value with 1.
    return renderPixmap(size, scale);
}

} // namespace FluentQt
