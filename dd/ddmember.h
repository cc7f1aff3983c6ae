#pragma once

#include <QString>

// One "member" symbol of the symbol tables.
struct DdMember
{
    QString name;
    quint32 itemId = 0;
    QString type;
    QString source;
    QString fileName;
};
