#pragma once

#include <QString>

// One row of a symbol table (symbols.txt, .sym or a binary object table).
struct DdSymbol
{
    QString kind;
    QString name;
    QString type;
    quint32 itemId = 0;
    QString note;
    QString fileName;
    QString source;
};
