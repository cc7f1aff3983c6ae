#pragma once

#include <QList>
#include <QString>

// One DD collection or array with the variables taken as its members.
struct DdCollection
{
    QString name;
    quint32 itemId = 0;
    QString type;
    QString kind;
    QString source;
    QString fileName;
    QList<QString> memberNames;
    QString labelEn;
    QString labelZh;
};
