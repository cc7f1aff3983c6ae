#pragma once

#include <QList>

#include "dd/ddsymbol.h"

// True when the symbols carry more than one distinct revision source tag (two hexadecimal
// numbers up to 0xFFFF joined by "/", compared after normalisation); then menu and method
// labels are not taken from the cross-reference index.
bool symbolsSpanSeveralRevisions(const QList<DdSymbol> &symbols);
