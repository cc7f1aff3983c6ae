#pragma once

namespace FluentQt {

// How RoundMenu::exec opens a menu; any other value opens it without animation.
enum class MenuAnimationType { None = 0, DropDown = 1, PullUp = 2, FadeInDropDown = 3, FadeInPullUp = 4 };

} // namespace FluentQt
