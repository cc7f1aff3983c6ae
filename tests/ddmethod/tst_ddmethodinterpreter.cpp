/*
 * Drives DdMethodInterpreter with method source text, scripted host callbacks and HART reply
 * frames, then checks the finished signal, log lines, colours, locals and sent payloads. The Run
 * helper owns one interpreter and connects its logLine and finished signals into lists. It
 * installs callbacks that record each request and answer from public fields. Its onCallback,
 * onSend, onLog and onFinished hooks let a test cancel, restart or destroy the interpreter from
 * inside a callback. A send leaves the run waiting until respond or handleCommandResponse resumes
 * it; other steps run synchronously inside start. Timer waits are forced by restarting
 * responseTimer or stepTimer with a zero interval and waiting on a QSignalSpy.
 */
#include "ddmethod/ddmethodinterpreter.h"
#include "ddmethod/ddmethodlimits.h"
#include "hart/hartframedecoder.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"
#include "tests/support/hartfielddevice.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// Registers these types with the meta-type system so QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(HartCommandDefinition)
Q_DECLARE_METATYPE(QList<HartPayloadField>)

using Interpreter = DdMethodInterpreter;
using Step = DdMethodInterpreter::Step;

namespace {

// Colour string the interpreter attaches to failure lines. Tests compare colors.last() with it,
// while ordinary lines carry an empty colour.
const QString kRed = QStringLiteral("#C42B1C");
// Five-byte long address placed in every reply frame built here. No test compares it, so its bytes
// carry no meaning for the assertions.
const QByteArray kLongAddress = QByteArray::fromHex("A6E2A70C1D");

// Builds one request field. The name becomes "v<id>", which is the text encoding failures quote,
// e.g. "字段 v7（UNSIGNED）". itemId is qint32, so field(-1) holds the same 32 bits as variable id
// 4294967295.
HartPayloadField field(qint32 itemId, const QString &type = QStringLiteral("UNSIGNED"), int length = 1)
{
    HartPayloadField f;
    f.itemId = itemId;
    f.name = QStringLiteral("v%1").arg(itemId);
    f.typeName = type;
    f.byteLength = length;
    return f;
}

// Builds a sendable command template. defaultRequest is the payload that goes out when no DD
// writes are pending, as the AB, FF and EE cases show.
HartCommandDefinition command(int number, const QList<HartPayloadField> &fields = {},
                              const QByteArray &defaultRequest = QByteArray())
{
    HartCommandDefinition definition;
    definition.id = QStringLiteral("dd:test:%1").arg(number);
    definition.title = QStringLiteral("命令 %1").arg(number);
    definition.commandNumber = number;
    definition.requestFields = fields;
    definition.defaultRequest = defaultRequest;
    definition.sendable = true;
    return definition;
}

// Response bytes as a device writes them, cut into frames by the real decoder.
QList<HartFrame> decoded(const QByteArray &bytes)
{
    // A fresh decoder per call, so no partial bytes carry over from one test's frames to the next.
    HartFrameDecoder decoder;
    return decoder.feed(bytes);
}

// Builds a device acknowledgement. Its data starts with the response code, then a zero second
// status byte. Commands above 255 use command byte 31 followed by the number in two big-endian
// bytes; for 1024 that is 31, 0x04, 0x00. 0x86 is the long-frame acknowledgement delimiter, and
// rows pass 0x81 and 0x82 for burst and request frames.
QByteArray ackBytes(int commandNumber, quint8 responseCode, quint8 delimiter = 0x86)
{
    QByteArray data;
    data.append(char(responseCode));
    data.append(char(0));
    quint8 commandByte = quint8(commandNumber);
    if (commandNumber > 255) {
        commandByte = 31;
        data += char(commandNumber >> 8);
        data += char(commandNumber & 0xFF);
    }
    return HartFieldDevice::buildFrame(delimiter, kLongAddress, commandByte, data);
}

// Wraps source text into a DdMethod. The name shows up in the start and completion lines, such as
// "方法 m 执行完成".
DdMethod methodOf(const QString &source, const QString &name = QStringLiteral("m"))
{
    DdMethod method;
    method.name = name;
    method.sourceText = source;
    return method;
}

// One interpreter with scripted callbacks that record what they were asked.
class Run
{
public:
    // Both connections use the interpreter as context object. When a test destroys the
    // interpreter, the handlers go with it and nothing more is recorded.
    Run()
        : interpreter(std::make_unique<Interpreter>())
    {
        QObject::connect(interpreter.get(), &Interpreter::logLine, interpreter.get(),
                         [this](const QString &line, const QString &color) {
                             // lines and colors are appended together, so the same index in both
                             // lists refers to one log line.
                             lines.append(line);
                             colors.append(color);
                             if (onLog)
                                 onLog(line);
                         });
        QObject::connect(interpreter.get(), &Interpreter::finished, interpreter.get(),
                         [this](bool ok, const QString &message) {
                             // Each finished emission adds one (ok, message) pair. Tests compare
                             // the whole list to prove a run ends exactly once.
                             ends.append({ok, message});
                             if (onFinished)
                                 onFinished();
                         });
    }

    // Installs every host callback. Lookup, read, select, input and confirm record a line in
    // asked; send records into sent instead, and dictionary lookups record nothing. Answers come
    // from the public fields, so a test sets them before start.
    void installAll()
    {
        // Unknown numbers yield a default-constructed HartCommandDefinition, which the interpreter
        // reports as a missing template.
        interpreter->setCommandLookup([this](int number) {
            asked.append(QStringLiteral("lookup %1").arg(number));
            return commands.value(number);
        });
        interpreter->setSendCommand([this](const HartCommandDefinition &definition, const QByteArray &payload, QString *error) {
            // The send is recorded before the hook runs, so a test that cancels or destroys from
            // onSend still sees this one entry.
            sent.append({definition.commandNumber, payload});
            if (onSend)
                onSend();
            // With sendAccepts false the error text is filled in. An empty sendError makes the
            // interpreter fall back to its own "发送 CMD n 失败" message.
            if (!sendAccepts)
                *error = sendError;
            return sendAccepts;
        });
        interpreter->setReadVariableValue([this](quint32 id) -> std::optional<double> {
            asked.append(QStringLiteral("read %1").arg(id));
            if (onCallback)
                onCallback();
            // Ids without a stored value answer nullopt, which the interpreter treats as a failed
            // read.
            if (!values.contains(id))
                return std::nullopt;
            return values.value(id);
        });
        interpreter->setSelectFromList([this](const QString &prompt, const QList<QString> &options, int current) {
            // Records prompt, options joined with '|' and the current index, e.g. "select Pick
            // [A|B|C] 0".
            asked.append(QStringLiteral("select %1 [%2] %3").arg(prompt, options.join(QLatin1Char('|'))).arg(current));
            if (onCallback)
                onCallback();
            // selection defaults to nullopt, which the interpreter treats as the user cancelling
            // the choice.
            return selection;
        });
        interpreter->setInputVariableValue([this](const QString &prompt, quint32 id) {
            asked.append(QStringLiteral("input %1 %2").arg(prompt).arg(id));
            if (onCallback)
                onCallback();
            // input also defaults to nullopt, so an unset input cancels the prompt.
            return input;
        });
        // Missing indexes give an empty string. The acknowledgement rows show the interpreter then
        // shows the literal_string call text itself.
        interpreter->setDictionaryString([this](int index) { return dictionary.value(index); });
        interpreter->setConfirmOperation([this](const QString &title, const QString &text) {
            asked.append(QStringLiteral("confirm %1: %2").arg(title, text));
            if (onCallback)
                onCallback();
            // true lets the run continue; false ends it with ok false.
            return confirms;
        });
    }

