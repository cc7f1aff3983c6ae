#pragma once

#include <QString>

// A menu grid position code "r.c": one row character (0-9, A-Z, a-z) and one hexadecimal
// column digit. True when the trimmed text is one; row (0-35) and column (0-15) are written
// only then, through the pointers that are given.
bool parseGridPosition(const QString &text, int *row, int *column);
