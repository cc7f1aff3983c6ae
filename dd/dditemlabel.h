#pragma once

#include <QMap>
#include <QString>

// Language texts of one DD item, keyed by the language tag as written in the file.
struct DdItemLabel
{
    QString identifier;
    QMap<QString, QString> texts;
    QString fileName;
    QString source;
};
