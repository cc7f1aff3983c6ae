#pragma once

#include <QString>

namespace FluentQt {

// Fixed-point text of the value without trailing zeros after the point, nor a trailing point.
inline QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace FluentQt
