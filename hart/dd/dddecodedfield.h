#pragma once

#include "dd/ddbitfield.h"

#include <QList>
#include <QString>

// One field of a response decoded against its DD template.
struct DdDecodedField
{
    QString name;             // DD variable name, or "var_<id>"
    QString labelZh;
    QString typeName;
    qint32 byteLength = 0;
    QString valueText;        // formatted value, "(未知长度)" or "(数据不足)"
    bool decoded = false;     // false: valueText is the hex text of the bytes
    bool hasMin = false;
    bool hasMax = false;
    double minValue = 0;
    double maxValue = 0;
    QString unitsText;
    QString rawHex;
    QString displayFormat;
    QString typeDescription;
    QString bitFieldText;
    QString numericText;      // raw unsigned value of code types, else a copy of valueText
    QList<DdBitField> bitFields;
};
