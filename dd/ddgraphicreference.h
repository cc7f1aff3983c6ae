#pragma once

#include <QString>

// One item reference of a graphic DD object and the role the object gives it.
struct DdGraphicReference
{
    int roleCode = 0;
    int position = -1;
    QString role;
    QString roleDetail;
    quint32 itemId = 0;
    QString itemName;
};
