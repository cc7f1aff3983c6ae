#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QColor>
#include <QIconEngine>

namespace FluentQt {

// Draws one library icon from its SVG resource, optionally in a single tint colour. Auto is
// kept unresolved and resolved whenever a path is built, so the icon follows theme changes.
class FluentIconEngine : public QIconEngine
{
public:
    FluentIconEngine(FluentIcon icon, Theme theme, const QColor &tint);
    ~FluentIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;

    FluentIcon icon() const { return FluentIcon(m_icon); }
    Theme theme() const { return Theme(m_theme); }
    QColor tint() const { return m_tint; }

    // The raster routine behind pixmap, scaledPixmap and tinted painting.
    QPixmap renderPixmap(const QSize &size, qreal ratio) const;

private:
    int m_icon = 0;
    int m_theme = int(Theme::Auto);
    QColor m_tint;
};

} // namespace FluentQt
