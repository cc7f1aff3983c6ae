#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QVariantAnimation;

namespace FluentQt {

// The panel's selection bar while it travels from the old current item to the new one: it
// stretches toward the target and shrinks onto it (or grows at the target across columns).
class NavigationIndicator : public QWidget
{
public:
    explicit NavigationIndicator(QWidget *parent = nullptr);

    QVariantAnimation *animation() const { return m_ani; }
    QRectF startRect() const { return m_startRect; }
    QRectF endRect() const { return m_endRect; }
    QColor lightColor() const { return m_lightColor; }
    QColor darkColor() const { return m_darkColor; }

    void setColors(const QColor &light, const QColor &dark);
    // Shows the bar at start and runs the 600 ms journey to end.
    void startAnimation(const QRectF &start, const QRectF &end);
    // The bar's rectangle at progress t (0..1) of the journey from start to end.
    static QRectF geometryAt(const QRectF &start, const QRectF &end, double t);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_ani = nullptr;
    QRectF m_startRect;
    QRectF m_endRect;
    QColor m_lightColor;
    QColor m_darkColor;
};

} // namespace FluentQt
