// METHOD runs of the DD device page: the start plan, confirmation and lease, the interpreter's
// callbacks, and the handling of each METHOD transaction with its read-back.
#include "workspace/dddevicepage.h"

#include "dd/ddkeys.h"
#include "ddmethod/ddmethodinterpreter.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/pushbutton.h"
#include "hart/hartstatus.h"
#include "hart/harttransport.h"
#include "hart/hartwritesafety.h"
#include "pages/hartoperationconfirmation.h"
#include "pages/homepage.h"
#include "workspace/ddrevisionbinding.h"

#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Colour used for every error line this file writes to the monitor log.
const QString kAlertColor = QStringLiteral("#c42b1c");

} // namespace

// Starts the selected METHOD after checks run in order: source present, statements supported, no
// run or batch active. A METHOD that sends commands then needs a session, an executable revision,
// a same-revision sendable definition and a usable read-back plan for each command, a
// confirmation, an unchanged identity and an exclusive lease. A METHOD that sends nothing skips
// all of that.
void DdDevicePage::runCurrentMethod()
{
    const DdMethod method = selectedMethod();
    if (method.name.isEmpty() || method.sourceText.isEmpty()) {
        appendMonitorLog(QStringLiteral("请先选择带源码的 METHOD。"), kAlertColor);
        return;
    }
    // The source is checked before any run state is touched, so a rejected METHOD leaves the
    // previous state alone.
    const QString problem = DdMethodInterpreter::unsupportedStatement(method.sourceText);
    if (!problem.isEmpty()) {
        appendMonitorLog(QStringLiteral("METHOD 安全校验未通过，已禁止真实发送：%1").arg(problem), kAlertColor);
        return;
    }
    if (methodInterpreter->isRunning()) {
        appendMonitorLog(QStringLiteral("已有方法在运行。"), kAlertColor);
        return;
    }
    if (batchRunning) {
        appendMonitorLog(QStringLiteral("批量操作运行期间不能启动 METHOD。"), kAlertColor);
        return;
    }
    // Clears leftovers from an earlier run, so a start blocked below leaves nothing authorized.
    methodAuthorizedCommands.clear();
    methodRiskPlan.clear();
    methodReadbackCommands.clear();
    methodPendingCommand = HartCommandDefinition();
    methodPendingPayload.clear();
    methodWriteResponse = HartFrame();
    methodAwaitingReadback = false;

    if (!method.commandsSent.isEmpty()) {
        if (!sessionOpen()) {
            appendMonitorLog(QStringLiteral("该方法会发送 HART 命令，请先建立共享会话。"), kAlertColor);
            return;
        }
        QString reason;
        if (!canExecuteRevision(method.source, &reason)) {
            appendMonitorLog(QStringLiteral("METHOD 已阻止：%1").arg(reason), kAlertColor);
            return;
        }
        QList<HartCommandRiskAssessment> plan;
        QSet<int> authorized;
        QHash<int, HartCommandRiskAssessment> riskPlan;
        QHash<int, HartCommandDefinition> readbacks;
        QStringList labels;
        // Each declared command is resolved against the METHOD's own revision. The first failure
        // aborts the whole start with nothing committed.
        for (int number : method.commandsSent) {
            const HartCommandDefinition definition = commandDefinitionFor(number, method.source);
            if (!definition.sendable || definition.commandNumber < 0) {
                appendMonitorLog(QStringLiteral("METHOD 已阻止：CMD %1 没有同修订的可执行定义。").arg(number), kAlertColor);
                return;
            }
            const HartCommandRiskAssessment assessment = assessCommandRisk(definition, ddCommands);
            const HartCommandDefinition readBack = planReadback(assessment, definition, ddCommands);
            if (assessment.readbackRequired && readBack.commandNumber < 0) {
                appendMonitorLog(QStringLiteral("METHOD 已阻止：CMD %1 找不到可执行的独立回读 CMD %2。")
                                     .arg(number)
                                     .arg(assessment.readbackCommand),
                                 kAlertColor);
                return;
            }
            plan.append(assessment);
            // A number listed twice keeps one entry; its risk and read-back entries are simply
            // overwritten with equal values.
            authorized.insert(number);
            riskPlan.insert(number, assessment);
            if (readBack.commandNumber >= 0)
                readbacks.insert(number, readBack);
            labels.append(QStringLiteral("CMD %1").arg(number));
        }
        const HartCommandRiskAssessment summary = summarizeSequenceRisk(plan);
        HartOperationRequest request;
        request.operation = QStringLiteral("运行 DD METHOD：%1").arg(method.name);
        request.command = labels.join(QStringLiteral("、"));
        request.label = QStringLiteral("METHOD");
        // The write payloads are not known yet, so this dialog only carries a note.
        // sendMethodCommand asks again for each actual payload.
        if (summary.modifiesDevice) {
            request.fieldLines = {QStringLiteral(
                "METHOD 的写入载荷由运行时输入产生，每条非只读命令会在发送前再次显示字段和值并确认。")};
        }
        request.identity = onlineIdentity;
        request.fluentDialogs = true;
        // The nested loop can destroy the page, so after it returns the code must leave without
        // touching members if the pointer is null.
        const QPointer<DdDevicePage> self(this);
        const bool confirmed = inNestedLoop([&] { return confirmHartOperation(this, summary, request); });
        if (!self)
            return;
        if (!confirmed) {
            appendMonitorLog(QStringLiteral("METHOD 已取消：未通过操作确认。"), kAlertColor);
            return;
        }
        const HartOnlineDeviceIdentity hostIdentity = homePage ? homePage->onlineDeviceIdentity()
                                                               : HartOnlineDeviceIdentity();
        // Against the identity the user confirmed, which the page's own copy no longer is after a
        // change during the dialog.
        if (request.identity != hostIdentity || onlineIdentity != request.identity) {
            appendMonitorLog(QStringLiteral("METHOD 已阻止：确认期间在线设备身份发生变化。"), kAlertColor);
            return;
        }
        // Something else may have started while the confirmation was open.
        if (methodInterpreter->isRunning() || batchRunning) {
            appendMonitorLog(QStringLiteral("已有批量操作或 METHOD 正在运行，请等待完成。"), kAlertColor);
            return;
        }
        // The plans are committed only after confirmation. Until then, sendMethodCommand refuses
        // every command as unauthorized.
        methodAuthorizedCommands = authorized;
        methodRiskPlan = riskPlan;
        methodReadbackCommands = readbacks;
        QString error;
        // A lease id of 0 means failure, and it is also 0 when there is no home page. The
        // committed plans are then rolled back.
        exclusiveLeaseId = homePage ? homePage->beginExclusiveOperation(QStringLiteral("DD METHOD %1").arg(method.name),
                                                                        &error)
                                    : 0;
        if (exclusiveLeaseId == 0) {
            methodAuthorizedCommands.clear();
            methodRiskPlan.clear();
            methodReadbackCommands.clear();
            appendMonitorLog(error.isEmpty() ? QStringLiteral("无法取得 HART 独占操作租约") : error, kAlertColor);
            return;
        }
    }
    if (runMethodButton)
        runMethodButton->setEnabled(false);
    // Records the page generation for this run. sendMethodCommand, the timers and the transaction
    // routing compare it with generation to drop work from an older session.
    methodGeneration = generation;
    methodRevisionKey = method.source;
    currentMethod = method;
    methodInterpreter->start(method);
}

