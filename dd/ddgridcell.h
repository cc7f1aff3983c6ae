#pragma once

#include <QString>

// One positioned cell of a DD menu grid.
struct DdGridCell
{
    int row = 0;
    int column = 0;
    QString positionCode;
    QString name;
    QString labelEn;
    QString labelZh;
    QString unitsText;
};
