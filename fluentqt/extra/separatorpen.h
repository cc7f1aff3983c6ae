#pragma once

#include "fluentqt/widgets/painttheme.h"

#include <QColor>

namespace FluentQt {

// The line colour of the layout separators for the effective theme.
inline QColor separatorLineColor()
{
    return themedColor(QColor(0, 0, 0, 22), QColor(255, 255, 255, 51));
}

} // namespace FluentQt
