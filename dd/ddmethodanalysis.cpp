/*
 * Recovers, from the source text of one method, the bit fields it reads out of device variables,
 * and the option text for each value of those fields. bitFieldsIn works in stages over one shared
 * list of records. It first finds locals assigned from _ivar_value. It then adds records for
 * masked locals, for switches on plain locals and for masked comparisons. Plain comparisons and
 * constants ORed into a local only add options to records that already exist. attachTextsIn then
 * picks one offset between literal_string numbers and the string table (offsetIn), maps choice
 * lists onto options by their count, and lays the prompts found in each case branch over those
 * texts (branchTextsIn). The hottest patterns are matched by hand from fixed anchor text, giving
 * what a global regex match would give, including nothing for text that is not valid UTF-16.
 */
#include "dd/ddmethodanalysis.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddkeys.h"
#include "dd/ddliteralstrings.h"
#include "dd/ddmethodstringindex.h"
#include "dd/ddpatternscan.h"
#include "dd/ddprimitives.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Capture group for one number: hexadecimal with a lowercase 0x prefix, or decimal. parseDdNumber
// reads both forms.
const QString kNumber = QStringLiteral("(0x[0-9a-fA-F]+|\\d+)");

using StringTable = DdMethodStringIndex::Table;

// Text of a string number moved by an offset; numbers outside the int range have none.
QString shiftedText(const QHash<int, QString> &texts, qint64 number, qint64 offset)
{
    // The difference is taken in 64 bits, so it cannot wrap before the range check. Example:
    // number 120 with offset 20 looks up index 100 in the map.
    const qint64 index = number - offset;
    if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
        return {};
    return texts.value(int(index));
}

QString numberedTextIn(const StringTable &table, int offset, qint64 number)
{
    // NoLiteralOffset means no offset was found, so no number maps to any text. Otherwise the
    // number is looked up in table.first.
    return offset == NoLiteralOffset ? QString() : shiftedText(table.first, number, offset);
}

quint64 maskedValue(quint64 value, quint64 mask, int shift)
{
    // A mask of 0 marks a whole-value field, such as a plain switch local, and the shift is then
    // ignored. Example: value 0x30 with mask 0x30 and shift 4 gives 3.
    return mask == 0 ? value : (value & mask) >> shift;
}

template<typename T>
void addOnce(QList<T> &list, const T &value)
{
    // Keeps the order of first appearance and drops duplicates, using a linear search of the list.
    if (!list.contains(value))
        list.append(value);
}

QString escapedPattern(const QString &pattern, const QString &name)
{
    // The name is escaped, so characters such as '.' or '[' in it match literally. Only %1 of the
    // pattern is filled.
    return pattern.arg(QRegularExpression::escape(name));
}

const QRegularExpression &selectCallPattern()
{
    // Function-level static, built once and shared by attachTextsIn and offsetIn, so both see the
    // same SELECT_FROM_LIST calls. Capture 1 is the prompt number and capture 2 is the options
    // number.
    static const QRegularExpression pattern(
        QStringLiteral("SELECT_FROM_LIST\\s*\\(\\s*literal_string\\s*\\(\\s*(\\d+)\\s*\\)\\s*,\\s*literal_string\\s*"
                       "\\(\\s*(\\d+)\\s*\\)"));
    return pattern;
}

// Start of the first "switch ( name ) {" with a word boundary before it, as the pattern
// \bswitch\s*\(\s*name\s*\)\s*\{ finds it, or -1. Compiling that pattern for every name
// cost more than all the rest of the method analysis; a name with white space at an end
// (where the pattern could backtrack into it) still goes through the pattern. The pattern
// finds nothing in text that is not valid UTF-16, so neither does the scan; that is checked
// only once a statement is found.
qsizetype switchStatementStart(const QString &text, const QString &name)
{
    if (!name.isEmpty() && (isPatternSpace(name.front()) || isPatternSpace(name.back()))) {
        const QRegularExpression pattern(escapedPattern(QStringLiteral("\\bswitch\\s*\\(\\s*%1\\s*\\)\\s*\\{"), name));
        const QRegularExpressionMatch match = pattern.match(text);
        return match.hasMatch() ? match.capturedStart() : -1;
    }
    const qsizetype size = text.size();
    const auto skipSpace = [&](qsizetype i) {
        while (i < size && isPatternSpace(text.at(i)))
            ++i;
        return i;
    };
    // Each occurrence of "switch" is tried in turn. A failed candidate only moves the search on by
    // one character, so every place the regex could start from is still tried.
    for (qsizetype at = text.indexOf(QLatin1String("switch")); at >= 0;
         at = text.indexOf(QLatin1String("switch"), at + 1)) {
        // This stands in for \b. In "myswitch" the letter before 's' is a word character, so that
        // occurrence is not taken as a keyword.
        if (at > 0 && isPatternWordChar(text.at(at - 1)))
            continue;
        // 6 is the length of "switch".
        qsizetype i = skipSpace(at + 6);
        if (i >= size || text.at(i) != QLatin1Char('('))
            continue;
        i = skipSpace(i + 1);
        // An empty name matches at once, as its empty place in the pattern would.
        if (!QStringView(text).sliced(i).startsWith(name))
            continue;
        i = skipSpace(i + name.size());
        if (i >= size || text.at(i) != QLatin1Char(')'))
            continue;
        i = skipSpace(i + 1);
        // The brace must follow the ')' after optional white space only. With "switch (a) x {"
        // this occurrence is rejected.
        if (i < size && text.at(i) == QLatin1Char('{'))
            return text.isValidUtf16() ? at : -1; // the pattern matches nothing in other text
    }
    return -1;
}

