// Variable, item-label and cross-reference passes over one binary DD file.

#include "dd/ddattributereader.h"
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddnamepatternindex.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// ASCII letters, digits and underscore only.
bool isIdentifierChar(quint8 c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A type name from ddTypeName and its size in bytes, 0 when the attributes give none.
struct VariableType
{
    QString name;
    int size = 0;
};

// Takes the first 0x0F byte followed by a width of 1 to 8 whose next byte ddTypeName knows; the
// width-byte span i..i+width-1 must fit. Dates, times, floats and doubles get fixed sizes of 3, 4
// or 8; any other type takes the span's last byte as its size when the width is at least 2.
VariableType variableType(const QByteArray &attributes)
{
    for (qsizetype i = 2; i < attributes.size(); ++i) {
        const int width = ddByteAt(attributes, i - 1);
        if (ddByteAt(attributes, i - 2) != 0x0F || width < 1 || width > 8 || i + width > attributes.size())
            continue;
        const QString name = ddTypeName(ddByteAt(attributes, i));
        if (name.isEmpty())
            continue;
        VariableType type{name, 0};
        if (name == QLatin1String("DATE") || name == QLatin1String("HART_DATE"))
            type.size = 3;
        else if (name == QLatin1String("TIME_VALUE") || name == QLatin1String("FLOAT"))
            type.size = 4;
        else if (name == QLatin1String("DOUBLE"))
            type.size = 8;
        else if (width >= 2)
            type.size = ddByteAt(attributes, i + width - 1);
        // PACKED_ASCII sizes count characters, four of which pack into three bytes, rounded up: 10
        // characters give ((10+3)/4)*3 = 9 bytes.
        if (name == QLatin1String("PACKED_ASCII") && type.size != 0)
            type.size = ((type.size + 3) / 4) * 3;
        return type;
    }
    return {};
}

// The enumeration element (0x15) right after a name pattern, whole, or nothing.
QByteArray enumerationElementAt(const QByteArray &bytes, qsizetype pos)
{
    if (pos < 0 || pos >= bytes.size() || ddByteAt(bytes, pos) != 0x15)
        return {};
    const DdVarint length = readDdVarint(bytes, pos + 1);
    // The length must be 1 to 4096 and its content must fit in the file; length.end is the first
    // byte after the length, so the slice runs from the 0x15 through the last counted byte.
    if (!length.ok || length.value < 1 || length.value > 4096 || length.end + qsizetype(length.value) > bytes.size())
        return {};
    return bytes.mid(pos, length.end + length.value - pos);
}

// Merges a later reading of the same variable into the stored one: a longer list replaces a
// shorter one, and an unset field (false has-flag, negative id or code, empty hex) is filled,
// while set fields stay.
void completeVariable(DdVariable *existing, const DdVariable &fresh)
{
    if (existing->attributes.size() < fresh.attributes.size())
        existing->attributes = fresh.attributes;
    if (existing->attributeHex.isEmpty())
        existing->attributeHex = fresh.attributeHex;
    if (existing->enumValues.size() < fresh.enumValues.size())
        existing->enumValues = fresh.enumValues;
    if (!existing->hasMin && fresh.hasMin) {
        existing->hasMin = true;
        existing->minValue = fresh.minValue;
    }
    if (!existing->hasMax && fresh.hasMax) {
        existing->hasMax = true;
        existing->maxValue = fresh.maxValue;
    }
    if (!existing->hasDefault && fresh.hasDefault) {
        existing->hasDefault = true;
        existing->defaultValue = fresh.defaultValue;
    }
    if (existing->displayFormatId < 0)
        existing->displayFormatId = fresh.displayFormatId;
    if (existing->editFormatId < 0)
        existing->editFormatId = fresh.editFormatId;
    if (existing->unitsCode < 0 && fresh.unitsCode >= 0) {
        existing->unitsCode = fresh.unitsCode;
        existing->unitsName = fresh.unitsName;
        // Units text is stripped of NULs and trimmed only when copied here; a first reading keeps
        // it as parseVariableAttributes wrote it.
        existing->unitsText = QString(fresh.unitsText).remove(QChar(0)).trimmed();
    }
    // A sized PACKED_ASCII reading always overrides type and size; any other reading sets them
    // only while the stored size is below 1.
    const bool packed = fresh.typeName == QLatin1String("PACKED_ASCII") && fresh.sizeBytes != 0;
    if (packed || (existing->sizeBytes < 1 && fresh.sizeBytes != 0)) {
        existing->typeName = fresh.typeName;
        existing->sizeBytes = fresh.sizeBytes;
    }
}

} // namespace

