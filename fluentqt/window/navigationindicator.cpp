/*
 * Animates a thin rounded bar between two rectangles over 600 ms. A linear 0→1 QVariantAnimation
 * drives geometryAt, and each result becomes the widget's geometry. The bar ignores the mouse,
 * stays hidden until startAnimation shows it, and paints in the themed colour or, failing that,
 * the accent colour.
 */
#include "fluentqt/window/navigationindicator.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace FluentQt {

NavigationIndicator::NavigationIndicator(QWidget *parent)
    : QWidget(parent)
    , m_ani(new QVariantAnimation(this))
{
    resize(3, 16);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_ani->setStartValue(0.0);
    m_ani->setEndValue(1.0);
    m_ani->setDuration(600);
    m_ani->setEasingCurve(QEasingCurve::Linear);
    connect(m_ani, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setGeometry(geometryAt(m_startRect, m_endRect, value.toDouble()).toRect());
    });
    hide();
}

void NavigationIndicator::setColors(const QColor &light, const QColor &dark)
{
    m_lightColor = light;
    m_darkColor = dark;
    update();
}

void NavigationIndicator::startAnimation(const QRectF &start, const QRectF &end)
{
    m_startRect = start;
    m_endRect = end;
    setGeometry(start.toRect());
    show();
    raise();
    // Stopping first and resetting the values lets a new journey interrupt one that is still
    // running.
    m_ani->stop();
    m_ani->setDuration(600);
    m_ani->setStartValue(0.0);
    m_ani->setEndValue(1.0);
    m_ani->start();
}

QRectF NavigationIndicator::geometryAt(const QRectF &start, const QRectF &end, double t)
{
    const double p = std::clamp(t, 0.0, 1.0);
    const double h = start.height();
    const double dy = std::abs(end.y() - start.y());
    const double dx = std::abs(end.x() - start.x());
    const bool down = end.y() > start.y();
    // A zero-height bar or a move with no vertical distance has no journey, so the end rectangle
    // is used at once.
    if (h <= 0 || dy <= 0)
        return end;
    // Across columns (x differs by 1 px or more) the bar appears at the target and grows with
    // OutQuint. It grows downward from its top when moving down, and upward from its bottom when
    // moving up.
    if (dx >= 1) {
        const double v = QEasingCurve(QEasingCurve::OutQuint).valueForProgress(p) * h;
        return QRectF(end.x(), down ? end.y() : end.y() + h - v, end.width(), v);
    }
    // In the first third the bar stretches toward the target until it spans both. For example, h
    // 16, dy 40 and p 1/6 give a = 0.5 and a height of 16 + 20 = 36.
    if (p <= 1.0 / 3.0) {
        const double a = 3 * p;
        return QRectF(start.x(), down ? start.y() : start.y() + (end.y() - start.y()) * a, start.width(), h + a * dy);
    }
    // Over the remaining two thirds, a runs 0→1 and the height shrinks from dy + h back to h. The
    // edge at the target stays fixed: the bottom when moving down, the top when moving up.
    const double a = (p - 1.0 / 3.0) * 1.5;
    const double height = (dy + h) + (h - (dy + h)) * a;
    return QRectF(start.x(), down ? start.y() + (end.y() - start.y()) * a : end.y(), start.width(), height);
}

void NavigationIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor color = themedColor(m_lightColor, m_darkColor);
    if (!color.isValid())
        color = ThemeManager::instance()->accentColor();
    painter.setBrush(color);
    painter.drawRoundedRect(rect(), 1.5, 1.5);
}

} // namespace FluentQt
