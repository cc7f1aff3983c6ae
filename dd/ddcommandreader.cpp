/*
 * Reads command objects out of one binary DD file into the catalog's command list, then fills in
 * commands that defer to another command. parseCommandTemplates finds each command symbol of the
 * given source in the file bytes and cuts out the object around it. It reads the command number
 * and operation code from byte patterns and splits the object into request and response item
 * lists. mapDelegatedCommands works on m_commands afterwards. A command whose lists hold only
 * status ids, and whose object gave a symbol name, follows that chain of names to a command with
 * data and copies the side it lacks.
 */
#include "dd/ddcommandreader.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "dd/ddnamepatternindex.h"
#include "dd/ddreadersupport.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Ids 150 and 151 are the ones this pass treats as status; a list holding nothing else counts as
// carrying no data of its own.
bool isStatusId(quint32 id)
{
    return id == 150 || id == 151;
}

// Also true for an empty list, since all_of over no elements is true, so an empty side is treated
// the same as a status-only side.
template<typename Id>
bool onlyStatus(const QList<Id> &ids)
{
    return std::all_of(ids.cbegin(), ids.cend(), [](Id id) { return isStatusId(quint32(id)); });
}

QList<quint32> toItemIds(const QList<int> &ids)
{
    QList<quint32> out;
    out.reserve(ids.size());
    for (int id : ids)
        out.append(quint32(id));
    return out;
}

// Values of every "03 82 01" operation pattern in order, each followed by a varint.
QList<int> operationValues(const QByteArray &tail)
{
    static const QByteArray pattern = QByteArray::fromHex("038201");
    QList<int> values;
    qsizetype from = 0;
    // Scanning resumes at the end of a read varint, so a value's bytes are never matched as the
    // start of another pattern; a pattern with an unreadable varint only moves the search on by
    // one byte.
    for (qsizetype at = tail.indexOf(pattern, from); at >= 0; at = tail.indexOf(pattern, from)) {
        const DdVarint value = readDdVarint(tail, at + pattern.size());
        if (value.ok) {
            values.append(int(value.value));
            from = value.end;
        } else {
            from = at + 1;
        }
    }
    return values;
}

// With name "pv" and id 42 this gives "pv (42)".
QString itemName(const QString &name, quint32 itemId)
{
    return QStringLiteral("%1 (%2)").arg(name).arg(itemId);
}

} // namespace

QString accessKindForOperation(int operationCode)
{
    switch (operationCode) {
    case 1: return QStringLiteral("read");
    case 2: return QStringLiteral("write");
    case 3: return QStringLiteral("action");
    default: return {};
    }
}

// Words match at the start or anywhere inside the lowercased name, so "Device_Set_Value" is write
// through "_set"; a name with none of the words falls back to action.
QString accessKindFromName(const QString &name)
{
    const QString lower = name.toLower();
    const auto has = [&](const char *start, const char *inner) {
        return lower.startsWith(QLatin1String(start)) || lower.contains(QLatin1String(inner));
    };
    if (has("read_", "_read") || has("get_", "_get"))
        return QStringLiteral("read");
    if (has("write_", "_write") || has("set_", "_set"))
        return QStringLiteral("write");
    return QStringLiteral("action");
}

QString commandItemName(quint32 itemId, const QHash<quint32, DdSymbol> &symbolsById,
                        const QHash<int, DdVariable> &variablesById)
{
    const auto symbol = symbolsById.constFind(itemId);
    if (symbol != symbolsById.constEnd())
        return itemName(symbol->name, itemId);
    const auto variable = variablesById.constFind(int(itemId));
    if (variable != variablesById.constEnd())
        return itemName(variable->name, itemId);
    return QString::number(itemId);
}