    // Every callback answers so that any step can reach it: command 3, choice 0, value 1.
    void answerEverything()
    {
        installAll();
        commands.insert(3, command(3));
        selection = 0;
        input = 1;
        // Variable 7 answers 1, so the _ivar_value(7) row of addCallbackRows reads a value instead
        // of failing.
        values.insert(7, 1);
    }

    void start(const QString &source, const QString &name = QStringLiteral("m"))
    {
        // Returns once the run has ended or reached a step that waits on a reply or a timer.
        interpreter->start(methodOf(source, name));
    }

    void respond(int commandNumber, quint8 responseCode = 0)
    {
        // Builds the acknowledgement, decodes it and requires exactly one frame before handing it
        // to the interpreter, as a device reply after send would arrive.
        const QList<HartFrame> frames = decoded(ackBytes(commandNumber, responseCode));
        QCOMPARE(frames.size(), 1);
        interpreter->handleCommandResponse(frames.first());
    }

    // Keeps, in log order, the lines that contain the given text.
    QStringList linesWith(const QString &part) const { return lines.filter(part); }

    // Held in a unique_ptr so destroyedInsideCallback can reset it while a callback is still
    // running.
    std::unique_ptr<Interpreter> interpreter;
    QStringList lines;
    QStringList colors;
    QList<QPair<bool, QString>> ends;
    QStringList asked;
    QHash<int, HartCommandDefinition> commands;
    QList<QPair<int, QByteArray>> sent;
    bool sendAccepts = true;
    QString sendError;
    QHash<quint32, double> values;
    std::optional<int> selection;
    std::optional<double> input;
    QHash<int, QString> dictionary;
    bool confirms = true;
    // onCallback runs inside the read, select, input and confirm callbacks after the request is
    // recorded. onSend runs inside send, onLog for each log line and onFinished after each ends
    // entry.
    std::function<void()> onCallback;
    std::function<void()> onSend;
    std::function<void(const QString &)> onLog;
    std::function<void()> onFinished;
};

using Ends = QList<QPair<bool, QString>>;

// METHODs whose second step is reached only through a callback of the first.
void addCallbackRows()
{
    // In each row the first statement reaches one host callback (confirm, select, input, read or
    // send) before a second statement that would send command 3. A hook on that callback therefore
    // fires while work is still left.
    QTest::addColumn<QString>("source");
    QTest::newRow("acknowledge") << R"(ACKNOWLEDGE("go"); send(3);)";
    QTest::newRow("selection") << R"(x = SELECT_FROM_LIST("p", "a;b"); send(3);)";
    QTest::newRow("input") << "_get_dev_var_value(p, 0, 7); send(3);";
    QTest::newRow("read") << "x = _ivar_value(7); send(3);";
    // Here the first send is itself the callback that the hooks intercept.
    QTest::newRow("send") << "send(3); send(3);";
}


} // namespace

// Table-driven test class. Each _data function fills rows that the same-named slot fetches with
// QFETCH.
class TestDdMethodInterpreter : public QObject
{
    Q_OBJECT

private slots:
    void responseTimeoutIsClamped_data();
    void responseTimeoutIsClamped();
    void localsRunSynchronously();
    void startRefusals_data();
    void startRefusals();
    void sendWaitsForItsAcknowledgement();
    void otherFramesAreIgnored_data();
    void otherFramesAreIgnored();
    void extendedCommandResponse();
    void pendingWritesBecomePayload_data();
    void pendingWritesBecomePayload();
    void transactionDiscardsPendingWrites();
    void sendFailures_data();
    void sendFailures();
    void responseTimeout();
    void delays();
    void delayLimit_data();
    void delayLimit();
    void cancelWhileDelaying();
    void selection_data();
    void selection();
    void valueInput();
    void deviceReads_data();
    void deviceReads();
    void acknowledgements_data();
    void acknowledgements();
    void loopLimit_data();
    void loopLimit();
    void stepBudget();
    void evaluationBudget_data();
    void evaluationBudget();
    void switches_data();
    void switches();
    void processAbort_data();
    void processAbort();
    void maskedComparisonWithoutBits_data();
    void maskedComparisonWithoutBits();
    void stepFailures_data();
    void stepFailures();
    void jumpTargetsOutsideTheSteps_data();
    void jumpTargetsOutsideTheSteps();
    void startWhileWaiting();
    void cancelWhileIdle();
    void cancelInsideCallback_data();
    void cancelInsideCallback();
    void startInsideCallback_data();
    void startInsideCallback();
    void destroyedInsideCallback_data();
    void destroyedInsideCallback();
    void callbackReplacedWhileRunning();
    void startFromFinishedHandler();
    void runnableRealisticSource();
};

void TestDdMethodInterpreter::responseTimeoutIsClamped_data()
{
    // The rows show the clamp. 1 rises to 500, so positive values below 500 become 500. Zero and
    // negatives become 0, which means no timeout, as sendWaitsForItsAcknowledgement checks. Values
    // of 500 or more are kept.
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("stored");
    QTest::newRow("one") << 1 << 500;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("five hundred") << 500 << 500;
    QTest::newRow("longer") << 700 << 700;
}

void TestDdMethodInterpreter::responseTimeoutIsClamped()
{
    QFETCH(int, ms);
    QFETCH(int, stored);
    Interpreter interpreter;
    // A fresh interpreter starts with a 4000 ms response timeout.
    QCOMPARE(interpreter.responseTimeoutMs, 4000);
    interpreter.setResponseTimeoutMs(ms);
    QCOMPARE(interpreter.responseTimeoutMs, stored);
}

void TestDdMethodInterpreter::localsRunSynchronously()
{
    Run run;
    // With no send, callback or delay, the whole run finishes inside start. The step count is 4
    // because the declaration with "int" is one assignment step. y = 1 * 2 = 2, and += 3 gives 5.
    run.start(QStringLiteral("int x = 5; x = 1; y = x * 2; y += 3;"), QStringLiteral("calc"));
    QVERIFY(!run.interpreter->isRunning());
    QCOMPARE(run.ends, Ends({{true, "方法 calc 执行完成"}}));
    QCOMPARE(run.lines, QStringList({"开始运行方法 calc（4 步）", "方法 calc 执行完成"}));
    QCOMPARE(run.colors, QStringList({"", ""}));
    QCOMPARE(run.interpreter->locals.value(QStringLiteral("y")), 5.0);
    // The type keyword of the declaration is not stored as a local.
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("int")));
}

void TestDdMethodInterpreter::startRefusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("callbacks");
    QTest::addColumn<QString>("message");

    QTest::newRow("unsupported") << "x = 1; foo(); send(3);" << true << "METHOD 未通过安全校验，已禁止真实发送：尚未支持语句：foo()";
    QTest::newRow("empty") << "// nothing" << true << "METHOD 未通过安全校验，已禁止真实发送：方法无可用语句";
    QTest::newRow("read without callback") << "x = _ivar_value(1); send(3);" << false
                                           << "METHOD 需要读取设备变量，但变量值回调未配置";
    QTest::newRow("select without callback") << "x = SELECT_FROM_LIST(\"p\", \"a;b\"); send(3);" << false
                                             << "METHOD 需要选择列表，但选择回调未配置";
    QTest::newRow("input without callback") << "_get_dev_var_value(\"p\", 0, 7); send(3);" << false
                                            << "METHOD 需要设备变量输入，但输入回调未配置";
    // This source both needs the missing select callback and has an unsupported statement. The
    // safety message wins, so the statement check runs before the callback check.
    QTest::newRow("safety before callbacks") << "x = SELECT_FROM_LIST(\"p\", \"a;b\"); foo();" << false
                                             << "METHOD 未通过安全校验，已禁止真实发送：尚未支持语句：foo()";
}