// The bit-field patterns below, matched by hand (see DdPatternCursor): running them through
// the pattern engine cost more than all the rest of the method analysis.
struct BitFieldMatch
{
    qsizetype end = 0;
    // The views point into the scanned text and are only valid while that text lives.
    std::array<QStringView, 4> captured; // 0 is the whole match
};

// \b followed by an identifier start at `at`.
bool startsWord(QStringView text, qsizetype at)
{
    // The position must lie inside the text. The callers pass starts that identifierBefore has
    // already checked.
    return DdPatternCursor::isIdentifierStart(text.at(at)) && wordBoundaryBefore(text, at);
}

bool finish(QStringView text, qsizetype start, const DdPatternCursor &cursor, BitFieldMatch *match)
{
    // Always returns true, so it can close a chain of && steps. The end and the whole match are
    // recorded only after every earlier step has succeeded.
    match->end = cursor.at();
    match->captured[0] = text.sliced(start, cursor.at() - start);
    return true;
}

// \b([A-Za-z_]\w*)\s*=\s*_ivar_value\s*\(\s*(\d+)\s*\)\s*;
bool localAssignmentAt(QStringView text, qsizetype at, BitFieldMatch *m)
{
    DdPatternCursor c(text, at);
    // Each step stops the chain on its first failure. m may then be partly filled, but
    // forEachMatch only passes it on when this returns true.
    return startsWord(text, at) && c.identifier(&m->captured[1]) && c.spaces().mark(QLatin1String("="))
        && c.spaces().mark(QLatin1String("_ivar_value")) && c.spaces().mark(QLatin1String("("))
        && c.spaces().digits(&m->captured[2]) && c.spaces().mark(QLatin1String(")"))
        && c.spaces().mark(QLatin1String(";")) && finish(text, at, c, m);
}

// \b([A-Za-z_]\w*)\s*=\s*([A-Za-z_]\w*)\s*&\s*(number)\s*;
bool maskedLocalAt(QStringView text, qsizetype at, BitFieldMatch *m)
{
    DdPatternCursor c(text, at);
    // Example: "mode = raw & 0x30;" captures mode, raw and 0x30.
    return startsWord(text, at) && c.identifier(&m->captured[1]) && c.spaces().mark(QLatin1String("="))
        && c.spaces().identifier(&m->captured[2]) && c.spaces().mark(QLatin1String("&"))
        && c.spaces().number(&m->captured[3]) && c.spaces().mark(QLatin1String(";")) && finish(text, at, c, m);
}

// \(\s*([A-Za-z_]\w*)\s*&\s*(number)\s*\)\s*==\s*(number)
bool maskedComparisonAt(QStringView text, qsizetype at, BitFieldMatch *m)
{
    DdPatternCursor c(text, at);
    // No word boundary is tested, because '(' is not a word character. Example: "(raw & 0x0C) ==
    // 0x04" captures raw, 0x0C and 0x04.
    return c.mark(QLatin1String("(")) && c.spaces().identifier(&m->captured[1]) && c.spaces().mark(QLatin1String("&"))
        && c.spaces().number(&m->captured[2]) && c.spaces().mark(QLatin1String(")"))
        && c.spaces().mark(QLatin1String("==")) && c.spaces().number(&m->captured[3]) && finish(text, at, c, m);
}

