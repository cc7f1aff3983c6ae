/*
 * Builds the keys that identify DD items per device source. A source tag of two hex numbers joined
 * by a slash is read as one 32-bit number, so tags of the same device written differently
 * normalise to the same lowercase hex text; other sources fall back to trimmed, case-folded text.
 * A key joins that normalised source, kUnitSeparator and an item name or decimal id. DdSourceKeys
 * builds the same keys but reuses the normalisation of the last source it saw, which saves work
 * when many keys of one source are built in a row.
 */
#include "dd/ddkeys.h"

#include "dd/ddprimitives.h"

#include <QStringList>

#include <iterator>

namespace {

// One to four hex digits, or -1: the usual part of a tag, read without the general
// conversion (every key lookup of a load asks for it).
int shortHexPart(QStringView part)
{
    // "1A" gives 26. Five or more digits return -1 and are left to the general conversion in
    // parseSourceTagNumber.
    if (part.isEmpty() || part.size() > 4)
        return -1;
    int value = 0;
    for (QChar c : part) {
        if (!isHexDigit(c))
            return -1;
        const int u = c.unicode() | 0x20; // digits keep their value, letters become lower case
        value = value * 16 + (u <= '9' ? u - '0' : u - 'a' + 10);
    }
    return value;
}

} // namespace

// Reads "first/second", each hex and at most 0xFFFF, as first << 16 | second, so "1A/2" gives
// 0x1A0002. The general conversion catches forms the fast path rejects, such as "00001A/2". More
// than one slash, an empty side or a value over 0xFFFF gives ok false.
DdSourceTagNumber parseSourceTagNumber(const QString &tag)
{
    const qsizetype slash = tag.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const int first = shortHexPart(QStringView(tag).first(slash));
        const int second = shortHexPart(QStringView(tag).sliced(slash + 1));
        if (first >= 0 && second >= 0)
            return {(quint32(first) << 16) | quint32(second), true};
    }
    const QStringList parts = tag.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return {};
    bool okFirst = false;
    bool okSecond = false;
    const qulonglong first = parts.at(0).toULongLong(&okFirst, 16);
    const qulonglong second = parts.at(1).toULongLong(&okSecond, 16);
    if (!okFirst || !okSecond || first > 0xFFFF || second > 0xFFFF)
        return {};
    return {(quint32(first) << 16) | quint32(second), true};
}

QString normalizeDdDeviceKey(const QString &key)
{
    const DdSourceTagNumber number = parseSourceTagNumber(key);
    // "001A/0002" and "1a/2" both become "1a0002".
    if (number.ok)
        return QString::number(number.value, 16);
    return key.trimmed().toCaseFolded();
}

// True when a should win over b: a numeric tag beats a non-numeric one, the larger number wins
// between two numeric tags, and otherwise the case-insensitively greater text wins.
bool isPreferredSourceTag(const QString &a, const QString &b)
{
    const DdSourceTagNumber na = parseSourceTagNumber(a);
    const DdSourceTagNumber nb = parseSourceTagNumber(b);
    if (na.ok != nb.ok)
        return na.ok;
    if (na.ok)
        return na.value > nb.value;
    return QString::compare(a, b, Qt::CaseInsensitive) > 0;
}

QString ddSourceNameKey(const QString &source, const QString &name)
{
    return normalizeDdDeviceKey(source) + kUnitSeparator + name;
}

QString ddSourceItemKey(const QString &source, quint32 itemId)
{
    return normalizeDdDeviceKey(source) + kUnitSeparator + QString::number(itemId);
}

const QString &DdSourceKeys::normalized(const QString &source)
{
    // The returned reference is m_lastKey, which the next call with a different source overwrites.
    if (!m_hasLast || source != m_lastSource) {
        m_lastSource = source;
        m_lastKey = normalizeDdDeviceKey(source);
        m_hasLast = true;
    }
    return m_lastKey;
}

QString DdSourceKeys::keyOf(const QString &source, QStringView tail)
{
    const QString &prefix = normalized(source);
    QString key;
    key.reserve(prefix.size() + 1 + tail.size());
    key.append(prefix).append(kUnitSeparator).append(tail);
    return key;
}

QString DdSourceKeys::nameKey(const QString &source, const QString &name)
{
    return keyOf(source, name);
}

QString DdSourceKeys::itemKey(const QString &source, quint32 itemId)
{
    // keyOf copies the digits into the new key before buffer goes out of scope.
    char16_t buffer[10];
    return keyOf(source, ddDecimalDigits(itemId, buffer));
}

QStringView ddDecimalDigits(quint32 value, char16_t (&buffer)[10])
{
    // Writes the digits right to left into the caller's buffer; ten places hold any quint32. The
    // view points into that buffer and is valid only while the buffer lives, and the do loop makes
    // zero give "0".
    qsizetype at = qsizetype(std::size(buffer));
    do {
        buffer[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return QStringView(buffer + at, qsizetype(std::size(buffer)) - at);
}