void TestDdMethodInterpreter::startRefusals()
{
    QFETCH(QString, source);
    QFETCH(bool, callbacks);
    QFETCH(QString, message);
    Run run;
    run.commands.insert(3, command(3));
    // Without installAll only a send callback exists, so the missing-callback rows reach their own
    // refusals. Anything actually sent would show up in sent as -1.
    if (callbacks)
        run.installAll();
    else
        run.interpreter->setSendCommand([&run](const HartCommandDefinition &, const QByteArray &, QString *) {
            run.sent.append({-1, QByteArray()});
            return true;
        });
    run.start(source);
    // A refusal emits finished once with ok false and logs only the red message, with no start
    // line.
    QCOMPARE(run.ends, Ends({{false, message}}));
    QCOMPARE(run.lines, QStringList{message});
    QCOMPARE(run.colors, QStringList{kRed});
    QVERIFY(run.sent.isEmpty());
    QVERIFY(!run.interpreter->isRunning());
}

void TestDdMethodInterpreter::sendWaitsForItsAcknowledgement()
{
    Run run;
    run.installAll();
    // No writes are pending, so the send carries the template's default request AB unchanged.
    run.commands.insert(3, command(3, {field(7)}, QByteArray::fromHex("AB")));
    // Zero disables the response timeout, so the run waits with responseTimer stopped.
    run.interpreter->setResponseTimeoutMs(0);
    run.start(QStringLiteral("send(3); x = 1;"));
    QVERIFY(run.interpreter->isRunning());
    QVERIFY(run.ends.isEmpty());
    QCOMPARE(run.sent, (QList<QPair<int, QByteArray>>{{3, QByteArray::fromHex("AB")}}));
    QCOMPARE(run.lines.last(), QStringLiteral("已发送 CMD 3（命令 3）"));
    QVERIFY(!run.interpreter->responseTimer.isActive());

    // Response code 0 lets the run go on to x = 1 and finish.
    run.respond(3, 0);
    QCOMPARE(run.ends, Ends({{true, "方法 m 执行完成"}}));
    QCOMPARE(run.linesWith("收到"), QStringList{"收到 CMD 3 响应码 0"});
    // Late frames after the end change nothing.
    run.respond(3, 0);
    QCOMPARE(run.ends.size(), 1);
}

void TestDdMethodInterpreter::otherFramesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("other command") << ackBytes(4, 0);
    QTest::newRow("burst frame") << ackBytes(3, 0, 0x81);
    QTest::newRow("request frame") << HartFieldDevice::buildFrame(0x82, kLongAddress, 3, {});
    // Flipping the lowest bit of the last byte breaks only the check byte. The decoder still
    // yields one frame, so the interpreter itself must reject it.
    QByteArray bad = ackBytes(3, 0);
    bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x01);
    QTest::newRow("bad check byte") << bad;
}

void TestDdMethodInterpreter::otherFramesAreIgnored()
{
    QFETCH(QByteArray, bytes);
    Run run;
    run.installAll();
    run.commands.insert(3, command(3));
    run.start(QStringLiteral("send(3);"));
    const QList<HartFrame> frames = decoded(bytes);
    QCOMPARE(frames.size(), 1);
    run.interpreter->handleCommandResponse(frames.first());
    // Each ignored frame leaves the run waiting and logs nothing containing "收到".
    QVERIFY(run.interpreter->isRunning());
    QVERIFY(run.interpreter->waitingForResponse);
    QVERIFY(run.linesWith("收到").isEmpty());

    // An acknowledgement without data bytes counts as response code 0.
    const QList<HartFrame> empty = decoded(HartFieldDevice::buildFrame(0x86, kLongAddress, 3, {}));
    QCOMPARE(empty.size(), 1);
    run.interpreter->handleCommandResponse(empty.first());
    QCOMPARE(run.linesWith("收到"), QStringList{"收到 CMD 3 响应码 0"});
    QCOMPARE(run.ends, Ends({{true, "方法 m 执行完成"}}));
}

void TestDdMethodInterpreter::extendedCommandResponse()
{
    Run run;
    run.installAll();
    run.commands.insert(1024, command(1024));
    // status[0] holds the latest response code. Code 9 makes !status[0] false, so the abort is
    // skipped and x = 1 finishes the run.
    run.start(QStringLiteral("send(1024); if (!status[0]) { process_abort(); } x = 1;"));
    run.respond(31, 0); // command 31 without an extended number is another command
    QVERIFY(run.interpreter->isRunning());
    // Only a frame with byte 31 and the extended number 1024 matches the awaited command.
    run.respond(1024, 9);
    QCOMPARE(run.linesWith("收到"), QStringList{"收到 CMD 1024 响应码 9"});
    QCOMPARE(run.ends, Ends({{true, "方法 m 执行完成"}}));
}

void TestDdMethodInterpreter::pendingWritesBecomePayload_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<HartPayloadField>>("fields");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("failure");

    // Any difference between the pending write ids and the template's request fields refuses the
    // send with this message.
    const QString mismatch = QStringLiteral("CMD 130 的 DD 请求字段与 METHOD 赋值不完整匹配，已禁止发送");
    QTest::newRow("one field") << "_iassign(7, 1); send(130);" << QList<HartPayloadField>{field(7)} << "01" << "";
    // Field 7 (UNSIGNED, 1 byte) takes 0x10 | 2 = 0x12, and field 8 (FLOAT, 4 bytes) takes 2.5 as
    // big-endian IEEE 754, 40 20 00 00. Bytes follow the field list, not the order of the
    // assignments.
    QTest::newRow("two fields in field order") << "_fassign(8, 2.5); _iassign(7, 0x10 | 2); send(130);"
                                               << QList<HartPayloadField>{field(7), field(8, "FLOAT", 4)} << "12 40 20 00 00"
                                               << "";
    QTest::newRow("later assignment replaces") << "_iassign(7, 1); _iassign(7, 9); send(130);"
                                               << QList<HartPayloadField>{field(7)} << "09" << "";
    // -1 in a qint32 field id matches the unsigned variable 4294967295, so the value 5 fills that
    // field.
    QTest::newRow("id above 2^31") << "_iassign(4294967295, 5); send(130);" << QList<HartPayloadField>{field(-1)} << "05" << "";
    // run.input is set to 42, which encodes as the single byte 0x2A.
    QTest::newRow("input value") << "_get_dev_var_value(\"p\", 0, 7); send(130);" << QList<HartPayloadField>{field(7)} << "2A"
                                 << "";
    QTest::newRow("extra pending value") << "_iassign(7, 1); _fassign(8, 2); send(130);" << QList<HartPayloadField>{field(7)}
                                         << "" << mismatch;
    QTest::newRow("field without a value") << "_iassign(7, 1); send(130);" << QList<HartPayloadField>{field(7), field(8)} << ""
                                           << mismatch;
    // Field id 0 names no variable, so even a write to id 0 does not match it.
    QTest::newRow("field without a variable") << "_iassign(0, 1); send(130);" << QList<HartPayloadField>{field(0)} << ""
                                              << mismatch;
    QTest::newRow("no request fields") << "_iassign(7, 1); send(130);" << QList<HartPayloadField>{} << "" << mismatch;
    QTest::newRow("value the field cannot hold") << "_iassign(7, 2.5); send(130);" << QList<HartPayloadField>{field(7)} << ""
                                                 << "CMD 130 无法编码 METHOD 请求载荷：字段 v7（UNSIGNED）的输入无法解析：2.5";
}