// \b([A-Za-z_]\w*)\s*==\s*(number)
bool comparisonAt(QStringView text, qsizetype at, BitFieldMatch *m)
{
    DdPatternCursor c(text, at);
    // Example: "mode == 2" captures mode and 2. Like the pattern, this also matches inside a
    // longer condition.
    return startsWord(text, at) && c.identifier(&m->captured[1]) && c.spaces().mark(QLatin1String("=="))
        && c.spaces().number(&m->captured[2]) && finish(text, at, c, m);
}

// Start of the identifier that is the whole word ending at `end`, or -1.
qsizetype identifierBefore(QStringView text, qsizetype end)
{
    qsizetype start = end;
    // Walks back over word characters. The word must start with a letter or '_', so a word
    // beginning "2x" gives -1.
    while (start > 0 && isPatternWordChar(text.at(start - 1)))
        --start;
    return start < end && DdPatternCursor::isIdentifierStart(text.at(start)) ? start : -1;
}

// Position before `end` if the character there (after spaces read backwards) is `mark`, or -1.
qsizetype markBefore(QStringView text, qsizetype end, QChar mark)
{
    end = spacesBefore(text, end);
    // Returns the index of the mark itself, so callers can keep reading backwards from it.
    return end > 0 && text.at(end - 1) == mark ? end - 1 : -1;
}

// The only start from which each pattern could reach its fixed text at `at`, or -1: every part
// before it is read backwards as the forward match would read it.
qsizetype localAssignmentStart(QStringView text, qsizetype at)
{
    // The anchor is the start of "_ivar_value". Reading back from it finds '=' and then the
    // target. Example: in "x = _ivar_value(5);" the start is the index of x.
    const qsizetype equals = markBefore(text, at, QLatin1Char('='));
    return equals < 0 ? -1 : identifierBefore(text, spacesBefore(text, equals));
}

qsizetype maskedLocalStart(QStringView text, qsizetype at)
{
    // The anchor is '&'. Reading back from it finds the source identifier, then '=', then the
    // target identifier.
    const qsizetype source = identifierBefore(text, spacesBefore(text, at));
    const qsizetype equals = source < 0 ? -1 : markBefore(text, source, QLatin1Char('='));
    return equals < 0 ? -1 : identifierBefore(text, spacesBefore(text, equals));
}

qsizetype maskedComparisonStart(QStringView text, qsizetype at)
{
    // The anchor is the '&' inside the parentheses. Reading back from it finds the identifier and
    // then '('.
    const qsizetype local = identifierBefore(text, spacesBefore(text, at));
    return local < 0 ? -1 : markBefore(text, local, QLatin1Char('('));
}

qsizetype comparisonStart(QStringView text, qsizetype at)
{
    // The anchor is "==", and only the identifier before it is read back.
    return identifierBefore(text, spacesBefore(text, at));
}

// The matches a global pattern match would give, left to right without overlap. Every match
// holds the fixed text `anchor` at a place from which its start is found backwards, so only
// the places of the anchor are tried. Text that is not valid UTF-16 gives none, as the
// pattern engine refuses it.
template<typename StartOf, typename MatchAt, typename Take>
void forEachMatch(QStringView text, bool validUtf16, QLatin1String anchor, StartOf startOf, MatchAt matchAt,
                  Take take)
{
    if (!validUtf16)
        return;
    qsizetype from = 0; // where the last match ended
    BitFieldMatch match;
    // Every occurrence of the anchor is tried, including one inside an earlier match. The test
    // start < from rejects those, which keeps matches apart, as a global match would.
    for (qsizetype at = text.indexOf(anchor); at >= 0; at = text.indexOf(anchor, at + 1)) {
        const qsizetype start = startOf(text, at);
        if (start < from || !matchAt(text, start, &match))
            continue;
        // take gets a read-only view of the match, and its captures point into text.
        take(std::as_const(match));
        from = match.end;
    }
}

QStringList optionListParts(const QString &text)
{
    QStringList parts;
    // Empty parts, as from ";;" or a trailing ';', are dropped before cleaning. A part that cleans
    // down to nothing is kept as an empty string.
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        parts.append(cleanOptionText(part));
    return parts;
}

int nonEmptyPartCount(const QString &text)
{
    // Counts the same parts that optionListParts gives, without cleaning them.
    return int(text.split(QLatin1Char(';'), Qt::SkipEmptyParts).size());
}

