/*
 * Finds unit code tables in the raw bytes of binary DD files and stores them in the catalog. Two
 * independent scans walk the same bytes: one collects list entries behind the marker 87 EC 80, the
 * other builds a code-keyed index from entries behind 87 E8 80 or 87 E8 81. Both jump between 0x87
 * bytes, check a NUL-closed name field and read an optional length-prefixed text that
 * parseLanguageTexts splits by language tag. readUnitTable loads a file's bytes, keeps the longest
 * list seen so far and merges the index into the catalog's.
 */
#include "dd/ddunittables.h"

#include "dd/ddcatalog.h"
#include "dd/ddfileset.h"
#include "dd/ddloadfiles.h"

#include <QFile>

#include <cstring>

namespace {

bool isUnitTableNameByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Index names may also hold '%', '.', '/' and '-', which table names reject.
bool isUnitIndexNameByte(char c)
{
    return isUnitTableNameByte(c) || c == '%' || c == '.' || c == '/' || c == '-';
}

quint8 byteAt(const QByteArray &bytes, qsizetype position)
{
    return quint8(bytes.at(position));
}

// The next position from `from` holding 0x87, the first byte of every marker below, or the
// size when there is none: the scans step from one to the next instead of byte by byte.
qsizetype nextMarkerLead(const QByteArray &bytes, qsizetype from)
{
    if (from >= bytes.size())
        return bytes.size();
    const void *found = std::memchr(bytes.constData() + from, 0x87, size_t(bytes.size() - from));
    return found ? qsizetype(static_cast<const char *>(found) - bytes.constData()) : bytes.size();
}

// A name field of n bytes at position: allowed bytes closed by one 00 byte. The caller keeps it inside.
bool isNameField(const QByteArray &bytes, qsizetype position, int n, bool (*allowed)(char))
{
    if (bytes.at(position + n - 1) != '\0')
        return false;
    for (qsizetype i = position; i < position + n - 1; ++i) {
        if (!allowed(bytes.at(i)))
            return false;
    }
    return true;
}

// The language-tagged text after a name: its length byte at q, taken only when it has minimum bytes and fits.
bool readTaggedText(const QByteArray &bytes, qsizetype q, int minimum, QMap<QString, QString> *texts)
{
    if (q >= bytes.size())
        return false;
    const int length = byteAt(bytes, q);
    if (length < minimum || q + length + 1 > bytes.size())
        return false;
    *texts = parseLanguageTexts(QString::fromUtf8(bytes.mid(q + 1, length)));
    return true;
}

} // namespace

// Splits on '|' and skips part 0, the text before the first bar; a part of 2 to 8 letters is a tag
// and the part after it is its text, while any other part is stepped over singly. "|EN| Metre
// |de|Meter" gives en to "Metre" and de to "Meter"; a repeated tag keeps its later text.
QMap<QString, QString> parseLanguageTexts(const QString &text)
{
    QMap<QString, QString> texts;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    qsizetype i = 1;
    while (i + 1 < parts.size()) {
        const QString tag = parts.at(i).trimmed();
        const bool isTag = tag.size() >= 2 && tag.size() <= 8
                           && std::all_of(tag.cbegin(), tag.cend(), [](QChar c) { return c.isLetter(); });
        if (!isTag) {
            ++i;
            continue;
        }
        texts.insert(tag.toLower(), parts.at(i + 1).trimmed());
        i += 2;
    }
    return texts;
}

QList<DdEnumValue> scanDdUnitTable(const QByteArray &bytes)
{
    QList<DdEnumValue> entries;
    const qsizetype size = bytes.size();
    // Seven bytes are the least that can hold a marker, value, length and the shortest name field.
    if (size <= 6)
        return entries;
    qsizetype p = 0;
    do {
        const bool marker = byteAt(bytes, p) == 0x87 && byteAt(bytes, p + 1) == 0xEC && byteAt(bytes, p + 2) == 0x80;
        // Layout: marker at p, value at p+3, name field length n (NUL included) at p+4, name at
        // p+5. For example 87 EC 80 05 03 6B 67 00 is value 5 with name "kg", and its text length
        // byte follows at p+8.
        const int n = marker ? byteAt(bytes, p + 4) : 0;
        if (!marker || n < 2 || n > 80 || p + n + 5 > size || !isNameField(bytes, p + 5, n, isUnitTableNameByte)) {
            p = nextMarkerLead(bytes, p + 1);
            continue;
        }
        DdEnumValue entry;
        entry.value = byteAt(bytes, p + 3);
        entry.name = QString::fromLatin1(bytes.mid(p + 5, n - 1));
        const qsizetype q = p + n + 5;
        QMap<QString, QString> texts;
        if (readTaggedText(bytes, q, 3, &texts)) {
            entry.textEn = texts.value(QStringLiteral("en"));
            entry.textZh = texts.value(QStringLiteral("zh"));
        }
        // Without an "en" text, or with no text at all, the English text falls back to the name.
        if (entry.textEn.isEmpty())
            entry.textEn = entry.name;
        entries.append(entry);
        // Resumes at the text length byte; unless that starts a marker, the next pass moves on to
        // the following 0x87.
        p = q;
    } while (p + 7 < size);
    return entries;
}

QHash<int, DdEnumValue> scanDdUnitIndex(const QByteArray &bytes)
{
    QHash<int, DdEnumValue> index;
    const qsizetype size = bytes.size();
    if (size <= 6)
        return index;
    qsizetype p = 0;
    do {
        const int page = byteAt(bytes, p + 2);
        const bool marker = byteAt(bytes, p) == 0x87 && byteAt(bytes, p + 1) == 0xE8 && (page == 0x80 || page == 0x81)
                            && p + 4 < size;
        const int n = marker ? byteAt(bytes, p + 4) : 0;
        if (!marker || n < 2 || n > 32 || p + n + 5 > size || !isNameField(bytes, p + 5, n, isUnitIndexNameByte)) {
            p = nextMarkerLead(bytes, p + 1);
            continue;
        }
        DdEnumValue entry;
        // Page 0x81 lifts the code by 128: 87 E8 81 05 gives code 133.
        entry.value = byteAt(bytes, p + 3) + (page == 0x81 ? 128 : 0);
        entry.name = QString::fromLatin1(bytes.mid(p + 5, n - 1));
        QMap<QString, QString> texts;
        if (readTaggedText(bytes, p + n + 5, 1, &texts)) {
            entry.textEn = texts.value(QStringLiteral("en"), entry.name);
            entry.textZh = texts.value(QStringLiteral("zh"));
        }
        if (entry.textEn.isEmpty())
            entry.textEn = entry.name;
        // Within one file the first entry of a code wins.
        if (!index.contains(entry.value))
            index.insert(entry.value, entry);
        // Steps only past the marker head, so the name and text bytes are searched again for a
        // 0x87.
        p += 5;
    } while (p + 7 < size);
    return index;
}

void DdCatalog::readUnitTable(const QString &path)
{
    QByteArray bytes;
    if (!m_loadFiles || !m_loadFiles->bytes(path, &bytes)) {
        if (refuseSpecialFile(path, nullptr))
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bytes = file.readAll();
    }
    const QList<DdEnumValue> table = scanDdUnitTable(bytes);
    // The longest table across files is kept; a later table of equal or smaller size never
    // replaces it.
    if (m_units.isEmpty() || m_units.size() < table.size())
        m_units = table;
    const QHash<int, DdEnumValue> index = scanDdUnitIndex(bytes);
    // Unlike within one file, here a later file's entry replaces an earlier one with the same
    // code.
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        m_unitIndex.insert(it.key(), it.value());
}
