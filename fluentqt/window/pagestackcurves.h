#pragma once

#include <QEasingCurve>

namespace FluentQt {

// Starts slowly, ends fast: one cubic segment through (0.7, 0) and (1, 0.5).
QEasingCurve accelerateCurve();
// Starts fast, ends slowly: one cubic segment through (0.1, 0.9) and (0.2, 1).
QEasingCurve decelerateCurve();

} // namespace FluentQt
