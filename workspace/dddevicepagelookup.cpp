// Command lookups of the DD device page and its cache of decoded response values.
#include "workspace/dddevicepage.h"

#include "dd/ddkeys.h"
#include "fluentqt/widgets/pushbutton.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartstatus.h"
#include "hart/hartwritesafety.h"
#include "workspace/ddcommandlist.h"
#include "workspace/ddlabeltranslation.h"
#include "workspace/ddrevisionbinding.h"

#include <QRegularExpression>
#include <QSet>

// Rebuilds the two position-based indexes that the lookups below rely on. variableCommandIndex
// maps a lowercased name to the indexes of ddCommands that mention it. objectIndex maps a
// normalized source key plus a name to an index into catalogObjects. Both store positions, so they
// must be rebuilt whenever ddCommands or the catalog change.
void DdDevicePage::buildLookupIndexes()
{
    // The same matching as commandMentionsVariable: field names, or whole tokens of the item lists.
    static const QRegularExpression separators(QStringLiteral("[,\\s|/]+"));
    variableCommandIndex.clear();
    for (int i = 0; i < ddCommands.size(); ++i) {
        const HartCommandDefinition &command = ddCommands.at(i);
        // The set removes duplicates, so a name found in both the request and the response fields
        // adds the command index only once.
        QSet<QString> names;
        for (const QList<HartPayloadField> *fields : {&command.requestFields, &command.responseFields}) {
            for (const HartPayloadField &field : *fields)
                names.insert(field.name.toLower());
        }
        // The text is lowercased, like the field names, because commandsForVariable lowercases the
        // name it looks up.
        const QString text = QStringLiteral("%1 %2").arg(command.ddRequestNames, command.ddResponseNames).toLower();
        for (const QString &token : text.split(separators, Qt::SkipEmptyParts))
            names.insert(token);
        for (const QString &name : std::as_const(names))
            variableCommandIndex[name].append(i);
    }
    // The index stores positions into this copy, not into the catalog, so the copy and objectIndex
    // must be refreshed together.
    catalogObjects = catalog.objects();
    objectIndex.clear();
    // The first object of a name and source wins, as in DdCatalog::objectInSource.
    for (int i = int(catalogObjects.size()) - 1; i >= 0; --i) {
        const DdObject &object = catalogObjects.at(i);
        // The 0x1F character separates the source key from the name, so "ab" + "c" and "a" + "bc"
        // produce different keys.
        objectIndex.insert(normalizeDdDeviceKey(object.source) + QChar(0x1F) + object.name, i);
    }
}

// On a miss, returns a default DdObject; callers treat an empty name as "not found". Only the
// source is normalized, so the name must match the stored name exactly.
DdObject DdDevicePage::objectInSource(const QString &name, const QString &source) const
{
    const auto found = objectIndex.constFind(normalizeDdDeviceKey(source) + QChar(0x1F) + name);
    return found == objectIndex.constEnd() ? DdObject() : catalogObjects.at(*found);
}

// Memoizes translateDdLabel in displayLabels, keyed on all three inputs. Because the insert
// happens in a const method, the cache has to be a mutable member.
QString DdDevicePage::displayLabel(const QString &name, const QString &labelEn, const QString &labelZh) const
{
    const QString key = name + QChar(0x1F) + labelEn + QChar(0x1F) + labelZh;
    const auto found = displayLabels.constFind(key);
    if (found != displayLabels.constEnd())
        return *found;
    const QString label = translateDdLabel(name, labelEn, labelZh);
    displayLabels.insert(key, label);
    return label;
}

// An empty key falls back to the bound revision, which may itself be empty; callers then skip the
// revision filter.
QString DdDevicePage::resolveRevisionKey(const QString &revisionKey) const
{
    return revisionKey.isEmpty() ? boundRevisionKey() : revisionKey;
}

// Chooses one definition for a command number, limited to the resolved revision when there is one.
// The first match is taken, a sendable one replaces a non-sendable one, and at equal sendability
// one with request fields replaces one without. If nothing matches, the default definition is
// returned.
HartCommandDefinition DdDevicePage::commandDefinitionFor(int commandNumber, const QString &revisionKey) const
{
    const QString key = resolveRevisionKey(revisionKey);
    const QString normalized = key.isEmpty() ? QString() : normalizeDdDeviceKey(key);
    HartCommandDefinition result;
    for (const HartCommandDefinition &candidate : ddCommands) {
        if (candidate.commandNumber != commandNumber)
            continue;
        if (!normalized.isEmpty() && normalizeDdDeviceKey(candidate.ddRevision) != normalized)
            continue;
        // An empty result.id means nothing has been chosen yet. Example with A (not sendable, has
        // fields), B (sendable, no fields) and C (sendable, has fields): A is taken, B replaces it
        // as sendable, and C replaces B as the same sendability with fields.
        if (result.id.isEmpty() || (candidate.sendable && !result.sendable)
            || (candidate.sendable == result.sendable && !candidate.requestFields.isEmpty()
                && result.requestFields.isEmpty()))
            result = candidate;
    }
    return result;
}

