#pragma once

namespace FluentQt {

// Whether acrylic backgrounds can be painted here. The brush blurs a screen grab itself, so it
// needs nothing from the platform.
bool isAcrylicSupported();

} // namespace FluentQt