// Adds one DdCommand to m_commands for each command symbol of source whose landmarks and length
// check out; symbols that fail a check are skipped silently, and an unreadable file adds nothing.
void DdCatalog::parseCommandTemplates(const QString &path, const QString &source)
{
    QByteArray bytes;
    if (!readerBytes(path, &bytes))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const QString sourceKey = normalizeDdDeviceKey(source);

    const DdSymbolFilter sameSource = ddSymbolsOfSource(source);
    const DdSymbolSelection selection
        = selectDdSymbols(m_symbols, sameSource, ddSymbolsOfKind(QStringLiteral("command"), sameSource));
    const QHash<quint32, DdSymbol> &symbolsById = selection.byId;
    QHash<int, DdVariable> variablesById;
    DdSourceKeys keys;
    for (const DdVariable &variable : std::as_const(m_variables)) {
        // Only the first variable seen for an item id is kept, so later duplicates of the same
        // source never replace its name.
        if (keys.matches(variable.source, sourceKey) && !variablesById.contains(int(variable.itemId)))
            variablesById.insert(int(variable.itemId), variable);
    }
    const auto names = [&](const QList<quint32> &ids) {
        QList<QString> out;
        for (quint32 id : ids)
            out.append(commandItemName(id, symbolsById, variablesById));
        return out;
    };

    std::optional<DdNamePatternIndex> ownNames;
    const DdNamePatternIndex &namePatterns = symbolNameIndex(path, bytes, selection.selected, &ownNames);
    for (const DdSymbol &symbol : selection.selected) {
        // The object's 4-byte big-endian length sits just before the entry, so an entry found
        // earlier than offset 4 has no room for it and the symbol is skipped.
        const DdItemLandmarks at = findDdItemLandmarks(bytes, namePatterns, symbol.name, 0x02, symbol.itemId, 256);
        const qsizetype a = at.nameAt;
        const qsizetype d = at.entryAt;
        if (!at.found || d < 4)
            continue;
        // The object starts at the length word, e.g. an entry at 0x40 gives o = 0x3C; a length of
        // zero or one running past the end of the file skips the symbol.
        const qsizetype o = d - 4;
        const qint64 length = readBe32(bytes, o);
        if (length <= 0 || o + length > bytes.size())
            continue;
        // The object cut out, and the length the command records, use the value
        // extendTemplateLength returns rather than the stored length.
        const int objectLength = extendTemplateLength(bytes, int(o), int(length));
        const QByteArray object = bytes.mid(o, objectLength);
        // r is the name's offset inside the object; tail holds the bytes from the name on, and
        // only tail is searched for the number and operation patterns.
        const int r = int(a - o);
        const QByteArray tail = object.mid(r);

        DdCommand command;
        command.name = symbol.name;
        command.itemId = symbol.itemId;
        command.source = source;
        command.fileName = fileName;
        command.objectOffset = int(o);
        command.objectLength = objectLength;

        const QList<int> operations = operationValues(tail);
        static const QByteArray numberPattern = QByteArray::fromHex("048202");
        const qsizetype numberAt = tail.indexOf(numberPattern);
        // With the "04 82 02" pattern its value is the command number and the first operation
        // value the operation code; without it, the first operation value is the command number
        // and the second the operation code. E.g. operations [5, 2] and no number pattern give
        // command 5, operation 2, access write.
        const DdVarint number = numberAt < 0 ? DdVarint() : readDdVarint(tail, numberAt + numberPattern.size());
        if (number.ok) {
            command.commandNumber = int(number.value);
            command.operationCode = operations.value(0, -1);
        } else if (!operations.isEmpty()) {
            command.commandNumber = operations.at(0);
            command.operationCode = operations.value(1, -1);
        }
        // The operation code is only consulted when some number was found; an unknown code yields
        // an empty kind, and then the name decides.
        if (number.ok || !operations.isEmpty())
            command.accessKind = accessKindForOperation(command.operationCode);
        if (command.accessKind.isEmpty())
            command.accessKind = accessKindFromName(command.name);

        QList<QList<qint64>> nameMasks;
        QList<QList<qint64>> entryMasks;
        // Elements are split twice, from the name on and from the object start. The name-based
        // lists are kept unless all of them are status-only and the whole-object split has a list
        // with data, or the name-based split found nothing; then the whole-object lists and masks
        // replace them.
        QList<QList<int>> lists = splitTemplateElements(object, r, &nameMasks);
        const QList<QList<int>> entryLists = splitTemplateElements(object, 0, &entryMasks);
        const bool namesOnlyStatus = std::all_of(lists.cbegin(), lists.cend(), [](const QList<int> &l) { return onlyStatus(l); });
        const bool entryHasData = std::any_of(entryLists.cbegin(), entryLists.cend(), [](const QList<int> &l) { return !onlyStatus(l); });
        QList<QList<qint64>> masks = nameMasks;
        if (namesOnlyStatus && (entryHasData || lists.isEmpty())) {
            lists = entryLists;
            masks = entryMasks;
        }
        // A single list goes to the request side only for a write command without status ids,
        // otherwise to the response; with two or more, the first is the request and the last the
        // response, and lists in between are dropped.
        if (lists.size() == 1) {
            const QList<int> &only = lists.first();
            const bool request = command.accessKind == QLatin1String("write") && !only.contains(150) && !only.contains(151);
            (request ? command.requestItemIds : command.responseItemIds) = toItemIds(only);
            (request ? command.requestItemMasks : command.responseItemMasks) = masks.value(0);
        } else if (lists.size() >= 2) {
            command.requestItemIds = toItemIds(lists.first());
            command.requestItemMasks = masks.value(0);
            command.responseItemIds = toItemIds(lists.last());
            command.responseItemMasks = masks.value(masks.size() - 1);
        }
        command.requestItemNames = names(command.requestItemIds);
        command.responseItemNames = names(command.responseItemIds);
        // Only commands left with no data on either side look for a symbol name in the object,
        // which mapDelegatedCommands follows later.
        if (onlyStatus(command.requestItemIds) && onlyStatus(command.responseItemIds))
            command.symbolName = findCommandSymbolName(object, 0);
        // A found command number marks the template as parsed, otherwise as partial.
        command.parseStatus = command.commandNumber >= 0 ? QStringLiteral("fm8 template parsed")
                                                         : QStringLiteral("fm8 partial");
        m_commands.append(command);
    }
}

