/*
 * Turns the command objects of a DD catalog into command definitions. ddCommandDefinitions first
 * builds lookup tables keyed by ddScopedKey of the DD source and either the item id or the command
 * number. It then builds one definition per command object: payload fields laid out byte by byte,
 * a title chosen from labels, fields and method semantics, a send status, hints, and a default
 * request. A final pass copies bit placement from write requests onto read responses whose field
 * names match. A definition is sendable only when its template status shows a parse and its
 * command number is non-negative.
 */
#include "hart/dd/ddcommanddefinitions.h"

#include "hart/dd/ddpayloadfields.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/dd/hartddhelpers.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Case-insensitive comparison against an ASCII kind name, so "Write" and "WRITE" both match
// "write".
bool isKind(const QString &text, const char *kind)
{
    return text.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

QString fieldNames(const QList<HartPayloadField> &fields)
{
    QStringList names;
    for (const HartPayloadField &field : fields)
        names.append(field.name);
    return names.join(QStringLiteral(", "));
}

// Returns the first non-empty label among the fields, or an empty string when no field has one.
QString firstFieldLabel(const QList<HartPayloadField> &fields)
{
    for (const HartPayloadField &field : fields) {
        const QString label = payloadFieldLabel(field);
        if (!label.isEmpty())
            return label;
    }
    return {};
}

// Uses the parsed number when it is non-negative, otherwise the inferred one. Both can be
// negative, which later code treats as having no number.
int effectiveCommandNumber(const DdObject &object)
{
    return object.commandNumber >= 0 ? object.commandNumber : object.inferredCommandNumber;
}

// Lookup tables shared by every definition built from one catalog. accessKinds, methodTexts and
// methodSemantics are keyed by source and command number; the other three are keyed by source and
// item id.
struct CatalogIndexes
{
    QHash<QString, DdObject> objects;
    QHash<QString, DdVariable> variables;
    QHash<QString, DdCommand> commands;
    QHash<QString, QString> accessKinds;
    QHash<QString, QStringList> methodTexts;
    QHash<QString, QList<DdCommandSemantics>> methodSemantics;
};

CatalogIndexes buildIndexes(const DdCatalog &catalog, const QList<DdObject> &commandObjects)
{
    CatalogIndexes indexes;
    // insert replaces existing entries, so for a repeated key the last object wins. The variable
    // and command tables below keep the first entry instead.
    for (const DdObject &object : catalog.objects())
        indexes.objects.insert(ddScopedKey(object.source, uint(object.itemId)), object);
    for (const DdVariable &variable : catalog.variables()) {
        const QString key = ddScopedKey(variable.source, uint(variable.itemId));
        if (!indexes.variables.contains(key))
            indexes.variables.insert(key, variable);
    }
    for (const DdCommand &command : catalog.commands()) {
        const QString key = ddScopedKey(command.source, uint(command.itemId));
        if (!indexes.commands.contains(key))
            indexes.commands.insert(key, command);
    }
    // Access kinds are stored lower-case under the command number, and the first object for each
    // number wins. Objects with no number at all are skipped.
    for (const DdObject &object : commandObjects) {
        const int number = effectiveCommandNumber(object);
        if (number < 0)
            continue;
        const QString key = ddScopedKey(object.source, number);
        if (!indexes.accessKinds.contains(key))
            indexes.accessKinds.insert(key, object.accessKind.toLower());
    }

    // A method's name, English label and menu names form one search text. That text is recorded
    // once under every command the method sends.
    for (const DdMethod &method : catalog.methods()) {
        QString text = method.name;
        if (!method.labelEn.isEmpty())
            text += QLatin1Char(' ') + method.labelEn;
        if (!method.menuNames.isEmpty())
            text += QLatin1Char(' ') + QStringList(method.menuNames).join(QLatin1Char(' '));

        QList<int> actions;
        for (const int number : method.commandsSent) {
            const QString key = ddScopedKey(method.source, number);
            QStringList &texts = indexes.methodTexts[key];
            if (!texts.contains(text))
                texts.append(text);
            // Only commands whose access kind is action are counted, each once per method and in
            // first-sent order. methodActionSemantics receives each one's position and the total,
            // for example index 1 of 3 for the second distinct action.
            if (!actions.contains(number) && indexes.accessKinds.value(key) == QLatin1String("action"))
                actions.append(number);
        }
        for (int i = 0; i < actions.size(); ++i) {
            const DdCommandSemantics semantics = methodActionSemantics(method, i, int(actions.size()));
            // Semantics without a title are dropped, so an empty list means no method supplied
            // any.
            if (!semantics.title.isEmpty())
                indexes.methodSemantics[ddScopedKey(method.source, actions.at(i))].append(semantics);
        }
    }
    return indexes;
}

// Bytes the request takes, stopping at the first field of unknown length.
int requestLength(const QList<HartPayloadField> &fields, bool *lengthKnown)
{
    // A field with an explicit offset ends at offset plus length; any other field starts at the
    // furthest end so far. For example, lengths 2 and 4 without offsets give 6, and a later field
    // at offset 1 with length 1 leaves the result at 6.
    qint64 end = 0;
    *lengthKnown = true;
    for (const HartPayloadField &field : fields) {
        if (field.byteLength <= 0) {
            *lengthKnown = false;
            break;
        }
        const qint64 start = field.byteOffset >= 0 ? field.byteOffset : end;
        end = qMax(end, start + field.byteLength);
    }
    // The result is capped at the int maximum, so huge offsets or lengths cannot overflow it.
    return int(qMin<qint64>(end, std::numeric_limits<int>::max()));
}

HartCommandDefinition buildDefinition(const DdObject &object, const CatalogIndexes &indexes)
{
    HartCommandDefinition definition;
    const int number = effectiveCommandNumber(object);
    const bool isWrite = isKind(object.accessKind, "write");
    definition.id = QStringLiteral("dd:%1:%2:%3").arg(object.source, QString::number(object.itemId), object.name);
    definition.ddName = object.name;

    QString fieldLabel;
    const QString objectKey = ddScopedKey(object.source, uint(object.itemId));
    // Fields come only from a command entry with the object's own item id. Without one, both field
    // lists stay empty, and so does fieldLabel.
    const auto command = indexes.commands.constFind(objectKey);
    if (command != indexes.commands.constEnd()) {
        definition.requestFields = buildDdPayloadFields(object, indexes.objects, indexes.variables,
                                                        command->requestItemIds, command->requestItemMasks);
        definition.responseFields = buildDdPayloadFields(object, indexes.objects, indexes.variables,
                                                         command->responseItemIds, command->responseItemMasks);
        layoutPayloadFields(&definition.requestFields);
        layoutPayloadFields(&definition.responseFields);
        // Writes take the label from the request fields; every other kind takes it from the
        // response fields.
        fieldLabel = firstFieldLabel(isWrite ? definition.requestFields : definition.responseFields);
    }

    const QString commandKey = ddScopedKey(object.source, number);
    // Semantics from methods take priority, using the first one recorded for this command number.
    // Only when none exists are curve semantics computed from the fields and the method texts, and
    // the curve labels applied.
    DdCommandSemantics semantics = indexes.methodSemantics.value(commandKey).value(0);
    if (semantics.title.isEmpty()) {
        // Curve detection looks at the request fields, or at the response fields when the request
        // has none.
        const QList<HartPayloadField> &curveFields =
            definition.requestFields.isEmpty() ? definition.responseFields : definition.requestFields;
        semantics = valveCurveSemantics(object.accessKind, curveFields,
                                        indexes.methodTexts.value(commandKey).join(QLatin1Char(' ')));
        applyCurveCoordinateLabels(&definition.requestFields, semantics);
        applyCurveCoordinateLabels(&definition.responseFields, semantics);
    }

    // The title draws on the request fields for writes, or when there is no response; otherwise it
    // uses the response fields.
    const QList<HartPayloadField> &titleFields = isWrite || definition.responseFields.isEmpty()
                                                     ? definition.requestFields
                                                     : definition.responseFields;
    const DdCommandTitleChoice choice = chooseDdCommandTitle(
        number, object.name, object.accessKind, fieldNames(definition.requestFields),
        fieldNames(definition.responseFields), object.labelZh, object.labelEn, fieldLabel, titleFields, semantics);
    definition.title = choice.title;
    definition.sourceLabel = choice.sourceLabel;
    // The title counts as inferred whenever the chosen title differs from the DD name, even if it
    // came from a DD label.
    definition.titleInferred = definition.title != object.name;

    // Only a completely read template with a known number may go on the wire; a write whose
    // request structure is unknown would send garbage.
    const bool parsed = object.commandNumber >= 0
                        && object.commandParseStatus.startsWith(QLatin1String("fm8 template parsed"));
    const bool writeWithoutRequest = isWrite && definition.requestFields.isEmpty();
    definition.sendable = parsed && !writeWithoutRequest;
    // The status texts are checked in order: sendable, write without a request, inferred number
    // only, and finally no template.
    if (definition.sendable)
        definition.sendStatus = QStringLiteral("DD 模板已解析");
    else if (writeWithoutRequest)
        definition.sendStatus = QStringLiteral("写命令请求结构未解析，不可发送");
    else if (object.inferredCommandNumber >= 0)
        definition.sendStatus = QStringLiteral("仅名称推测，不可发送");
    else
        definition.sendStatus = QStringLiteral("模板未解析，不可发送");

    // The class is standard when the note contains "std" in any case, otherwise vendor.
    definition.commandClass = object.note.contains(QLatin1String("std"), Qt::CaseInsensitive)
                                  ? QStringLiteral("DD Standard")
                                  : QStringLiteral("DD Vendor");
    // An empty access kind is treated as Action, which also makes the default-request step below
    // apply.
    definition.kind = object.accessKind.isEmpty() ? QStringLiteral("Action") : object.accessKind;

    if (definition.sendable)
        definition.description = QStringLiteral("来自 DD 模板解析的命令对象，可生成 HART CMD %1。").arg(number);
    else if (number >= 0)
        definition.description = QStringLiteral("命令号仅由 DD 名称推测，用于浏览检索，未启用发送。");
    else
        definition.description = QStringLiteral("来自 DD 的命令对象，暂未解析出 HART CMD，需要继续解析模板。");
    if (!semantics.basis.isEmpty())
        definition.description += QStringLiteral(" 语义依据：%1。").arg(semantics.basis);
    if (!semantics.caution.isEmpty())
        definition.description += QStringLiteral(" %1").arg(semantics.caution);

    definition.origin = 1;
    definition.commandNumber = number;
    definition.ddItemId = object.itemId;
    definition.ddRevision = object.source;
    definition.ddRequestNames = object.requestItems;
    definition.ddResponseNames = object.responseItems;

    bool lengthKnown = true;
    // total is still computed when a length is unknown, covering only the bytes before the first
    // unsized field. The payload hint reports it either way.
    const int total = requestLength(definition.requestFields, &lengthKnown);
    const bool changesDevice = isKind(definition.kind, "write") || isKind(definition.kind, "action");
    // A default request is built only for writes and actions whose request is fully sized and 1 to
    // 255 bytes long. If encoding the per-field default texts reports an error, a zero-filled
    // buffer of the same length is used instead; for example, a total of 3 gives three zero bytes.
    if (changesDevice && !definition.requestFields.isEmpty() && lengthKnown && total >= 1 && total <= 255) {
        QStringList texts;
        for (const HartPayloadField &field : definition.requestFields)
            texts.append(payloadFieldDefaultText(field));
        QString error;
        const QByteArray encoded = encodeDdRequestPayload(definition.requestFields, texts, &error);
        definition.defaultRequest = error.isEmpty() ? encoded : QByteArray(total, '\0');
    }

    if (!definition.requestFields.isEmpty())
        definition.payloadHint =
            QStringLiteral("请求结构共 %1 字节，已按字段默认值预填：%2").arg(total).arg(object.requestItems);
    else if (isWrite)
        definition.payloadHint = QStringLiteral("写命令请求结构未解析，已禁止发送。");
    else
        definition.payloadHint = QStringLiteral("无已知请求变量；可直接发送空载荷。");

    // Only read commands are offered for polling.
    definition.pollable = isKind(definition.kind, "read");
    return definition;
}

// True when both lists have the same count and the same names in the same order, ignoring case.
bool sameFieldNames(const QList<HartPayloadField> &a, const QList<HartPayloadField> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).name.compare(b.at(i).name, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A read answer laid out like the write that sets the same variables takes over the write's
// bit placement, so both sides pack the same bits the same way.
void shareWriteBitLayout(QList<HartCommandDefinition> &definitions)
{
    // Each read with a response scans every write that has the same canonical device key. Only the
    // first write with equal field names and at least one nonzero bitMask is used.
    for (HartCommandDefinition &read : definitions) {
        if (!isKind(read.kind, "read") || read.responseFields.isEmpty())
            continue;
        const QString revision = canonicalDdDeviceKey(read.ddRevision);
        for (const HartCommandDefinition &write : std::as_const(definitions)) {
            if (!isKind(write.kind, "write") || canonicalDdDeviceKey(write.ddRevision) != revision
                || !sameFieldNames(write.requestFields, read.responseFields))
                continue;
            const bool hasMask = std::any_of(write.requestFields.begin(), write.requestFields.end(),
                                             [](const HartPayloadField &field) { return field.bitMask != 0; });
            if (!hasMask)
                continue;
            // Copying by index is valid because sameFieldNames has already ensured both lists are
            // the same size.
            for (qsizetype i = 0; i < read.responseFields.size(); ++i) {
                const HartPayloadField &source = write.requestFields.at(i);
                HartPayloadField &target = read.responseFields[i];
                target.bitMask = source.bitMask;
                target.bitShift = source.bitShift;
                target.byteOffset = source.byteOffset;
            }
            break;
        }
    }
}

} // namespace

void layoutPayloadFields(QList<HartPayloadField> *fields)
{
    if (!fields)
        return;
    // A field opens a bit group when it has a mask and is one byte long; the fields in one group
    // share a single byte.
    const auto opensGroup = [](const HartPayloadField &field) { return field.bitMask != 0 && field.byteLength == 1; };
    // 64-bit running offset, stored saturated: DD sizes are untrusted and must not overflow.
    qint64 offset = 0;
    const auto offsetValue = [&offset]() { return qint32(qMin<qint64>(offset, std::numeric_limits<qint32>::max())); };
    qsizetype i = 0;
    while (i < fields->size()) {
        HartPayloadField &field = (*fields)[i];
        if (!opensGroup(field)) {
            field.byteOffset = offsetValue();
            // A field outside any group advances the offset by its length, but by at least one
            // byte: lengths 0, 1 and 4 advance it by 1, 1 and 4.
            offset += field.byteLength < 2 ? 1 : field.byteLength;
            ++i;
            continue;
        }
        quint64 taken = 0;
        qsizetype end = i;
        bool complete = false;
        // A group grows while consecutive masked one-byte fields have masks that do not overlap
        // the bits already taken, and it closes once the taken bits equal 0xFF. For example, masks
        // 0x0F then 0x30 never fill the byte, so only the first field takes it and the 0x30 field
        // opens its own group at the next byte.
        while (end < fields->size() && opensGroup(fields->at(end)) && (fields->at(end).bitMask & taken) == 0) {
            taken |= fields->at(end).bitMask;
            ++end;
            if (taken == 0xFF) {
                complete = true;
                break;
            }
        }
        // Without a full byte only this field takes the byte; the next one may open its own group.
        if (!complete)
            end = i + 1;
        for (qsizetype k = i; k < end; ++k) {
            (*fields)[k].byteOffset = offsetValue();
            (*fields)[k].bitShift = trailingZeroBits((*fields)[k].bitMask);
        }
        // Every group, whether full or a single field, uses exactly one byte.
        offset += 1;
        i = end;
    }
}

void applyCurveCoordinateLabels(QList<HartPayloadField> *fields, const DdCommandSemantics &semantics)
{
    // Labels are set only for semantics that have a title and whose basis mentions
    // user_defined_method.
    if (!fields || semantics.title.isEmpty() || !semantics.basis.contains(QLatin1String("user_defined_method")))
        return;
    for (HartPayloadField &field : *fields) {
        const QRegularExpressionMatch match = curvePointPattern().match(field.name);
        if (!match.hasMatch())
            continue;
        const QString direction = match.captured(1);
        // A first capture of "in", in any case, marks the input axis; anything else marks the
        // output axis. The label then appends the upper-cased direction and the second capture.
        const QString axis = direction.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0 ? QStringLiteral("输入")
                                                                                               : QStringLiteral("输出");
        field.labelZh = QStringLiteral("曲线%1坐标 %2%3").arg(axis, direction.toUpper(), match.captured(2));
    }
}

QList<HartCommandDefinition> ddCommandDefinitions(const DdCatalog &catalog)
{
    // The command objects are fetched once, so the index build and the definition loop see the
    // same list.
    const QList<DdObject> commandObjects = catalog.commandObjects();
    const CatalogIndexes indexes = buildIndexes(catalog, commandObjects);
    QList<HartCommandDefinition> definitions;
    definitions.reserve(commandObjects.size());
    for (const DdObject &object : commandObjects)
        definitions.append(buildDefinition(object, indexes));
    // This runs after every definition exists, because a read may take its layout from a write
    // that comes later in the list.
    shareWriteBitLayout(definitions);
    return definitions;
}