void DdCatalog::readVariables(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const QStringList revisions = source.split(QLatin1Char('/'));
    // Revisions come only from a source of exactly two '/'-separated parts: "3/5" gives device 3
    // and DD 5, and anything else leaves both empty.
    const QString deviceRevision = revisions.size() == 2 ? revisions.at(0) : QString();
    const QString ddRevision = revisions.size() == 2 ? revisions.at(1) : QString();
    const QString sourceKey = normalizeDdDeviceKey(source);

    const QList<DdSymbol> symbols = m_symbols;
    // Positions of the variables already read, by name within this source.
    QHash<QString, QList<int>> known;
    DdSourceKeys keys;
    // Maps each name to every stored variable of this source, so later symbols complete them
    // instead of adding duplicates.
    for (int i = 0; i < m_variables.size(); ++i) {
        if (keys.matches(m_variables.at(i).source, sourceKey))
            known[m_variables.at(i).name].append(i);
    }
    std::optional<DdNamePatternIndex> ownNames;
    const DdNamePatternIndex &namePatterns = symbolNameIndex(path, bytes, symbols, &ownNames);
    std::optional<DdLiteralTextIndex> ownLiterals;
    const DdLiteralTextIndex &literalTexts = literalTextIndex(&ownLiterals);
    for (const DdSymbol &symbol : symbols) {
        // Only variable symbols of this source are read.
        if (symbol.kind != QLatin1String("variable") || !keys.matches(symbol.source, sourceKey))
            continue;
        const DdItemLandmarks at = findDdItemLandmarks(bytes, namePatterns, symbol.name, 0x01, symbol.itemId, 250);
        const qsizetype a = at.nameAt;
        const qsizetype d = at.entryAt;
        // An entry start whose id bytes run into the name would give a negative span.
        if (!at.found || d + 6 > a)
            continue;
        // The six bytes after the entry start are passed over; the attributes are the bytes from
        // there up to the name.
        const QByteArray attributes = bytes.mid(d + 6, a - d - 6);
        const VariableType type = variableType(attributes);
        // Without a recognised type the symbol is dropped whole: no enumeration table is stored
        // and no variable is added or completed.
        if (type.name.isEmpty())
            continue;

        QList<DdEnumValue> enumValues;
        // The enumeration element after the name, or nothing, is appended to the attributes so the
        // table parser sees both.
        parseIndexedEnumerationTable(attributes + enumerationElementAt(bytes, at.nameEnd), m_units, m_unitIndex,
                                     literalTexts, fileName, symbol.name, &enumValues);
        if (!enumValues.isEmpty())
            m_enumValuesByVariable.insert(keys.nameKey(source, symbol.name), enumValues);

        DdVariable fresh;
        parseVariableAttributes(attributes, m_unitIndex, &fresh.attributes, &fresh);
        fresh.attributeHex = hexBytesPrefix(attributes, int(attributes.size()));
        fresh.itemId = symbol.itemId;
        fresh.name = symbol.name;
        fresh.typeName = type.name;
        fresh.sizeBytes = type.size;
        fresh.deviceRevision = deviceRevision;
        fresh.ddRevision = ddRevision;
        fresh.source = source;
        fresh.enumValues = enumValues;

        const QList<int> same = known.value(symbol.name);
        // Each stored variable of this name and source is completed; only when none exists is the
        // fresh one appended and its position recorded for later symbols of the same name.
        for (int i : same)
            completeVariable(&m_variables[i], fresh);
        if (same.isEmpty()) {
            known[symbol.name].append(int(m_variables.size()));
            m_variables.append(fresh);
        }
    }
}

