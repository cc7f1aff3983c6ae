#pragma once

#include <QString>

// One entry of a DD menu: the referenced item with its kind.
struct DdMenuItem
{
    QString kind;
    quint32 itemId = 0;
    QString name;
};
