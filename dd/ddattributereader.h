#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "dd/ddattribute.h"
#include "dd/ddenumvalue.h"
#include "dd/ddliteralstring.h"
#include "dd/ddvariable.h"

struct DdFormatRef;
class DdLiteralTextIndex;

// Typed facts of a DD variable decoded from the attribute bytes of its object: data type,
// formats, limits, units and enumeration values.

QString ddAttributeName(int code);
QString ddTypeName(quint8 code);

void parseVariableAttributes(const QByteArray &attributeBytes, const QHash<int, DdEnumValue> &unitIndex,
                             QList<DdAttribute> *attributes, DdVariable *variable);
void applyFormatRef(int attributeTag, const DdFormatRef &ref, DdVariable *variable, DdAttribute *attribute);
void parseEnumerationTable(const QByteArray &objectBytes, const QList<DdEnumValue> &unitTable,
                           const QHash<int, DdEnumValue> &unitIndex, const QList<DdLiteralString> &literalStrings,
                           const QString &fileName, const QString &variableName, QList<DdEnumValue> *values);
// The same over strings indexed once, for readers that decode many tables against one list.
void parseIndexedEnumerationTable(const QByteArray &objectBytes, const QList<DdEnumValue> &unitTable,
                                  const QHash<int, DdEnumValue> &unitIndex, const DdLiteralTextIndex &literalStrings,
                                  const QString &fileName, const QString &variableName, QList<DdEnumValue> *values);
QString literalTextFor(const QList<DdLiteralString> &strings, const QString &language, int index,
                       const QString &fileName);