// Callback used by the interpreter to send one command. It returns true once a transaction is
// submitted, and the answer arrives later through handleTransactionCompleted and
// handleMethodResponse. On refusal, it returns false and writes a reason to error when one is
// given.
bool DdDevicePage::sendMethodCommand(const HartCommandDefinition &definition, const QByteArray &payload,
                                     QString *error)
{
    const auto refuse = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (methodGeneration == 0 || methodGeneration != generation || methodRevisionKey.isEmpty())
        return refuse(QStringLiteral("METHOD 所属在线设备会话已失效"));
    // Only one transaction may be outstanding. The id is cleared by takeTransactionRoute or
    // handleMethodFinished.
    if (methodTransactionId != 0)
        return refuse(QStringLiteral("METHOD 已有 HART 事务在等待响应"));
    const int number = definition.commandNumber;
    if (!methodAuthorizedCommands.contains(number))
        return refuse(QStringLiteral("METHOD 尝试执行未在启动预检中授权的 CMD %1").arg(number));
    // The risk is assessed again and compared with the start plan, so a definition that changed
    // since the start is refused. For example, a command planned as read-only that now assesses as
    // a write fails here.
    HartCommandRiskAssessment assessment = assessCommandRisk(definition, ddCommands);
    const HartCommandRiskAssessment planned = methodRiskPlan.value(number);
    if (assessment.riskClass != planned.riskClass || assessment.readbackRequired != planned.readbackRequired
        || (assessment.readbackRequired
            && assessment.readbackCommand != methodReadbackCommands.value(number).commandNumber))
        return refuse(QStringLiteral("METHOD CMD %1 的运行时安全计划与启动授权不一致").arg(number));
    if (assessment.modifiesDevice) {
        // The start dialog already covered the risk, so highRisk is cleared. This dialog binds
        // only the actual field values and keeps the original explanation below a prefix.
        HartCommandRiskAssessment confirmation = assessment;
        confirmation.highRisk = false;
        confirmation.explanation = QStringLiteral("METHOD 启动授权已通过；本次确认只绑定即将发送的实际字段和值。\n%1")
                                       .arg(assessment.explanation);
        HartOperationRequest request;
        request.operation = QStringLiteral("DD METHOD %1 · 发送 CMD %2")
                                .arg(currentMethod.name.isEmpty() ? QStringLiteral("运行步骤") : currentMethod.name)
                                .arg(number);
        request.command = QStringLiteral("CMD %1 · %2").arg(number).arg(definition.title);
        request.label = QStringLiteral("METHOD");
        request.payload = payload;
        request.fieldLines = requestFieldLines(definition, payload);
        request.identity = onlineIdentity;
        request.fluentDialogs = true;
        // Captured so that a run that finishes or restarts while the dialog is open is detected
        // afterwards.
        const quint64 runGeneration = methodGeneration;
        const QPointer<DdDevicePage> self(this);
        const bool confirmed = inNestedLoop([&] { return confirmHartOperation(this, confirmation, request); });
        if (!self)
            return false;
        if (!confirmed)
            return refuse(QStringLiteral("用户取消了 METHOD CMD %1 的实际载荷确认").arg(number));
        if (!homePage || homePage->onlineDeviceIdentity() != request.identity || onlineIdentity != request.identity)
            return refuse(QStringLiteral("实际载荷确认期间在线设备身份发生变化"));
        // handleMethodFinished sets methodGeneration to 0, so a run that ended during the dialog
        // is refused here.
        if (runGeneration != methodGeneration || methodGeneration != generation)
            return refuse(QStringLiteral("METHOD 所属在线设备会话已失效"));
    }
    QString transmitError;
    // Each METHOD transaction waits up to 4000 ms.
    const quint64 id = transmitDdCommand(definition, payload, &transmitError, 4000);
    if (id == 0)
        return refuse(transmitError);
    // The pending state is what handleMethodResponse checks the answer against. A new command
    // always starts in its write phase, not awaiting a read-back.
    methodPendingCommand = definition;
    methodPendingPayload = payload;
    methodWriteResponse = HartFrame();
    methodAwaitingReadback = false;
    methodTransactionId = id;
    methodTransactionGeneration = methodGeneration;
    return true;
}

