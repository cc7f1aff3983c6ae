#pragma once

#include "dd/ddcatalog.h"

#include <QList>
#include <QString>

// Passes that join the per-file reader output into one consistent catalogue. They accept any
// content and report nothing; buildMenuIndex, resolveObjects, linkCollectionsAndEditDisplays
// and buildMembers are declared with DdCatalog.

void mergeSymbols(QList<DdSymbol> &symbols);
void mergeImports(QList<DdImportEntry> &imports);

QString ddSymbolKey(const DdSymbol &symbol);
QString ddImportRowKey(const DdImportEntry &entry);
int sizeFromTypeName(const QString &type);
// "read0A_status" gives 10 with access "read"; -1 and accessKind untouched when no match.
int commandNumberFromName(const QString &name, QString *accessKind);
// Text of the first string of exactly this language and number, else empty.
QString literalStringText(const QList<DdLiteralString> &strings, const QString &language, int index);
