/*
 * Runs a parsed METHOD one step at a time on the GUI thread. start parses the source, rejects
 * Unsupported statements and missing callbacks, resets the run state and calls executeCurrentStep,
 * which feeds steps to executeStep until one returns Flow::Stop. A run pauses in two ways: Delay
 * arms stepTimer, whose timeout resumes the loop, and sendStep sets waitingForResponse so that
 * handleCommandResponse resumes it on the matching ACK while responseTimer fails the run.
 * Callbacks and emitted signals may cancel, restart or delete the interpreter, so after each one
 * stillActive compares a QPointer and runSerial. DD variable values gather in pendingDdWrites
 * until the next send encodes them.
 */
#include "ddmethod/ddmethodinterpreter.h"

#include "ddmethod/ddmethodexpressions.h"
#include "ddmethod/ddmethodparser.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/hartbytes.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Colour passed to logLine with every failure message.
const QString kFailureColor = QStringLiteral("#C42B1C");

// Twelve significant digits in 'g' form keep log values short, e.g. 0.1 + 0.2 prints as 0.3 rather
// than 0.30000000000000004.
QString number(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

// Both timers are single-shot because each Delay or send arms them anew; a repeating stepTimer
// would resume the run again while it waits for something else.
DdMethodInterpreter::DdMethodInterpreter(QObject *parent)
    : QObject(parent)
{
    stepTimer.setSingleShot(true);
    responseTimer.setSingleShot(true);
    connect(&stepTimer, &QTimer::timeout, this, &DdMethodInterpreter::onStepTimerTimeout);
    connect(&responseTimer, &QTimer::timeout, this, &DdMethodInterpreter::onResponseTimeout);
}

DdMethodInterpreter::~DdMethodInterpreter() = default;

void DdMethodInterpreter::setCommandLookup(CommandLookupCallback callback)
{
    commandLookup = std::move(callback);
}

void DdMethodInterpreter::setSendCommand(SendCommandCallback callback)
{
    sendCommand = std::move(callback);
}

void DdMethodInterpreter::setReadVariableValue(ReadVariableValueCallback callback)
{
    readVariableValue = std::move(callback);
}

void DdMethodInterpreter::setSelectFromList(SelectFromListCallback callback)
{
    selectFromList = std::move(callback);
}

void DdMethodInterpreter::setInputVariableValue(InputVariableValueCallback callback)
{
    inputVariableValue = std::move(callback);
}

void DdMethodInterpreter::setDictionaryString(DictionaryStringCallback callback)
{
    dictionaryString = std::move(callback);
}

void DdMethodInterpreter::setConfirmOperation(ConfirmOperationCallback callback)
{
    confirmOperation = std::move(callback);
}

void DdMethodInterpreter::setResponseTimeoutMs(int ms)
{
    // Zero or negative disables the response timeout; positive values are raised to at least 500
    // ms, e.g. 100 becomes 500 and 2000 stays 2000.
    responseTimeoutMs = ms <= 0 ? 0 : qMax(ms, 500);
}

QList<DdMethodInterpreter::Step> DdMethodInterpreter::parseSteps(const QString &source)
{
    return DdMethodParser::parse(source);
}

// An empty step list counts as unsupported. Otherwise the first Unsupported step gives the reason,
// using its text or, when that is empty, the first 80 characters of its source.
QString DdMethodInterpreter::unsupportedReason(const QList<Step> &parsed)
{
    if (parsed.isEmpty())
        return QStringLiteral("方法无可用语句");
    for (const Step &step : parsed) {
        if (step.kind == Unsupported)
            return QStringLiteral("尚未支持语句：%1").arg(step.text.isEmpty() ? step.source.left(80) : step.text);
    }
    return QString();
}

QString DdMethodInterpreter::unsupportedStatement(const QString &source)
{
    return unsupportedReason(parseSteps(source));
}

// False when the interpreter was deleted, the run ended, or a newer run began and changed the
// serial.
bool DdMethodInterpreter::stillActive(const QPointer<DdMethodInterpreter> &self, quint64 serial)
{
    return self && self->running && self->runSerial == serial;
}

void DdMethodInterpreter::start(const DdMethod &methodToRun)
{
    // A handler of finished may start yet another run; each one still ends with its own finished.
    const QPointer<DdMethodInterpreter> self(this);
    // fail emits finished, and its handler may start another run that is running again here, so
    // this repeats until the interpreter is idle or has been deleted.
    while (running) {
        stepTimer.stop();
        responseTimer.stop();
        waitingForResponse = false;
        fail(QStringLiteral("已有方法在运行"));
        if (!self)
            return;
    }
    // Any frame of an earlier run still on the stack (inside a callback's dialog) sees the new
    // serial when it returns and stops there.
    ++runSerial;
    // method and steps are replaced before the checks below; a check that fails leaves running
    // false, so the rejected run never executes a step.
    method = methodToRun;
    steps = parseSteps(method.sourceText);

    const QString reason = unsupportedReason(steps);
    if (!reason.isEmpty()) {
        fail(QStringLiteral("METHOD 未通过安全校验，已禁止真实发送：%1").arg(reason));
        return;
    }
    // Callback checks happen up front so that a run lacking one fails before any step executes
    // rather than partway, after commands may have gone out.
    const auto needs = [this](int kind) {
        return std::any_of(steps.cbegin(), steps.cend(), [kind](const Step &step) { return step.kind == kind; });
    };
    if (!readVariableValue && needs(ReadDdVariable)) {
        fail(QStringLiteral("METHOD 需要读取设备变量，但变量值回调未配置"));
        return;
    }
    if (!selectFromList && needs(SelectFromList)) {
        fail(QStringLiteral("METHOD 需要选择列表，但选择回调未配置"));
        return;
    }
    if (!inputVariableValue && needs(InputDdVariable)) {
        fail(QStringLiteral("METHOD 需要设备变量输入，但输入回调未配置"));
        return;
    }

    // running is set only after every check passed; the counters and maps start empty so nothing
    // carries over from an earlier run.
    running = true;
    waitingForResponse = false;
    awaitedCommand = -1;
    lastResponseCode = 0;
    nextStep = 0;
    executedSteps = 0;
    evaluatedCharacters = 0;
    locals.clear();
    pendingDdWrites.clear();
    loopCounts.clear();

    const quint64 serial = runSerial;
    emit logLine(QStringLiteral("开始运行方法 %1（%2 步）").arg(method.name, QString::number(steps.size())));
    // A logLine handler may cancel or restart the run, so stepping begins only if this run is
    // still the current one.
    if (!stillActive(self, serial))
        return;
    executeCurrentStep();
}

void DdMethodInterpreter::cancel(const QString &reason)
{
    // Does nothing when idle; otherwise stops both timers before fail so that no pending timeout
    // resumes the cancelled run.
    if (!running)
        return;
    stepTimer.stop();
    responseTimer.stop();
    waitingForResponse = false;
    fail(reason.isEmpty() ? QStringLiteral("方法已取消") : reason);
}

void DdMethodInterpreter::handleCommandResponse(const HartFrame &frame)
{
    // Ignores anything but a checksum-valid ACK of the awaited command while a send is
    // outstanding. The response code is the first data byte, or 0 when the frame has no data.
    if (!running || !waitingForResponse || !frame.isAck() || !frame.checksumOk
        || frame.commandNumber() != awaitedCommand)
        return;
    responseTimer.stop();
    waitingForResponse = false;
    lastResponseCode = frame.data.isEmpty() ? 0 : int(quint8(frame.data.at(0)));
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    emit logLine(QStringLiteral("收到 CMD %1 响应码 %2").arg(QString::number(awaitedCommand), QString::number(lastResponseCode)));
    if (!stillActive(self, serial))
        return;
    // Cleared only after the log line above, which still shows the command number, then stepping
    // resumes at the step after the send.
    awaitedCommand = -1;
    executeCurrentStep();
}

void DdMethodInterpreter::onStepTimerTimeout()
{
    // Resumes after a Delay at nextStep, which executeCurrentStep already advanced past the Delay
    // step.
    if (running)
        executeCurrentStep();
}

void DdMethodInterpreter::onResponseTimeout()
{
    // Only a run still waiting for a response fails; a late timeout after the ACK arrived is
    // ignored.
    if (running && waitingForResponse)
        fail(QStringLiteral("等待 CMD %1 响应超时").arg(awaitedCommand));
}

void DdMethodInterpreter::fail(const QString &message)
{
    // running is cleared before any signal so that handlers see an idle interpreter and may start
    // a new run; the QPointer skips finished when a logLine handler deleted the object.
    running = false;
    waitingForResponse = false;
    stepTimer.stop();
    responseTimer.stop();
    const QPointer<DdMethodInterpreter> self(this);
    emit logLine(message, kFailureColor);
    if (self)
        emit finished(false, message);
}

// Same ordering as fail: idle state first, then logLine, then finished only while the object still
// exists.
void DdMethodInterpreter::succeed(const QString &message)
{
    running = false;
    waitingForResponse = false;
    stepTimer.stop();
    responseTimer.stop();
    const QPointer<DdMethodInterpreter> self(this);
    emit logLine(message);
    if (self)
        emit finished(true, message);
}

void DdMethodInterpreter::emitLog(const QString &line)
{
    emit logLine(line);
}

void DdMethodInterpreter::executeCurrentStep()
{
    // executedSteps is not reset here, so the step limit covers the whole run across every
    // resumption after a Delay or response.
    if (!running)
        return;
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    while (nextStep < steps.size()) {
        // Loops may nest, and each loop entry may repeat 4096 times: the run as a whole is bounded
        // so that a METHOD can never hold the GUI thread for long.
        if (++executedSteps > DdMethodLimits::MaxExecutedSteps) {
            fail(QStringLiteral("METHOD 执行步数超过安全上限 %1 步，已中止").arg(DdMethodLimits::MaxExecutedSteps));
            return;
        }
        const int index = nextStep;
        // A copy, because a callback inside executeStep may start a new run that replaces steps.
        const Step step = steps.at(index);
        // Advanced before executing so that a jump or switch simply overwrites nextStep.
        ++nextStep;
        if (executeStep(step, index) == Flow::Stop)
            return;
        if (!stillActive(self, serial))
            return;
    }
    // Running off the end, including a jump to steps.size(), ends the run successfully.
    succeed(QStringLiteral("方法 %1 执行完成").arg(method.name));
}

DdMethodInterpreter::Flow DdMethodInterpreter::jumpTo(int target)
{
    // A target equal to steps.size() is allowed and means the end of the METHOD.
    if (target < 0 || target > steps.size()) {
        fail(QStringLiteral("METHOD 跳转目标无效：%1").arg(target));
        return Flow::Stop;
    }
    nextStep = target;
    return Flow::Next;
}

bool DdMethodInterpreter::spend(qint64 characters)
{
    // The count accumulates over the whole run, so a 20-character expression evaluated on 100 loop
    // passes spends 2000 characters of evaluationBudget.
    evaluatedCharacters += characters;
    if (evaluatedCharacters <= evaluationBudget)
        return true;
    fail(QStringLiteral("METHOD 表达式运算量超过安全上限，已中止"));
    return false;
}

DdMethodInterpreter::Flow DdMethodInterpreter::executeStep(const Step &step, int index)
{
    switch (step.kind) {
    case Nop:
        return Flow::Next;
    case AssignDdVariable: {
        if (!spend(step.expression.size()))
            return Flow::Stop;
        bool ok = false;
        const double value = evaluateExpression(step.expression, locals, &ok);
        if (!ok) {
            fail(QStringLiteral("DD 变量 %1 的数值表达式无法安全求值：%2")
                     .arg(QString::number(step.ddVariableId), step.expression.left(80)));
            return Flow::Stop;
        }
        // Keyed by DD variable id; a later assignment to the same id replaces the earlier value
        // before the next send.
        pendingDdWrites.insert(step.ddVariableId, value);
        emitLog(QStringLiteral("DD 待写%1变量 %2 := %3").arg(step.text, QString::number(step.ddVariableId), number(value)));
        return Flow::Next;
    }
    case ReadDdVariable:
        return readStep(step);
    case AssignLocal: {
        if (!spend(step.expression.size()))
            return Flow::Stop;
        bool ok = false;
        const double value = evaluateExpression(step.expression, locals, &ok);
        if (!ok) {
            fail(QStringLiteral("METHOD 本地表达式无法安全求值：%1 = %2").arg(step.targetName, step.expression.left(80)));
            return Flow::Stop;
        }
        locals.insert(step.targetName, value);
        return Flow::Next;
    }
    case CompoundAssignLocal: {
        // A compound assignment needs an existing value to combine with, so an unassigned target
        // fails instead of defaulting to 0.
        if (!locals.contains(step.targetName)) {
            fail(QStringLiteral("METHOD 本地变量 %1 尚未赋值").arg(step.targetName));
            return Flow::Stop;
        }
        if (!spend(step.expression.size()))
            return Flow::Stop;
        // The same as evaluating "local op (expression)", without building and parsing that text
        // on every pass through a loop.
        bool ok = false;
        const double right = evaluateExpression(step.expression, locals, &ok);
        const double value = ok ? applyCompoundOperator(step.operatorText, locals.value(step.targetName), right, &ok) : 0;
        if (!ok) {
            fail(QStringLiteral("METHOD 本地复合赋值无法安全求值：%1 %2 %3")
                     .arg(step.targetName, step.operatorText, step.expression.left(70)));
            return Flow::Stop;
        }
        locals.insert(step.targetName, value);
        return Flow::Next;
    }
    case SelectFromList:
        return selectStep(step);
    case InputDdVariable:
        return inputStep(step);
    case SendCommand:
        return sendStep(step);
    case Delay: {
        // Negative seconds count as 0; the multiplication is done in 64 bits so a large count is
        // compared with MaxDelayMs without overflowing int, e.g. 3 seconds gives 3000 ms.
        const qint64 waitMs = qint64(qMax(0, step.intArgument)) * 1000;
        if (waitMs > DdMethodLimits::MaxDelayMs) {
            fail(QStringLiteral("DELAY %1 秒超出上限").arg(step.intArgument));
            return Flow::Stop;
        }
        emitLog(QStringLiteral("DELAY %1 秒").arg(step.intArgument));
        if (waitMs <= 0)
            return Flow::Next;
        // Returning Stop with the timer armed pauses the run; onStepTimerTimeout continues at the
        // following step.
        stepTimer.start(int(waitMs));
        return Flow::Stop;
    }
    case Acknowledge:
        return acknowledgeStep(step);
    case JumpIfResponseCodeZero:
        // The code comes from the last accepted ACK; start resets it to 0, so before any send the
        // zero branch is taken.
        return lastResponseCode == 0 ? jumpTo(step.jumpTarget) : Flow::Next;
    case JumpIfResponseCodeNonZero:
        return lastResponseCode != 0 ? jumpTo(step.jumpTarget) : Flow::Next;
    case JumpIfFalse: {
        bool ok = false;
        QString error;
        const bool holds = evaluateCondition(step, locals, &ok, &error);
        if (!ok) {
            fail(error.isEmpty() ? QStringLiteral("METHOD 本地变量 %1 尚未赋值").arg(step.targetName) : error);
            return Flow::Stop;
        }
        // A true condition falls into the body; a false one jumps past it.
        return holds ? Flow::Next : jumpTo(step.jumpTarget);
    }
    case LoopCondition:
        return loopStep(step, index);
    case SwitchDispatch:
        return switchStep(step);
    case Jump:
        return jumpTo(step.jumpTarget);
    case ProcessAbort:
        // process_abort counts as success when the last response code was 0 and as failure
        // otherwise.
        if (lastResponseCode != 0)
            fail(QStringLiteral("process_abort()，最近响应码 %1").arg(lastResponseCode));
        else
            succeed(QStringLiteral("方法 %1 已按 DD 流程结束").arg(method.name));
        return Flow::Stop;
    case Unsupported:
        fail(QStringLiteral("遇到不支持的 METHOD 语句：%1").arg(step.text));
        return Flow::Stop;
    // Kinds not listed here are passed over.
    default:
        return Flow::Next;
    }
}

DdMethodInterpreter::Flow DdMethodInterpreter::readStep(const Step &step)
{
    const QString failure = QStringLiteral("无法取得 DD 变量 %1 的实时值（本地变量 %2）")
                                .arg(QString::number(step.ddVariableId), step.targetName);
    if (!readVariableValue) {
        fail(failure);
        return Flow::Stop;
    }
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    // The callback is copied before calling so that replacing it from inside the call cannot
    // destroy the function being run.
    const ReadVariableValueCallback read = readVariableValue;
    const std::optional<double> value = read(step.ddVariableId);
    if (!stillActive(self, serial))
        return Flow::Stop;
    // A value that is not a number would poison every comparison and payload after it.
    if (!value || !std::isfinite(*value)) {
        fail(failure);
        return Flow::Stop;
    }
    locals.insert(step.targetName, *value);
    emitLog(QStringLiteral("读取 DD %1变量 %2 = %3").arg(step.text, step.targetName, number(*value)));
    return Flow::Next;
}

DdMethodInterpreter::Flow DdMethodInterpreter::selectStep(const Step &step)
{
    // Prompt and option texts are charged against the expression budget before they are resolved.
    if (!spend(step.text.size() + step.optionsText.size()))
        return Flow::Stop;
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    const QString prompt = resolveText(step.text);
    if (!stillActive(self, serial))
        return Flow::Stop;
    const QString optionSource = resolveText(step.optionsText);
    if (!stillActive(self, serial))
        return Flow::Stop;
    // Empty parts are kept so that indexes match positions in the written list, e.g. "A;;B" gives
    // three options and index 2 is "B".
    const QList<QString> options = optionSource.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    // A list whose only option is blank counts as having no options.
    if (options.isEmpty() || (options.size() == 1 && options.first().trimmed().isEmpty())) {
        fail(QStringLiteral("SELECT_FROM_LIST 没有可用选项：%1").arg(step.optionsText));
        return Flow::Stop;
    }
    std::optional<int> chosen;
    if (selectFromList) {
        const SelectFromListCallback select = selectFromList;
        chosen = select(prompt, options, 0);
        if (!stillActive(self, serial))
            return Flow::Stop;
    }
    // No callback and a dismissed dialog both leave chosen empty and are treated as a user cancel.
    if (!chosen) {
        fail(QStringLiteral("用户取消 METHOD 选择"));
        return Flow::Stop;
    }
    if (*chosen < 0 || *chosen >= options.size()) {
        fail(QStringLiteral("METHOD 选择结果越界：%1").arg(*chosen));
        return Flow::Stop;
    }
    // The local receives the zero-based index of the choice, not its text.
    locals.insert(step.targetName, double(*chosen));
    emitLog(QStringLiteral("SELECT_FROM_LIST：%1 = %2（%3）")
                .arg(step.targetName, QString::number(*chosen), options.at(*chosen)));
    return Flow::Next;
}

DdMethodInterpreter::Flow DdMethodInterpreter::inputStep(const Step &step)
{
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    const QString prompt = resolveText(step.text);
    if (!stillActive(self, serial))
        return Flow::Stop;
    std::optional<double> value;
    if (inputVariableValue) {
        const InputVariableValueCallback input = inputVariableValue;
        value = input(prompt, step.ddVariableId);
        if (!stillActive(self, serial))
            return Flow::Stop;
    }
    // As with selection, a missing callback or an empty result ends the run as cancelled.
    if (!value) {
        fail(QStringLiteral("用户取消 DD 变量 %1 输入").arg(step.ddVariableId));
        return Flow::Stop;
    }
    // The entered value joins the pending DD writes and is only encoded by the next send.
    pendingDdWrites.insert(step.ddVariableId, *value);
    emitLog(QStringLiteral("DD 输入变量 %1 := %2").arg(QString::number(step.ddVariableId), number(*value)));
    return Flow::Next;
}

DdMethodInterpreter::Flow DdMethodInterpreter::acknowledgeStep(const Step &step)
{
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    const QString message = resolveText(step.text);
    if (!stillActive(self, serial))
        return Flow::Stop;
    // The message is logged before the dialog, and a logLine handler may already have ended the
    // run.
    emitLog(QStringLiteral("ACKNOWLEDGE：%1").arg(message));
    if (!stillActive(self, serial))
        return Flow::Stop;
    if (!confirmOperation) {
        fail(QStringLiteral("METHOD 操作确认回调未配置"));
        return Flow::Stop;
    }
    const ConfirmOperationCallback confirm = confirmOperation;
    // An empty resolved message is replaced by a generic continue question so that the dialog
    // never shows blank text.
    const bool accepted = confirm(QStringLiteral("METHOD 操作确认"),
                                  message.isEmpty() ? QStringLiteral("是否继续运行该 METHOD？") : message);
    if (!stillActive(self, serial))
        return Flow::Stop;
    if (!accepted) {
        fail(QStringLiteral("用户取消 METHOD"));
        return Flow::Stop;
    }
    return Flow::Next;
}

DdMethodInterpreter::Flow DdMethodInterpreter::loopStep(const Step &step, int index)
{
    bool ok = false;
    QString error;
    const bool holds = evaluateCondition(step, locals, &ok, &error);
    if (!ok) {
        fail(error.isEmpty() ? QStringLiteral("METHOD 循环条件引用了未赋值变量 %1").arg(step.targetName) : error);
        return Flow::Stop;
    }
    if (!holds) {
        // Removing the count when the condition fails lets a later entry into the same loop start
        // from zero again.
        loopCounts.remove(index);
        return Flow::Next;
    }
    // Counts are keyed by the index of the loop condition step; the run fails on the first true
    // evaluation past MaxLoopRepeats consecutive ones.
    const int count = loopCounts.value(index, 0) + 1;
    if (count > DdMethodLimits::MaxLoopRepeats) {
        fail(QStringLiteral("METHOD 循环超过安全上限 %1 次，已中止").arg(DdMethodLimits::MaxLoopRepeats));
        return Flow::Stop;
    }
    loopCounts.insert(index, count);
    return jumpTo(step.jumpTarget);
}

DdMethodInterpreter::Flow DdMethodInterpreter::switchStep(const Step &step)
{
    const auto it = locals.constFind(step.targetName);
    if (it == locals.cend()) {
        fail(QStringLiteral("switch 变量 %1 尚未赋值").arg(step.targetName));
        return Flow::Stop;
    }
    // Each case value compared costs one unit of the expression budget.
    if (!spend(step.caseValues.size()))
        return Flow::Stop;
    int target = step.defaultTarget;
    // Only the shorter of the two lists is used; cases are compared by exact double equality and
    // the first match wins, else defaultTarget applies.
    const qsizetype cases = qMin(step.caseValues.size(), step.caseTargets.size());
    for (qsizetype i = 0; i < cases; ++i) {
        if (step.caseValues.at(i) == it.value()) {
            target = step.caseTargets.at(i);
            break;
        }
    }
    if (target < 0 || target > steps.size()) {
        fail(QStringLiteral("switch 跳转目标无效"));
        return Flow::Stop;
    }
    nextStep = target;
    return Flow::Next;
}

DdMethodInterpreter::Flow DdMethodInterpreter::sendStep(const Step &step)
{
    // Both callbacks are required; the send step cannot build or deliver a frame with only one.
    if (!commandLookup || !sendCommand) {
        fail(QStringLiteral("发送回调未配置"));
        return Flow::Stop;
    }
    const QPointer<DdMethodInterpreter> self(this);
    const quint64 serial = runSerial;
    const CommandLookupCallback lookup = commandLookup;
    const HartCommandDefinition definition = lookup(step.commandNumber);
    if (!stillActive(self, serial))
        return Flow::Stop;
    // An empty id or negative command number from the lookup means no template exists for the
    // command.
    if (definition.id.isEmpty() || definition.commandNumber < 0) {
        fail(QStringLiteral("未找到 CMD %1 的命令模板").arg(step.commandNumber));
        return Flow::Stop;
    }
    if (!definition.sendable) {
        fail(QStringLiteral("CMD %1 仅供浏览，无法发送").arg(step.commandNumber));
        return Flow::Stop;
    }

    QByteArray payload;
    // A transaction step sends its fixed payload and discards any pending DD writes.
    if (step.isTransaction) {
        payload = step.transactionPayload;
        pendingDdWrites.clear();
    } else if (!pendingDdWrites.isEmpty()) {
        // Every request field must stand for a pending DD variable and every pending value must be
        // used, or the METHOD's writes would reach the device incomplete or mixed with defaults.
        QStringList texts;
        QSet<quint32> used;
        // Every request field needs a non-zero item id with a pending value, and every pending
        // value must be used: fields {101, 102} with pending {101: 5, 102: 2.5} encode "5" and
        // "2.5", while a third pending id 103 makes used smaller than pendingDdWrites and fails.
        bool matched = !definition.requestFields.isEmpty();
        for (const HartPayloadField &field : definition.requestFields) {
            const quint32 id = quint32(field.itemId);
            const auto pending = pendingDdWrites.constFind(id);
            if (id == 0 || pending == pendingDdWrites.cend()) {
                matched = false;
                break;
            }
            used.insert(id);
            // Sixteen significant digits keep the full double precision in the text handed to the
            // encoder.
            texts.append(QString::number(pending.value(), 'g', 16));
        }
        if (!matched || used.size() != pendingDdWrites.size()) {
            fail(QStringLiteral("CMD %1 的 DD 请求字段与 METHOD 赋值不完整匹配，已禁止发送").arg(step.commandNumber));
            return Flow::Stop;
        }
        QString error;
        payload = encodeDdRequestPayload(definition.requestFields, texts, &error);
        if (!error.isEmpty()) {
            fail(QStringLiteral("CMD %1 无法编码 METHOD 请求载荷：%2").arg(QString::number(step.commandNumber), error));
            return Flow::Stop;
        }
    } else {
        // Without pending writes the template's default request is sent unchanged.
        payload = definition.defaultRequest;
    }

    QString error;
    const SendCommandCallback send = sendCommand;
    const bool sent = send(definition, payload, &error);
    if (!stillActive(self, serial))
        return Flow::Stop;
    if (!sent) {
        fail(error.isEmpty() ? QStringLiteral("发送 CMD %1 失败").arg(step.commandNumber) : error);
        return Flow::Stop;
    }
    // Cleared only after a successful send; a failed send ends the run anyway.
    pendingDdWrites.clear();
    const QString detail = step.isTransaction ? QStringLiteral("，事务载荷 %1").arg(hexBytes(payload)) : QString();
    emitLog(QStringLiteral("已发送 CMD %1（%2）%3")
                .arg(QString::number(step.commandNumber),
                     step.isTransaction ? QStringLiteral("DD 厂商事务") : definition.title, detail));
    if (!stillActive(self, serial))
        return Flow::Stop;
    // Returning Stop here pauses the run until handleCommandResponse sees the matching ACK; with a
    // timeout of 0 the wait has no limit.
    waitingForResponse = true;
    awaitedCommand = step.commandNumber;
    if (responseTimeoutMs > 0)
        responseTimer.start(responseTimeoutMs);
    return Flow::Stop;
}

// Resolves prompt, option and message texts through resolveMethodText with the current dictionary
// lookup, which may be empty.
QString DdMethodInterpreter::resolveText(const QString &text) const
{
    // A copy, so that replacing the callback from inside it cannot free the one running.
    const DictionaryStringCallback dictionary = dictionaryString;
    return resolveMethodText(text, dictionary);
}

#include "moc_ddmethodinterpreter.cpp"
