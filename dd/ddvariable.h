/*
 * Holds one variable's identity, type and byte size, revisions and source, enumeration values,
 * attributes, limits and default (each meaningful only when its has-flag is set), formats and
 * units; -1 marks a format id or units code not found.
 */
#pragma once

#include "dd/ddattribute.h"
#include "dd/ddenumvalue.h"

#include <QList>
#include <QString>

// One DD variable as read from shapes.txt or a binary DD file.
struct DdVariable
{
    quint32 itemId = 0;
    QString name;
    QString typeName;
    int sizeBytes = 0;
    QString deviceRevision;
    QString ddRevision;
    QString source;
    QList<DdEnumValue> enumValues;
    QList<DdAttribute> attributes;
    bool hasMin = false;
    bool hasMax = false;
    bool hasDefault = false;
    double minValue = 0;
    double maxValue = 0;
    double defaultValue = 0;
    int displayFormatId = -1;
    int editFormatId = -1;
    QString displayFormat;
    QString editFormat;
    QString displayLayoutCode;
    QString editLayoutCode;
    int unitsCode = -1;
    QString unitsName;
    QString unitsText;
    QString attributeHex;
};
