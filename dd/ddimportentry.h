#pragma once

#include <QString>

// One row of an .imp or .im8 import table; columns counted from 0.
struct DdImportEntry
{
    QString name;
    quint32 itemId = 0;
    quint16 column2 = 0;
    quint16 column3 = 0;
    quint16 column4 = 0;
    quint16 column5 = 0;
    int column6 = 0;
    QString column7;
    QString fileName;
    QString source;
};