// Checks each answer against the expected command: the read-back number while awaiting a
// read-back, otherwise the pending one. An invalid frame or an error code cancels the run. For a
// write that needs a read-back, the first ACK only triggers the read-back. Once the read-back
// verifies, the interpreter receives the write's own ACK.
void DdDevicePage::handleMethodResponse(const HartFrame &frame)
{
    const int pending = methodPendingCommand.commandNumber;
    // Late answers after the run ended, or with nothing pending, are ignored.
    if (!methodInterpreter->isRunning() || pending < 0)
        return;
    const HartCommandDefinition readBack = methodReadbackCommands.value(pending);
    const int expected = methodAwaitingReadback ? readBack.commandNumber : pending;
    if (!frame.isResponse || !frame.isAck() || !frame.checksumOk || frame.data.size() < 2
        || frame.commandNumber() != expected) {
        methodInterpreter->cancel(QStringLiteral("METHOD 收到无效或不匹配的 CMD %1 ACK").arg(expected));
        return;
    }
    const quint8 code = quint8(frame.data.at(0));
    if (code != 0 && !isWarningResponseCode(expected, code)) {
        methodInterpreter->cancel(QStringLiteral("METHOD CMD %1 返回%2").arg(expected).arg(describeResponseCode(code)));
        return;
    }
    const HartCommandRiskAssessment plan = methodRiskPlan.value(pending);
    HartFrame handedOn = frame;
    if (!methodAwaitingReadback && plan.readbackRequired) {
        // The write ACK is kept so it can be handed to the interpreter after the read-back,
        // instead of the read-back frame.
        methodWriteResponse = frame;
        const quint64 runGeneration = methodGeneration;
        // The read-back is sent on a later event-loop turn, outside this completion handler. The
        // captured generation stops it if the run ended or a new session began in between.
        QTimer::singleShot(0, this, [this, runGeneration] {
            if (methodInterpreter->isRunning() && runGeneration != 0 && runGeneration == methodGeneration
                && runGeneration == generation)
                sendMethodReadback();
        });
        return;
    }
    if (methodAwaitingReadback) {
        // verifyReadback compares the payload that was written with the payload read back, using
        // the start plan for this command.
        const HartReadbackVerdict verdict =
            verifyReadback(plan, methodPendingCommand, methodPendingPayload, readBack, frame.payload());
        if (!verdict.verified) {
            methodInterpreter->cancel(QStringLiteral("METHOD 写后回读失败：%1").arg(verdict.message));
            return;
        }
        appendMonitorLog(QStringLiteral("METHOD CMD %1 写后回读通过：%2").arg(pending).arg(verdict.message), QString());
        recordResponse(frame);
        handedOn = methodWriteResponse;
    } else if (plan.riskClass == int(HartWriteRisk::ReadOnly)) {
        recordResponse(frame);
    }
    // Cleared before the interpreter is told. If the interpreter sends its next command from
    // within handleCommandResponse, clearing afterwards would wipe that command's pending state.
    methodPendingCommand = HartCommandDefinition();
    methodPendingPayload.clear();
    methodWriteResponse = HartFrame();
    methodAwaitingReadback = false;
    methodInterpreter->handleCommandResponse(handedOn);
}