QList<HartCommandDefinition> DdDevicePage::commandsForVariable(const QString &variableName,
                                                               const QString &revisionKey) const
{
    // An empty name would match the empty-key bucket if one existed, so it is rejected outright.
    if (variableName.isEmpty())
        return {};
    const QString key = resolveRevisionKey(revisionKey);
    const QString normalized = key.isEmpty() ? QString() : normalizeDdDeviceKey(key);
    QList<HartCommandDefinition> found;
    // value() returns an empty list for an unindexed name, so an unknown variable yields an empty
    // result.
    for (const int index : variableCommandIndex.value(variableName.toLower())) {
        const HartCommandDefinition &candidate = ddCommands.at(index);
        if (!normalized.isEmpty() && normalizeDdDeviceKey(candidate.ddRevision) != normalized)
            continue;
        found.append(candidate);
    }
    QList<HartCommandDefinition> merged = mergeCommandDefinitions(found);
    // After merging, at most the first 8 definitions are returned.
    if (merged.size() > 8)
        merged.resize(8);
    return merged;
}

// Only the final frame of an operation is considered. Read-back frames are always cached. Other
// frames are cached only when the bound revision yields a definition whose risk assessment allows
// an unattended run.
void DdDevicePage::handleOperationFrame(qulonglong, int commandNumber, const HartFrame &frame, bool readBack,
                                        bool finalFrame)
{
    if (!finalFrame)
        return;
    if (readBack) {
        recordResponse(frame);
        return;
    }
    const QString key = boundRevisionKey();
    const HartCommandDefinition definition = key.isEmpty() ? HartCommandDefinition()
                                                           : commandDefinitionFor(commandNumber, key);
    // A negative commandNumber marks the default, not-found definition, the same test this page
    // applies to read-back plans.
    if (definition.commandNumber >= 0 && assessCommandRisk(definition, ddCommands).allowsUnattendedRun(false))
        recordResponse(frame);
}

// Caches the values of a response only if it has at least a status byte and a second byte, and its
// first data byte is 0 or a warning code for that command. The detail view is refreshed whenever
// the fill button exists and a command or menu is selected, even if nothing was cached.
void DdDevicePage::recordResponse(const HartFrame &frame)
{
    const int number = frame.commandNumber();
    if (frame.isResponse && frame.data.size() >= 2) {
        const quint8 code = quint8(frame.data.at(0));
        if (code == 0 || isWarningResponseCode(number, code))
            cacheResponseValues(number, frame.data);
    }
    if (fillFromLastReadButton && (selectedCommand() || !selectedMenu().name.isEmpty()))
        refreshDetailContent();
}

// Decodes with the bound revision. Text values go into lastResponseFields under the command
// number; numeric values go into lastVariableValues under the catalog object's itemId.
void DdDevicePage::cacheResponseValues(int commandNumber, const QByteArray &data)
{
    const QString key = boundRevisionKey();
    if (commandNumber < 0 || data.isEmpty() || key.isEmpty())
        return;
    QHash<QString, QString> fields;
    for (const DdDecodedField &field : decodeResponseFields(catalog, commandNumber, data, key)) {
        if (field.name.isEmpty() || !field.decoded)
            continue;
        // Prefers the numeric rendering of a field and falls back to its display text.
        const QString text = field.numericText.isEmpty() ? field.valueText : field.numericText;
        fields.insert(field.name, text);
        bool ok = false;
        double number = text.toDouble(&ok);
        if (!ok) {
            const qlonglong integer = text.toLongLong(&ok, 0);
            number = double(integer);
        }
        if (!ok)
            continue;
        // A field with no catalog object in the bound revision keeps its text but gets no numeric
        // entry.
        const DdObject object = objectInSource(field.name, key);
        if (!object.name.isEmpty())
            lastVariableValues.insert(object.itemId, number);
    }
    // If no field decoded, the previous entry for this command is left in place.
    if (!fields.isEmpty())
        lastResponseFields.insert(commandNumber, fields);
}
