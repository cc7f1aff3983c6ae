#pragma once

#include <QString>

// One attribute of a graphic DD object with its raw bytes.
struct DdGraphicAttribute
{
    int tag = 0;
    QString name;
    int offset = 0;
    int length = 0;
    QString value;
    QString rawHex;
};
