/*
 * Links the tables parsed from a DD catalogue into per-name objects. mergeSymbols and mergeImports
 * collapse rows repeated across sources and file pairs. resolveObjects then makes one DdObject per
 * symbol and fills it from variables, imports, commands, labels, bit fields and literal strings,
 * matched by normalised source tag plus a name or item id. linkCollectionsAndEditDisplays and
 * buildMembers derive collections, edit displays and members from the symbol list, and
 * buildMenuIndex picks one menu per name. Most steps clear their output first, but resolveObjects
 * appends to m_objects and edit displays are merged into the existing list.
 */
#include "dd/ddlinking.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddfileset.h"
#include "dd/ddkeys.h"
#include "dd/ddliteralstrings.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddmethodanalysis.h"
#include "dd/ddmethodstringindex.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>
#include <vector>

namespace {


// Tags that parse as a number count as revisions; mergeSymbols lets symbols of such tags win over
// the rest.
bool isNumericTag(const QString &tag)
{
    return parseSourceTagNumber(tag).ok;
}

// True the first time a key is offered.
bool firstOf(QSet<QString> &seen, const QString &key)
{
    if (seen.contains(key))
        return false;
    seen.insert(key);
    return true;
}

// source|kind|name|item id of a symbol, made in one allocation.
QString symbolIdentity(const DdSymbol &symbol)
{
    // The source is part of this identity but not of ddSymbolKey, so step C of resolveObjects
    // makes one object per source that declares a symbol. The reserve counts the three bars.
    const QString number = QString::number(symbol.itemId);
    QString key;
    key.reserve(symbol.source.size() + symbol.kind.size() + symbol.name.size() + number.size() + 3);
    const QChar bar(QLatin1Char('|'));
    key.append(symbol.source).append(bar).append(symbol.kind).append(bar).append(symbol.name).append(bar).append(number);
    return key;
}

void fillEmpty(QString &target, const QString &value)
{
    // Only an empty target takes the value, so across repeated calls the first non-empty value is
    // kept.
    if (target.isEmpty())
        target = value;
}

int distinctNumericTags(const QList<DdSymbol> &symbols)
{
    QSet<quint32> tags;
    const QString *previous = nullptr; // symbols come in long runs of one source
    for (const DdSymbol &symbol : symbols) {
        // Comparing with the previous source skips the parse for each record in a run; tags that
        // do not parse are not counted.
        if (previous && symbol.source == *previous)
            continue;
        previous = &symbol.source;
        const DdSourceTagNumber number = parseSourceTagNumber(symbol.source);
        if (number.ok)
            tags.insert(number.value);
    }
    return int(tags.size());
}

// Options are unioned and sorted ascending, and an option text is taken only where the held one is
// empty. Method names and expressions are appended unless already a substring, so with "ReadAll"
// held, a field from "Read" adds nothing.
void mergeBitField(DdBitField &held, const DdBitField &field)
{
    for (quint64 option : field.options) {
        if (!held.options.contains(option))
            held.options.append(option);
    }
    std::sort(held.options.begin(), held.options.end());
    for (auto it = field.optionTexts.cbegin(); it != field.optionTexts.cend(); ++it) {
        if (held.optionTexts.value(it.key()).isEmpty())
            held.optionTexts.insert(it.key(), it.value());
    }
    if (!held.methodName.contains(field.methodName))
        held.methodName += QLatin1String(", ") + field.methodName;
    if (!held.expression.contains(field.expression))
        held.expression += QLatin1String(" | ") + field.expression;
}

// Records keyed by their normalised source and a name or an item id. The source becomes a
// number, one per distinct normalised tag, so no composite key text is made per record.
using SourceName = std::pair<int, QString>;
using SourceItem = std::pair<int, quint32>;

// Numbers are handed out from 0 in the order normalised tags are first seen, so raw tags that
// normalise alike share one. Numbers from two instances are not comparable; resolveObjects passes
// one instance to collectBitFields and to every table.
class SourceNumbers
{
public:
    int of(const QString &source)
    {
        // m_hasLast is needed because an empty first source equals the default m_lastSource; a
        // repeat of the last source skips normalisation and the hash lookup.
        if (!m_hasLast || source != m_lastSource) {
            m_lastSource = source;
            const QString key = normalizeDdDeviceKey(source);
            auto number = m_numbers.constFind(key);
            if (number == m_numbers.constEnd())
                number = m_numbers.insert(key, int(m_numbers.size()));
            m_last = number.value();
            m_hasLast = true;
        }
        return m_last;
    }
    SourceName nameKey(const QString &source, const QString &name) { return {of(source), name}; }
    SourceItem itemKey(const QString &source, quint32 itemId) { return {of(source), itemId}; }

private:
    QHash<QString, int> m_numbers;
    bool m_hasLast = false;
    QString m_lastSource;
    int m_last = -1;
};

// Bit fields of all METHOD sources, merged per variable of a source.
QHash<SourceItem, QList<DdBitField>> collectBitFields(const QList<DdMethod> &methods,
                                                      const QList<DdLiteralString> &literalStrings, SourceNumbers &keys)
{
    QHash<SourceItem, QList<DdBitField>> groups;
    QHash<QString, int> positions;
    // The string index is built once and shared by every method.
    const DdMethodStringIndex strings(literalStrings);
    for (const DdMethod &method : methods) {
        for (const DdBitField &field : extractIndexedMethodBitFields(method, strings)) {
            const SourceItem groupKey = keys.itemKey(method.source, field.variableId);
            // Fields of one source variable with the same mask and name merge, even across
            // methods, while a different mask or name starts a new entry in the group. For
            // example, mask 4 named "a" found twice for variable 7 gives one field holding both
            // method names.
            const QString identity = QString::number(groupKey.first) + kUnitSeparator + QString::number(groupKey.second)
                + kUnitSeparator + QString::number(field.mask) + kUnitSeparator + field.name;
            QList<DdBitField> &group = groups[groupKey];
            const auto held = positions.constFind(identity);
            if (held == positions.constEnd()) {
                positions.insert(identity, int(group.size()));
                group.append(field);
            } else {
                mergeBitField(group[held.value()], field);
            }
        }
    }
    return groups;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// The variable names in case-insensitive order, so that the members of a collection are found
// by prefix and not by a walk over every name per collection. Positions come out ascending
// through a tree of range minima over that order. Only ASCII names are ordered: there,
// ignoring case is lowering letters. Any other name leaves the index unusable, and the caller
// walks the names as before.
class MemberNameIndex
{
public:
    // Sorts positions by lower-cased name, stably so that equal names keep their order, then
    // builds a segment tree. m_leaves is the next power of two at or above the name count (1 when
    // empty). Leaf m_leaves+i holds the original position of the i-th sorted name, each inner node
    // holds the minimum of its children, and kNone pads the rest. For names b, A, a the sorted
    // positions are 1, 2, 0 over four leaves; node 2 holds 1, node 3 holds 0 and the root holds 0.
    explicit MemberNameIndex(const QList<QString> &names)
    {
        m_usable = std::all_of(names.cbegin(), names.cend(), isAscii);
        if (!m_usable)
            return;
        QList<qsizetype> order(names.size());
        std::iota(order.begin(), order.end(), 0);
        QList<QString> lowered;
        lowered.reserve(names.size());
        for (const QString &name : names)
            lowered.append(name.toLower());
        std::stable_sort(order.begin(), order.end(),
                         [&lowered](qsizetype a, qsizetype b) { return lowered.at(a) < lowered.at(b); });
        m_sorted.reserve(names.size());
        for (qsizetype i : std::as_const(order))
            m_sorted.append(lowered.at(i));
        m_leaves = 1;
        while (m_leaves < names.size())
            m_leaves *= 2;
        m_minima.fill(kNone, 2 * m_leaves);
        for (qsizetype i = 0; i < order.size(); ++i)
            m_minima[m_leaves + i] = order.at(i);
        for (qsizetype node = m_leaves - 1; node >= 1; --node)
            m_minima[node] = qMin(m_minima.at(2 * node), m_minima.at(2 * node + 1));
    }

    bool usable() const { return m_usable; }

    // Calls take(position) for every name equal to `equal` or starting with `prefix` (both in
    // lower case), in ascending position, each once, until take() returns false.
    template<typename Take>
    void visit(const QString &equal, const QString &prefix, Take take) const
    {
        using Entry = std::pair<qsizetype, qsizetype>; // smallest position below a node, the node
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> pending;
        const auto addRange = [&](qsizetype from, qsizetype to) {
            // Bottom-up cover of the half-open slot range [from, to): each node pushed covers a
            // run of sorted slots and carries the smallest position below it.
            for (qsizetype l = from + m_leaves, r = to + m_leaves; l < r; l /= 2, r /= 2) {
                if (l & 1) {
                    pending.push({m_minima.at(l), l});
                    ++l;
                }
                if (r & 1) {
                    --r;
                    pending.push({m_minima.at(r), r});
                }
            }
        };
        // Both bounds compare lower-case text, so the caller lowers equal and prefix. Names
        // starting with prefix lie together from its lower bound on; for prefix "ab" over a, ab,
        // ab_x, abc, b the range runs from ab to abc.
        const auto first = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), equal);
        addRange(first - m_sorted.cbegin(), std::upper_bound(first, m_sorted.cend(), equal) - m_sorted.cbegin());
        const auto start = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), prefix);
        const auto end = std::partition_point(start, m_sorted.cend(),
                                              [&prefix](const QString &name) { return name.startsWith(prefix); });
        addRange(start - m_sorted.cbegin(), end - m_sorted.cbegin());

        qsizetype last = -1; // the two ranges may overlap
        // The heap pops the smallest position first, and a node's minimum never exceeds any
        // position below it, so leaves come out in ascending position; an inner node is replaced
        // by its two children. Stopping when take() refuses leaves the rest of the range
        // unvisited.
        while (!pending.empty()) {
            const auto [position, node] = pending.top();
            pending.pop();
            // kNone marks padding leaves and nodes with no name below them.
            if (position == kNone)
                continue;
            if (node < m_leaves) {
                pending.push({m_minima.at(2 * node), 2 * node});
                pending.push({m_minima.at(2 * node + 1), 2 * node + 1});
                continue;
            }
            // Positions come out ascending, so a slot pushed by both ranges pops again right after
            // its first showing, and comparing with the last one taken is enough.
            if (position == last)
                continue;
            last = position;
            if (!take(position))
                return;
        }
    }