void DdCatalog::readItemLabels(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    // ddSourceNameKey with the source normalised once for the whole file.
    const QString keyPrefix = normalizeDdDeviceKey(source) + kUnitSeparator;
    // A label block follows a NUL that ends an identifier of two or more characters; most NULs
    // of a file do not, and are passed over before their length is read.
    const char *data = bytes.constData();
    const auto nextNul = [&](qsizetype from) {
        const void *found = from < bytes.size() ? std::memchr(data + from, 0, size_t(bytes.size() - from)) : nullptr;
        return found ? qsizetype(static_cast<const char *>(found) - data) : qsizetype(-1);
    };
    qsizetype g = nextNul(0);
    while (g >= 0) {
        qsizetype next = g + 1;
        // A block needs a NUL at position 3 or later with identifier characters in the two bytes
        // before it.
        if (g < 3 || !isIdentifierChar(ddByteAt(bytes, g - 1)) || !isIdentifierChar(ddByteAt(bytes, g - 2))) {
            g = nextNul(next);
            continue;
        }
        const DdVarint length = readDdVarint(bytes, g + 1);
        const qsizetype m = length.end;
        // The varint after the NUL is the block length: 3 to 8000 bytes, starting with '|' and
        // ending inside the file.
        if (length.ok && length.value >= 3 && length.value <= 8000 && m < bytes.size() && bytes.at(m) == '|'
            && m + qsizetype(length.value) <= bytes.size()) {
            // The length byte before an identifier holds at most 255, so 254 characters suffice.
            qsizetype s = g;
            while (s > 0 && g - s < 255 && isIdentifierChar(ddByteAt(bytes, s - 1)))
                --s;
            const qsizetype identifierLength = g - s;
            // The identifier must have at least two characters and be preceded by its length plus
            // one for the NUL: 04 'a' 'b' 'c' 00 passes, since 3 + 1 = 4.
            if (identifierLength >= 2 && s >= 1 && ddByteAt(bytes, s - 1) == identifierLength + 1) {
                const QString identifier = QString::fromLatin1(bytes.mid(s, identifierLength));
                const QString key = keyPrefix + identifier;
                const qsizetype blockEnd = m + qsizetype(length.value);
                // A key already indexed by an earlier file or block keeps its label, and this
                // block is still skipped whole.
                if (m_itemLabelIndex.contains(key)) {
                    next = blockEnd;
                } else {
                    const auto runs = parseLanguageRuns(QByteArrayView(bytes).sliced(m, length.value));
                    if (!runs.isEmpty()) {
                        DdItemLabel label;
                        label.identifier = identifier;
                        for (const auto &run : runs) {
                            // The first run of each language wins.
                            if (!label.texts.contains(run.first))
                                label.texts.insert(run.first, run.second);
                        }
                        label.fileName = fileName;
                        label.source = source;
                        m_itemLabels.append(label);
                        const int index = int(m_itemLabels.size()) - 1;
                        m_itemLabelIndex.insert(key, index);
                        // The same label is also indexed under the bare identifier.
                        m_itemLabelIndex.insert(identifier, index);
                        // Jumps past the block so NULs inside its text are not taken as identifier
                        // ends; with no runs the scan goes on from just after the NUL.
                        next = blockEnd;
                    }
                }
            }
        }
        g = nextNul(next);
    }
}

void DdCatalog::readCrossReferences(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    static const QByteArray marker = QByteArray::fromHex("030982070036110101");
    const QString sourceKey = normalizeDdDeviceKey(source);
    std::optional<DdNamePatternIndex> ownNames;
    const DdNamePatternIndex &namePatterns = symbolNameIndex(path, bytes, m_symbols, &ownNames);
    DdSourceKeys keys;
    // For each variable and command of this source, a string number is sought first after a marker
    // before the name, then right after the name.
    for (const DdSymbol &symbol : std::as_const(m_symbols)) {
        if ((symbol.kind != QLatin1String("variable") && symbol.kind != QLatin1String("command"))
            || !keys.matches(symbol.source, sourceKey))
            continue;
        // Only the first occurrence of the name pattern is used.
        const qsizetype m = namePatterns.firstOf(symbol.name);
        if (m < 0)
            continue;
        qint64 number = -1;
        // Only a marker less than 220 bytes before the name counts.
        const qsizetype markerAt = ddLastIndexNear(bytes, marker, m, 219);
        if (markerAt >= 0) {
            // The value after the marker is one less than the string number: 41 gives string 42.
            const DdVarint value = readDdVarint(bytes, markerAt + marker.size());
            // value + 1 must still be a string number an int can hold.
            if (value.ok && value.value < 0x7FFFFFFFu)
                number = qint64(value.value) + 1;
        }
        // Fallback: a NUL right after the name, then a low-first varint taken as the number
        // itself.
        if (number < 0) {
            const qsizetype after = namePatterns.endOf(symbol.name);
            if (after < bytes.size() && bytes.at(after) == 0) {
                const DdVarint value = readDdVarintLowFirst(bytes, after + 1);
                // Zeros after the name are padding: taken as string 0 (the DD's title), they gave
                // every unlabelled variable that text as its label.
                if (value.ok && value.value != 0)
                    number = value.value;
            }
        }
        if (number < 0)
            continue;
        // Stored under both the source-qualified name and the bare name.
        m_crossReferenceIndex.insert(sourceKey + kUnitSeparator + symbol.name, int(number));
        m_crossReferenceIndex.insert(symbol.name, int(number));
    }
}
