#pragma once

#include <QString>

// One managed DD package of the device library.
struct DdLibraryRecord
{
    QString id;
    QString managedPath;
    QString displayName;
    QString identitySummary;
    qint64 archiveSize = 0;
    QString routeKey;
};