void DdCatalog::mapDelegatedCommands()
{
    // Returns before building any lookup map when no command names a symbol to follow.
    if (std::none_of(m_commands.cbegin(), m_commands.cend(), [](const DdCommand &c) { return !c.symbolName.isEmpty(); }))
        return;
    // The map holds copies keyed by source and name, the last command winning on a duplicate key,
    // so targets read below show the commands as they were before this pass changed any.
    QHash<QString, DdCommand> commandsByKey;
    DdSourceKeys keys;
    for (const DdCommand &command : std::as_const(m_commands))
        commandsByKey.insert(keys.nameKey(command.source, command.name), command);
    // Only the names are needed: a symbol's name before a variable's.
    QHash<QString, QString> symbolNames;
    for (const DdSymbol &symbol : std::as_const(m_symbols))
        symbolNames.insert(keys.itemKey(symbol.source, symbol.itemId), symbol.name);
    QHash<QString, QString> variableNames;
    for (const DdVariable &variable : std::as_const(m_variables))
        variableNames.insert(keys.itemKey(variable.source, variable.itemId), variable.name);

    // Like commandItemName but keyed by source and id over the symbols and variables of every
    // source, a symbol's name winning over a variable's.
    const auto namesFor = [&](const QString &source, const QList<quint32> &ids) {
        QList<QString> out;
        for (quint32 id : ids) {
            const QString key = keys.itemKey(source, id);
            const auto symbol = symbolNames.constFind(key);
            const auto variable = variableNames.constFind(key);
            if (symbol != symbolNames.constEnd())
                out.append(itemName(*symbol, id));
            else if (variable != variableNames.constEnd())
                out.append(itemName(*variable, id));
            else
                out.append(QString::number(id));
        }
        return out;
    };

    for (DdCommand &command : m_commands) {
        if (command.symbolName.isEmpty())
            continue;
        // Only the side that matches the access kind is filled: the response for non-write
        // commands, the request for write commands.
        const bool isWrite = command.accessKind == QLatin1String("write");
        const bool responseOnlyStatus = onlyStatus(command.responseItemIds) && !isWrite;
        const bool requestOnlyStatus = onlyStatus(command.requestItemIds) && isWrite;

        // Each key is visited once, so a cycle of delegations ends.
        QSet<QString> visited;
        const DdCommand *target = nullptr;
        QString name = command.symbolName;
        // Follows symbol names from command to command within the same source until one has data
        // on either side; an empty name, an unknown name or a repeated key ends the walk with no
        // target.
        while (!name.isEmpty()) {
            const QString key = keys.nameKey(command.source, name);
            const auto found = commandsByKey.constFind(key);
            if (visited.contains(key) || found == commandsByKey.constEnd())
                break;
            visited.insert(key);
            if (!onlyStatus(found->requestItemIds) || !onlyStatus(found->responseItemIds)) {
                // The pointer into commandsByKey stays valid because that map is not changed after
                // it is built.
                target = &found.value();
                break;
            }
            name = found->symbolName;
        }
        if (!target)
            continue;

        bool taken = false;
        if (responseOnlyStatus && !onlyStatus(target->responseItemIds)) {
            command.responseItemIds = target->responseItemIds;
            command.responseItemMasks = target->responseItemMasks;
            command.responseItemNames = namesFor(command.source, command.responseItemIds);
            taken = true;
        }
        if (requestOnlyStatus && !onlyStatus(target->requestItemIds)) {
            command.requestItemIds = target->requestItemIds;
            command.requestItemMasks = target->requestItemMasks;
            command.requestItemNames = namesFor(command.source, command.requestItemIds);
            taken = true;
        }
        // The status marks only commands that got at least one list from the chain.
        if (taken)
            command.parseStatus = QStringLiteral("fm8 template parsed (%1)").arg(QStringLiteral("delegate chain"));
    }
}
