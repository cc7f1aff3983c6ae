#pragma once

#include <QString>

// Chinese display texts for DD items, whose names and labels are mostly English.

// The display text of one DD item from its identifier and its English and Chinese labels (either
// label may be empty): the DD's own Chinese label when usable, else a glossary translation of the
// English label or the identifier, else the English label, else the identifier as words.
QString translateDdLabel(const QString &name, const QString &labelEn, const QString &labelZh);

// The glossary translation of an English label or identifier; empty when no word of it is known.
QString translateDdPhrase(const QString &text);

// Whether a DD text can serve as a short name (not a format, not help text, not a long sentence).
bool isPlausibleDdLabel(const QString &text);

// The trimmed text with its common software/hardware revision spellings in standard form.
QString normalizeRevisionLabel(const QString &text);
