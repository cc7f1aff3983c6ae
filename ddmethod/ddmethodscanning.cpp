/*
 * Records for each character the bracket depth after it, so callers can find characters at depth
 * zero; for "(a)" the depths are 1, 1, 0.
 */
#include "ddmethod/ddmethodscanning.h"

QList<int> enclosureDepths(QStringView text, QChar open, QChar close)
{
    QList<int> depths(text.size());
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && (i == 0 || text.at(i - 1) != QLatin1Char('\\')))
            quoted = !quoted;
        else if (!quoted && c == open)
            ++depth;
        else if (!quoted && c == close)
            --depth;
        depths[i] = depth;
    }
    return depths;
}
