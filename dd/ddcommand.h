/*
 * Holds one command read from a binary DD file: where its object sits, its command and operation
 * numbers, and parallel request and response lists of item ids, masks and names.
 */
#pragma once

#include <QList>
#include <QString>

// One DD command with its decoded request and response templates.
struct DdCommand
{
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    int objectOffset = -1;
    int objectLength = 0;
    int commandNumber = -1;
    int operationCode = -1;
    QString accessKind;
    QList<quint32> requestItemIds;
    QList<quint32> responseItemIds;
    QList<qint64> requestItemMasks;
    QList<qint64> responseItemMasks;
    QList<QString> requestItemNames;
    QList<QString> responseItemNames;
    QString symbolName;
    QString parseStatus;
};
