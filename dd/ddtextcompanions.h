#pragma once

#include <QString>

// Unsigned number of a symbol or import table field: decimal, or hexadecimal after "0x"/"0X".
bool parseDdUInt(const QString &text, quint32 *value);
