#pragma once

#include "dd/ddprimitives.h"

#include <QLatin1String>
#include <QStringView>

// Hand matching of the simple METHOD source patterns that the analysis runs over every
// method: chains of identifiers, spaces, fixed marks and numbers in which no part can give
// back a character to the next (an identifier or a number is always followed by a space or a
// mark), so matching each part as far as it goes finds exactly what the pattern finds. The
// classes are those of the patterns without Unicode properties: \s is the six ASCII spaces,
// \w ASCII letters, digits and the underscore. The patterns find nothing in text that is not
// valid UTF-16; callers check that once per text.

inline bool isPatternSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0D);
}

inline bool isPatternWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Start of the spaces that end at `end`, read backwards.
inline qsizetype spacesBefore(QStringView text, qsizetype end)
{
    while (end > 0 && isPatternSpace(text.at(end - 1)))
        --end;
    return end;
}

// \b before `at`: the character before is no word character (or there is none).
inline bool wordBoundaryBefore(QStringView text, qsizetype at)
{
    return at == 0 || !isPatternWordChar(text.at(at - 1));
}

class DdPatternCursor
{
public:
    DdPatternCursor(QStringView text, qsizetype at)
        : m_text(text)
        , m_at(at)
    {
    }

    qsizetype at() const { return m_at; }
    // \s*, so that a pattern reads as a chain: c.spaces().mark(...) && c.spaces().digits(...)
    DdPatternCursor &spaces()
    {
        while (m_at < m_text.size() && isPatternSpace(m_text.at(m_at)))
            ++m_at;
        return *this;
    }
    // [A-Za-z_]\w*
    bool identifier(QStringView *out)
    {
        const qsizetype start = m_at;
        if (m_at >= m_text.size() || !isIdentifierStart(m_text.at(m_at)))
            return false;
        while (m_at < m_text.size() && isPatternWordChar(m_text.at(m_at)))
            ++m_at;
        *out = m_text.sliced(start, m_at - start);
        return true;
    }
    bool mark(QLatin1String text)
    {
        if (!m_text.sliced(m_at).startsWith(text))
            return false;
        m_at += text.size();
        return true;
    }
    // 0x[0-9a-fA-F]+|\d+ : 0x and hex digits where there are some, else decimal digits.
    bool number(QStringView *out)
    {
        const qsizetype start = m_at;
        if (m_text.sliced(m_at).startsWith(QLatin1String("0x")) && m_at + 2 < m_text.size()
            && isHexDigit(m_text.at(m_at + 2))) {
            m_at += 2;
            while (m_at < m_text.size() && isHexDigit(m_text.at(m_at)))
                ++m_at;
            *out = m_text.sliced(start, m_at - start);
            return true;
        }
        return digits(out);
    }
    // \d+
    bool digits(QStringView *out)
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isDecimal(m_text.at(m_at)))
            ++m_at;
        *out = m_text.sliced(start, m_at - start);
        return m_at > start;
    }

    static bool isIdentifierStart(QChar c) { return isPatternWordChar(c) && !isDecimal(c); }
    static bool isDecimal(QChar c) { return c >= u'0' && c <= u'9'; }

private:
    QStringView m_text;
    qsizetype m_at;
};
