#pragma once

#include <QString>

// One enumeration entry or one unit code entry.
struct DdEnumValue
{
    int value = 0;
    QString name;
    QString textEn;
    QString textZh;
};