// Sends the planned read-back for the pending write. A definition that is missing by now cancels
// the run instead of leaving it waiting.
void DdDevicePage::sendMethodReadback()
{
    const int pending = methodPendingCommand.commandNumber;
    if (!methodInterpreter->isRunning() || methodGeneration == 0 || methodGeneration != generation || pending < 0)
        return;
    const HartCommandDefinition readBack = methodReadbackCommands.value(pending);
    if (readBack.commandNumber < 0) {
        methodInterpreter->cancel(QStringLiteral("METHOD 独立回读定义已失效"));
        return;
    }
    QString error;
    // The read-back has an empty payload and the same 4000 ms limit as other METHOD commands.
    const quint64 id = transmitDdCommand(readBack, QByteArray(), &error, 4000);
    if (id == 0) {
        methodInterpreter->cancel(error.isEmpty() ? QStringLiteral("METHOD 独立回读发送失败") : error);
        return;
    }
    // From now on handleMethodResponse expects the read-back's command number and verifies its
    // payload.
    methodAwaitingReadback = true;
    methodTransactionId = id;
    methodTransactionGeneration = methodGeneration;
    appendMonitorLog(QStringLiteral("METHOD CMD %1 ACK 已接受，独立回读 CMD %2。").arg(pending).arg(readBack.commandNumber),
                     QString());
}