private:
    // The largest value never wins a minimum, so it can mark empty slots.
    static constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();

    bool m_usable = false;
    QList<QString> m_sorted; // lower-case names in order
    qsizetype m_leaves = 1;
    QList<qsizetype> m_minima; // per tree node, the smallest name position below it
};

// The record under the first key, else the one under the second; the second table is only
// consulted when the first has nothing.
template<typename Record, typename FirstKey, typename SecondKey>
const Record *firstFound(const QHash<FirstKey, const Record *> &first, const FirstKey &firstKey,
                         const QHash<SecondKey, const Record *> &second, const SecondKey &secondKey)
{
    // Callers choose the order: variables are found by name before id, imports and commands by id
    // before name.
    const auto found = first.constFind(firstKey);
    return found != first.constEnd() ? found.value() : second.value(secondKey);
}

// Enumeration spelled by the strings between a name's own string and the next referenced one.
QList<DdEnumValue> derivedEnumeration(int first, int next, const DdLiteralTextIndex &literals)
{
    // Only the strings strictly between the two numbers count, and only when there are 2, 4, 8 or
    // 16 of them. With first 100 and next 105, strings 101 to 104 become values 0 to 3.
    const int count = next - first - 1;
    if (count != 2 && count != 4 && count != 8 && count != 16)
        return {};
    QList<DdEnumValue> values;
    for (int k = 0; k < count; ++k) {
        const QString text = literals.firstText(QStringLiteral("en"), first + 1 + k).trimmed();
        // One empty, over-long or VARID string rejects the whole enumeration, not just that entry.
        if (text.isEmpty() || text.size() > 80 || text.contains(QLatin1String("VARID"), Qt::CaseInsensitive))
            return {};
        DdEnumValue value;
        value.value = k;
        value.textEn = cleanOptionText(text);
        values.append(value);
    }
    return values;
}

} // namespace