void TestDdMethodInterpreter::pendingWritesBecomePayload()
{
    QFETCH(QString, source);
    QFETCH(QList<HartPayloadField>, fields);
    QFETCH(QString, payload);
    QFETCH(QString, failure);
    Run run;
    run.installAll();
    run.input = 42;
    // Every matched row expects bytes other than the default FF, so a passing row shows the
    // payload was built from the pending writes.
    run.commands.insert(130, command(130, fields, QByteArray::fromHex("FF")));
    run.start(source);
    if (!failure.isEmpty()) {
        QCOMPARE(run.ends, Ends({{false, failure}}));
        QVERIFY(run.sent.isEmpty());
        return;
    }
    QCOMPARE(run.sent.size(), 1);
    // toHex(' ') upper-cased gives text such as "12 40 20 00 00" to compare with the row.
    QCOMPARE(QString::fromLatin1(run.sent.first().second.toHex(' ').toUpper()), payload);
    // A successful send consumes the pending writes.
    QVERIFY(run.interpreter->pendingDdWrites.isEmpty());
    // Every successful row logs at least one pending write or input line.
    QVERIFY(run.linesWith("DD 待写").size() + run.linesWith("DD 输入变量").size() >= 1);
}

void TestDdMethodInterpreter::transactionDiscardsPendingWrites()
{
    Run run;
    run.installAll();
    run.commands.insert(130, command(130, {field(7)}, QByteArray::fromHex("EE")));
    // send_command_trans sends its transaction byte 05 in place of a field payload and drops the
    // pending write to 7. The reply to 130 is needed before the second send can run.
    run.start(QStringLiteral("_iassign(7, 1); send_command_trans(130, 5); send(130);"));
    QCOMPARE(run.linesWith("DD 待写"), QStringList{"DD 待写integer变量 7 := 1"});
    QCOMPARE(run.lines.last(), QStringLiteral("已发送 CMD 130（DD 厂商事务），事务载荷 05"));
    run.respond(130);
    // The second send finds nothing pending and sends the template's default request.
    QCOMPARE(run.sent, (QList<QPair<int, QByteArray>>{{130, QByteArray::fromHex("05")}, {130, QByteArray::fromHex("EE")}}));
}

void TestDdMethodInterpreter::sendFailures_data()
{
    QTest::addColumn<bool>("callbacks");
    QTest::addColumn<HartCommandDefinition>("definition");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");

    HartCommandDefinition browseOnly = command(9);
    browseOnly.sendable = false;
    HartCommandDefinition noNumber = command(9);
    noNumber.commandNumber = -1;
    // With no callbacks installed, the missing send callback is reported even though a template
    // for 9 is in the table.
    QTest::newRow("no callbacks") << false << command(9) << "" << "发送回调未配置";
    // A default-constructed template and one with command number -1 are both reported as not
    // found.
    QTest::newRow("no template") << true << HartCommandDefinition() << "" << "未找到 CMD 9 的命令模板";
    QTest::newRow("no command number") << true << noNumber << "" << "未找到 CMD 9 的命令模板";
    QTest::newRow("browse only") << true << browseOnly << "" << "CMD 9 仅供浏览，无法发送";
    QTest::newRow("refused with reason") << true << command(9) << "HART 传输未连接" << "HART 传输未连接";
    QTest::newRow("refused without reason") << true << command(9) << "" << "发送 CMD 9 失败";
}

void TestDdMethodInterpreter::sendFailures()
{
    QFETCH(bool, callbacks);
    QFETCH(HartCommandDefinition, definition);
    QFETCH(QString, error);
    QFETCH(QString, message);
    Run run;
    if (callbacks)
        run.installAll();
    run.commands.insert(9, definition);
    // Every row ends with this send failing, through a missing callback, a bad template or the
    // refusal set here.
    run.sendAccepts = false;
    run.sendError = error;
    run.start(QStringLiteral("x = 1; send(9); y = 2;"));
    QCOMPARE(run.ends, Ends({{false, message}}));
    QCOMPARE(run.colors.last(), kRed);
    // The step after the failed send never runs.
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("y")));
}

void TestDdMethodInterpreter::responseTimeout()
{
    Run run;
    run.installAll();
    run.commands.insert(3, command(3));
    // A nonzero timeout arms responseTimer with that interval when the send goes out.
    run.interpreter->setResponseTimeoutMs(700);
    run.start(QStringLiteral("send(3);"));
    QVERIFY(run.interpreter->responseTimer.isActive());
    QCOMPARE(run.interpreter->responseTimer.interval(), 700);
    // Restarting with a zero interval fires the timeout on the next event-loop turn instead of
    // after 700 ms.
    run.interpreter->responseTimer.start(0); // the seam: no real waiting
    QSignalSpy finished(run.interpreter.get(), &Interpreter::finished);
    QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(run.ends, Ends({{false, "等待 CMD 3 响应超时"}}));
    // A reply that arrives after the timeout changes nothing.
    run.respond(3);
    QCOMPARE(run.ends.size(), 1);
}

void TestDdMethodInterpreter::delays()
{
    Run run;
    run.installAll();
    // DELAY(0) logs and continues at once, so x is set inside start. DELAY_TIME(2) arms stepTimer
    // for 2 × 1000 = 2000 ms, and the run pauses before y.
    run.start(QStringLiteral("DELAY(0); x = 1; DELAY_TIME(2); y = 2;"));
    QCOMPARE(run.linesWith("DELAY"), QStringList({"DELAY 0 秒", "DELAY 2 秒"}));
    QVERIFY(run.interpreter->locals.contains(QStringLiteral("x")));
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("y")));
    QVERIFY(run.interpreter->stepTimer.isActive());
    QCOMPARE(run.interpreter->stepTimer.interval(), 2000);
    QVERIFY(run.ends.isEmpty());
    // A zero interval makes the pending delay expire on the next event-loop turn.
    run.interpreter->stepTimer.start(0);
    QSignalSpy finished(run.interpreter.get(), &Interpreter::finished);
    QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(run.ends, Ends({{true, "方法 m 执行完成"}}));
    QCOMPARE(run.interpreter->locals.value(QStringLiteral("y")), 2.0);
}

void TestDdMethodInterpreter::delayLimit_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("waits");
    // Seconds become int milliseconds. 2147483 × 1000 = 2147483000 fits below INT_MAX 2147483647,
    // but 2147484 × 1000 = 2147484000 does not, so that delay and INT_MAX itself are refused.
    QTest::newRow("largest") << 2147483 << true;
    QTest::newRow("one more") << 2147484 << false;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << false;
}

void TestDdMethodInterpreter::delayLimit()
{
    QFETCH(int, seconds);
    QFETCH(bool, waits);
    Run run;
    // No callbacks are installed; DELAY needs none.
    run.start(QStringLiteral("DELAY(%1); x = 1;").arg(seconds));
    if (waits) {
        QVERIFY(run.interpreter->stepTimer.isActive());
        QCOMPARE(qint64(run.interpreter->stepTimer.interval()), qint64(seconds) * 1000);
        // Cancelling the waiting run means both branches end with exactly one entry.
        run.interpreter->cancel();
    } else {
        QVERIFY(!run.interpreter->stepTimer.isActive());
    }
    const QString message = waits ? QStringLiteral("方法已取消") : QStringLiteral("DELAY %1 秒超出上限").arg(seconds);
    QCOMPARE(run.ends, Ends({{false, message}}));
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("x")));
}

