#pragma once

#include "dd/ddcommandtransaction.h"

#include <QList>
#include <QString>

// One DD METHOD with its source text and what the source refers to.
struct DdMethod
{
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    QString note;
    int externalIndex = -1;
    int length = 0;
    int sourceOffset = -1;
    QString sourceText;
    QList<int> commandsSent;
    QList<DdCommandTransaction> commandTransactions;
    QList<quint32> variablesTouched;
    QList<QString> variableNames;
    QList<quint32> abortMethods;
    QList<QString> abortMethodNames;
    QList<QString> menuNames;
    QString labelEn;
    QString labelZh;
};
