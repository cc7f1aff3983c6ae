/*
 * Helpers that label, deduplicate, match and format DD command definitions for the workspace's
 * lists. Deduplication keeps numbered and unnumbered definitions in separate tables, each indexed
 * by key to its slot. A better later definition replaces the stored one in place, so first-seen
 * order survives until the final stable sort.
 */
#include "workspace/ddcommandlist.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

QString commandDirectionText(const QString &kind)
{
    if (kind.compare(QLatin1String("read"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("读取");
    if (kind.compare(QLatin1String("write"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("写入");
    return QStringLiteral("操作");
}

QList<HartCommandDefinition> mergeCommandDefinitions(const QList<HartCommandDefinition> &definitions)
{
    QList<HartCommandDefinition> byNumber;
    // Maps a command number to the definition's index in byNumber, so a replacement overwrites
    // that slot rather than appending.
    QHash<int, int> numberSlots;
    QList<HartCommandDefinition> byId;
    QHash<QString, int> idSlots;
    for (const HartCommandDefinition &definition : definitions) {
        // Numbered definitions are merged by number. Definitions with a negative number are merged
        // by id, where only sendability can replace the stored one.
        if (definition.commandNumber >= 0) {
            const auto found = numberSlots.constFind(definition.commandNumber);
            if (found == numberSlots.constEnd()) {
                numberSlots.insert(definition.commandNumber, int(byNumber.size()));
                byNumber.append(definition);
                continue;
            }
            HartCommandDefinition &stored = byNumber[*found];
            // If the stored definition is not sendable and the new one is, it is replaced. If both
            // have equal sendability and only the new one has request fields, it is also replaced.
            // Any other duplicate leaves the first definition in place.
            const bool better = (definition.sendable && !stored.sendable)
                || (definition.sendable == stored.sendable && !definition.requestFields.isEmpty()
                    && stored.requestFields.isEmpty());
            if (better)
                stored = definition;
        } else {
            const auto found = idSlots.constFind(definition.id);
            if (found == idSlots.constEnd()) {
                idSlots.insert(definition.id, int(byId.size()));
                byId.append(definition);
                continue;
            }
            HartCommandDefinition &stored = byId[*found];
            if (definition.sendable && !stored.sendable)
                stored = definition;
        }
    }
    QList<HartCommandDefinition> merged = byNumber + byId;
    // Sendable definitions come first, and a -1 command sorts ahead of numbered ones within the
    // same sendability. The stable sort keeps input order among equal number and title.
    std::stable_sort(merged.begin(), merged.end(), [](const HartCommandDefinition &a, const HartCommandDefinition &b) {
        if (a.sendable != b.sendable)
            return a.sendable;
        if (a.commandNumber != b.commandNumber)
            return a.commandNumber < b.commandNumber;
        return a.title < b.title;
    });
    return merged;
}

bool commandMentionsVariable(const QString &variableName, const HartCommandDefinition &command)
{
    // An exact field name, ignoring case, settles it before any text search.
    for (const QList<HartPayloadField> *fields : {&command.requestFields, &command.responseFields}) {
        for (const HartPayloadField &field : *fields) {
            if (field.name.compare(variableName, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    const QString needle = variableName.toLower();
    const QString text = QStringLiteral("%1 %2").arg(command.ddRequestNames, command.ddResponseNames).toLower();
    // The substring test is a quick reject. An empty name never matches here, though an empty
    // field name can still match above.
    if (needle.isEmpty() || !text.contains(needle))
        return false;
    // A whole token is required: for needle "pv" and text "pv_unit, sv", the substring test passes
    // but the tokens "pv_unit" and "sv" do not match.
    static const QRegularExpression separators(QStringLiteral("[,\\s|/]+"));
    const QStringList tokens = text.split(separators, Qt::SkipEmptyParts);
    return tokens.contains(needle);
}

QString formatCommandList(const DdMethod &method)
{
    QStringList numbers;
    // Numbers keep the order of commandsSent, and duplicates are kept.
    for (int number : method.commandsSent)
        numbers.append(QString::number(number));
    return numbers.join(QStringLiteral(", "));
}
