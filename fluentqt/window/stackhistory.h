#pragma once

#include <QString>
#include <QStringList>

namespace FluentQt {

// The visited route keys of one page stack, oldest first; the last is the current page and the
// first the default page.
struct StackHistory
{
    QString defaultRouteKey;
    QStringList routeKeys;
};

} // namespace FluentQt
