#pragma once

namespace FluentQt {

// How one wheel notch is spread over its steps.
enum class SmoothMode { NoSmooth = 0, Constant = 1, Linear = 2, Quadratic = 3, Cosine = 4 };

} // namespace FluentQt
