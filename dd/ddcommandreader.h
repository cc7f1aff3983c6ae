#pragma once

#include <QHash>
#include <QString>

#include "dd/ddsymbol.h"
#include "dd/ddvariable.h"

// Helpers of the command pass and of the delegation mapping over the commands it read.

// 1 "read", 2 "write", 3 "action", anything else empty.
QString accessKindForOperation(int operationCode);
// Access kind taken from the words of a command name; read words win over write words.
QString accessKindFromName(const QString &name);
// "name (id)" through the symbols, else the variables, else the id in decimal.
QString commandItemName(quint32 itemId, const QHash<quint32, DdSymbol> &symbolsById,
                        const QHash<int, DdVariable> &variablesById);