// Forward declarations. These helpers call one another and also call the public switch helpers
// defined between the two anonymous namespaces.
QList<DdBitField> bitFieldsIn(const DdMethod &method, const StringTable &table);
void attachTextsIn(const DdMethod &method, const StringTable &table, QList<DdBitField> *bitFields);
int offsetIn(const DdMethod &method, const StringTable &strings, const QList<DdBitField> &bitFields);
QMap<quint64, QString> branchTextsIn(const DdMethod &method, const StringTable &table, int offset,
                                     const DdBitField &field);

} // namespace

quint64 parseDdNumber(const QString &text, bool *ok)
{
    // Example: " 0x1F " trims to "0x1F" and gives 31. "-5", "+5", "0x" and "0x0x1" all fail. A
    // value too large for 64 bits fails too, because toULongLong reports the overflow.
    const QString trimmed = text.trimmed();
    bool converted = false;
    quint64 value = 0;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = trimmed.mid(2);
        // toULongLong would accept a second prefix or a sign; only plain digits count here.
        const bool plain = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        });
        if (plain)
            value = digits.toULongLong(&converted, 16);
    } else {
        // The decimal form accepts ASCII digits only, so an empty or signed string leaves
        // converted false.
        const bool plain = !trimmed.isEmpty()
            && std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (plain)
            value = trimmed.toULongLong(&converted, 10);
    }
    if (ok)
        *ok = converted;
    // A failure always returns 0, so a caller that passes no ok still gets a defined value.
    return converted ? value : 0;
}

QString switchBody(const QString &sourceText, const QString &name)
{
    const qsizetype start = switchStatementStart(sourceText, name);
    if (start < 0)
        return {};
    // A '{' is always found here, since the start came from a match that ends in one.
    const qsizetype open = sourceText.indexOf(QLatin1Char('{'), start);
    int depth = 0;
    for (qsizetype i = open; i < sourceText.size(); ++i) {
        const QChar c = sourceText.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            // Depth counts nested braces, so inner blocks stay in the body. Example: "switch (m) {
            // case 1: { x; } }" reaches depth 0 at the last brace and returns " case 1: { x; } ".
            // If the braces never close, the result is empty, the same as having no switch.
            if (--depth == 0)
                return sourceText.mid(open + 1, i - open - 1);
        }
    }
    return {};
}

QList<quint64> switchCaseValues(const QString &sourceText, const QString &name, quint64 mask, int shift)
{
    // Built once. \b stops "lowercase 1:" from counting as a case label.
    static const QRegularExpression casePattern(QStringLiteral("\\bcase\\s+%1\\s*:").arg(kNumber));
    QList<quint64> values;
    const QString body = switchBody(sourceText, name);
    if (body.isEmpty())
        return values;
    for (const QRegularExpressionMatch &m : casePattern.globalMatch(body)) {
        bool ok = false;
        const quint64 value = parseDdNumber(m.captured(1), &ok);
        if (ok)
            addOnce(values, maskedValue(value, mask, shift));
    }
    // Sorted ascending, so that attachTextsIn can pair options with the parts of a choice list by
    // position.
    std::sort(values.begin(), values.end());
    return values;
}

