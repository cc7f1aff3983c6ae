/*
 * Builds the two page-stack easing curves, each a single cubic Bézier segment from (0, 0) to (1,
 * 1) with the given control points.
 */
#include "fluentqt/window/pagestackcurves.h"

#include <QPointF>

namespace FluentQt {

namespace {

QEasingCurve bezierCurve(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The end point (1, 1) makes every curve finish at full progress.
    curve.addCubicBezierSegment(c1, c2, QPointF(1.0, 1.0));
    return curve;
}

} // namespace

QEasingCurve accelerateCurve()
{
    return bezierCurve(QPointF(0.7, 0.0), QPointF(1.0, 0.5));
}

QEasingCurve decelerateCurve()
{
    return bezierCurve(QPointF(0.1, 0.9), QPointF(0.2, 1.0));
}

} // namespace FluentQt
