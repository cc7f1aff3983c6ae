#pragma once

#include <QList>
#include <QString>

// One DD edit display with the methods, variables and collections it links.
struct DdEditDisplay
{
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    QList<QString> methodNames;
    QList<QString> variableNames;
    QList<QString> collectionNames;
    int objectOffset = -1;
    QString labelEn;
    QString labelZh;
};
