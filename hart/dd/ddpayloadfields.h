#pragma once

#include "dd/ddobject.h"
#include "dd/ddprimitives.h"
#include "dd/ddvariable.h"
#include "hart/hartcommanddefinition.h"

#include <QHash>
#include <QList>
#include <QString>

// One payload field per item of a DD command template that resolves to a named object; the
// status items at the head of every response are left out. Both hashes are keyed by
// ddScopedKey(source tag, item id); the command object gives the source tag. masks runs
// parallel to itemIds and may be shorter (missing masks are 0). Offsets are left at -1.
QList<HartPayloadField> buildDdPayloadFields(const DdObject &commandObject,
                                             const QHash<QString, DdObject> &objectsByKey,
                                             const QHash<QString, DdVariable> &variablesByKey,
                                             const QList<quint32> &itemIds, const QList<qint64> &masks);

// The options of a DD item: the variable's enumeration entries when it has any, else the object's.
QList<HartPayloadOption> ddEnumerationOptions(const DdObject &object, const DdVariable &variable);
