#pragma once

#include "dd/ddenumvalue.h"
#include "dd/ddobject.h"

#include <QHash>
#include <QString>

// Value texts of the DD menu form. The cache maps a HART command number to the value texts of
// its last good response, by field name (a DD variable name).

// The display text of a cached value of the object: identity fields by the HART tables,
// enumerations by the DD's labels, "?"-filled strings as unset; empty for an empty value.
QString formatMenuValue(const DdObject &object, const QString &rawValue,
                        const QHash<int, QHash<QString, QString>> &values);

// The Chinese (else English) text of an enumeration entry; empty for a generated placeholder
// such as VALUE_3.
QString enumValueLabel(const DdEnumValue &entry);

// The value of the first cached field named name (ignoring case), commands taken in ascending
// number, so the answer does not change from run to run; empty when none.
QString cachedValueByName(const QHash<int, QHash<QString, QString>> &values, const QString &name);
