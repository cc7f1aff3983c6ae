#pragma once

#include <QString>

// One item reference inside a DD block.
struct DdBlockMember
{
    QString kind;
    qint64 itemId = 0;
    QString name;
    int tag = 0;
};