void TestDdMethodInterpreter::cancelWhileDelaying()
{
    Run run;
    run.start(QStringLiteral("DELAY(1); x = 1;"));
    QVERIFY(run.interpreter->stepTimer.isActive());
    // cancel without text ends with "方法已取消", logged in red, and stops stepTimer.
    run.interpreter->cancel();
    QCOMPARE(run.ends, Ends({{false, "方法已取消"}}));
    QCOMPARE(run.lines.last(), QStringLiteral("方法已取消"));
    QCOMPARE(run.colors.last(), kRed);
    QVERIFY(!run.interpreter->stepTimer.isActive());
    // A timeout that was already on its way resumes nothing.
    QMetaObject::invokeMethod(run.interpreter.get(), "onStepTimerTimeout");
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("x")));
    QCOMPARE(run.ends.size(), 1);
}

void TestDdMethodInterpreter::selection_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<std::optional<int>>("choice");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("result");

    const std::optional<int> none;
    // The callback gets the options split on ';' with current index 0. The chosen index becomes x,
    // and the log names the chosen option's text.
    QTest::newRow("chosen") << R"(x = SELECT_FROM_LIST("Pick", "A;B;C"))" << std::optional<int>(2) << "select Pick [A|B|C] 0"
                            << "SELECT_FROM_LIST：x = 2（C）";
    // Empty parts and trailing spaces are kept, so index 2 is "C " with its space.
    QTest::newRow("empty parts kept") << R"(x = SELECT_FROM_LIST("Pick", "A;;C "))" << std::optional<int>(2)
                                      << "select Pick [A||C ] 0" << "SELECT_FROM_LIST：x = 2（C ）";
    // Prompt and options come from dictionary entries 5 and 6 set in the test body. Extra
    // parentheses around an argument are accepted.
    QTest::newRow("dictionary texts") << "x = SELECT_FROM_LIST(literal_string(5), (literal_string(6)))" << std::optional<int>(0)
                                      << "select 请选择 [甲|乙] 0" << "SELECT_FROM_LIST：x = 0（甲）";
    // With three options, 3 and -1 are both out of range.
    QTest::newRow("out of range") << R"(x = SELECT_FROM_LIST("Pick", "A;B;C"))" << std::optional<int>(3)
                                  << "select Pick [A|B|C] 0" << "METHOD 选择结果越界：3";
    QTest::newRow("negative") << R"(x = SELECT_FROM_LIST("Pick", "A;B;C"))" << std::optional<int>(-1)
                              << "select Pick [A|B|C] 0" << "METHOD 选择结果越界：-1";
    QTest::newRow("cancelled") << R"(x = SELECT_FROM_LIST("Pick", "A"))" << none << "select Pick [A] 0" << "用户取消 METHOD 选择";
    // A blank option string yields no options, so the callback is never asked and the asked column
    // is empty.
    QTest::newRow("no options") << R"(x = SELECT_FROM_LIST("Pick", " "))" << std::optional<int>(0) << ""
                                << "SELECT_FROM_LIST 没有可用选项：\" \"";
}

void TestDdMethodInterpreter::selection()
{
    QFETCH(QString, statement);
    QFETCH(std::optional<int>, choice);
    QFETCH(QString, asked);
    QFETCH(QString, result);
    Run run;
    run.installAll();
    run.selection = choice;
    run.dictionary = {{5, QStringLiteral("请选择")}, {6, QStringLiteral("甲;乙")}};
    run.start(statement + QStringLiteral(";"));
    QCOMPARE(run.asked, asked.isEmpty() ? QStringList() : QStringList{asked});
    // Success rows are told apart by their log prefix. In them x must hold the chosen index as a
    // double.
    if (result.startsWith(QStringLiteral("SELECT_FROM_LIST："))) {
        QCOMPARE(run.linesWith("SELECT_FROM_LIST：").value(0), result);
        QCOMPARE(run.interpreter->locals.value(QStringLiteral("x"), -1), double(*choice));
        QVERIFY(run.ends.first().first);
    } else {
        QCOMPARE(run.ends, Ends({{false, result}}));
    }
}

void TestDdMethodInterpreter::valueInput()
{
    Run run;
    run.installAll();
    run.input = 12.5;
    // The "|en|" prefix is dropped from the prompt and 0x07 parses as id 7. The value becomes a
    // pending DD write, not a local.
    run.start(QStringLiteral("_get_dev_var_value((\"|en|Enter value\"), 3, 0x07);"));
    QCOMPARE(run.asked, QStringList{"input Enter value 7"});
    QCOMPARE(run.interpreter->pendingDdWrites.value(7), 12.5);
    QCOMPARE(run.linesWith("DD 输入变量"), QStringList{"DD 输入变量 7 := 12.5"});

    Run cancelled;
    cancelled.installAll();
    // input stays nullopt here, so the prompt is cancelled and x = 1 never runs.
    cancelled.start(QStringLiteral("_get_dev_var_value(p, 0, 7); x = 1;"));
    QCOMPARE(cancelled.ends, Ends({{false, "用户取消 DD 变量 7 输入"}}));
}

void TestDdMethodInterpreter::deviceReads_data()
{
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("outcome");

    const QString failure = QStringLiteral("无法取得 DD 变量 12 的实时值（本地变量 x）");
    // Only finite values count. 7.25 gives y = 8.25, while missing, NaN and -inf all end with the
    // same failure.
    QTest::newRow("value") << std::optional<double>(7.25) << "读取 DD integer变量 x = 7.25";
    QTest::newRow("none") << std::optional<double>() << failure;
    QTest::newRow("not a number") << std::optional<double>(std::numeric_limits<double>::quiet_NaN()) << failure;
    QTest::newRow("infinite") << std::optional<double>(-qInf()) << failure;
}

void TestDdMethodInterpreter::deviceReads()
{
    QFETCH(std::optional<double>, value);
    QFETCH(QString, outcome);
    Run run;
    run.installAll();
    if (value)
        run.values.insert(12, *value);
    run.start(QStringLiteral("x = _ivar_value(12); y = x + 1;"));
    QCOMPARE(run.asked, QStringList{"read 12"});
    if (run.ends.first().first) {
        QCOMPARE(run.linesWith("读取"), QStringList{outcome});
        QCOMPARE(run.interpreter->locals.value(QStringLiteral("y")), *value + 1);
    } else {
        QCOMPARE(run.ends, Ends({{false, outcome}}));
    }
}

void TestDdMethodInterpreter::acknowledgements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("end");

    const QString done = QStringLiteral("方法 m 执行完成");
    // An empty argument list logs and asks the text "确认". An empty parenthesised text logs nothing
    // after the colon, and the dialog falls back to its default question.
    QTest::newRow("nothing") << "ACKNOWLEDGE()" << true << "ACKNOWLEDGE：确认" << "confirm METHOD 操作确认: 确认" << done;
    QTest::newRow("empty text") << "ACKNOWLEDGE(())" << true << "ACKNOWLEDGE："
                                << "confirm METHOD 操作确认: 是否继续运行该 METHOD？" << done;
    QTest::newRow("quoted") << R"(ACKNOWLEDGE("|zh|继续\n下一步"))" << true << "ACKNOWLEDGE：继续\n下一步"
                            << "confirm METHOD 操作确认: 继续\n下一步" << done;
    // The dictionary text " 请确认 " set in the test body is trimmed before use.
    QTest::newRow("dictionary") << "ACKNOWLEDGE(literal_string(5))" << true << "ACKNOWLEDGE：请确认"
                                << "confirm METHOD 操作确认: 请确认" << done;
    // Entry 7 is absent, so the literal_string call text itself is shown.
    QTest::newRow("dictionary without text") << "ACKNOWLEDGE(literal_string(7))" << true << "ACKNOWLEDGE：literal_string(7)"
                                             << "confirm METHOD 操作确认: literal_string(7)" << done;
    // A bare number is shown as a dictionary reference label rather than looked up.
    QTest::newRow("number") << "ACKNOWLEDGE(12)" << true << "ACKNOWLEDGE：字典串 #12" << "confirm METHOD 操作确认: 字典串 #12"
                            << done;
    // A refused confirmation ends the run with ok false and the user-cancel message.
    QTest::newRow("refused") << R"(ACKNOWLEDGE("go?"))" << false << "ACKNOWLEDGE：go?" << "confirm METHOD 操作确认: go?"
                             << "用户取消 METHOD";
}