// Returns a cached value only while a run's revision matches the DD bound to the current online
// identity. Outside a run, methodRevisionKey is empty and the result is always nullopt.
std::optional<double> DdDevicePage::lastVariableValue(quint32 variableId) const
{
    const DdDeviceIdentity bound = boundDdIdentity(catalog, onlineIdentity);
    if (!bound.known || methodRevisionKey.isEmpty()
        || normalizeDdDeviceKey(methodRevisionKey) != normalizeDdDeviceKey(bound.label))
        return std::nullopt;
    const auto found = lastVariableValues.constFind(variableId);
    if (found == lastVariableValues.constEnd())
        return std::nullopt;
    return *found;
}

// Returns the chosen index, or nullopt on cancel or with no options. The preselection is clamped:
// with 3 options, a current of 5 becomes 2 and a current of -1 becomes 0.
std::optional<int> DdDevicePage::selectMethodOption(const QString &prompt, const QList<QString> &options, int current)
{
    if (options.isEmpty())
        return std::nullopt;
    bool ok = false;
    const QString chosen = inNestedLoop([&] {
        return QInputDialog::getItem(this, QStringLiteral("METHOD 选择"), prompt, options,
                                     std::clamp(current, 0, int(options.size()) - 1), false, &ok);
    });
    if (!ok)
        return std::nullopt;
    // indexOf returns the first match, so duplicate option texts all map to the first of them.
    const int index = int(options.indexOf(chosen));
    if (index < 0)
        return std::nullopt;
    return index;
}

// Asks for a value of a catalog variable of the running METHOD's revision. It returns nullopt when
// no run is active, the variable is unknown, the type is not numeric, or the user cancels.
std::optional<double> DdDevicePage::inputMethodVariable(const QString &prompt, quint32 variableId)
{
    if (methodRevisionKey.isEmpty())
        return std::nullopt;
    const DdObject object = catalog.objectById(variableId, methodRevisionKey);
    if (object.name.isEmpty())
        return std::nullopt;
    // The initial value is the cached value if there is one, else the DD default, else 0.
    double initial = 0;
    if (const std::optional<double> cached = lastVariableValue(variableId))
        initial = *cached;
    else if (object.hasDefault)
        initial = object.defaultValue;
    // Each enum entry is listed as its Chinese text, else its English text, else "value N",
    // followed by its value. The entry equal to the truncated initial value is preselected; for
    // example, 2.7 preselects the entry with value 2.
    if (!object.enumValues.isEmpty()) {
        QStringList items;
        int current = 0;
        const qint64 truncated = qint64(std::trunc(initial));
        for (int i = 0; i < object.enumValues.size(); ++i) {
            const DdEnumValue &entry = object.enumValues.at(i);
            const QString text = !entry.textZh.isEmpty() ? entry.textZh
                : !entry.textEn.isEmpty()                ? entry.textEn
                                                         : QStringLiteral("value %1").arg(entry.value);
            items.append(QStringLiteral("%1 (%2)").arg(text).arg(entry.value));
            if (qint64(entry.value) == truncated)
                current = i;
        }
        bool ok = false;
        const QString chosen = inNestedLoop(
            [&] { return QInputDialog::getItem(this, QStringLiteral("DD 变量输入"), prompt, items, current, false, &ok); });
        const int index = int(items.indexOf(chosen));
        if (!ok || index < 0)
            return std::nullopt;
        // The enum value is returned, not the position of the chosen item.
        return double(object.enumValues.at(index).value);
    }
    // Only types whose name contains FLOAT, DOUBLE, INT, UNSIGNED or TIME get a numeric dialog;
    // any other type returns nullopt.
    const QString type = object.typeName.toUpper();
    if (!type.contains(QLatin1String("FLOAT")) && !type.contains(QLatin1String("DOUBLE"))
        && !type.contains(QLatin1String("INT")) && !type.contains(QLatin1String("UNSIGNED"))
        && !type.contains(QLatin1String("TIME")))
        return std::nullopt;
    // Missing bounds default to ±1e12, and an unsigned type without a minimum starts at 0.
    double minimum = object.hasMin ? object.minValue : -1e12;
    const double maximum = object.hasMax ? object.maxValue : 1e12;
    if (type.contains(QLatin1String("UNSIGNED")) && !object.hasMin)
        minimum = 0;
    // Reversed bounds are swapped, so a minimum of 10 with a maximum of 0 gives the range 0 to 10.
    const double low = std::min(minimum, maximum);
    const double high = std::max(minimum, maximum);
    // Float and double types allow 8 decimals; every other type is entered as a whole number with
    // step 1.
    const int decimals = (type.contains(QLatin1String("FLOAT")) || type.contains(QLatin1String("DOUBLE"))) ? 8 : 0;
    bool ok = false;
    const double value = inNestedLoop([&] {
        return QInputDialog::getDouble(this, QStringLiteral("DD 变量输入"), prompt, initial, low, high, decimals, &ok,
                                       Qt::WindowFlags(), 1.0);
    });
    if (!ok)
        return std::nullopt;
    return value;
}

