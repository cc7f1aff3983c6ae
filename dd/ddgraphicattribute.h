#pragma once

#include <QString>

// One attribute of a graphic DD object with its raw bytes.
struct DdGraphicAttribute
{
    int tag = -1;
    QString name;
    int offset = -1;
    int length = 0;
    QString value;
    QString rawHex;
};
