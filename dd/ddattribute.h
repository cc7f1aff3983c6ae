#pragma once

#include <QString>

// One decoded attribute of a DD variable.
struct DdAttribute
{
    int code = 0;
    QString name;
    QString value;
};
