#pragma once

#include "dd/ddcommandtransaction.h"
#include "dd/ddmethodsourceblock.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Free-standing METHOD texts of a binary DD file, in file order; texts that directly follow
// an inline storage tag with their own length are left out.
QList<DdMethodSourceBlock> findMethodSourceBlocks(const QByteArray &bytes);

// Appends what the source sends, touches and registers as abort methods; never clears the
// lists, and a null list skips its family.
void extractMethodReferences(const QString &sourceText, QList<int> *commandsSent,
                             QList<DdCommandTransaction> *commandTransactions, QList<quint32> *variablesTouched,
                             QList<quint32> *abortMethods);
