/*
 * Holds one resolved DD object as a flat record of symbol, variable, import, command, label,
 * range, format and unit data. The numbers importValue, inferredCommandNumber, commandNumber and
 * unitsCode use -1 for "not known". hasMin, hasMax and hasDefault say whether the matching value
 * was set, since its default of 0 is also a real value.
 */
#pragma once

#include "dd/ddattribute.h"
#include "dd/ddbitfield.h"
#include "dd/ddenumvalue.h"

#include <QList>
#include <QString>

// One resolved DD object: a symbol joined with its variable, import row, command and labels.
struct DdObject
{
    QString kind;
    QString name;
    QString symbolType;
    quint32 itemId = 0;
    QString note;
    QString fileName;
    QString source;
    QString typeName;
    int sizeBytes = 0;
    QString typeOrigin;
    QString importText;
    int importValue = -1;
    QString importRevision;
    int inferredCommandNumber = -1;
    QString accessKind;
    int commandNumber = -1;
    QString commandFileName;
    QString requestItems;
    QString responseItems;
    QString commandParseStatus;
    QString labelEn;
    QString labelZh;
    QList<DdEnumValue> enumValues;
    QList<DdAttribute> attributes;
    bool hasMin = false;
    bool hasMax = false;
    bool hasDefault = false;
    double minValue = 0;
    double maxValue = 0;
    double defaultValue = 0;
    QString displayFormat;
    QString editFormat;
    QString displayLayoutCode;
    QString editLayoutCode;
    int unitsCode = -1;
    QString unitsName;
    QString unitsText;
    QList<DdBitField> bitFields;
};