// Shows a modal continue-or-cancel box with copyable text and focus on the cancel button. It
// returns true only when the box is accepted.
bool DdDevicePage::acknowledgeMethodMessage(const QString &title, const QString &text)
{
    FluentQt::MessageBox box(title, text, this);
    box.setObjectName(QStringLiteral("ddMethodAcknowledgementDialog"));
    box.setContentCopyable(true);
    box.yesButton()->setText(QStringLiteral("继续"));
    box.cancelButton()->setText(QStringLiteral("取消"));
    box.cancelButton()->setFocus();
    box.setModal(true);
    return inNestedLoop([&] { return box.exec(); }) == QDialog::Accepted;
}

// Ends a METHOD run, whatever its outcome. The run state is cleared first, then any outstanding
// transaction is cancelled and the lease is ended. The run button follows the current selection,
// and the detail view is refreshed.
void DdDevicePage::handleMethodFinished(bool, const QString &)
{
    methodGeneration = 0;
    methodRevisionKey.clear();
    currentMethod = DdMethod();
    methodAuthorizedCommands.clear();
    methodRiskPlan.clear();
    methodReadbackCommands.clear();
    methodPendingCommand = HartCommandDefinition();
    methodPendingPayload.clear();
    methodWriteResponse = HartFrame();
    methodAwaitingReadback = false;
    // The id is zeroed before cancelTransaction, so if the cancel reports back synchronously,
    // takeTransactionRoute no longer matches it.
    if (methodTransactionId != 0 && homePage) {
        const quint64 id = methodTransactionId;
        methodTransactionId = 0;
        methodTransactionGeneration = 0;
        homePage->cancelTransaction(id, QStringLiteral("METHOD 已结束"));
    }
    if (exclusiveLeaseId != 0 && homePage) {
        // The lease field is zeroed before the call, so a reentrant transmit cannot reuse the
        // ended lease.
        const quint64 lease = exclusiveLeaseId;
        exclusiveLeaseId = 0;
        homePage->endExclusiveOperation(lease);
    }
    if (runMethodButton) {
        const DdMethod method = selectedMethod();
        runMethodButton->setEnabled(!method.name.isEmpty() && !method.sourceText.isEmpty());
    }
    refreshDetailContent();
}
