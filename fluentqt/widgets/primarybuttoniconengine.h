#pragma once

#include <QIcon>
#include <QIconEngine>

namespace FluentQt {

// Recolours an icon for an accent-filled face: white in the light theme, black in the dark one.
class PrimaryButtonIconEngine : public QIconEngine
{
public:
    explicit PrimaryButtonIconEngine(const QIcon &icon);
    ~PrimaryButtonIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;

private:
    QIcon m_icon;
};

} // namespace FluentQt
