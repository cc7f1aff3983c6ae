#pragma once

#include <QChar>
#include <QtGlobal>

#include <bit>

// Small rules that the DD readers and the DD-derived command code must apply alike.

// Shift of a bit field's lowest bit; a mask of 0 means the whole value, so no shift.
inline int trailingZeroBits(quint64 mask)
{
    return mask == 0 ? 0 : std::countr_zero(mask);
}

inline bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}