namespace {

QList<DdBitField> bitFieldsIn(const DdMethod &method, const StringTable &table)
{
    static const QRegularExpression orPattern(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\|=\\s*([A-Za-z_]\\w*)\\s*;"));

    QList<DdBitField> records;
    const QString &text = method.sourceText;
    // The stages run in a fixed order. The comparison stages and the OR stage only add options to
    // records made before them, so changing the order loses options.
    if (text.isEmpty())
        return records;
    // Checked once for the four hand scans, which find nothing in invalid text, as the pattern
    // engine would.
    const bool validUtf16 = text.isValidUtf16();

    // Locals read from variables; the order of first assignment fixes the order of step 3.
    QHash<QString, quint32> localVariables;
    QList<QString> localOrder;
    // A local assigned twice keeps the last id but its first place in localOrder. A digit run too
    // large for 32 bits gives id 0.
    forEachMatch(text, validUtf16, QLatin1String("_ivar_value"), localAssignmentStart, localAssignmentAt, [&](const BitFieldMatch &m) {
        bool ok = false;
        const quint32 id = m.captured[2].toUInt(&ok, 10);
        const QString local = m.captured[1].toString();
        if (!localVariables.contains(local))
            localOrder.append(local);
        localVariables.insert(local, ok ? id : 0);
    });
    // No record can be made without a local read from a variable, so the work ends here.
    if (localVariables.isEmpty())
        return records;

    const auto newRecord = [&](quint32 variableId, const QString &name, quint64 mask, const QString &expression) {
        DdBitField field;
        field.variableId = variableId;
        field.name = name;
        field.mask = mask;
        // The shift is the count of low zero bits, so mask 0x30 gives 4.
        field.shift = trailingZeroBits(mask);
        field.methodName = method.name;
        field.expression = expression;
        return field;
    };

    QHash<QString, QString> maskSources;
    forEachMatch(text, validUtf16, QLatin1String("&"), maskedLocalStart, maskedLocalAt, [&](const BitFieldMatch &m) {
        // Only a mask of a local read from a variable counts. "a = b & 3;" is ignored when b is
        // not such a local.
        const auto local = localVariables.constFind(m.captured[2].toString());
        if (local == localVariables.constEnd())
            return;
        bool ok = false;
        const quint64 mask = parseDdNumber(m.captured[3].toString(), &ok);
        // A zero mask is skipped, because maskedValue reads mask 0 as no mask at all.
        if (!ok || mask == 0)
            return;
        DdBitField field = newRecord(local.value(), m.captured[1].toString(), mask, m.captured[0].trimmed().toString());
        // The first options come from a switch on the masked name. Example: "mode = raw & 0x30;"
        // followed by "switch (mode)".
        field.options = switchCaseValues(text, field.name, mask, field.shift);
        records.append(field);
        // Records which local fed each masked name, for use by the '|=' stage.
        maskSources.insert(m.captured[1].toString(), m.captured[2].toString());
    });

    // Switches directly on a read local become whole-value fields with mask 0. They are added in
    // the order the locals were first assigned.
    for (const QString &local : std::as_const(localOrder)) {
        const QList<quint64> options = switchCaseValues(text, local, 0, 0);
        if (options.isEmpty())
            continue;
        DdBitField field = newRecord(localVariables.value(local), local, 0, QStringLiteral("switch (%1)").arg(local));
        field.options = options;
        records.append(field);
    }

    // A masked comparison adds its option to the record with the same variable and mask. Failing
    // that, it makes a new record named after the mask in hex, such as mask_c for 0x0C.
    forEachMatch(text, validUtf16, QLatin1String("&"), maskedComparisonStart, maskedComparisonAt, [&](const BitFieldMatch &m) {
        const auto local = localVariables.constFind(m.captured[1].toString());
        if (local == localVariables.constEnd())
            return;
        bool maskOk = false;
        bool valueOk = false;
        const quint64 mask = parseDdNumber(m.captured[2].toString(), &maskOk);
        const quint64 value = parseDdNumber(m.captured[3].toString(), &valueOk);
        if (!maskOk || !valueOk || mask == 0)
            return;
        const int shift = trailingZeroBits(mask);
        // Example: mask 0x0C with value 0x04 gives shift 2 and option 1. Bits of the value outside
        // the mask are dropped.
        const quint64 option = (value & mask) >> shift;
        const auto existing = std::find_if(records.begin(), records.end(), [&](const DdBitField &field) {
            return field.variableId == local.value() && field.mask == mask;
        });
        if (existing != records.end()) {
            addOnce(existing->options, option);
            return;
        }
        DdBitField field = newRecord(local.value(), QStringLiteral("mask_%1").arg(QString::number(mask, 16)), mask,
                                     m.captured[0].toString());
        field.options.append(option);
        records.append(field);
    });

    // A plain comparison adds an option to every record with that name, masked like its switch
    // cases. A name that matches no record adds nothing.
    forEachMatch(text, validUtf16, QLatin1String("=="), comparisonStart, comparisonAt, [&](const BitFieldMatch &m) {
        bool ok = false;
        const quint64 value = parseDdNumber(m.captured[2].toString(), &ok);
        if (!ok)
            return;
        for (DdBitField &field : records) {
            if (field.name == m.captured[1])
                addOnce(field.options, maskedValue(value, field.mask, field.shift));
        }
    });

    // Every match holds "|="; most methods have none, and the scan is not free.
    const bool hasOr = text.contains(QLatin1String("|="));
    // A default iterator yields no matches, so when there is no '|=' the loop body never runs.
    for (const QRegularExpressionMatch &m : hasOr ? orPattern.globalMatch(text) : QRegularExpressionMatchIterator()) {
        const QString target = m.captured(1);
        // arg fills only %1, with the escaped name, and %2 is then replaced by the number group.
        // Example: "flags |= extra;" together with "extra = 0x10;" takes 0x10.
        const QRegularExpression constantPattern(
            escapedPattern(QStringLiteral("\\b%1\\s*=\\s*%2\\s*;"), m.captured(2)).replace(QLatin1String("%2"), kNumber));
        for (const QRegularExpressionMatch &constant : constantPattern.globalMatch(text)) {
            bool ok = false;
            const quint64 value = parseDdNumber(constant.captured(1), &ok);
            if (!ok)
                continue;
            for (DdBitField &field : records) {
                const auto source = maskSources.constFind(field.name);
                if (source == maskSources.constEnd() || source.value() != target)
                    continue;
                // A masked field only takes a constant whose bits all lie inside its mask. With
                // mask 0x30, 0x10 gives option 1, but 0x11 is skipped.
                if (field.mask != 0 && (value & ~field.mask) != 0)
                    continue;
                addOnce(field.options, maskedValue(value, field.mask, field.shift));
            }
        }
    }

    // Texts are attached here, so the extract functions return fields whose optionTexts are
    // already filled.
    attachTextsIn(method, table, &records);
    return records;
}

void attachTextsIn(const DdMethod &method, const StringTable &table, QList<DdBitField> *bitFields)
{
    static const QRegularExpression quotedSelectPattern(
        QStringLiteral("SELECT_FROM_LIST\\s*\\(\\s*\"(?:\\\\.|[^\"\\\\])*\"\\s*,\\s*\"((?:\\\\.|[^\"\\\\])*)\""));
    // List texts come first. Branch prompts found later replace any entry for the same value.
    if (!bitFields || bitFields->isEmpty())
        return;
    // One offset serves every literal_string number in the method.
    const int offset = offsetIn(method, table, *bitFields);

    QList<QStringList> optionLists;
    const auto addList = [&optionLists](const QString &text) {
        const QStringList parts = optionListParts(text);
        // A list needs at least two parts, and an identical list is kept only once.
        if (parts.size() >= 2 && !optionLists.contains(parts))
            optionLists.append(parts);
    };
    for (const QRegularExpressionMatch &m : selectCallPattern().globalMatch(method.sourceText))
        addList(numberedTextIn(table, offset, m.captured(2).toLongLong()));
    for (const QRegularExpressionMatch &m : quotedSelectPattern.globalMatch(method.sourceText))
        addList(unescapeDdString(m.captured(1)));

    for (DdBitField &field : *bitFields) {
        for (const QStringList &list : std::as_const(optionLists)) {
            // A list is paired with a field only by having the same number of parts, and the first
            // list that fits wins.
            if (list.size() != field.options.size())
                continue;
            for (qsizetype i = 0; i < list.size(); ++i)
                field.optionTexts.insert(field.options.at(i), list.at(i));
            break;
        }
        const QMap<quint64, QString> branchTexts = branchTextsIn(method, table, offset, field);
        for (auto it = branchTexts.cbegin(); it != branchTexts.cend(); ++it)
            field.optionTexts.insert(it.key(), it.value());
    }
}

int offsetIn(const DdMethod &method, const StringTable &strings, const QList<DdBitField> &bitFields)
{
    // Tries each offset q from -512 to 512 that puts a choice list (text containing ';') under
    // some options number, and keeps the best score. Each call scores 8 for a list under it, or 1
    // for other nonempty options text. It scores 1 for a prompt, and 5 for each field whose option
    // count equals the list's parts. Each method or menu word found in the texts adds 3 or 2.
    static const QRegularExpression nonWord(QStringLiteral("[^A-Za-z0-9]+"));
    struct SelectCall
    {
        qint64 prompt;
        qint64 options;
    };
    QList<SelectCall> calls;
    for (const QRegularExpressionMatch &m : selectCallPattern().globalMatch(method.sourceText))
        calls.append({m.captured(1).toLongLong(), m.captured(2).toLongLong()});
    if (calls.isEmpty())
        return NoLiteralOffset;

    QStringList contextParts{method.name};
    contextParts.append(method.menuNames);
    // Words from the method name and its menus, split on every run of characters that are not
    // ASCII letters or digits.
    QStringList words = contextParts.join(QLatin1Char(' ')).split(nonWord, Qt::SkipEmptyParts);
    // Only the numbers the offsets reach are looked at; the part count only matters for lists.
    struct TableText
    {
        QString text;
        bool isList = false;
        int parts = 0;
    };
    const auto textAt = [&strings](qint64 number, int q) {
        // Text from strings.last at this offset, with its count of nonempty ';' parts. A text that
        // is not a list counts as 1 part when it is nonempty.
        TableText entry{shiftedText(strings.last, number, q)};
        entry.isList = entry.text.contains(QLatin1Char(';'));
        entry.parts = entry.isList ? nonEmptyPartCount(entry.text) : int(!entry.text.isEmpty());
        return entry;
    };

    // Only an offset that puts a choice list under some call can win; the others are skipped
    // by marking, from the ascending list numbers, the offsets that reach one.
    constexpr int kReach = 512;
    std::array<bool, 2 * kReach + 1> reachesList{};
    for (const SelectCall &call : std::as_const(calls)) {
        // lower_bound and the <= test keep each list number within kReach of the options number,
        // so the index always falls in 0 to 1024. Example: options 700 with list number 650 marks
        // q = 50 at index 562.
        if (call.options < qint64(std::numeric_limits<int>::min()) - kReach
            || call.options > qint64(std::numeric_limits<int>::max()) + kReach)
            continue; // no string number within reach
        auto number = std::lower_bound(strings.listNumbers.cbegin(), strings.listNumbers.cend(),
                                       call.options - kReach);
        for (; number != strings.listNumbers.cend() && *number <= call.options + kReach; ++number)
            reachesList[std::size_t(call.options - *number + kReach)] = true;
    }

    int bestScore = -1;
    int bestOffset = NoLiteralOffset;
    for (int q = -kReach; q <= kReach; ++q) {
        if (!reachesList[std::size_t(q + kReach)])
            continue;
        int score = 0;
        bool listCounted = false;
        for (const SelectCall &call : std::as_const(calls)) {
            const TableText prompt = textAt(call.prompt, q);
            const TableText options = textAt(call.options, q);
            if (options.isList) {
                score += 8;
                listCounted = true;
            } else if (!options.text.isEmpty()) {
                score += 1;
            }
            if (!prompt.text.isEmpty())
                score += 1;
            if (options.parts >= 2) {
                for (const DdBitField &field : bitFields) {
                    if (field.options.size() == options.parts)
                        score += 5;
                }
            }
            if (prompt.text.isEmpty() && options.text.isEmpty())
                continue;
            for (const QString &word : std::as_const(words)) {
                // Words of 4 or more characters score 3 when found in either text. Failing that,
                // words of 5 or more score 2 when their first five characters are in the prompt.
                if (word.size() >= 4
                    && (prompt.text.contains(word, Qt::CaseInsensitive) || options.text.contains(word, Qt::CaseInsensitive)))
                    score += 3;
                else if (word.size() >= 5 && prompt.text.contains(QStringView(word).left(5), Qt::CaseInsensitive))
                    score += 2;
            }
        }
        // Only an offset that put a list under a call can win. Since q rises, a tie keeps the
        // smaller q.
        if (listCounted && score > bestScore) {
            bestScore = score;
            bestOffset = q;
        }
    }
    // A best score below 8 counts as no offset found.
    return bestScore >= 8 ? bestOffset : NoLiteralOffset;
}

QMap<quint64, QString> branchTextsIn(const DdMethod &method, const StringTable &table, int offset,
                                     const DdBitField &field)
{
    // For each "case N:" in the field's switch, the text up to the next case, the default label or
    // the end of the body is searched. The lazy (.*?) with its lookahead stops at the next label,
    // and DotMatchesEverything lets a branch span lines.
    static const QRegularExpression branchPattern(
        QStringLiteral("\\bcase\\s+%1\\s*:\\s*(.*?)(?=\\bcase\\s+(?:0x[0-9a-fA-F]+|\\d+)\\s*:|\\bdefault\\s*:|\\z)")
            .arg(kNumber),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression promptPattern(QStringLiteral(
        "(?:SELECT_FROM_LIST|ACKNOWLEDGE)\\s*\\(\\s*(?:literal_string\\s*\\(\\s*(\\d+)\\s*\\)|\"((?:\\\\.|[^\"\\\\])*)\")"));
    QMap<quint64, QString> texts;
    const QString body = switchBody(method.sourceText, field.name);
    if (body.isEmpty())
        return texts;
    for (const QRegularExpressionMatch &branch : branchPattern.globalMatch(body)) {
        bool ok = false;
        const quint64 value = parseDdNumber(branch.captured(1), &ok);
        if (!ok)
            continue;
        const QRegularExpressionMatch prompt = promptPattern.match(branch.captured(2));
        if (!prompt.hasMatch())
            continue;
        QString text;
        // An empty quoted prompt goes to the unescape branch and gives empty text, which is then
        // skipped.
        if (!prompt.captured(1).isEmpty()) {
            text = numberedTextIn(table, offset, prompt.captured(1).toLongLong());
        } else {
            text = unescapeDdString(prompt.captured(2));
        }
        text = cleanOptionText(text);
        if (!text.isEmpty())
            texts.insert(maskedValue(value, field.mask, field.shift), text);
    }
    return texts;
}

} // namespace

QList<DdBitField> extractMethodBitFields(const DdMethod &method, const QList<DdLiteralString> &literalStrings)
{
    // Builds a string index for this one call. extractIndexedMethodBitFields reuses an index
    // across many methods.
    return extractIndexedMethodBitFields(method, DdMethodStringIndex(literalStrings));
}

QList<DdBitField> extractIndexedMethodBitFields(const DdMethod &method, const DdMethodStringIndex &strings)
{
    // Tested here as well, so no table is fetched for a method that has no text.
    if (method.sourceText.isEmpty())
        return {};
    return bitFieldsIn(method, strings.tableFor(method));
}

void attachSelectOptionTexts(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                             QList<DdBitField> *bitFields)
{
    // Nothing is indexed when there are no fields to label.
    if (bitFields && !bitFields->isEmpty())
        attachTextsIn(method, DdMethodStringIndex(literalStrings).tableFor(method), bitFields);
}

int findLiteralStringOffset(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                            const QList<DdBitField> &bitFields)
{
    return offsetIn(method, DdMethodStringIndex(literalStrings).tableFor(method), bitFields);
}

QString literalTextForNumber(const DdMethod &method, const QList<DdLiteralString> &literalStrings, int offset,
                             int number)
{
    return numberedTextIn(DdMethodStringIndex(literalStrings).tableFor(method), offset, number);
}

QString methodEnglishString(const DdMethod &method, const QList<DdLiteralString> &literalStrings, int index)
{
    // An index with no entry gives an empty string.
    return DdMethodStringIndex(literalStrings).tableFor(method).first.value(index);
}

QMap<quint64, QString> caseBranchTexts(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                                       int offset, const DdBitField &field)
{
    return branchTextsIn(method, DdMethodStringIndex(literalStrings).tableFor(method), offset, field);
}

QString cleanOptionText(QString text)
{
    // Keeps the last nonempty line of the text. Quotes, brackets and space are removed from both
    // ends of that line, and ',' and ';' from its end as well. Example: "Select:\nLow;" gives
    // "Low".
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    static const QRegularExpression edges(QStringLiteral("^[\\s\"'()]+|[\\s\"',;()]+$"));
    // One line without marks at its ends needs no pattern at all (the common case): no line
    // end and no escaped one, found in one pass.
    bool severalLines = false;
    for (qsizetype i = 0; i < text.size() && !severalLines; ++i) {
        const QChar c = text.at(i);
        // A backslash followed by 'n' counts as a line break too, for text that still holds its
        // escapes.
        severalLines = c == u'\n' || c == u'\r' || (c == u'\\' && i + 1 < text.size() && text.at(i + 1) == u'n');
    }
    if (!severalLines) {
        const QString trimmed = text.trimmed();
        // Example: "  Low " returns "Low" at once, while "\"Low\"" goes on to the patterns.
        if (trimmed.isEmpty() || (!QStringView(u"\"'()").contains(trimmed.front())
                                  && !QStringView(u"\"',;()").contains(trimmed.back())))
            return trimmed;
    }
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    const QStringList lines = text.split(lineEnds, Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString line = lines.at(i).trimmed();
        line.remove(edges);
        if (!line.isEmpty())
            return line;
    }
    // When every line cleans to nothing, the trimmed whole text is returned with its marks.
    // Example: "\"\"" comes back unchanged.
    return text.trimmed();
}

QString unescapeDdString(QString text)
{
    // When the text holds language runs, the run tagged "en" in any letter case is used, and
    // otherwise the first run. Its escape sequences are then replaced by the characters they stand
    // for.
    const QList<QPair<QString, QString>> runs = parseLanguageRuns(text.toUtf8());
    if (!runs.isEmpty()) {
        const auto english = std::find_if(runs.cbegin(), runs.cend(), [](const QPair<QString, QString> &run) {
            return run.first.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
        });
        text = english != runs.cend() ? english->second : runs.first().second;
    }
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\r"), QLatin1String("\r"));
    text.replace(QLatin1String("\\t"), QLatin1String("\t"));
    text.replace(QLatin1String("\\\""), QLatin1String("\""));
    text.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return text;
}