QString ddSymbolKey(const DdSymbol &symbol)
{
    // Ten digits hold any quint32. The source is left out, so one symbol from several sources
    // shares this key, which mergeSymbols relies on; the reserve counts the two separators.
    char16_t buffer[10];
    const QStringView number = ddDecimalDigits(symbol.itemId, buffer);
    QString key;
    key.reserve(symbol.kind.size() + symbol.name.size() + number.size() + 2);
    key.append(symbol.kind).append(kUnitSeparator).append(symbol.name).append(kUnitSeparator).append(number);
    return key;
}

QString ddImportRowKey(const DdImportEntry &entry)
{
    // Neither source nor file name is part of the key, so the same row read from an .imp and an
    // .im8 table collides, as mergeImports expects.
    const QStringList parts{entry.name,
                            QString::number(entry.itemId),
                            QString::number(entry.column2),
                            QString::number(entry.column3),
                            QString::number(entry.column4),
                            QString::number(entry.column5),
                            QString::number(entry.column6),
                            entry.column7};
    return parts.join(kUnitSeparator);
}

int sizeFromTypeName(const QString &type)
{
    // The name is trimmed and lower-cased first, so " Double " gives 8; an unknown name gives 0.
    const QString t = type.trimmed().toLower();
    if (t == QLatin1String("float") || t == QLatin1String("floating_point"))
        return 4;
    if (t == QLatin1String("double") || t == QLatin1String("double_float"))
        return 8;
    if (t == QLatin1String("date"))
        return 3;
    if (t == QLatin1String("time") || t == QLatin1String("time_value"))
        return 4;
    return 0;
}

