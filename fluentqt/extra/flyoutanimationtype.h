#pragma once

#include <QMetaType>

namespace FluentQt {

// How a flyout enters; any other value (negative ones too) shows it at once like None.
enum class FlyoutAnimationType : int { PullUp = 0, DropDown = 1, SlideLeft = 2, SlideRight = 3, FadeIn = 4, None = 5 };

// Registers "FluentQt::FlyoutAnimationType" with the meta-type system; safe to call repeatedly.
void registerFlyoutAnimationTypeMetaType();

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::FlyoutAnimationType)
