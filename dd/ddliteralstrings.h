#pragma once

#include "dd/ddliteralstring.h"

#include <QList>
#include <QString>

// Choosing one DD string for a running method among the string tables of a catalogue;
// DdCatalog::literalString is the entry.

// A DD file name without directory: the part before the last point, and the part after it
// (empty without a point).
QString ddFileBaseName(const QString &fileName);
QString ddFileSuffix(const QString &fileName);

// Drops every candidate whose file suffix is not "aot", keeping the order of the rest.
void keepAotStrings(QList<const DdLiteralString *> *candidates);
// The one distinct trimmed text of the candidates whose language starts with the given one
// (case-folded; every candidate for an empty language); empty when none or ambiguous.
QString pickLiteralByLanguage(const QList<const DdLiteralString *> &candidates, const QString &language);
