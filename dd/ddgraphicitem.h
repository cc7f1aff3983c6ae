#pragma once

#include "dd/ddgraphicattribute.h"
#include "dd/ddgraphicreference.h"

#include <QList>
#include <QString>

// One grid, chart, graph, axis, source, unit or image object of a DD.
struct DdGraphicItem
{
    QString kind;
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    int objectOffset = -1;
    int objectLength = 0;
    QList<quint32> referencedItemIds;
    QList<QString> referencedItemNames;
    QList<DdGraphicReference> references;
    QList<DdGraphicAttribute> attributes;
    QList<QString> embeddedStrings;
    QString labelEn;
    QString labelZh;
};