int commandNumberFromName(const QString &name, QString *accessKind)
{
    // The pattern wants a verb at the start or after an underscore, then 2 to 4 hex digits, then
    // an underscore or the end. "write1A2B_x" gives write and 0x1A2B = 6699, and "command03" gives
    // action and 3. "read12345" has five digits and gives -1. The verbs are matched in lower case
    // only.
    static const QRegularExpression pattern(QStringLiteral("(?:^|_)(read|write|command)([0-9A-Fa-f]{2,4})(?:_|$)"));
    // Most names hold none of the three words at their start or after an underscore, where
    // the pattern wants them; they need no pattern match.
    const auto verbAt = [&name](qsizetype at) {
        const QStringView rest = QStringView(name).sliced(at);
        return rest.startsWith(QLatin1String("read")) || rest.startsWith(QLatin1String("write"))
            || rest.startsWith(QLatin1String("command"));
    };
    bool verb = verbAt(0);
    for (qsizetype bar = name.indexOf(QLatin1Char('_')); !verb && bar >= 0; bar = name.indexOf(QLatin1Char('_'), bar + 1))
        verb = verbAt(bar + 1);
    // On either -1 return before a match, the access kind is left as the caller had it.
    if (!verb)
        return -1;
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return -1;
    if (accessKind) {
        const QString verb = match.captured(1);
        *accessKind = verb == QLatin1String("command") ? QStringLiteral("action") : verb;
    }
    bool ok = false;
    const int number = match.captured(2).toInt(&ok, 16);
    return ok ? number : -1;
}

QString literalStringText(const QList<DdLiteralString> &strings, const QString &language, int index)
{
    // Linear scan with an exact, case-sensitive language match; the first entry wins and a missing
    // one gives an empty string.
    for (const DdLiteralString &entry : strings) {
        if (entry.language == language && entry.index == index)
            return entry.text;
    }
    return {};
}

// Works in three passes. First, each symbol's key and whether its tag is numeric are noted, and
// non-numeric symbols give the first non-empty type and note per key. Next, numeric symbols fill
// their empty type and note from those. Last, a non-numeric symbol whose key also has a numeric
// one is dropped, and duplicates of key and source collapse onto the first, which takes empty
// fields from later ones. Example: X from tag 3 with no type and from tag base with type float
// leaves X/3 with float and drops X/base.
void mergeSymbols(QList<DdSymbol> &symbols)
{
    struct Filler
    {
        QString type;
        QString note;
    };
    QHash<QString, Filler> fillers;
    QList<QString> keys;
    QList<bool> numeric;
    keys.reserve(symbols.size());
    numeric.reserve(symbols.size());
    const QString *previous = nullptr; // symbols come in long runs of one source
    for (const DdSymbol &symbol : symbols) {
        keys.append(ddSymbolKey(symbol));
        // numeric runs parallel to symbols; within a run of one source the previous answer is
        // reused instead of parsing again.
        numeric.append(previous && symbol.source == *previous ? numeric.last() : isNumericTag(symbol.source));
        previous = &symbol.source;
        if (numeric.last())
            continue;
        Filler &filler = fillers[keys.last()];
        fillEmpty(filler.type, symbol.type);
        fillEmpty(filler.note, symbol.note);
    }
    // Symbols of a tag that is no revision only fill in and give way to numbered ones; with
    // none of them (the fillers stay empty), nothing needs to be looked up.
    QSet<QString> numericKeys;
    // Every non-numeric symbol creates a filler entry, so empty fillers mean there are no
    // non-numeric symbols, and leaving numericKeys empty then drops nothing.
    for (qsizetype i = 0; i < symbols.size() && !fillers.isEmpty(); ++i) {
        if (!numeric.at(i))
            continue;
        DdSymbol &symbol = symbols[i];
        numericKeys.insert(keys.at(i));
        const auto filler = fillers.constFind(keys.at(i));
        if (filler != fillers.constEnd()) {
            fillEmpty(symbol.type, filler->type);
            fillEmpty(symbol.note, filler->note);
        }
    }

    QList<DdSymbol> merged;
    QHash<std::pair<QString, QString>, qsizetype> kept; // symbol key and source
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const DdSymbol &symbol = symbols.at(i);
        // Non-numeric symbols survive only where no numbered one shares their key.
        if (!numeric.at(i) && numericKeys.contains(keys.at(i)))
            continue;
        const std::pair<QString, QString> key(keys.at(i), symbol.source);
        const auto at = kept.constFind(key);
        if (at == kept.constEnd()) {
            kept.insert(key, merged.size());
            merged.append(symbol);
        } else {
            fillEmpty(merged[at.value()].type, symbol.type);
            fillEmpty(merged[at.value()].note, symbol.note);
        }
    }
    symbols = std::move(merged);
}

