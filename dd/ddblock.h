#pragma once

#include "dd/ddblockmember.h"

#include <QList>
#include <QString>

// One DD BLOCK with its referenced items, also sorted into name lists by kind.
struct DdBlock
{
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    int objectOffset = -1;
    int objectLength = 0;
    QList<DdBlockMember> blockMembers;
    QList<QString> menuNames;
    QList<QString> methodNames;
    QList<QString> commandNames;
    QList<QString> variableNames;
    QList<QString> collectionNames;
    QList<QString> editDisplayNames;
};
