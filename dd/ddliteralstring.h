#pragma once

#include <QString>

// One language-marked text of a binary DD string table.
struct DdLiteralString
{
    QString language;
    QString text;
    QString fileName;
    QString source;
    int index = 0;
};
