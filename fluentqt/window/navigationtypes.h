#pragma once

#include <QMetaType>

namespace FluentQt {

// How the navigation panel stands: 48 px wide, expanded beside the pages, or expanded over them.
enum class NavigationDisplayMode { Compact = 0, Expand = 1, Menu = 2 };

// The section of a navigation item. Any value other than Top and Bottom means the scrolling middle.
enum NavigationItemPosition { Top = 0, Scroll = 1, Bottom = 2 };

} // namespace FluentQt

Q_DECLARE_METATYPE(FluentQt::NavigationDisplayMode)
Q_DECLARE_METATYPE(FluentQt::NavigationItemPosition)
