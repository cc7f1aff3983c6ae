/*
 * Tests the write-safety layer. assessCommandRisk sorts a command into risk classes 0 to 4, using
 * a fixed table of standard numbers or, for any other number, the definition's kind. It also picks
 * a read-back command, either a standard one or a same-revision DD read found by
 * findDdReadbackCommand. planReadback turns that assessment into a definition that can be sent.
 * verifyReadback compares the written bytes with the read-back response, using
 * standardReadbackSpans for standard commands or per-field extraction through extractFieldBytes
 * for DD commands. The expected order is assess, then plan, then send, then verify.
 * summarizeSequenceRisk folds several assessments into one. Further tests cover variable matching,
 * texts, unattended runs and device keys.
 */
#include "hart/hartbuiltincommands.h"
#include "hart/hartwritesafety.h"

#include <QtTest>

#include <climits>

namespace {

// Builds a field whose labelZh is the name with a fixed suffix appended. Verdict messages name a
// field by this labelZh, which is why they read, for example, "damping标签".
HartPayloadField field(qint32 itemId, const QString &name, int byteLength, const QString &typeName = "FLOAT")
{
    HartPayloadField f;
    f.itemId = itemId;
    f.name = name;
    f.labelZh = name + QStringLiteral("标签");
    f.byteLength = byteLength;
    f.typeName = typeName;
    return f;
}

// Builds a sendable DD command with origin 1 and id "dd:<number>", so tests can recognise which
// candidate was planned by comparing ids.
HartCommandDefinition ddCommand(int number, const QString &kind, const QString &revision,
                                const QList<HartPayloadField> &request, const QList<HartPayloadField> &response)
{
    HartCommandDefinition command;
    command.id = QStringLiteral("dd:%1").arg(number);
    command.commandNumber = number;
    command.kind = kind;
    command.origin = 1;
    command.ddRevision = revision;
    command.requestFields = request;
    command.responseFields = response;
    command.sendable = true;
    return command;
}

// Returns the builtin definition for a number. An unknown number, such as 130, gets a default
// definition with only commandNumber set, which leaves classification to the number and an empty
// kind.
HartCommandDefinition builtin(int number)
{
    for (const HartCommandDefinition &command : builtinHartCommands()) {
        if (command.commandNumber == number)
            return command;
    }
    HartCommandDefinition none;
    none.commandNumber = number;
    return none;
}

// Returns bytes start, start+1 and so on. For example, sequence(24, 0x10) gives 0x10 to 0x27.
QByteArray sequence(int length, int start = 0)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(start + i));
    return bytes;
}

// This long revision form and the short "12/3" count as the same device key (see deviceKeys).
// Several tests mix the two forms on purpose.
const QString revision = QStringLiteral("0012/0003");
const HartPayloadField damping = field(0x4001, "damping", 4);
const HartPayloadField upper = field(0x4002, "upper", 4);
const HartPayloadField flags = field(0x4003, "flags", 1, "BIT_ENUMERATED");

} // namespace

class TestHartWriteSafety : public QObject
{
    Q_OBJECT

private slots:
    // Every standard number in the fixed table is listed here with its class: 0 is read only with
    // no read-back, 1 is a configuration write with a fixed standard read-back, 2 affects the
    // process, and 3 is calibration.
    void riskTable_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("riskClass");
        QTest::addColumn<int>("readbackCommand");
        QTest::addColumn<QString>("explanation");