// The order of first appearance is kept. A later row with the same key replaces the held one only
// when it comes from .imp and the held one from .im8, with suffixes compared case-insensitively;
// every other repeat is dropped.
void mergeImports(QList<DdImportEntry> &imports)
{
    QList<DdImportEntry> merged;
    QHash<QString, qsizetype> positions;
    for (const DdImportEntry &entry : std::as_const(imports)) {
        const QString key = ddImportRowKey(entry);
        const auto at = positions.constFind(key);
        if (at == positions.constEnd()) {
            positions.insert(key, merged.size());
            merged.append(entry);
            continue;
        }
        // The .imp table is the authoritative one of the pair.
        DdImportEntry &held = merged[at.value()];
        if (ddFileSuffix(entry.fileName).compare(QLatin1String("imp"), Qt::CaseInsensitive) == 0
            && ddFileSuffix(held.fileName).compare(QLatin1String("im8"), Qt::CaseInsensitive) == 0)
            held = entry;
    }
    imports = merged;
}

// Each name maps to the menu with the most items. On a tie, the newer menu replaces the held one
// only if isPreferredSourceTag prefers its tag; otherwise the earlier menu stays.
void buildMenuIndex(DdCatalog &catalog)
{
    catalog.m_menuIndex.clear();
    const QList<DdMenu> &menus = catalog.m_menus;
    for (qsizetype i = 0; i < menus.size(); ++i) {
        const DdMenu &menu = menus.at(i);
        const auto held = catalog.m_menuIndex.constFind(menu.name);
        if (held == catalog.m_menuIndex.constEnd()) {
            catalog.m_menuIndex.insert(menu.name, int(i));
            continue;
        }
        const DdMenu &other = menus.at(held.value());
        if (menu.items.size() > other.items.size()
            || (menu.items.size() == other.items.size() && isPreferredSourceTag(menu.source, other.source)))
            catalog.m_menuIndex.insert(menu.name, int(i));
    }
}