void TestDdMethodInterpreter::acknowledgements()
{
    QFETCH(QString, statement);
    QFETCH(bool, agree);
    QFETCH(QString, logged);
    QFETCH(QString, asked);
    QFETCH(QString, end);
    Run run;
    run.installAll();
    run.confirms = agree;
    run.dictionary = {{5, QStringLiteral(" 请确认 ")}};
    run.start(statement + QStringLiteral(";"));
    QCOMPARE(run.linesWith("ACKNOWLEDGE："), QStringList{logged});
    QCOMPARE(run.asked, QStringList{asked});
    QCOMPARE(run.ends, Ends({{agree, end}}));
}

void TestDdMethodInterpreter::loopLimit_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<bool>("ok");
    // Each loop entry may hold its condition true 4096 times in a row.
    QTest::newRow("4096 repeats") << 4097 << true;
    QTest::newRow("4097 repeats") << 4098 << false;
    QTest::newRow("far more") << 5000 << false;
}

void TestDdMethodInterpreter::loopLimit()
{
    QFETCH(int, bound);
    QFETCH(bool, ok);
    Run run;
    run.start(QStringLiteral("i = 0; do { i += 1; } while (i < %1);").arg(bound));
    if (ok)
        QCOMPARE(run.interpreter->locals.value(QStringLiteral("i")), double(bound));
    QCOMPARE(run.ends, Ends({{ok, ok ? QStringLiteral("方法 m 执行完成") : QStringLiteral("METHOD 循环超过安全上限 4096 次，已中止")}}));

    // Leaving a loop starts its count afresh on the next entry.
    Run again;
    // The inner loop repeats 4000 times on each of three entries, 12000 in all, yet no single
    // entry passes 4096.
    again.start(QStringLiteral("k = 0; do { i = 0; do { i += 1; } while (i < 4000); k += 1; } while (k < 3);"));
    QCOMPARE(again.ends, Ends({{true, "方法 m 执行完成"}}));
}

void TestDdMethodInterpreter::stepBudget()
{
    // Two nested loops within their own limits would run about 16 million steps on the GUI thread.
    Run run;
    // Each loop stays under 4096 repeats, yet 4000 × 4000 inner passes exceed the step budget. The
    // run stops one step past MaxExecutedSteps, which the message gives as 500000.
    run.start(QStringLiteral("k = 0; do { i = 0; do { i += 1; } while (i < 4000); k += 1; } while (k < 4000);"));
    QCOMPARE(run.ends, Ends({{false, "METHOD 执行步数超过安全上限 500000 步，已中止"}}));
    QCOMPARE(run.interpreter->executedSteps, DdMethodLimits::MaxExecutedSteps + 1);

    // The budget belongs to one run.
    run.start(QStringLiteral("k = 0; do { i = 0; do { i += 1; } while (i < 4000); k += 1; } while (k < 40);"));
    // 40 × 4000 inner passes fit only because start gave this run a fresh executedSteps count.
    QCOMPARE(run.ends.last(), qMakePair(true, QStringLiteral("方法 m 执行完成")));
}

void TestDdMethodInterpreter::evaluationBudget_data()
{
    QTest::addColumn<QString>("body");
    // 2501 ones joined by 2500 additions, so each evaluation costs thousands of operations.
    const QString sum = QStringLiteral("1") + QStringLiteral(" + 1").repeated(2500);
    QTest::newRow("local") << "x = " + sum + ";";
    QTest::newRow("dd variable") << "_fassign(7, " + sum + ");";
    QTest::newRow("compound") << "x = 0; x += " + sum + ";";
    QString cases;
    // 2500 case labels, each one compared on every pass through the switch.
    for (int i = 1; i <= 2500; ++i)
        cases += QStringLiteral("case %1: ").arg(i);
    QTest::newRow("switch") << "m = 0; switch (m) { " + cases + "}";
}

void TestDdMethodInterpreter::evaluationBudget()
{
    // Within the step limit a loop could still evaluate a long expression thousands of times; the
    // run's work is bounded as well (lowered here so the test stays quick).
    QFETCH(QString, body);
    Run run;
    // The lowered budget lets the abort come after a few hundred passes instead of many thousands.
    run.interpreter->evaluationBudget = 1000000;
    run.start(QStringLiteral("i = 0; do { %1 i += 1; } while (i < 4000);").arg(body));
    QCOMPARE(run.ends, Ends({{false, "METHOD 表达式运算量超过安全上限，已中止"}}));
    const double repeats = run.interpreter->locals.value(QStringLiteral("i"));
    // The allowed range of 50 to 1000 passes covers the differing cost of each row's body. An
    // abort inside it shows expression work, not steps, stopped the run.
    QVERIFY2(repeats > 50 && repeats < 1000, qPrintable(QString::number(repeats)));

    Run unbounded;
    // With the default budget, 40 passes of the same body finish.
    unbounded.start(QStringLiteral("i = 0; do { %1 i += 1; } while (i < 40);").arg(body));
    QCOMPARE(unbounded.ends, Ends({{true, "方法 m 执行完成"}}));
}

void TestDdMethodInterpreter::switches_data()
{
    QTest::addColumn<double>("mode");
    QTest::addColumn<QString>("trace");

    QTest::newRow("case 1") << 1.0 << "1";
    QTest::newRow("case 2 falls through") << 2.0 << "3";
    QTest::newRow("default") << 7.0 << "3";
    QTest::newRow("no default") << 3.0 << "none";
}

void TestDdMethodInterpreter::switches()
{
    QFETCH(double, mode);
    QFETCH(QString, trace);
    Run run;
    // Without a default and with mode 3, no case matches and a stays unset.
    const QString body = trace == QLatin1String("none") ? QStringLiteral("case 1: a = 1; break; case 2: a = 2;")
                                                        : QStringLiteral("case 1: a = 1; break; case 0x2: a = 2; default: a = 3;");
    // arg(double) formats 1.0 as "1", so the source reads "m = 1;".
    run.start(QStringLiteral("m = %1; switch (m) { %2 } b = 1;").arg(mode).arg(body));
    QCOMPARE(run.ends, Ends({{true, "方法 m 执行完成"}}));
    QCOMPARE(run.interpreter->locals.contains(QStringLiteral("a")), trace != QLatin1String("none"));
    if (trace != QLatin1String("none"))
        QCOMPARE(run.interpreter->locals.value(QStringLiteral("a")), trace.toDouble());
    QCOMPARE(run.interpreter->locals.value(QStringLiteral("b")), 1.0);
}

