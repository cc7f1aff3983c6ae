#pragma once

#include <algorithm>
#include <cmath>

namespace FluentQt {

// Qt's fuzzy comparison, which also treats a step from or to exactly 0 as a change. Callers that
// want 0 to compare like any other value compare a + 1 with b + 1.
inline bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace FluentQt