void resolveObjects(DdCatalog &catalog)
{
    // One SourceNumbers serves the bit fields and every table below, so their integer keys
    // compare.
    SourceNumbers keys;
    const QHash<SourceItem, QList<DdBitField>> bitFields
        = collectBitFields(catalog.m_methods, catalog.m_literalStrings, keys);

    QHash<SourceName, const DdVariable *> variablesByName;
    QHash<SourceItem, const DdVariable *> variablesById;
    variablesByName.reserve(catalog.m_variables.size());
    variablesById.reserve(catalog.m_variables.size());
    // The hashes point into the catalogue's lists, which this function does not change; only
    // m_objects grows. Variables keep the first record per key, while the imports, commands and
    // labels below keep the last, since insert overwrites.
    for (const DdVariable &variable : std::as_const(catalog.m_variables)) {
        const SourceName nameKey = keys.nameKey(variable.source, variable.name);
        const SourceItem itemKey = keys.itemKey(variable.source, variable.itemId);
        if (!variablesByName.contains(nameKey))
            variablesByName.insert(nameKey, &variable);
        if (!variablesById.contains(itemKey))
            variablesById.insert(itemKey, &variable);
    }
    QHash<SourceName, const DdImportEntry *> importsByName;
    QHash<SourceItem, const DdImportEntry *> importsById;
    for (const DdImportEntry &entry : std::as_const(catalog.m_imports)) {
        importsByName.insert(keys.nameKey(entry.source, entry.name), &entry);
        importsById.insert(keys.itemKey(entry.source, entry.itemId), &entry);
    }
    QHash<SourceName, const DdCommand *> commandsByName;
    QHash<SourceItem, const DdCommand *> commandsById;
    commandsByName.reserve(catalog.m_commands.size());
    commandsById.reserve(catalog.m_commands.size());
    for (const DdCommand &command : std::as_const(catalog.m_commands)) {
        commandsByName.insert(keys.nameKey(command.source, command.name), &command);
        commandsById.insert(keys.itemKey(command.source, command.itemId), &command);
    }
    QHash<SourceName, const DdItemLabel *> labels;
    labels.reserve(catalog.m_itemLabels.size());
    for (const DdItemLabel &label : std::as_const(catalog.m_itemLabels))
        labels.insert(keys.nameKey(label.source, label.identifier), &label);
    // With two or more numeric tags, the cross-reference index is used neither for labels in step
    // C nor as the base of step D's map.
    const bool singleRevision = distinctNumericTags(catalog.m_symbols) <= 1;
    std::optional<DdLiteralTextIndex> ownLiterals;
    const DdLiteralTextIndex &literals = catalog.literalTextIndex(&ownLiterals);

    // Variables of one file share their revisions, so the origin text is made once per run.
    QString originDevice;
    QString originDd;
    QString originText;
    const auto typeOrigin = [&](const DdVariable &variable) {
        // isNull catches the first call: an empty revision pair compares equal to the null start
        // values, so without it the text would stay empty. Example output: Device 3 / DD 1.
        if (originText.isNull() || variable.deviceRevision != originDevice || variable.ddRevision != originDd) {
            originDevice = variable.deviceRevision;
            originDd = variable.ddRevision;
            originText = QStringLiteral("Device %1 / DD %2").arg(originDevice, originDd);
        }
        return originText;
    };

    // Step C: one object per symbol.
    QSet<QString> seen;
    seen.reserve(catalog.m_symbols.size());
    catalog.m_objects.reserve(catalog.m_objects.size() + catalog.m_symbols.size());
    for (const DdSymbol &symbol : std::as_const(catalog.m_symbols)) {
        // Repeats of the same source, kind, name and item id make one object.
        if (!firstOf(seen, symbolIdentity(symbol)))
            continue;

        DdObject object;
        object.kind = symbol.kind;
        object.name = symbol.name;
        object.itemId = symbol.itemId;
        object.note = symbol.note;
        object.fileName = symbol.fileName;
        object.source = symbol.source;
        object.symbolType = symbol.type;
        const SourceName nameKey = keys.nameKey(symbol.source, symbol.name);
        const SourceItem itemKey = keys.itemKey(symbol.source, symbol.itemId);
        object.bitFields = bitFields.value(itemKey);

        const DdVariable *variable = firstFound(variablesByName, nameKey, variablesById, itemKey);
        // A record with an empty name counts as not found; then a non-empty symbol type gives type
        // and size, so float yields 4 bytes.
        if (variable && !variable->name.isEmpty()) {
            object.typeName = variable->typeName;
            object.sizeBytes = variable->sizeBytes;
            object.typeOrigin = typeOrigin(*variable);
            object.enumValues = variable->enumValues;
            object.attributes = variable->attributes;
            object.hasMin = variable->hasMin;
            object.hasMax = variable->hasMax;
            object.hasDefault = variable->hasDefault;
            object.minValue = variable->minValue;
            object.maxValue = variable->maxValue;
            object.defaultValue = variable->defaultValue;
            object.displayFormat = variable->displayFormat;
            object.editFormat = variable->editFormat;
            object.displayLayoutCode = variable->displayLayoutCode;
            object.editLayoutCode = variable->editLayoutCode;
            object.unitsCode = variable->unitsCode;
            object.unitsName = variable->unitsName;
            object.unitsText = variable->unitsText;
        } else if (!symbol.type.isEmpty()) {
            object.typeName = symbol.type;
            object.sizeBytes = sizeFromTypeName(symbol.type);
            object.typeOrigin = QStringLiteral("derived from symbol type");
        }

        const DdImportEntry *entry = firstFound(importsById, itemKey, importsByName, nameKey);
        if (entry && !entry->name.isEmpty()) {
            object.importText = entry->column7;
            object.importValue = entry->column6;
            // Shown as column4/column5, for example 2/5.
            object.importRevision = QStringLiteral("%1/%2").arg(entry->column4).arg(entry->column5);
        }

        // The name-derived access kind stands unless a command record below overwrites it.
        object.inferredCommandNumber = commandNumberFromName(symbol.name, &object.accessKind);

        const DdCommand *command = firstFound(commandsById, itemKey, commandsByName, nameKey);
        if (command && !command->name.isEmpty()) {
            object.commandNumber = command->commandNumber;
            object.commandFileName = command->fileName;
            object.accessKind = command->accessKind;
            object.requestItems = command->requestItemNames.join(QLatin1String(", "));
            object.responseItems = command->responseItemNames.join(QLatin1String(", "));
            object.commandParseStatus = command->parseStatus;
        }

        // Labels are matched by name only.
        if (const DdItemLabel *label = labels.value(nameKey)) {
            object.labelEn = label->texts.value(QStringLiteral("en"));
            object.labelZh = label->texts.value(QStringLiteral("zh"));
        }

        const auto crossReference = catalog.m_crossReferenceIndex.constFind(symbol.name);
        // Cross-reference texts only fill labels that are still empty and skip any text
        // isGridPositionCode rejects.
        if (singleRevision && crossReference != catalog.m_crossReferenceIndex.constEnd()) {
            const QString en = literals.firstText(QStringLiteral("en"), crossReference.value());
            const QString zh = literals.firstText(QStringLiteral("zh"), crossReference.value());
            if (object.labelEn.isEmpty() && !en.isEmpty() && !isGridPositionCode(en))
                object.labelEn = en;
            if (object.labelZh.isEmpty() && !zh.isEmpty() && !isGridPositionCode(zh))
                object.labelZh = zh;
        }
        catalog.m_objects.append(std::move(object));
    }

    // Step D: a working cross-reference map, extended by objects whose English label is a string.
    QHash<QString, int> working = singleRevision ? catalog.m_crossReferenceIndex : QHash<QString, int>();
    // When several English strings clean to the same text, the last one in m_literalStrings keeps
    // its index.
    QHash<QString, int> englishNumbers;
    for (const DdLiteralString &entry : std::as_const(catalog.m_literalStrings)) {
        if (entry.language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
            englishNumbers.insert(cleanOptionText(entry.text).toLower(), entry.index);
    }
    // Objects not yet in the map get the number of the English string equal to their trimmed,
    // lower-cased label.
    for (const DdObject &object : std::as_const(catalog.m_objects)) {
        if (working.contains(object.name) || object.labelEn.isEmpty())
            continue;
        const auto number = englishNumbers.constFind(object.labelEn.trimmed().toLower());
        if (number != englishNumbers.constEnd())
            working.insert(object.name, number.value());
    }

    // Step E: enumerations spelled out by the strings that follow an ENUMERATED name.
    QList<int> numbers = working.values();
    // Sorted and de-duplicated, these numbers give the next referenced string after any name,
    // which bounds its enumeration.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (DdObject &object : catalog.m_objects) {
        // Only ENUMERATED objects still without values qualify. A name at 200 whose next
        // referenced number is 205 gets four values from strings 201 to 204; the highest number
        // has no bound and is skipped.
        if (!object.enumValues.isEmpty()
            || object.typeName.compare(QLatin1String("ENUMERATED"), Qt::CaseInsensitive) != 0)
            continue;
        const auto number = working.constFind(object.name);
        if (number == working.constEnd())
            continue;
        const auto next = std::upper_bound(numbers.cbegin(), numbers.cend(), number.value());
        if (next == numbers.cend())
            continue;
        const QList<DdEnumValue> values = derivedEnumeration(number.value(), *next, literals);
        if (!values.isEmpty())
            object.enumValues = values;
    }
}