void TestDdMethodInterpreter::processAbort_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<quint8>("code");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");

    QTest::newRow("after error code") << "send(3); if (status[0]) { process_abort(); } x = 1;" << quint8(5) << false
                                      << "process_abort()，最近响应码 5";
    QTest::newRow("after success") << "send(3); if (status[0]) { process_abort(); } x = 1;" << quint8(0) << true
                                   << "方法 m 执行完成";
    // process_abort after a zero response code, or before any send, ends ok with the DD-flow
    // message. After a nonzero code the run fails and reports that code.
    QTest::newRow("abort on success") << "send(3); if (!status[0]) { process_abort(); } x = 1;" << quint8(0) << true
                                      << "方法 m 已按 DD 流程结束";
    QTest::newRow("abort before any send") << "process_abort(); send(3);" << quint8(0) << true << "方法 m 已按 DD 流程结束";
}

void TestDdMethodInterpreter::processAbort()
{
    QFETCH(QString, source);
    QFETCH(quint8, code);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    Run run;
    run.installAll();
    run.commands.insert(3, command(3));
    run.start(source);
    // The abort-before-send row never waits, so it gets no reply.
    if (run.interpreter->isRunning())
        run.respond(3, code);
    QCOMPARE(run.ends, Ends({{ok, message}}));
    // No row sends more than once.
    QVERIFY(run.sent.size() <= 1);
}

void TestDdMethodInterpreter::maskedComparisonWithoutBits_data()
{
    QTest::addColumn<QString>("source");
    // 1e20 and -1e19 lie outside the 64-bit integer range of about ±9.22e18, so masking them is
    // refused instead of compared.
    QTest::newRow("if") << "m = 1e20; if ((m & 0x0F) == 3) { }";
    QTest::newRow("while") << "m = -1e19; do { } while ((m & 1) == 1);";
}

void TestDdMethodInterpreter::maskedComparisonWithoutBits()
{
    QFETCH(QString, source);
    Run run;
    run.start(source);
    QCOMPARE(run.ends, Ends({{false, "METHOD 本地变量 m 的值无法按位比较"}}));
}

void TestDdMethodInterpreter::stepFailures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    QTest::newRow("unassigned in expression") << "x = y + 1;" << "METHOD 本地表达式无法安全求值：x = y + 1";
    QTest::newRow("division by zero") << "z = 0; x = 1 / z;" << "METHOD 本地表达式无法安全求值：x = 1 / z";
    QTest::newRow("dd expression") << "_iassign(7, 1 % 0);" << "DD 变量 7 的数值表达式无法安全求值：1 % 0";
    QTest::newRow("compound on unassigned") << "x += 1;" << "METHOD 本地变量 x 尚未赋值";
    QTest::newRow("compound overflow") << "x = 1; x <<= 64;" << "METHOD 本地复合赋值无法安全求值：x <<= 64";
    QTest::newRow("comparison on unassigned") << "if (x > 1) { }" << "METHOD 本地变量 x 尚未赋值";
    QTest::newRow("loop on unassigned") << "do { } while (x > 1);" << "METHOD 循环条件引用了未赋值变量 x";
    QTest::newRow("switch on unassigned") << "switch (m) { default: break; }" << "switch 变量 m 尚未赋值";
    QTest::newRow("long expression cut") << "x = q + " + QStringLiteral("1 + ").repeated(30) + "1;"
                                         << "METHOD 本地表达式无法安全求值：x = q + " + QStringLiteral("1 + ").repeated(30).left(76);
}

void TestDdMethodInterpreter::stepFailures()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    Run run;
    run.start(source);
    QCOMPARE(run.ends, Ends({{false, message}}));
    QCOMPARE(run.colors.last(), kRed);
}

void TestDdMethodInterpreter::jumpTargetsOutsideTheSteps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("message");

    // steps holds two entries, so target 2 is the end and finishes the run normally, while 3, 9
    // and -1 lie outside.
    QTest::newRow("jump past the end") << int(Interpreter::Jump) << 3 << "METHOD 跳转目标无效：3";
    QTest::newRow("jump before the start") << int(Interpreter::Jump) << -1 << "METHOD 跳转目标无效：-1";
    QTest::newRow("loop") << int(Interpreter::LoopCondition) << 9 << "METHOD 跳转目标无效：9";
    QTest::newRow("response code") << int(Interpreter::JumpIfResponseCodeZero) << -1 << "METHOD 跳转目标无效：-1";
    // For SwitchDispatch, defaultTarget carries the bad index, and targetName reads m, which the
    // first run left at 1.
    QTest::newRow("switch") << int(Interpreter::SwitchDispatch) << 3 << "switch 跳转目标无效";
    QTest::newRow("end is allowed") << int(Interpreter::Jump) << 2 << "方法 m 执行完成";
}

void TestDdMethodInterpreter::jumpTargetsOutsideTheSteps()
{
    QFETCH(int, kind);
    QFETCH(int, target);
    QFETCH(QString, message);
    Run run;
    // This run finishes at once and leaves the locals m = 1 and x = 2 behind for the hand-built
    // steps.
    run.start(QStringLiteral("m = 1; x = 2;"));
    // A step list with a broken jump, as only a parser fault could leave one.
    Step broken;
    broken.kind = kind;
    broken.jumpTarget = target;
    // constantCondition and constantValue make the conditional kinds take jumpTarget without
    // evaluating anything.
    broken.constantCondition = true;
    broken.constantValue = true;
    broken.targetName = QStringLiteral("m");
    broken.defaultTarget = target;
    Interpreter &interpreter = *run.interpreter;
    interpreter.steps = {broken, Step()};
    // running and nextStep are set by hand, because the steps are swapped in after start has
    // already finished.
    interpreter.running = true;
    interpreter.nextStep = 0;
    interpreter.executeCurrentStep();
    // Only rows whose message contains "无效" expect ok to be false.
    QCOMPARE(run.ends.last(), qMakePair(!message.contains(QStringLiteral("无效")), message));
}

void TestDdMethodInterpreter::startWhileWaiting()
{
    Run run;
    run.installAll();
    run.commands.insert(3, command(3));
    run.start(QStringLiteral("send(3); x = 1;"), QStringLiteral("first"));
    QVERIFY(run.interpreter->waitingForResponse);
    // Starting while the first run waits ends it with "已有方法在运行" and then runs the second method to
    // its end.
    run.start(QStringLiteral("y = 1;"), QStringLiteral("second"));
    QCOMPARE(run.ends, Ends({{false, "已有方法在运行"}, {true, "方法 second 执行完成"}}));
    QVERIFY(run.lines.contains(QStringLiteral("开始运行方法 second（1 步）")));
    // The first run's response finds nothing to resume.
    run.respond(3);
    QCOMPARE(run.ends.size(), 2);
    QVERIFY(!run.interpreter->locals.contains(QStringLiteral("x")));
}

void TestDdMethodInterpreter::cancelWhileIdle()
{
    Run run;
    // Cancelling with nothing running logs nothing and emits no finished.
    run.interpreter->cancel(QStringLiteral("无事"));
    QVERIFY(run.lines.isEmpty());
    QVERIFY(run.ends.isEmpty());
}

void TestDdMethodInterpreter::cancelInsideCallback_data()
{
    addCallbackRows();
    // An extra row that cancels from the logLine handler when the pending-write line appears,
    // before send(3) runs.
    QTest::newRow("log line") << "_iassign(7, 1); send(3);";
}

