/*
 * Measures text in display columns and wraps it. wrapText splits the text on CR, LF or CRLF,
 * collapses each line's whitespace, and sends only lines wider than the limit to wrapLine.
 * wrapLine packs the tokens from splitWrapTokens greedily, skips a single blank at the start of a
 * line, and cuts any token longer than the width into slices of width units. Widths below 1 are
 * treated as 1.
 */
#include "fluentqt/widgets/textwrap.h"

#include <algorithm>

namespace FluentQt {

namespace {

enum class UnitClass { Blank, Wide, Narrow };

// Any whitespace is Blank, before width is checked, so a wide blank still counts as Blank.
UnitClass unitClass(QChar ch)
{
    if (ch.isSpace())
        return UnitClass::Blank;
    return charDisplayWidth(ch) == 2 ? UnitClass::Wide : UnitClass::Narrow;
}

// Strips trailing whitespace only; an all-blank string gives an empty one.
QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

int charDisplayWidth(QChar ch)
{
    // Works on one UTF-16 unit, so each half of a surrogate pair counts as 1 column.
    const char16_t u = ch.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || u == 0x2329 || u == 0x232A || (u >= 0x2E80 && u <= 0xA4CF)
        || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE10 && u <= 0xFE19)
        || (u >= 0xFE30 && u <= 0xFE6F) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

int textDisplayWidth(const QString &text)
{
    int width = 0;
    for (const QChar ch : text)
        width += charDisplayWidth(ch);
    return width;
}

QStringList splitWrapTokens(const QString &line)
{
    QStringList tokens;
    QString current;
    UnitClass previous = UnitClass::Narrow;
    for (const QChar ch : line) {
        const UnitClass cls = unitClass(ch);
        // A token ends when the class changes or the unit is not Narrow, so "ab c" plus one wide
        // unit gives "ab", " ", "c" and the wide unit.
        if (!current.isEmpty() && (cls != previous || cls != UnitClass::Narrow)) {
            tokens.append(current);
            current.clear();
        }
        current.append(ch);
        previous = cls;
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

QString wrapLine(const QString &line, int width)
{
    width = std::max(1, width);
    QStringList lines;
    QString current;
    int used = 0;
    for (const QString &token : splitWrapTokens(line)) {
        // After simplified() every blank token is a single space; one at the start of a line would
        // only indent it.
        if (used == 0 && token == QLatin1String(" "))
            continue;
        const int w = used + textDisplayWidth(token);
        if (w <= width) {
            current += token;
            used = w;
            // A line that is exactly full is flushed at once, so the next token, even a blank,
            // starts a fresh line.
            if (used == width) {
                lines.append(withoutTrailingBlanks(current));
                current.clear();
                used = 0;
            }
            continue;
        }
        if (used > 0)
            lines.append(withoutTrailingBlanks(current));
        // Cut in units, not columns: a wide unit stays whole even when it overfills the line.
        qsizetype start = 0;
        // For the token "abcdefg" at width 3 on an empty line, this emits "abc" and "def" and
        // leaves "g" open with used = 1.
        while (token.size() - start > width) {
            lines.append(withoutTrailingBlanks(token.mid(start, width)));
            start += width;
        }
        current = token.mid(start);
        used = textDisplayWidth(current);
    }
    if (used > 0)
        lines.append(withoutTrailingBlanks(current));
    return lines.join(QLatin1Char('\n'));
}

QString wrapText(const QString &text, int width)
{
    width = std::max(1, width);
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            // CR followed by LF counts as one break, not two.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(ch);
        }
    }
    // The last segment is always kept, so empty text yields one empty line and a trailing newline
    // yields an empty last line.
    lines.append(current);
    for (QString &line : lines) {
        // Collapses whitespace runs to one space and trims both ends before measuring.
        line = line.simplified();
        if (textDisplayWidth(line) > width)
            line = wrapLine(line, width);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace FluentQt