void linkCollectionsAndEditDisplays(DdCatalog &catalog)
{
    catalog.m_collections.clear();
    QList<QString> variableNames;
    QList<QString> methodNames;
    // Names keep symbol order, duplicates included; MemberNameIndex positions refer to this list.
    for (const DdSymbol &symbol : std::as_const(catalog.m_symbols)) {
        if (symbol.kind == QLatin1String("variable"))
            variableNames.append(symbol.name);
        else if (symbol.kind == QLatin1String("method"))
            methodNames.append(symbol.name);
    }
    const auto label = [&catalog](const QString &key, const QString &language) {
        return ddItemLabelText(catalog.m_itemLabels, catalog.m_itemLabelIndex, key, language);
    };

    const MemberNameIndex memberIndex(variableNames);
    QSet<QString> seen;
    for (const DdSymbol &symbol : std::as_const(catalog.m_symbols)) {
        if (symbol.kind != QLatin1String("collection") && symbol.kind != QLatin1String("array"))
            continue;
        // Collections are de-duplicated by name and item id, whatever their source.
        if (!firstOf(seen, QStringLiteral("%1|%2").arg(symbol.name).arg(symbol.itemId)))
            continue;
        DdCollection collection;
        collection.name = symbol.name;
        collection.itemId = symbol.itemId;
        collection.type = symbol.type;
        collection.kind = symbol.kind;
        collection.source = symbol.source;
        collection.fileName = symbol.fileName;
        // Leading underscores are stripped, so __pv gives the stem pv; a name of only underscores
        // gets no members.
        QString stem = symbol.name;
        while (stem.startsWith(QLatin1Char('_')))
            stem.remove(0, 1);
        // Members are unique and capped at 12; take() returns false once the twelfth is in, which
        // stops either search.
        const auto take = [&collection](const QString &name) {
            if (!collection.memberNames.contains(name))
                collection.memberNames.append(name);
            return collection.memberNames.size() < 12;
        };
        // Both paths accept a name equal to the collection name or starting with the stem, where a
        // one-letter stem needs an underscore after it. Stem pv takes pv_unit and pvalue; stem x
        // takes x_a but not xa. Both paths yield names in variableNames order, so the same first
        // 12 are kept.
        if (!stem.isEmpty() && memberIndex.usable() && isAscii(symbol.name)) {
            const QString prefix = stem.size() >= 2 ? stem.toLower() : stem.toLower() + QLatin1Char('_');
            memberIndex.visit(symbol.name.toLower(), prefix,
                              [&](qsizetype position) { return take(variableNames.at(position)); });
        } else if (!stem.isEmpty()) {
            const QString stemPrefix = stem + QLatin1Char('_');
            for (const QString &name : std::as_const(variableNames)) {
                const bool member = name.compare(symbol.name, Qt::CaseInsensitive) == 0
                    || name.startsWith(stemPrefix, Qt::CaseInsensitive)
                    || (stem.size() >= 2 && name.startsWith(stem, Qt::CaseInsensitive));
                if (member && !take(name))
                    break;
            }
        }
        if (catalog.m_itemLabelIndex.contains(symbol.name)) {
            collection.labelEn = label(symbol.name, QStringLiteral("en"));
            collection.labelZh = label(symbol.name, QStringLiteral("zh"));
        }
        catalog.m_collections.append(collection);
    }

    for (const DdSymbol &symbol : std::as_const(catalog.m_symbols)) {
        if (symbol.kind != QLatin1String("edit-display"))
            continue;
        // Edit displays are merged by name into m_editDisplays, which is not cleared. An existing
        // item id other than 0 stays, and source, file name and labels only fill empty fields.
        const auto existing
            = std::find_if(catalog.m_editDisplays.begin(), catalog.m_editDisplays.end(),
                           [&symbol](const DdEditDisplay &display) { return display.name == symbol.name; });
        DdEditDisplay display = existing != catalog.m_editDisplays.end() ? *existing : DdEditDisplay();
        display.name = symbol.name;
        if (display.itemId == 0)
            display.itemId = symbol.itemId;
        fillEmpty(display.source, symbol.source);
        fillEmpty(display.fileName, symbol.fileName);

        // A rerange display drives every rerange method; any other display its namesakes.
        const QString wanted = display.name.contains(QLatin1String("rerange"), Qt::CaseInsensitive)
            ? QStringLiteral("rerange")
            : display.name;
        // A display named range_rerange_x collects every method containing rerange, while a
        // display named temp collects read_temp and temperature_fix; the match ignores case.
        for (const QString &method : std::as_const(methodNames)) {
            if (method.contains(wanted, Qt::CaseInsensitive) && !display.methodNames.contains(method))
                display.methodNames.append(method);
        }
        if (catalog.m_itemLabelIndex.contains(display.name)) {
            fillEmpty(display.labelEn, label(display.name, QStringLiteral("en")));
            fillEmpty(display.labelZh, label(display.name, QStringLiteral("zh")));
        }
        if (existing != catalog.m_editDisplays.end())
            *existing = display;
        else
            catalog.m_editDisplays.append(display);
    }
}

// m_members is rebuilt with one entry per distinct name and item id, taking the type, source and
// file of the first such symbol.
void buildMembers(DdCatalog &catalog)
{
    catalog.m_members.clear();
    QSet<QString> seen;
    for (const DdSymbol &symbol : std::as_const(catalog.m_symbols)) {
        if (symbol.kind != QLatin1String("member"))
            continue;
        if (!firstOf(seen, QStringLiteral("%1|%2").arg(symbol.name).arg(symbol.itemId)))
            continue;
        catalog.m_members.append(DdMember{symbol.name, symbol.itemId, symbol.type, symbol.source, symbol.fileName});
    }
}