void TestDdMethodInterpreter::cancelInsideCallback()
{
    // The page cancels from inside a dialog's event loop: the run ends once and sends nothing more.
    QFETCH(QString, source);
    Run run;
    run.answerEverything();
    Interpreter *interpreter = run.interpreter.get();
    const auto cancel = [interpreter] { interpreter->cancel(QStringLiteral("会话已断开")); };
    run.onCallback = cancel;
    run.onSend = cancel;
    run.onLog = [interpreter](const QString &line) {
        if (line.startsWith(QStringLiteral("DD 待写")))
            interpreter->cancel(QStringLiteral("会话已断开"));
    };
    run.start(source);
    QCOMPARE(run.ends, Ends({{false, "会话已断开"}}));
    // At most the one send recorded before the cancel.
    QVERIFY(run.sent.size() <= 1);
    QVERIFY(!interpreter->waitingForResponse);
    QVERIFY(!interpreter->isRunning());
    // The late reply finds nothing to resume.
    run.respond(3);
    QCOMPARE(run.ends.size(), 1);
}

void TestDdMethodInterpreter::startInsideCallback_data()
{
    addCallbackRows();
}

void TestDdMethodInterpreter::startInsideCallback()
{
    // A new start from inside a dialog ends the old run; the old run's frame must not go on to
    // run the new run's steps.
    QFETCH(QString, source);
    Run run;
    run.answerEverything();
    run.commands.insert(4, command(4));
    Interpreter *interpreter = run.interpreter.get();
    bool restarted = false;
    // restarted keeps the second run's own callbacks from starting yet another run.
    const auto restart = [&] {
        if (restarted)
            return;
        restarted = true;
        interpreter->start(methodOf(QStringLiteral("y = 1; send(4); z = 2;"), QStringLiteral("second")));
    };
    run.onCallback = restart;
    run.onSend = restart;
    run.start(source, QStringLiteral("first"));
    QCOMPARE(run.ends, Ends({{false, "已有方法在运行"}}));
    // The last send is command 4 from the second run. The send row also keeps the first run's
    // command 3 before it.
    QCOMPARE(run.sent.last().first, 4);
    QCOMPARE(run.sent.size(), source.startsWith(QLatin1String("send")) ? 2 : 1);
    QVERIFY(interpreter->waitingForResponse);
    QCOMPARE(interpreter->awaitedCommand, 4);
    run.respond(4);
    QCOMPARE(run.ends, Ends({{false, "已有方法在运行"}, {true, "方法 second 执行完成"}}));
    QCOMPARE(interpreter->locals.value(QStringLiteral("z")), 2.0);
}

void TestDdMethodInterpreter::destroyedInsideCallback_data()
{
    addCallbackRows();
}

void TestDdMethodInterpreter::destroyedInsideCallback()
{
    // The page that owns the interpreter can be closed while a dialog is open.
    QFETCH(QString, source);
    Run run;
    run.answerEverything();
    // Resetting the unique_ptr destroys the interpreter inside its own callback.
    const auto destroy = [&run] { run.interpreter.reset(); };
    run.onCallback = destroy;
    run.onSend = destroy;
    Interpreter *interpreter = run.interpreter.get();
    interpreter->start(methodOf(source));
    QVERIFY(!run.interpreter);
    // No finished is recorded, because the handlers were connected with the interpreter as context
    // and went away with it.
    QVERIFY(run.ends.isEmpty());
    QVERIFY(run.sent.size() <= 1);
}

void TestDdMethodInterpreter::callbackReplacedWhileRunning()
{
    // The running callback stays alive even when it replaces itself.
    Run run;
    Interpreter *interpreter = run.interpreter.get();
    const QString owned(QStringLiteral("捕获的状态"));
    QStringList seen;
    // The lambda clears its own slot while running. owned is captured by value and is still
    // appended afterwards, as seen shows.
    interpreter->setConfirmOperation([interpreter, owned, &seen](const QString &, const QString &) {
        interpreter->setConfirmOperation({});
        seen.append(owned);
        return true;
    });
    run.start(QStringLiteral(R"(ACKNOWLEDGE("a"); ACKNOWLEDGE("b");)"));
    QCOMPARE(seen, QStringList{owned});
    // The second ACKNOWLEDGE finds no confirm callback and ends the run with that refusal.
    QCOMPARE(run.ends, Ends({{false, "METHOD 操作确认回调未配置"}}));
}

void TestDdMethodInterpreter::startFromFinishedHandler()
{
    Run run;
    int started = 0;
    // started++ lets only the first finished start the follow-up; the second finished does
    // nothing.
    run.onFinished = [&] {
        if (started++ == 0)
            run.start(QStringLiteral("y = 1;"), QStringLiteral("follow"));
    };
    run.start(QStringLiteral("x = 1;"), QStringLiteral("first"));
    // Both runs complete, in the order they were started.
    QCOMPARE(run.ends, Ends({{true, "方法 first 执行完成"}, {true, "方法 follow 执行完成"}}));
}

void TestDdMethodInterpreter::runnableRealisticSource()
{
    // realisticSource without the calls this interpreter refuses runs to its end: transaction,
    // device read, switch on the masked status, acknowledgements, choice, DD write and send.
    QStringList kept;
    const QString source = QString::fromUtf8(DdTestMethods::realisticSource(1, 0x10000, 0x10001, 128, 129, 300));
    // Each source line containing any refused fragment is dropped whole.
    for (const QString &line : source.split(QLatin1Char('\n'))) {
        static const QStringList refused{"_add_abort_method", "get_more_status", "SELECT_FROM_LIST(literal", "_fvar_value",
                                         "status[0] != 0", "display_comm_status", "_remove_abort_method", "return;",
                                         "send_command("};
        const bool drop = std::any_of(refused.cbegin(), refused.cend(), [&](const QString &r) { return line.contains(r); });
        if (!drop)
            kept << line;
    }
    QString runnable = kept.join(QLatin1Char('\n'));
    // The status check's block lost its if; drop its lone closing brace too.
    runnable.replace(QStringLiteral("send(129, status);\n  }\n"), QStringLiteral("send(129, status);\n"));
    // unsupportedStatement returns an empty string when every statement is supported.
    QCOMPARE(Interpreter::unsupportedStatement(runnable), QString());

    Run run;
    run.installAll();
    run.commands.insert(128, command(128));
    // Command 129 takes one FLOAT field for variable 0x10001, so its payload must come from a
    // pending write to that id.
    run.commands.insert(129, command(129, {field(0x10001, QStringLiteral("FLOAT"), 4)}));
    run.values.insert(0x10000, 0x24); // mode 0x20, loop bits 0x04
    run.selection = 0;
    run.dictionary = {{300, QStringLiteral("请选择模式")}};
    run.start(runnable, QStringLiteral("status_setup"));
    // The first send is command 128 with the single byte 01, although its template has no fields
    // and no default request.
    QCOMPARE(run.sent, (QList<QPair<int, QByteArray>>{{128, QByteArray::fromHex("01")}}));
    run.respond(128);
    QCOMPARE(run.sent.size(), 2);
    // 40 20 00 00 is 2.5 as big-endian IEEE 754 single precision.
    QCOMPARE(run.sent.last(), qMakePair(129, QByteArray::fromHex("40200000")));
    run.respond(129);
    QCOMPARE(run.ends, Ends({{true, "方法 status_setup 执行完成"}}));
    // The host requests come in this order: lookup of 128, read of 0x10000 = 65536, two
    // confirmations, the selection, then the lookup of 129 after the reply to 128.
    QCOMPARE(run.asked, QStringList({"lookup 128", "read 65536", "confirm METHOD 操作确认: 请选择模式",
                                     "confirm METHOD 操作确认: Loop current saturated",
                                     "select Choose the damping [Heavy|Medium|Light] 0", "lookup 129"}));
    // The write to 0x10000 is still pending after the run ends.
    QVERIFY(run.interpreter->pendingDdWrites.contains(0x10000));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDdMethodInterpreter)
#include "tst_ddmethodinterpreter.moc"
