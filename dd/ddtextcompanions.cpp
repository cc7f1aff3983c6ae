/*
 * Reads the white-space separated text tables of a DD file set into the catalogue: symbol tables
 * into m_symbols, shapes tables into m_variables and import tables into m_imports. Each parser
 * opens its file through openTable and reads it line by line as UTF-8. It drops rows that do not
 * fit its layout instead of failing, so false means only that the file is missing or could not be
 * opened. parseDdUInt is the shared number reader: decimal, or hexadecimal after a 0x prefix in
 * either case, limited to 32 bits.
 */
#include "dd/ddtextcompanions.h"

#include "dd/ddcatalog.h"
#include "dd/ddfileset.h"
#include "dd/ddprimitives.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

const QRegularExpression &whitespaceRuns()
{
    // Compiled once and shared by every row split.
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

// Opens a text table; false for a missing file (error untouched) or an unopenable one (error set),
// which includes a pipe or device: opening one would wait for a writer.
bool openTable(QFile &file, QString *error)
{
    // A missing file returns false and leaves *error as it was.
    if (!QFileInfo::exists(file.fileName()) || refuseSpecialFile(file.fileName(), error))
        return false;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

template<typename Handler>
void forEachLine(QFile &file, Handler handler)
{
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QString line;
    // readLineInto strips the line ending, so handlers see bare text.
    while (stream.readLineInto(&line))
        handler(line);
}

// Rows of a white-space separated table: trimmed, empty lines (and "#" lines where the table has comments) skipped.
template<typename Handler>
void forEachRow(QFile &file, bool hashComments, Handler handler)
{
    forEachLine(file, [&](const QString &rawLine) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || (hashComments && line.startsWith(QLatin1Char('#'))))
            return;
        // The line is already trimmed, so SkipEmptyParts drops only empty pieces between runs,
        // none at the ends.
        handler(line.split(whitespaceRuns(), Qt::SkipEmptyParts));
    });
}

bool allOf(const QString &text, bool (*accept)(QChar))
{
    // Empty text fails, so neither an empty field nor "0x" alone counts as a number.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), accept);
}

bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool parseDdUInt(const QString &text, quint32 *value)
{
    const QString trimmed = text.trimmed();
    const bool hex = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? trimmed.mid(2) : trimmed;
    // "0x1F" leaves digits "1F" and parses as 31, while "12a" fails the decimal check before any
    // conversion.
    if (!allOf(digits, hex ? isHexDigit : isDecimalDigit))
        return false;
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok, hex ? 16 : 10);
    // Values above 32 bits are refused, not cut down.
    if (!ok || number > 0xFFFFFFFFull)
        return false;
    // A null value lets callers only check the text.
    if (value)
        *value = quint32(number);
    return true;
}

bool DdCatalog::parseSymbolTable(const QString &path, const QString &source, QString *error)
{
    QFile file(path);
    if (!openTable(file, error))
        return false;
    const QString fileName = QFileInfo(path).fileName();
    forEachRow(file, true, [&](const QStringList &fields) {
        if (fields.size() < 3)
            return;
        DdSymbol symbol;
        // The id is the last field, or the one before a trailing parenthesised note; "VARIABLE pv
        // FLOAT 0x10 (x)" gives note "x", id 16 at index 3 and type FLOAT.
        qsizetype idIndex = fields.size() - 1;
        if (fields.last().startsWith(QLatin1Char('('))) {
            symbol.note = fields.last();
            symbol.note.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            --idIndex;
        }
        // idIndex below 2 leaves no name before the id, as in three fields ending in a note.
        if (idIndex < 2 || !parseDdUInt(fields.at(idIndex), &symbol.itemId))
            return;
        symbol.kind = fields.at(0);
        symbol.name = fields.at(1);
        if (idIndex >= 3)
            symbol.type = fields.at(2);
        symbol.fileName = fileName;
        symbol.source = source;
        m_symbols.append(symbol);
    });
    return true;
}

bool DdCatalog::parseShapesTxt(const QString &path, QString *error)
{
    // A header line sets the revisions and source for the rows after it; rows before any header
    // get empty ones.
    static const QRegularExpression header(QStringLiteral("Device Rev\\s+(\\d+),\\s+DD Rev\\s+(\\d+)"));
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)\\s+(\\S+)\\s+(\\d+)\\s*$"));
    QFile file(path);
    if (!openTable(file, error))
        return false;
    QString deviceRevision;
    QString ddRevision;
    QString source;
    forEachLine(file, [&](const QString &line) {
        const QRegularExpressionMatch headerMatch = header.match(line);
        if (headerMatch.hasMatch()) {
            deviceRevision = headerMatch.captured(1);
            ddRevision = headerMatch.captured(2);
            source = deviceRevision + QLatin1Char('/') + ddRevision;
            return;
        }
        const QRegularExpressionMatch rowMatch = row.match(line);
        if (!rowMatch.hasMatch())
            return;
        DdVariable variable;
        bool ok = false;
        const int itemId = rowMatch.captured(1).toInt(&ok);
        // A failed toInt, such as digits beyond the int range, leaves item id 0.
        variable.itemId = ok ? quint32(itemId) : 0;
        variable.name = rowMatch.captured(2);
        variable.typeName = rowMatch.captured(3);
        qint64 size = rowMatch.captured(4).toInt();
        // Characters to bytes: three bytes per started group of four; wide arithmetic keeps huge sizes sane.
        if (variable.typeName.compare(QLatin1String("PACKED_ASCII"), Qt::CaseInsensitive) == 0 && size > 0)
            size = (size + 3) / 4 * 3;
        // PACKED_ASCII of 10 characters gives (10 + 3) / 4 * 3 = 9 bytes.
        variable.sizeBytes = int(size);
        variable.deviceRevision = deviceRevision;
        variable.ddRevision = ddRevision;
        variable.source = source;
        m_variables.append(variable);
    });
    return true;
}

bool DdCatalog::parseImpFile(const QString &path, const QString &source, QString *error)
{
    QFile file(path);
    if (!openTable(file, error))
        return false;
    const QString fileName = QFileInfo(path).fileName();
    // Import tables have no comment syntax.
    forEachRow(file, false, [&](const QStringList &fields) {
        // A row needs a name, five numeric columns, a decimal column 6 and a text column 7; any
        // column that fails to parse drops the whole row.
        if (fields.size() < 8)
            return;
        quint32 numbers[5] = {};
        for (int i = 0; i < 5; ++i) {
            if (!parseDdUInt(fields.at(i + 1), &numbers[i]))
                return;
        }
        bool ok = false;
        const int column6 = fields.at(6).toInt(&ok, 10);
        if (!ok)
            return;
        DdImportEntry entry;
        entry.name = fields.at(0);
        entry.itemId = numbers[0];
        // quint16 keeps the low 16 bits, so 0x12345 is stored as 0x2345.
        entry.column2 = quint16(numbers[1]);
        entry.column3 = quint16(numbers[2]);
        entry.column4 = quint16(numbers[3]);
        entry.column5 = quint16(numbers[4]);
        entry.column6 = column6;
        entry.column7 = fields.at(7);
        entry.fileName = fileName;
        entry.source = source;
        m_imports.append(entry);
    });
    return true;
}
