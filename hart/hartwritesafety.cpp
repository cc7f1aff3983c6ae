/*
 * Sorts HART commands by how far they change a device, plans an independent read-back for writes,
 * and compares read-back bytes with the written ones. assessCommandRisk first checks a fixed table
 * of standard command numbers. For numbers not in it, it uses the command's declared kind, and for
 * writes it uses findDdReadbackCommand to search the catalogue for a same-revision read whose
 * response fields cover every request field. planReadback turns the chosen number into a concrete
 * definition. verifyReadback then compares either fixed byte spans or DD fields located by
 * extractFieldBytes. summarizeSequenceRisk folds several assessments into one.
 */
#include "hart/hartwritesafety.h"

#include "dd/ddkeys.h"
#include "hart/hartbuiltincommands.h"
#include "hart/hartbytes.h"

#include <algorithm>

namespace {

using Risk = HartWriteRisk;
using Readback = HartReadbackKind;

// Case-insensitive, so "Write" and "write" count alike.
bool kindIs(const HartCommandDefinition &command, QLatin1String kind)
{
    return command.kind.compare(kind, Qt::CaseInsensitive) == 0;
}

bool isReadCommand(const HartCommandDefinition &command)
{
    return kindIs(command, QLatin1String("read"));
}

// Standard commands by class; the read-back command of each configuration write.
Risk standardRisk(int command, int *readbackCommand)
{
    *readbackCommand = -1;
    // Every case that sets a read-back command must also have spans in standardReadbackSpans, or
    // verifyStandard refuses the check.
    switch (command) {
    case 0: case 1: case 2: case 3: case 7: case 8: case 9: case 11: case 12: case 13: case 14: case 15:
    case 16: case 20: case 21: case 33: case 48: case 50: case 81: case 105:
        return Risk::ReadOnly;
    case 17:
        *readbackCommand = 12;
        return Risk::ConfigurationWrite;
    case 18:
        *readbackCommand = 13;
        return Risk::ConfigurationWrite;
    case 19:
        *readbackCommand = 16;
        return Risk::ConfigurationWrite;
    case 22:
        *readbackCommand = 20;
        return Risk::ConfigurationWrite;
    case 34: case 35: case 44: case 47:
        *readbackCommand = 15;
        return Risk::ConfigurationWrite;
    case 6: case 38: case 40: case 108: case 109:
        return Risk::ProcessOrCommunication;
    case 43: case 45: case 46: case 82:
        return Risk::CalibrationAdjustment;
    default:
        // This value also tells assessCommandRisk to judge by declared kind, so any number missing
        // from this switch is treated as non-standard.
        return Risk::UnknownOrIrreversible;
    }
}

QString explanationFor(const HartCommandRiskAssessment &assessment)
{
    switch (Risk(assessment.riskClass)) {
    case Risk::ReadOnly:
        return QStringLiteral("命令只读取设备状态，不修改设备。");
    case Risk::ConfigurationWrite:
        return QStringLiteral("写入成功 ACK 后必须执行独立回读；ACK 本身不等于验证成功。");
    case Risk::ProcessOrCommunication:
        return QStringLiteral("命令会改变地址、回路输出、状态或通信行为，需要明确确认。");
    case Risk::CalibrationAdjustment:
        return QStringLiteral("命令会改变校准/调整数据，需要高风险确认；ACK 不能证明校准正确。");
    default:
        break;
    }
    // Only the default risk class reaches this point. There, a plan can only be a DD same-revision
    // read-back, which does not lower the risk.
    if (assessment.hasReadbackPlan())
        return QStringLiteral("同修订 DD 只能验证字段回读，不能排除过程、校准或不可逆副作用，按最高风险处理。");
    return QStringLiteral("无法从协议或同修订 DD 结构证明操作效果，按最高风险处理。");
}

// Used when assessments are merged, since one read-back plan cannot stand for a whole sequence.
void clearPlan(HartCommandRiskAssessment *assessment)
{
    assessment->readbackKind = int(Readback::None);
    assessment->readbackCommand = -1;
    assessment->readbackKey.clear();
    assessment->readbackBasis.clear();
}

// The first response field, not yet taken, that carries the same variable as the request field.
int assignResponseField(const HartPayloadField &requestField, const QList<HartPayloadField> &responseFields,
                        QList<bool> *assigned)
{
    // First fit. Earlier request fields claim matches first, so with repeated variables the n-th
    // request field pairs with the n-th unclaimed matching response field.
    for (int j = 0; j < responseFields.size(); ++j) {
        if (!assigned->at(j) && requestField.matchesVariable(responseFields.at(j)))
            return j;
    }
    return -1;
}

// A candidate must be sendable with no request data, be a read, share the write's device key and
// return at least one field.
bool qualifiesAsDdReadback(const HartCommandDefinition &candidate, const HartCommandDefinition &writeCommand)
{
    return candidate.sendable && candidate.commandNumber >= 0 && candidate.requestFields.isEmpty()
        && isReadCommand(candidate) && sameDdDeviceKey(writeCommand.ddRevision, candidate.ddRevision)
        && !candidate.responseFields.isEmpty();
}

QString foldedTrimmed(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

HartReadbackVerdict refused(const QString &message)
{
    return {false, message};
}

HartReadbackVerdict verifyStandard(const HartCommandDefinition &writeCommand, const QByteArray &written,
                                   int readbackNumber, const QByteArray &readback)
{
    const QList<HartReadbackByteSpan> spans = standardReadbackSpans(writeCommand.commandNumber);
    if (spans.isEmpty())
        return refused(QStringLiteral("标准 CMD %1 尚无字节级回读映射。").arg(writeCommand.commandNumber));
    for (const HartReadbackByteSpan &span : spans) {
        // Sums are taken in 64 bits, so offset plus length cannot overflow int.
        if (qint64(written.size()) < qint64(span.writeOffset) + span.length
            || qint64(readback.size()) < qint64(span.readOffset) + span.length)
            return refused(QStringLiteral("CMD %1 回读数据长度不足，无法完成验证。").arg(readbackNumber));
        const QByteArray expected = written.mid(span.writeOffset, span.length);
        const QByteArray actual = readback.mid(span.readOffset, span.length);
        if (expected != actual) {
            return refused(QStringLiteral("CMD %1 回读值与写入值不一致：期望 %2，实际 %3。")
                               .arg(readbackNumber)
                               .arg(hexBytes(expected), hexBytes(actual)));
        }
    }
    return {true, QStringLiteral("标准 CMD %1 独立回读与写入值一致。").arg(readbackNumber)};
}

HartReadbackVerdict verifyDdFields(const HartCommandDefinition &writeCommand, const QByteArray &written,
                                   const HartCommandDefinition &readbackCommand, const QByteArray &readback)
{
    if (!sameDdDeviceKey(writeCommand.ddRevision, readbackCommand.ddRevision))
        return refused(QStringLiteral("DD 回读命令与写命令不属于同一修订。"));
    const QList<HartPayloadField> &requestFields = writeCommand.requestFields;
    const QList<HartPayloadField> &responseFields = readbackCommand.responseFields;
    // Marks paired response fields, so two request fields never compare against the same response
    // field.
    QList<bool> assigned(responseFields.size(), false);
    for (int i = 0; i < requestFields.size(); ++i) {
        const QString label = payloadFieldLabel(requestFields.at(i));
        const int j = assignResponseField(requestFields.at(i), responseFields, &assigned);
        bool writtenFound = false;
        bool readFound = false;
        const QByteArray expected = extractFieldBytes(requestFields, i, written, &writtenFound);
        const QByteArray actual = j >= 0 ? extractFieldBytes(responseFields, j, readback, &readFound) : QByteArray();
        // A missing partner or a short payload refuses instead of skipping the field, so every
        // request field must be proved.
        if (j < 0 || !writtenFound || !readFound)
            return refused(QStringLiteral("字段 %1 缺少完整的写入或回读字节。").arg(label));
        assigned[j] = true;
        if (expected != actual) {
            return refused(
                QStringLiteral("字段 %1 回读不一致：期望 %2，实际 %3。").arg(label, hexBytes(expected), hexBytes(actual)));
        }
    }
    return {true, QStringLiteral("同修订 DD 目标字段字节一致；其他副作用未验证。")};
}

} // namespace

HartCommandRiskAssessment assessCommandRisk(const HartCommandDefinition &command,
                                            const QList<HartCommandDefinition> &catalogue)
{
    HartCommandRiskAssessment assessment;
    int readbackNumber = -1;
    // readbackNumber comes back non-negative only for the standard configuration writes.
    Risk risk = standardRisk(command.commandNumber, &readbackNumber);
    // Numbers outside the standard table are judged by their declared kind.
    const bool byKind = risk == Risk::UnknownOrIrreversible;
    if (readbackNumber >= 0) {
        assessment.readbackKind = int(Readback::StandardCommand);
        assessment.readbackCommand = readbackNumber;
        assessment.readbackKey = command.ddRevision;
        assessment.readbackBasis = QStringLiteral("使用标准 HART CMD %1 独立回读").arg(readbackNumber);
    } else if (byKind && isReadCommand(command)) {
        risk = Risk::ReadOnly;
    } else if (byKind && kindIs(command, QLatin1String("write"))) {
        // Even with a same-revision read-back the write stays at the highest risk: the read-back
        // proves the fields, not the absence of side effects.
        const int found = command.findDdReadbackCommand(catalogue);
        // findDdReadbackCommand yields a command number, or -1 when no catalogue entry covers
        // every request field.
        if (found >= 0) {
            assessment.readbackKind = int(Readback::DdSameRevision);
            assessment.readbackCommand = found;
            assessment.readbackKey = command.ddRevision;
            assessment.readbackBasis = QStringLiteral("DD 同修订、同 variable ID 字段可由 CMD %1 独立回读").arg(found);
        }
    }

    // The risk class alone decides modifiesDevice and highRisk. A DD plan found above changes
    // neither.
    assessment.riskClass = int(risk);
    assessment.modifiesDevice = risk != Risk::ReadOnly;
    assessment.highRisk = risk == Risk::ProcessOrCommunication || risk == Risk::CalibrationAdjustment
                       || risk == Risk::UnknownOrIrreversible;
    // Example: standard CMD 17 is a ConfigurationWrite with plan 12, so it needs a read-back, is
    // verifiable and is not high risk. A non-standard write with a DD plan also needs a read-back,
    // but stays high risk and unverifiable.
    assessment.readbackRequired = assessment.hasReadbackPlan()
                               && (risk == Risk::ConfigurationWrite || (byKind && kindIs(command, QLatin1String("write"))));
    // Only read-only commands and standard configuration writes with a plan can be verifiable.
    assessment.verifiable = risk == Risk::ReadOnly || (risk == Risk::ConfigurationWrite && assessment.hasReadbackPlan());
    assessment.explanation = explanationFor(assessment);
    return assessment;
}

int HartCommandDefinition::findDdReadbackCommand(const QList<HartCommandDefinition> &catalogue) const
{
    const HartCommandDefinition &writeCommand = *this;
    // A write without request fields or without a revision key has nothing to match, so no
    // candidate is tried.
    if (writeCommand.requestFields.isEmpty() || writeCommand.ddRevision.isEmpty())
        return -1;
    int bestScore = -1;
    int result = -1;
    for (const HartCommandDefinition &candidate : catalogue) {
        if (!qualifiesAsDdReadback(candidate, writeCommand))
            continue;
        const QList<HartPayloadField> &responseFields = candidate.responseFields;
        QList<bool> assigned(responseFields.size(), false);
        int assignedCount = 0;
        int samePosition = 0;
        bool complete = true;
        // Every request field must find a partner. The first failure drops the candidate.
        for (int i = 0; i < writeCommand.requestFields.size(); ++i) {
            const int j = assignResponseField(writeCommand.requestFields.at(i), responseFields, &assigned);
            if (j < 0) {
                complete = false;
                break;
            }
            assigned[j] = true;
            ++assignedCount;
            if (j == i)
                ++samePosition;
        }
        if (!complete)
            continue;
        const int responseCount = int(responseFields.size());
        // The score favours a response that is used up completely (+1000), then fields at the same
        // position (+10 each), then fewer response fields (-1 each). Example: two fields at
        // positions 0 and 1 of a two-field response give 20+1000-2=1018; the same pair inside a
        // five-field response gives 20-5=15.
        const int score = 10 * samePosition + (assignedCount == responseCount ? 1000 : 0) - responseCount;
        // Equal scores go to the lower command number.
        if (score > bestScore || (score == bestScore && (result == -1 || candidate.commandNumber < result))) {
            result = candidate.commandNumber;
            bestScore = score;
        }
    }
    return result;
}

bool sameOptionValues(const HartPayloadField &a, const HartPayloadField &b)
{
    // Compares the option values as sorted lists, ignoring order. Repeats count, so {1,1,2}
    // differs from {1,2,2}.
    if (a.options.size() != b.options.size())
        return false;
    QList<int> first;
    QList<int> second;
    for (const HartPayloadOption &option : a.options)
        first.append(option.value);
    for (const HartPayloadOption &option : b.options)
        second.append(option.value);
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    return first == second;
}

bool HartPayloadField::matchesVariable(const HartPayloadField &other) const
{
    const HartPayloadField &field = *this;
    // The item id, name, length and type name must be non-empty, but units may be empty on both
    // sides. The name comparison ignores case, and type and units are trimmed and case-folded
    // first.
    return field.itemId != 0 && field.itemId == other.itemId
        && !field.name.isEmpty() && field.name.compare(other.name, Qt::CaseInsensitive) == 0
        && field.byteLength > 0 && field.byteLength == other.byteLength
        && !foldedTrimmed(field.typeName).isEmpty() && foldedTrimmed(field.typeName) == foldedTrimmed(other.typeName)
        && foldedTrimmed(field.unitsText) == foldedTrimmed(other.unitsText)
        && sameOptionValues(field, other)
        && field.bitMask == other.bitMask && field.bitShift == other.bitShift;
}

HartCommandDefinition planReadback(const HartCommandRiskAssessment &assessment,
                                   const HartCommandDefinition &writeCommand,
                                   const QList<HartCommandDefinition> &catalogue)
{
    // No plan means an empty definition, the same result as a failed search.
    if (!assessment.hasReadbackPlan())
        return {};
    for (const HartCommandDefinition &candidate : catalogue) {
        if (!candidate.sendable || candidate.commandNumber != assessment.readbackCommand
            || !candidate.requestFields.isEmpty() || !isReadCommand(candidate))
            continue;
        // An empty write revision skips this filter, so an entry from any revision may be chosen.
        if (!writeCommand.ddRevision.isEmpty() && !sameDdDeviceKey(writeCommand.ddRevision, candidate.ddRevision))
            continue;
        // Reruns the field pairing against just this candidate, because another entry with the
        // same number might not cover the write's fields.
        if (assessment.readbackKind == int(Readback::DdSameRevision)
            && writeCommand.findDdReadbackCommand({writeCommand, candidate}) < 0)
            continue;
        return candidate;
    }
    // A standard read-back missing from the catalogue falls back to the built-in definition,
    // tagged with the write's revision.
    if (assessment.readbackKind == int(Readback::StandardCommand)) {
        for (const HartCommandDefinition &builtin : builtinHartCommands()) {
            if (builtin.commandNumber == assessment.readbackCommand && builtin.requestFields.isEmpty()
                && isReadCommand(builtin)) {
                HartCommandDefinition readback = builtin;
                readback.ddRevision = writeCommand.ddRevision;
                return readback;
            }
        }
    }
    // An empty definition tells the caller that no command can carry out the plan.
    return {};
}

QList<HartReadbackByteSpan> standardReadbackSpans(int writeCommand)
{
    switch (writeCommand) {
    case 17:
        return {{0, 0, 24}}; // packed message
    case 18:
        return {{0, 0, 21}}; // tag, descriptor and date
    case 19:
        return {{0, 0, 3}}; // final assembly number
    case 22:
        return {{0, 0, 32}}; // long tag
    case 34:
        return {{0, 11, 4}}; // damping value in CMD 15
    case 35:
        return {{0, 2, 9}}; // range units, upper and lower range value in CMD 15
    case 44:
        return {{0, 2, 1}}; // units code in CMD 15
    case 47:
        return {{0, 1, 1}}; // transfer function code in CMD 15
    // A write not listed here has no byte mapping, so verifyStandard refuses it.
    default:
        return {};
    }
}

QByteArray extractFieldBytes(const QList<HartPayloadField> &fields, int index, const QByteArray &payload, bool *found)
{
    // Cleared first, so every early return reports not found.
    if (found)
        *found = false;
    if (index < 0 || index >= fields.size())
        return {};
    // 64-bit positions: offsets and lengths come from DD files and must not overflow.
    qint64 runningEnd = 0;
    qint64 start = 0;
    for (int k = 0; k <= index; ++k) {
        const HartPayloadField &field = fields.at(k);
        // A negative offset places the field where the furthest earlier field ended, and an
        // earlier zero-length field still takes one byte. Example: lengths 4 and 2 with no offsets
        // put field 1 at byte 4. If field 0 had offset 10, field 1 would start at 14.
        start = field.byteOffset >= 0 ? qint64(field.byteOffset) : runningEnd;
        if (k < index)
            runningEnd = std::max(runningEnd, start + std::max<qint64>(field.byteLength, 1));
    }
    const HartPayloadField &field = fields.at(index);
    // A zero or negative length, or a payload that ends inside the field, counts as not found.
    if (field.byteLength <= 0 || qint64(payload.size()) < start + field.byteLength)
        return {};
    QByteArray bytes = payload.mid(start, field.byteLength);
    if (field.bitMask != 0) {
        // Bits outside the field's mask belong to other variables and are not compared.
        const quint64 raw = readBigEndianUnsigned(bytes, 0, int(bytes.size()));
        // Brings any shift, even a negative one, into 0..63. For example, -1 becomes 63.
        const int shift = ((field.bitShift % 64) + 64) % 64;
        bytes = bigEndianBytes((raw & field.bitMask) >> shift, int(bytes.size()));
    }
    if (found)
        *found = true;
    return bytes;
}

bool sameDdDeviceKey(const QString &a, const QString &b)
{
    return normalizeDdDeviceKey(a) == normalizeDdDeviceKey(b);
}

HartReadbackVerdict verifyReadback(const HartCommandRiskAssessment &assessment,
                                   const HartCommandDefinition &writeCommand, const QByteArray &writtenPayload,
                                   const HartCommandDefinition &readbackCommand, const QByteArray &readbackPayload)
{
    // Refuses unless the assessment both has a plan and demands it, so verification never passes
    // by default.
    if (!assessment.hasReadbackPlan() || !assessment.readbackRequired)
        return refused(QStringLiteral("该操作没有可执行的独立回读计划。"));
    // A read-back done with any other command proves nothing about this plan.
    if (readbackCommand.commandNumber != assessment.readbackCommand) {
        return refused(QStringLiteral("实际回读 CMD %1 与计划 CMD %2 不一致。")
                           .arg(readbackCommand.commandNumber)
                           .arg(assessment.readbackCommand));
    }
    if (assessment.readbackKind == int(Readback::StandardCommand))
        return verifyStandard(writeCommand, writtenPayload, readbackCommand.commandNumber, readbackPayload);
    if (assessment.readbackKind == int(Readback::DdSameRevision))
        return verifyDdFields(writeCommand, writtenPayload, readbackCommand, readbackPayload);
    // A plan of a kind this program does not know proves nothing.
    return refused(QStringLiteral("该操作没有可执行的独立回读计划。"));
}

HartCommandRiskAssessment summarizeSequenceRisk(const QList<HartCommandRiskAssessment> &assessments)
{
    if (assessments.isEmpty()) {
        HartCommandRiskAssessment empty;
        empty.explanation = QStringLiteral("操作序列为空，无法证明其安全性。");
        return empty;
    }
    // A single assessment keeps its read-back plan. With several, the plan is dropped and only the
    // flags are merged.
    HartCommandRiskAssessment summary = assessments.first();
    if (assessments.size() > 1)
        clearPlan(&summary);
    int modifying = 0;
    for (const HartCommandRiskAssessment &assessment : assessments) {
        // Takes the numerically largest risk class. modifiesDevice, highRisk and readbackRequired
        // are merged with OR, and verifiable with AND. So one unverifiable command makes the whole
        // sequence unverifiable.
        summary.riskClass = std::max(summary.riskClass, assessment.riskClass);
        summary.modifiesDevice = summary.modifiesDevice || assessment.modifiesDevice;
        summary.highRisk = summary.highRisk || assessment.highRisk;
        summary.readbackRequired = summary.readbackRequired || assessment.readbackRequired;
        summary.verifiable = summary.verifiable && assessment.verifiable;
        if (assessment.riskClass != int(Risk::ReadOnly))
            ++modifying;
    }
    summary.explanation = modifying > 0 ? QStringLiteral("操作序列包含 %1 条非只读命令；整体按最高风险“%2”处理。")
                                              .arg(modifying)
                                              .arg(riskClassText(summary.riskClass))
                                        : QStringLiteral("操作序列只包含读取命令。");
    return summary;
}

QString riskClassText(int riskClass)
{
    switch (riskClass) {
    case int(Risk::ReadOnly):
        return QStringLiteral("只读");
    case int(Risk::ConfigurationWrite):
        return QStringLiteral("组态写入");
    case int(Risk::ProcessOrCommunication):
        return QStringLiteral("影响过程/通信");
    case int(Risk::CalibrationAdjustment):
        return QStringLiteral("校准/调整");
    default:
        return QStringLiteral("未知或不可逆操作");
    }
}

QStringList requestFieldLines(const HartCommandDefinition &command, const QByteArray &payload)
{
    QStringList lines;
    for (int i = 0; i < command.requestFields.size(); ++i) {
        const HartPayloadField &field = command.requestFields.at(i);
        // Shows the item id in upper-case hex, for example 0x1a2b as 0x1A2B.
        const QString variable = field.itemId != 0
                                   ? QStringLiteral(" · variable 0x%1").arg(QString::number(quint32(field.itemId), 16).toUpper())
                                   : QString();
        bool found = false;
        const QByteArray bytes = extractFieldBytes(command.requestFields, i, payload, &found);
        // A field cut short still gets a line, so the list shows every request field.
        if (!found) {
            lines.append(QStringLiteral("%1%2：载荷字节不足").arg(payloadFieldLabel(field), variable));
            continue;
        }
        // Shows the bytes after masking, so a bit field shows only its own bits, shifted down.
        QString value = QStringLiteral("0x%1").arg(QString::fromLatin1(bytes.toHex().toUpper()));
        const QString units = field.unitsText.trimmed();
        if (!units.isEmpty())
            value += QStringLiteral(" · 单位 %1").arg(units);
        lines.append(QStringLiteral("%1%2：%3").arg(payloadFieldLabel(field), variable, value));
    }
    return lines;
}
