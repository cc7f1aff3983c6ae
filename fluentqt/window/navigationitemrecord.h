#pragma once

#include "fluentqt/window/navigationwidget.h"

#include <QPointer>
#include <QString>

namespace FluentQt {

// One item registered in the navigation panel.
struct NavigationItemRecord
{
    QString routeKey;
    // Empty for a top-level item.
    QString parentRouteKey;
    QPointer<NavigationWidget> widget;
};

} // namespace FluentQt