        const QString readOnly = QStringLiteral("命令只读取设备状态，不修改设备。");
        for (const int n : {0, 1, 2, 3, 7, 8, 9, 11, 12, 13, 14, 15, 16, 20, 21, 33, 48, 50, 81, 105})
            QTest::addRow("read %d", n) << n << 0 << -1 << readOnly;
        const QString configuration = QStringLiteral("写入成功 ACK 后必须执行独立回读；ACK 本身不等于验证成功。");
        // Each pair maps a configuration write to its standard read-back command. For example, 17
        // is read back by 12, and 34, 35, 44 and 47 are all read back by 15.
        const QList<QPair<int, int>> writes{{17, 12}, {18, 13}, {19, 16}, {22, 20}, {34, 15}, {35, 15}, {44, 15}, {47, 15}};
        for (const auto &[n, readback] : writes)
            QTest::addRow("configuration %d", n) << n << 1 << readback << configuration;
        const QString process = QStringLiteral("命令会改变地址、回路输出、状态或通信行为，需要明确确认。");
        for (const int n : {6, 38, 40, 108, 109})
            QTest::addRow("process %d", n) << n << 2 << -1 << process;
        const QString calibration = QStringLiteral("命令会改变校准/调整数据，需要高风险确认；ACK 不能证明校准正确。");
        for (const int n : {43, 45, 46, 82})
            QTest::addRow("calibration %d", n) << n << 3 << -1 << calibration;
    }

    void riskTable()
    {
        QFETCH(int, command);
        QFETCH(int, riskClass);
        QFETCH(int, readbackCommand);
        QFETCH(QString, explanation);

        // The table holds whatever the definition's kind says, builtin or derived from a DD.
        HartCommandDefinition fromDd = ddCommand(command, "action", revision, {damping}, {});
        // The builtin definition and a DD definition of kind "action" give the same result, so for
        // listed numbers the number table wins over the kind.
        for (const HartCommandDefinition &definition : {builtin(command), fromDd}) {
            const HartCommandRiskAssessment a = assessCommandRisk(definition, {});
            QCOMPARE(a.riskClass, riskClass);
            QCOMPARE(a.modifiesDevice, riskClass != 0);
            QCOMPARE(a.highRisk, riskClass >= 2);
            // Only classes 0 and 1 are verifiable, and only class 1 requires a read-back.
            QCOMPARE(a.verifiable, riskClass <= 1);
            QCOMPARE(a.readbackRequired, riskClass == 1);
            QCOMPARE(a.readbackCommand, readbackCommand);
            QCOMPARE(a.readbackKind, int(readbackCommand >= 0 ? HartReadbackKind::StandardCommand : HartReadbackKind::None));
            // For a standard read-back, the key is the write's own ddRevision: empty for the
            // builtin definition and the DD revision for the DD copy.
            QCOMPARE(a.readbackKey, readbackCommand >= 0 ? definition.ddRevision : QString());
            QCOMPARE(a.readbackBasis, readbackCommand >= 0 ? QStringLiteral("使用标准 HART CMD %1 独立回读").arg(readbackCommand)
                                                           : QString());
            QCOMPARE(a.explanation, explanation);
        }
    }

    // Numbers outside the fixed table are decided by kind, compared without regard to case. A read
    // gives class 0. Write, action or an empty kind gives class 4. Only a write with a matching
    // same-revision DD read also gets a read-back plan.
    void otherNumbersByKind_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withReadCommand");
        QTest::addColumn<int>("riskClass");
        QTest::addColumn<int>("readbackCommand");
        QTest::addColumn<QString>("explanation");
        const QString withPlan = QStringLiteral("同修订 DD 只能验证字段回读，不能排除过程、校准或不可逆副作用，按最高风险处理。");
        const QString withoutPlan = QStringLiteral("无法从协议或同修订 DD 结构证明操作效果，按最高风险处理。");
        QTest::newRow("write with read-back") << 130 << "Write" << true << 4 << 131 << withPlan;
        QTest::newRow("upper-case write") << 130 << "WRITE" << true << 4 << 131 << withPlan;
        QTest::newRow("write without read-back") << 130 << "write" << false << 4 << -1 << withoutPlan;
        QTest::newRow("action") << 130 << "action" << true << 4 << -1 << withoutPlan;
        QTest::newRow("read") << 130 << "read" << true << 0 << -1 << QStringLiteral("命令只读取设备状态，不修改设备。");
        QTest::newRow("negative read") << -1 << "Read" << false << 0 << -1 << QStringLiteral("命令只读取设备状态，不修改设备。");
        QTest::newRow("negative, no kind") << -1 << "" << false << 4 << -1 << withoutPlan;
        // 36 is a standard-looking number that is absent from the table, so it is treated like any
        // DD number.
        QTest::newRow("unlisted standard number") << 36 << "Write" << false << 4 << -1 << withoutPlan;
    }

    void otherNumbersByKind()
    {
        QFETCH(int, command);
        QFETCH(QString, kind);
        QFETCH(bool, withReadCommand);
        QFETCH(int, riskClass);
        QFETCH(int, readbackCommand);
        QFETCH(QString, explanation);
        // The write carries "12/3" while the read carries the long form, so matching the read
        // succeeds through key equivalence. The reported readbackKey is the write's own "12/3".
        const HartCommandDefinition write = ddCommand(command, kind, "12/3", {damping}, {});
        QList<HartCommandDefinition> catalogue{write};
        if (withReadCommand)
            catalogue.append(ddCommand(131, "read", revision, {}, {damping}));

        const HartCommandRiskAssessment a = assessCommandRisk(write, catalogue);
        QCOMPARE(a.riskClass, riskClass);
        QCOMPARE(a.highRisk, riskClass == 4);
        QCOMPARE(a.modifiesDevice, riskClass != 0);
        // Even with a DD read-back plan, class 4 stays unverifiable here. Only read-only commands
        // count as verifiable.
        QCOMPARE(a.verifiable, riskClass == 0);
        QCOMPARE(a.readbackCommand, readbackCommand);
        QCOMPARE(a.readbackRequired, readbackCommand >= 0);
        QCOMPARE(a.readbackKind, int(readbackCommand >= 0 ? HartReadbackKind::DdSameRevision : HartReadbackKind::None));
        QCOMPARE(a.readbackKey, readbackCommand >= 0 ? QStringLiteral("12/3") : QString());
        QCOMPARE(a.readbackBasis, readbackCommand >= 0
                                      ? QStringLiteral("DD 同修订、同 variable ID 字段可由 CMD %1 独立回读").arg(readbackCommand)
                                      : QString());
        QCOMPARE(a.explanation, explanation);
        // No row above class 0 may run unattended when the flag is false.
        QVERIFY(!a.allowsUnattendedRun(false) || riskClass == 0);
    }

    void freshAssessmentIsCautious()
    {
        // A default-constructed assessment starts at the highest risk, claims it modifies the
        // device and has no read-back plan. Any field that the code fails to set therefore errs on
        // the cautious side.
        const HartCommandRiskAssessment a;
        QCOMPARE(a.riskClass, int(HartWriteRisk::UnknownOrIrreversible));
        QVERIFY(a.modifiesDevice && a.highRisk && !a.verifiable && !a.readbackRequired);
        QCOMPARE(a.readbackCommand, -1);
        QVERIFY(!a.hasReadbackPlan());
    }

    void readbackScoring_data()
    {
        QTest::addColumn<QList<HartCommandDefinition>>("candidates");
        QTest::addColumn<int>("result");
        const auto read = [](int n, const QList<HartPayloadField> &response) {
            return ddCommand(n, "read", revision, {}, response);
        };
        // A read returning exactly the written variable beats one that also returns an extra
        // field, even though the exact one has the higher number.
        QTest::newRow("exact beats larger")
            << QList<HartCommandDefinition>{read(140, {damping, upper}), read(150, {damping})} << 150;
        // When scores are equal, the lower command number wins, whatever the catalogue order.
        QTest::newRow("equal scores, lower number")
            << QList<HartCommandDefinition>{read(150, {damping}), read(140, {damping})} << 140;
        // Other position among two fields: 0 + 0 - 2 = -2, below the starting score.
        QTest::newRow("other position not chosen") << QList<HartCommandDefinition>{read(140, {upper, damping})} << -1;
        QTest::newRow("same position among two") << QList<HartCommandDefinition>{read(140, {damping, upper})} << 140;
        // An upper-case kind and the short revision form are still accepted as a same-revision
        // read.
        QTest::newRow("equivalent revision key")
            << QList<HartCommandDefinition>{ddCommand(140, "READ", "12/3", {}, {damping})} << 140;

        HartCommandDefinition notSendable = read(140, {damping});
        notSendable.sendable = false;
        HartPayloadField otherVariable = damping;
        otherVariable.itemId = 0x4999;
        // Each candidate fails one rule: not sendable, a negative number, having request fields, a
        // write kind, another revision, no response fields, or another item id. With none left,
        // the result is -1.
        QTest::newRow("filtered candidates")
            << QList<HartCommandDefinition>{notSendable,
                                            read(-1, {damping}),
                                            ddCommand(141, "read", revision, {upper}, {damping}),
                                            ddCommand(142, "write", revision, {}, {damping}),
                                            ddCommand(143, "read", "12/4", {}, {damping}),
                                            read(144, {}),
                                            read(145, {otherVariable})}
            << -1;
    }

    void readbackScoring()
    {
        QFETCH(QList<HartCommandDefinition>, candidates);
        QFETCH(int, result);
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping}, {});
        // The write itself is put first in the catalogue and is never chosen, because its kind is
        // not read.
        QCOMPARE(write.findDdReadbackCommand(QList<HartCommandDefinition>{write} + candidates), result);
    }

    // A candidate has to return every variable the write sends. partial lacks upper, so only full
    // qualifies, even though it lists the two fields in the other order.
    void readbackNeedsEveryWrittenVariable()
    {
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping, upper}, {});
        const HartCommandDefinition partial = ddCommand(140, "read", revision, {}, {damping});
        const HartCommandDefinition full = ddCommand(150, "read", revision, {}, {upper, damping});
        QCOMPARE(write.findDdReadbackCommand({partial}), -1);
        QCOMPARE(write.findDdReadbackCommand({partial, full}), 150);
        HartCommandDefinition noRevision = write;
        noRevision.ddRevision.clear();
        // Without a revision, or without request fields, there is nothing to match against, and no
        // read-back is found.
        QCOMPARE(noRevision.findDdReadbackCommand({full}), -1);
        HartCommandDefinition noFields = write;
        noFields.requestFields.clear();
        QCOMPARE(noFields.findDdReadbackCommand({full}), -1);
    }

    // Each row changes one property of base. Name, type and units match without regard to case,
    // and type and units also ignore surrounding blanks. Labels are ignored, and option values are
    // compared as a set, regardless of option order or option text. Item id, length, mask, shift,
    // option values and option count must all be equal.
    void variableMatching_data()
    {
        QTest::addColumn<HartPayloadField>("other");
        QTest::addColumn<bool>("matches");
        HartPayloadField base = damping;
        base.unitsText = "s";
        base.options = {{1, "a", ""}, {2, "b", ""}};
        base.bitMask = 0x0C;
        base.bitShift = 2;
        QTest::newRow("same") << base << true;
        HartPayloadField f = base;
        f.name = "DAMPING";
        f.label = "other label";
        QTest::newRow("name case") << f << true;
        f = base;
        f.typeName = " float ";
        QTest::newRow("type case and blanks") << f << true;
        f = base;
        f.unitsText = " S ";
        QTest::newRow("units case") << f << true;
        f = base;
        // Both values and labels differ from base here, yet the fields match, so only the set {1,
        // 2} counts.
        f.options = {{2, "x", ""}, {1, "y", ""}};
        QTest::newRow("option order") << f << true;
        f = base;
        f.itemId = 0x4002;
        QTest::newRow("item id") << f << false;
        f = base;
        f.name = "damp";
        QTest::newRow("name") << f << false;
        f = base;
        f.byteLength = 2;
        QTest::newRow("length") << f << false;
        f = base;
        f.typeName = "INTEGER";
        QTest::newRow("type") << f << false;
        f = base;
        f.unitsText.clear();
        QTest::newRow("units") << f << false;
        f = base;
        // The labels are kept but value 2 becomes 3, which breaks the match.
        f.options = {{1, "a", ""}, {3, "b", ""}};
        QTest::newRow("option values") << f << false;
        f = base;
        f.options = {{1, "a", ""}};
        QTest::newRow("option count") << f << false;
        f = base;
        f.bitMask = 0x30;
        QTest::newRow("mask") << f << false;
        f = base;
        f.bitShift = 3;
        QTest::newRow("shift") << f << false;
    }

    void variableMatching()
    {
        QFETCH(HartPayloadField, other);
        QFETCH(bool, matches);
        HartPayloadField base = damping;
        base.unitsText = "s";
        base.options = {{1, "a", ""}, {2, "b", ""}};
        base.bitMask = 0x0C;
        base.bitShift = 2;
        QCOMPARE(base.matchesVariable(other), matches);
    }

    void variableMatchingNeedsIdentity()
    {
        // Empty identities never match, not even each other.
        HartPayloadField blank = damping;
        // A zero item id, an empty name, a zero length or a blank type each make a field
        // unmatchable.
        blank.itemId = 0;
        QVERIFY(!blank.matchesVariable(blank));
        blank = damping;
        blank.name.clear();
        QVERIFY(!blank.matchesVariable(blank));
        blank = damping;
        blank.byteLength = 0;
        QVERIFY(!blank.matchesVariable(blank));
        blank = damping;
        blank.typeName = "  ";
        QVERIFY(!blank.matchesVariable(blank));
    }

    void planStandard()
    {
        // Command 17 gets a standard plan for 12. A sendable 12 in the catalogue is preferred over
        // the builtin copy, which the changed title proves.
        const HartCommandDefinition write = builtin(17);
        const HartCommandRiskAssessment a = assessCommandRisk(write, {});
        HartCommandDefinition listed = builtin(12);
        listed.title = "page copy";
        QCOMPARE(planReadback(a, write, {builtin(17), listed}).title, QStringLiteral("page copy"));

        // No catalogue entry: the builtin definition stands in.
        const HartCommandDefinition fallback = planReadback(a, write, {});
        QCOMPARE(fallback.commandNumber, 12);
        QCOMPARE(fallback.id, QStringLiteral("builtin:12"));

        // A DD write only takes a read-back of its own revision; the builtin copy carries it.
        const HartCommandDefinition ddWrite = ddCommand(34, "write", revision, {damping}, {});
        const HartCommandRiskAssessment ddAssessment = assessCommandRisk(ddWrite, {});
        QCOMPARE(ddAssessment.readbackKey, revision);
        const HartCommandDefinition planned = planReadback(ddAssessment, ddWrite, {builtin(15)});
        QCOMPARE(planned.commandNumber, 15);
        QCOMPARE(planned.ddRevision, revision);
        QCOMPARE(planned.id, QStringLiteral("builtin:15"));

        HartCommandDefinition unsendable = builtin(12);
        unsendable.title = "not sendable";
        unsendable.sendable = false;
        // The unsendable catalogue entry is passed over, and the builtin definition is used
        // instead.
        QVERIFY(planReadback(a, write, {unsendable}).title != QStringLiteral("not sendable"));
    }

    void planDdAndNone()
    {
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping}, {});
        const HartCommandDefinition good = ddCommand(131, "read", revision, {}, {damping});
        const HartCommandRiskAssessment a = assessCommandRisk(write, {write, good});
        // The catalogue's same-revision read is returned as it is, recognised by its id.
        QCOMPARE(planReadback(a, write, {write, good}).id, good.id);
        // Same number, but it does not carry the variable: no plan and no builtin stand-in.
        const HartCommandDefinition wrong = ddCommand(131, "read", revision, {}, {upper});
        // When the catalogue holds no read with the variable, the result is a default definition:
        // number -1, not sendable, and with no id, kind or fields.
        const HartCommandDefinition none = planReadback(a, write, {wrong});
        QCOMPARE(none.commandNumber, -1);
        QVERIFY(!none.sendable);
        QVERIFY(none.id.isEmpty() && none.kind.isEmpty() && none.requestFields.isEmpty());

        // Command 6 is class 2 and has no plan, even with every builtin command on offer.
        QCOMPARE(planReadback(assessCommandRisk(builtin(6), {}), builtin(6), builtinHartCommands()).commandNumber, -1);
    }

    // Every row runs the full chain of assess, plan from the builtins, and verify. The message
    // shows the expected and actual span bytes in upper-case hex separated by spaces.
    void verifyStandard_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("readback");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("message");

        const QByteArray message = sequence(24, 0x10);
        // The response may be longer than the span. The trailing 0x99 lies outside it and is
        // ignored.
        QTest::newRow("17 equal") << 17 << 12 << message << message + QByteArray("\x99", 1) << true
                                  << QStringLiteral("标准 CMD 12 独立回读与写入值一致。");
        QByteArray changed = message;
        changed[23] = '\x00';
        QTest::newRow("17 one byte differs")
            << 17 << 12 << message << changed << false
            << QStringLiteral("CMD 12 回读值与写入值不一致：期望 %1，实际 %2。")
                   .arg(QString::fromLatin1(message.toHex(' ').toUpper()), QString::fromLatin1(changed.toHex(' ').toUpper()));
        // A written payload that is too short fails with the same insufficient-length text as a
        // response that is too short.
        QTest::newRow("17 written short") << 17 << 12 << message.left(23) << message << false
                                          << QStringLiteral("CMD 12 回读数据长度不足，无法完成验证。");
        QTest::newRow("18") << 18 << 13 << sequence(21) << sequence(21) << true
                            << QStringLiteral("标准 CMD 13 独立回读与写入值一致。");
        QTest::newRow("19") << 19 << 16 << sequence(3) << sequence(3) << true
                            << QStringLiteral("标准 CMD 16 独立回读与写入值一致。");
        QTest::newRow("22") << 22 << 20 << sequence(32) << sequence(32) << true
                            << QStringLiteral("标准 CMD 20 独立回读与写入值一致。");

        // Command 15: alarm, transfer function, range units, URV, LRV, damping, write protect...
        QByteArray cmd15 = QByteArray::fromHex("00 00 0C 42C80000 00000000 3F800000 00 FA 00");
        QTest::newRow("34 damping") << 34 << 15 << QByteArray::fromHex("3F800000") << cmd15 << true
                                    << QStringLiteral("标准 CMD 15 独立回读与写入值一致。");
        // Bytes are compared exactly, so a float that differs only in its last bit is a mismatch.
        QTest::newRow("34 rounded by one bit")
            << 34 << 15 << QByteArray::fromHex("3F800001") << cmd15 << false
            << QStringLiteral("CMD 15 回读值与写入值不一致：期望 3F 80 00 01，实际 3F 80 00 00。");
        // The damping span ends at byte 15, so a response of 14 bytes is too short.
        QTest::newRow("34 response of 14 bytes") << 34 << 15 << QByteArray::fromHex("3F800000") << cmd15.left(14) << false
                                                 << QStringLiteral("CMD 15 回读数据长度不足，无法完成验证。");
        QTest::newRow("35 range") << 35 << 15 << QByteArray::fromHex("0C 42C80000 00000000") << cmd15 << true
                                  << QStringLiteral("标准 CMD 15 独立回读与写入值一致。");
        QTest::newRow("35 lower differs")
            << 35 << 15 << QByteArray::fromHex("0C 42C80000 00000001") << cmd15 << false
            << QStringLiteral("CMD 15 回读值与写入值不一致：期望 0C 42 C8 00 00 00 00 00 01，实际 0C 42 C8 00 00 00 00 00 00。");
        QTest::newRow("44 units") << 44 << 15 << QByteArray::fromHex("0C") << cmd15 << true
                                  << QStringLiteral("标准 CMD 15 独立回读与写入值一致。");
        // The message's expected value comes from the written bytes and its actual value from the
        // response span.
        QTest::newRow("44 units differ") << 44 << 15 << QByteArray::fromHex("0D") << cmd15 << false
                                         << QStringLiteral("CMD 15 回读值与写入值不一致：期望 0D，实际 0C。");
        QTest::newRow("47 transfer function") << 47 << 15 << QByteArray::fromHex("00") << cmd15 << true
                                              << QStringLiteral("标准 CMD 15 独立回读与写入值一致。");
        QTest::newRow("47 empty response") << 47 << 15 << QByteArray::fromHex("00") << QByteArray() << false
                                           << QStringLiteral("CMD 15 回读数据长度不足，无法完成验证。");
        QByteArray tagDate = sequence(21);
        tagDate[20] = char(0x7C); // year 2024
        QByteArray otherYear = tagDate;
        otherYear[20] = char(0x7D);
        // Only the last of the 21 mapped bytes differs, and that alone fails the comparison.
        QTest::newRow("18 date differs")
            << 18 << 13 << tagDate << otherYear << false
            << QStringLiteral("CMD 13 回读值与写入值不一致：期望 %1，实际 %2。")
                   .arg(QString::fromLatin1(tagDate.toHex(' ').toUpper()), QString::fromLatin1(otherYear.toHex(' ').toUpper()));
        QTest::newRow("18 response of 20 bytes") << 18 << 13 << tagDate << tagDate.left(20) << false
                                                 << QStringLiteral("CMD 13 回读数据长度不足，无法完成验证。");
        QTest::newRow("19 differs") << 19 << 16 << QByteArray::fromHex("00FFFF") << QByteArray::fromHex("00FFFE") << false
                                    << QStringLiteral("CMD 16 回读值与写入值不一致：期望 00 FF FF，实际 00 FF FE。");
        QTest::newRow("19 response of 2 bytes") << 19 << 16 << QByteArray::fromHex("00FFFF") << QByteArray::fromHex("00FF")
                                                << false << QStringLiteral("CMD 16 回读数据长度不足，无法完成验证。");
        QByteArray longTag = sequence(32, 0x41);
        QByteArray padded = longTag;
        padded[31] = '\0';
        // Only the last of the 32 bytes differs, and that alone fails the comparison.
        QTest::newRow("22 last byte differs")
            << 22 << 20 << longTag << padded << false
            << QStringLiteral("CMD 20 回读值与写入值不一致：期望 %1，实际 %2。")
                   .arg(QString::fromLatin1(longTag.toHex(' ').toUpper()), QString::fromLatin1(padded.toHex(' ').toUpper()));
        QTest::newRow("22 written short") << 22 << 20 << longTag.left(31) << longTag << false
                                          << QStringLiteral("CMD 20 回读数据长度不足，无法完成验证。");
        // The span for 35 covers bytes 2 to 10 and so needs 11 bytes. A response of 10 bytes is
        // therefore too short.
        QTest::newRow("35 response of 10 bytes") << 35 << 15 << QByteArray::fromHex("0C 42C80000 00000000") << cmd15.left(10)
                                                 << false << QStringLiteral("CMD 15 回读数据长度不足，无法完成验证。");
        QTest::newRow("44 response of 2 bytes") << 44 << 15 << QByteArray::fromHex("0C") << cmd15.left(2) << false
                                                << QStringLiteral("CMD 15 回读数据长度不足，无法完成验证。");
        QTest::newRow("47 differs") << 47 << 15 << QByteArray::fromHex("01") << cmd15 << false
                                    << QStringLiteral("CMD 15 回读值与写入值不一致：期望 01，实际 00。");
        // Only the mapped bytes count: extra request bytes are not compared.
        QTest::newRow("34 extra written byte") << 34 << 15 << QByteArray::fromHex("3F800000 FF") << cmd15 << true
                                               << QStringLiteral("标准 CMD 15 独立回读与写入值一致。");
    }

    void verifyStandard()
    {
        QFETCH(int, write);
        QFETCH(int, readback);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, response);
        QFETCH(bool, verified);
        QFETCH(QString, message);
        const HartCommandDefinition writeCommand = builtin(write);
        const HartCommandRiskAssessment a = assessCommandRisk(writeCommand, {});
        // The plan must come out as the expected standard read-back before the verdict is checked.
        const HartCommandDefinition plan = planReadback(a, writeCommand, builtinHartCommands());
        QCOMPARE(plan.commandNumber, readback);
        const HartReadbackVerdict verdict = verifyReadback(a, writeCommand, written, plan, response);
        QCOMPARE(verdict.message, message);
        QCOMPARE(verdict.verified, verified);
    }

    void verifyRefusals()
    {
        const HartCommandDefinition write = builtin(17);
        const HartCommandRiskAssessment a = assessCommandRisk(write, {});
        const QByteArray payload = sequence(24);
        // An acknowledgement alone proves nothing: commands without a plan are never verified.
        for (const int n : {0, 6, 43, 130}) {
            const HartCommandDefinition other = builtin(n);
            const HartReadbackVerdict verdict =
                verifyReadback(assessCommandRisk(other, {}), other, payload, builtin(12), payload);
            QVERIFY(!verdict.verified);
            QCOMPARE(verdict.message, QStringLiteral("该操作没有可执行的独立回读计划。"));
        }
        // A plan that is not marked as required also leads to refusal, even with a matching
        // read-back command.
        HartCommandRiskAssessment notRequired = a;
        notRequired.readbackRequired = false;
        QCOMPARE(verifyReadback(notRequired, write, payload, builtin(12), payload).message,
                 QStringLiteral("该操作没有可执行的独立回读计划。"));

        // The command actually read back has to match the command the assessment planned.
        const HartReadbackVerdict wrongCommand = verifyReadback(a, write, payload, builtin(13), payload);
        QVERIFY(!wrongCommand.verified);
        QCOMPARE(wrongCommand.message, QStringLiteral("实际回读 CMD 13 与计划 CMD 12 不一致。"));

        HartCommandRiskAssessment noMap = a;
        HartCommandDefinition fixed = builtin(40);
        // The assessment for 17 is combined with command 40's definition. Spans are looked up by
        // the write's number, and 40 has no byte map, so verification stops.
        const HartReadbackVerdict unmapped = verifyReadback(noMap, fixed, payload, builtin(12), payload);
        QVERIFY(!unmapped.verified);
        QCOMPARE(unmapped.message, QStringLiteral("标准 CMD 40 尚无字节级回读映射。"));

        HartCommandRiskAssessment unknownKind = a;
        // A read-back kind that is neither standard nor DD is never verified.
        unknownKind.readbackKind = 7;
        QVERIFY(!verifyReadback(unknownKind, write, payload, builtin(12), payload).verified);
    }

    void verifyDd_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("readRevision");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("同修订 DD 目标字段字节一致；其他副作用未验证。");
        // Request: damping (4 bytes), flags (1 byte, bits 2-3). Response: upper, flags, damping.
        const QByteArray written = QByteArray::fromHex("3F800000 04");
        const QByteArray response = QByteArray::fromHex("41200000 07 3F800000");
        QTest::newRow("equal") << written << response << revision << true << ok;
        // 0xF7 & 0x0C = 0x04, which still gives 1, so bits outside the mask do not count. The
        // short revision form also passes.
        QTest::newRow("other bits of the flag byte differ") << written << QByteArray::fromHex("41200000 F7 3F800000")
                                                            << "12/3" << true << ok;
        // 0x0B & 0x0C = 0x08, which gives 2 against the expected 1. The message shows the values
        // after masking and shifting, not the raw bytes.
        QTest::newRow("flag bits differ")
            << written << QByteArray::fromHex("41200000 0B 3F800000") << revision << false
            << QStringLiteral("字段 flags标签 回读不一致：期望 01，实际 02。");
        QTest::newRow("float one bit off")
            << written << QByteArray::fromHex("41200000 07 3F800001") << revision << false
            << QStringLiteral("字段 damping标签 回读不一致：期望 3F 80 00 00，实际 3F 80 00 01。");
        // In the response, upper takes bytes 0 to 3, flags byte 4 and damping bytes 5 to 8. Eight
        // bytes therefore cut damping short.
        QTest::newRow("response short") << written << response.left(8) << revision << false
                                        << QStringLiteral("字段 damping标签 缺少完整的写入或回读字节。");
        // Four written bytes hold damping but leave nothing for the flag field.
        QTest::newRow("written short") << written.left(4) << response << revision << false
                                       << QStringLiteral("字段 flags标签 缺少完整的写入或回读字节。");
        // The revision is checked again at verification time, so a plan whose revision differs is
        // refused.
        QTest::newRow("other revision") << written << response << "0012/0004" << false
                                        << QStringLiteral("DD 回读命令与写命令不属于同一修订。");
    }

    void verifyDd()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, response);
        QFETCH(QString, readRevision);
        QFETCH(bool, verified);
        QFETCH(QString, message);
        HartPayloadField bits = flags;
        bits.bitMask = 0x0C;
        bits.bitShift = 2;
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping, bits}, {});
        const HartCommandDefinition read = ddCommand(131, "read", revision, {}, {upper, bits, damping});
        const HartCommandRiskAssessment a = assessCommandRisk(write, {write, read});
        QCOMPARE(a.readbackCommand, 131);
        HartCommandDefinition readback = planReadback(a, write, {write, read});
        QCOMPARE(readback.id, read.id);
        // The revision is replaced after planning, so only verifyReadback's own revision check
        // decides the rows that use another revision.
        readback.ddRevision = readRevision;
        const HartReadbackVerdict verdict = verifyReadback(a, write, written, readback, response);
        QCOMPARE(verdict.message, message);
        QCOMPARE(verdict.verified, verified);
    }

    void standardByteMap_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("writeOffset");
        QTest::addColumn<int>("readOffset");
        QTest::addColumn<int>("length");
        QTest::newRow("17 message") << 17 << 0 << 0 << 24;
        QTest::newRow("18 tag, descriptor, date") << 18 << 0 << 0 << 21;
        QTest::newRow("19 final assembly number") << 19 << 0 << 0 << 3;
        QTest::newRow("22 long tag") << 22 << 0 << 0 << 32;
        QTest::newRow("34 damping") << 34 << 0 << 11 << 4;
        QTest::newRow("35 units and range") << 35 << 0 << 2 << 9;
        QTest::newRow("44 units") << 44 << 0 << 2 << 1;
        QTest::newRow("47 transfer function") << 47 << 0 << 1 << 1;
    }

    void standardByteMap()
    {
        QFETCH(int, write);
        QFETCH(int, writeOffset);
        QFETCH(int, readOffset);
        QFETCH(int, length);
        // Each mapped write has exactly one span, and its write offset is always 0.
        const QList<HartReadbackByteSpan> spans = standardReadbackSpans(write);
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans.first().writeOffset, writeOffset);
        QCOMPARE(spans.first().readOffset, readOffset);
        QCOMPARE(spans.first().length, length);
    }

    void noByteMapOutsideTheConfigurationWrites()
    {
        // For -1 to 299, a byte map exists exactly for the eight configuration writes, and those
        // are exactly the numbers whose assessment has a standard read-back plan.
        for (int n = -1; n < 300; ++n) {
            const bool mapped = QList<int>{17, 18, 19, 22, 34, 35, 44, 47}.contains(n);
            QCOMPARE(standardReadbackSpans(n).isEmpty(), !mapped);
            // Every mapped write, and only those, is a configuration write with a standard plan.
            const HartCommandRiskAssessment a = assessCommandRisk(builtin(n), {});
            QCOMPARE(a.readbackKind == int(HartReadbackKind::StandardCommand), mapped);
        }
    }

    void planDdSkipsUnfitCandidates()
    {
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping}, {});
        const HartCommandDefinition good = ddCommand(131, "read", "12/3", {}, {damping});
        const HartCommandRiskAssessment a = assessCommandRisk(write, {write, good});
        QCOMPARE(a.readbackCommand, 131);

        HartCommandDefinition unsendable = good;
        unsendable.sendable = false;
        HartCommandDefinition withRequest = good;
        withRequest.requestFields = {upper};
        HartCommandDefinition notRead = good;
        notRead.kind = "command";
        HartCommandDefinition otherRevision = good;
        otherRevision.ddRevision = "12/4";
        // Marking the unfit candidates with one shared id lets the id check detect if any of them
        // was chosen.
        for (HartCommandDefinition *candidate : {&unsendable, &withRequest, &notRead, &otherRevision})
            candidate->id = QStringLiteral("skipped");
        const HartCommandDefinition planned =
            planReadback(a, write, {unsendable, withRequest, notRead, otherRevision, good});
        QCOMPARE(planned.id, good.id);
        // Only unfit candidates: no plan, and a DD plan never falls back on a builtin definition.
        QCOMPARE(planReadback(a, write, {unsendable, withRequest, notRead, otherRevision}).commandNumber, -1);
    }

    void verifyDdWithoutRequestFields()
    {
        // A same-revision plan over a write without request fields has nothing left to differ.
        HartCommandRiskAssessment a;
        // The assessment is built by hand, because assessCommandRisk finds no DD read-back for a
        // write without request fields.
        a.readbackKind = int(HartReadbackKind::DdSameRevision);
        a.readbackCommand = 131;
        a.readbackRequired = true;
        const HartCommandDefinition write = ddCommand(130, "write", revision, {}, {});
        const HartCommandDefinition read = ddCommand(131, "read", revision, {}, {damping});
        const HartReadbackVerdict verdict = verifyReadback(a, write, QByteArray(), read, QByteArray());
        QVERIFY(verdict.verified);
        QCOMPARE(verdict.message, QStringLiteral("同修订 DD 目标字段字节一致；其他副作用未验证。"));
    }

    void verifyDdPlacedFieldsAndAssignment()
    {
        // The same variable twice in the request takes two response fields in order; the
        // response field sits at an explicit offset behind bytes the write does not carry.
        HartPayloadField placedDamping = damping;
        // The response bytes AAAA BBBB CCCC fill bytes 0 to 5, so the placed field reads bytes 6
        // to 9. The next field without an offset follows at 10 to 13. On the write side, the two
        // fields sit at 0 to 3 and 4 to 7.
        placedDamping.byteOffset = 6;
        HartPayloadField secondDamping = damping;
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping, damping}, {});
        const HartCommandDefinition read = ddCommand(131, "read", revision, {}, {placedDamping, secondDamping});
        const HartCommandRiskAssessment a = assessCommandRisk(write, {read});
        QCOMPARE(a.readbackCommand, 131);
        const QByteArray written = QByteArray::fromHex("3F800000 40000000");
        // The first written variable is paired with the first matching response field and the
        // second with the second, not by searching for equal bytes.
        QVERIFY(verifyReadback(a, write, written, read, QByteArray::fromHex("AAAA BBBB CCCC 3F800000 40000000")).verified);
        const HartReadbackVerdict swapped =
            verifyReadback(a, write, written, read, QByteArray::fromHex("AAAA BBBB CCCC 40000000 3F800000"));
        QVERIFY(!swapped.verified);
        QCOMPARE(swapped.message, QStringLiteral("字段 damping标签 回读不一致：期望 3F 80 00 00，实际 40 00 00 00。"));
        // Twelve bytes of response: the second field would end at byte 14.
        const HartReadbackVerdict cut =
            verifyReadback(a, write, written, read, QByteArray::fromHex("AAAA BBBB CCCC 3F800000 4000"));
        QVERIFY(!cut.verified);
        QCOMPARE(cut.message, QStringLiteral("字段 damping标签 缺少完整的写入或回读字节。"));
    }

    void verifyDdFieldMissingInReadback()
    {
        const HartCommandDefinition write = ddCommand(130, "write", revision, {damping}, {});
        const HartCommandDefinition read = ddCommand(131, "read", revision, {}, {damping});
        const HartCommandRiskAssessment a = assessCommandRisk(write, {read});
        // The read-back definition no longer returns damping, so the field counts as missing bytes
        // rather than as a mismatch.
        HartCommandDefinition changed = read;
        changed.responseFields = {upper};
        const HartReadbackVerdict verdict =
            verifyReadback(a, write, QByteArray::fromHex("3F800000"), changed, QByteArray::fromHex("3F800000"));
        QVERIFY(!verdict.verified);
        QCOMPARE(verdict.message, QStringLiteral("字段 damping标签 缺少完整的写入或回读字节。"));
    }

    // Fields without an offset start at the running end of the fields before them. A zero length
    // advances that end by one byte but yields nothing itself. An index out of range, a span past
    // the end, or a huge offset or length gives not-found and empty bytes.
    void fieldExtraction_data()
    {
        QTest::addColumn<QList<HartPayloadField>>("fields");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray payload = QByteArray::fromHex("0102030405060708090A");
        QTest::newRow("index below") << QList<HartPayloadField>{damping} << -1 << payload << false << QByteArray();
        QTest::newRow("index above") << QList<HartPayloadField>{damping} << 1 << payload << false << QByteArray();
        QTest::newRow("second follows first") << QList<HartPayloadField>{damping, upper} << 1 << payload << true
                                              << QByteArray::fromHex("05060708");
        HartPayloadField unknownLength = field(1, "u", 0);
        QTest::newRow("unknown length counts one byte") << QList<HartPayloadField>{unknownLength, upper} << 1 << payload
                                                        << true << QByteArray::fromHex("02030405");
        QTest::newRow("unknown length yields nothing") << QList<HartPayloadField>{unknownLength} << 0 << payload << false
                                                       << QByteArray();
        HartPayloadField placed = upper;
        placed.byteOffset = 6;
        QTest::newRow("explicit offset") << QList<HartPayloadField>{placed} << 0 << payload << true
                                         << QByteArray::fromHex("0708090A");
        HartPayloadField overlapping = field(2, "o", 2);
        overlapping.byteOffset = 0;
        // damping ends at byte 4, and overlapping, placed at 0, ends at 2. The running end stays
        // 4, so upper reads bytes 4 to 7.
        QTest::newRow("running end keeps the largest")
            << QList<HartPayloadField>{damping, overlapping, upper} << 2 << payload << true << QByteArray::fromHex("05060708");
        placed.byteOffset = 7;
        // Offset 7 plus length 4 would end at 11, past the 10-byte payload.
        QTest::newRow("past the end") << QList<HartPayloadField>{placed} << 0 << payload << false << QByteArray();
        placed.byteOffset = INT_MAX;
        QTest::newRow("huge offset") << QList<HartPayloadField>{placed} << 0 << payload << false << QByteArray();
        HartPayloadField huge = field(3, "h", INT_MAX);
        QTest::newRow("huge length then field") << QList<HartPayloadField>{huge, upper} << 1 << payload << false
                                                << QByteArray();
        HartPayloadField bits = field(4, "b", 2);
        bits.bitMask = 0x0FF0;
        bits.bitShift = 4;
        // 0xABCD & 0x0FF0 = 0x0BC0, and shifting right by 4 gives 0x00BC. The result keeps the
        // field's two-byte width.
        QTest::newRow("bit field over two bytes") << QList<HartPayloadField>{bits} << 0 << QByteArray::fromHex("ABCD") << true
                                                  << QByteArray::fromHex("00BC");
        bits.bitShift = -60; // taken modulo 64
        // A shift of -60 gives exactly the same result as a shift of 4.
        QTest::newRow("negative shift") << QList<HartPayloadField>{bits} << 0 << QByteArray::fromHex("ABCD") << true
                                        << QByteArray::fromHex("00BC");
        HartPayloadField wide = field(5, "w", 10);
        wide.bitMask = 0xFF;
        // Masking the 10-byte value with 0xFF leaves only the last byte, 0x0A, which is written
        // back at the full 10-byte width with zeros in front.
        QTest::newRow("bit field over ten bytes") << QList<HartPayloadField>{wide} << 0 << payload << true
                                                  << QByteArray::fromHex("0000000000000000000A");
    }

    void fieldExtraction()
    {
        QFETCH(QList<HartPayloadField>, fields);
        QFETCH(int, index);
        QFETCH(QByteArray, payload);
        QFETCH(bool, found);
        QFETCH(QByteArray, bytes);
        // The flag starts as the opposite of the expected value, so a call that never sets it is
        // detected.
        bool wasFound = !found;
        QCOMPARE(extractFieldBytes(fields, index, payload, &wasFound).toHex(' '), bytes.toHex(' '));
        QCOMPARE(wasFound, found);
        // The overload without the flag pointer returns the same bytes.
        QCOMPARE(extractFieldBytes(fields, index, payload), bytes);
    }

    void sequenceSummary()
    {
        // An empty sequence cannot be shown to be harmless, so it is treated as highest risk with
        // no plan.
        const HartCommandRiskAssessment empty = summarizeSequenceRisk({});
        QCOMPARE(empty.riskClass, int(HartWriteRisk::UnknownOrIrreversible));
        QVERIFY(empty.highRisk && !empty.verifiable && !empty.hasReadbackPlan());
        QCOMPARE(empty.explanation, QStringLiteral("操作序列为空，无法证明其安全性。"));

        const HartCommandRiskAssessment write = assessCommandRisk(builtin(34), {});
        // A single write keeps its own read-back command and basis.
        const HartCommandRiskAssessment single = summarizeSequenceRisk({write});
        QCOMPARE(single.readbackCommand, 15);
        QCOMPARE(single.readbackBasis, write.readbackBasis);
        QVERIFY(single.readbackRequired && single.verifiable);
        QCOMPARE(single.explanation, QStringLiteral("操作序列包含 1 条非只读命令；整体按最高风险“组态写入”处理。"));

        const HartCommandRiskAssessment read = assessCommandRisk(builtin(3), {});
        // The summary takes the highest class in the sequence. The text counts only non-read
        // commands, here 1.
        const HartCommandRiskAssessment mixed = summarizeSequenceRisk({read, assessCommandRisk(builtin(43), {})});
        QCOMPARE(mixed.riskClass, int(HartWriteRisk::CalibrationAdjustment));
        QVERIFY(mixed.modifiesDevice && mixed.highRisk && !mixed.verifiable);
        QCOMPARE(mixed.explanation, QStringLiteral("操作序列包含 1 条非只读命令；整体按最高风险“校准/调整”处理。"));

        // With more than one entry, the concrete read-back command, kind, key and basis are
        // cleared, while readbackRequired and verifiable remain true.
        const HartCommandRiskAssessment pair = summarizeSequenceRisk({write, read});
        QCOMPARE(pair.readbackCommand, -1);
        QCOMPARE(pair.readbackKind, int(HartReadbackKind::None));
        QVERIFY(pair.readbackKey.isEmpty() && pair.readbackBasis.isEmpty());
        QVERIFY(pair.readbackRequired && pair.verifiable);

        // Only reads give class 0 and the read-only text.
        const HartCommandRiskAssessment reads = summarizeSequenceRisk({read, read});
        QCOMPARE(reads.riskClass, int(HartWriteRisk::ReadOnly));
        QVERIFY(!reads.modifiesDevice);
        QCOMPARE(reads.explanation, QStringLiteral("操作序列只包含读取命令。"));
    }

    void riskTexts()
    {
        QCOMPARE(riskClassText(0), QStringLiteral("只读"));
        QCOMPARE(riskClassText(1), QStringLiteral("组态写入"));
        QCOMPARE(riskClassText(2), QStringLiteral("影响过程/通信"));
        QCOMPARE(riskClassText(3), QStringLiteral("校准/调整"));
        QCOMPARE(riskClassText(4), QStringLiteral("未知或不可逆操作"));
        // Any value outside 0 to 3, whether 7 or -1, gives the text for unknown or irreversible
        // operations.
        QCOMPARE(riskClassText(7), QStringLiteral("未知或不可逆操作"));
        QCOMPARE(riskClassText(-1), QStringLiteral("未知或不可逆操作"));
    }

    void unattendedRuns()
    {
        HartCommandRiskAssessment a;
        a.riskClass = int(HartWriteRisk::ReadOnly);
        // A read-only assessment may run unattended whatever the flag is.
        QVERIFY(a.allowsUnattendedRun(false));
        QVERIFY(a.allowsUnattendedRun(true));
        a = assessCommandRisk(builtin(17), {});
        // A configuration write runs unattended only when the flag is true. A process command like
        // 40 never does.
        QVERIFY(!a.allowsUnattendedRun(false));
        QVERIFY(a.allowsUnattendedRun(true));
        a = assessCommandRisk(builtin(40), {});
        QVERIFY(!a.allowsUnattendedRun(false));
        QVERIFY(!a.allowsUnattendedRun(true));
    }

    void fieldLines()
    {
        HartPayloadField pressure = field(0x1A2B, "pressure", 2, "INTEGER");
        pressure.labelZh = "压力";
        pressure.unitsText = " kPa ";
        HartPayloadField plain = field(0, "mode", 1, "ENUMERATED");
        plain.labelZh = "模式";
        const HartCommandDefinition command = ddCommand(130, "write", revision, {pressure, plain}, {});
        // Each line is the label, then " · variable 0x" and the item id when it is non-zero, then
        // the value's hex, then the trimmed units if present. Fields take their bytes in order, so
        // the one-byte mode field gets 0x0C.
        QCOMPARE(requestFieldLines(command, QByteArray::fromHex("0A0B0C")),
                 (QStringList{QStringLiteral("压力 · variable 0x1A2B：0x0A0B · 单位 kPa"), QStringLiteral("模式：0x0C")}));
        // When the payload runs out, the field shows an insufficient-bytes text instead of a
        // value.
        QCOMPARE(requestFieldLines(command, QByteArray::fromHex("0A0B")),
                 (QStringList{QStringLiteral("压力 · variable 0x1A2B：0x0A0B · 单位 kPa"), QStringLiteral("模式：载荷字节不足")}));
        // The builtin definition of command 17 produces no field lines.
        QVERIFY(requestFieldLines(builtin(17), sequence(24)).isEmpty());
    }

    void deviceKeys()
    {
        // Numeric parts compare without their leading zeros, text compares trimmed and without
        // regard to case, and different numbers stay different.
        QVERIFY(sameDdDeviceKey("12/3", "0012/0003"));
        QVERIFY(sameDdDeviceKey(" Rev-A ", "rev-a"));
        QVERIFY(!sameDdDeviceKey("12/3", "12/4"));
    }
};

QTEST_GUILESS_MAIN(TestHartWriteSafety)
#include "tst_hartwritesafety.moc"
