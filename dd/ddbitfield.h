#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One bit field of a DD variable, recovered from the source of a DD method.
struct DdBitField
{
    quint32 variableId = 0;
    QString name;
    quint64 mask = 0;
    int shift = 0;
    QList<quint64> options;
    QMap<quint64, QString> optionTexts;
    QString methodName;
    QString expression;
};
