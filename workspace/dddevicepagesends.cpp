// Sends of the DD device page: single commands through the operation controller, menu batches
// under one confirmation and lease, and the routing of the session's transaction results.
#include "workspace/dddevicepage.h"

#include "ddmethod/ddmethodinterpreter.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/hartstatus.h"
#include "hart/harttransport.h"
#include "hart/hartwritesafety.h"
#include "pages/hartoperationconfirmation.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

// Colour used for every error line this file writes to the monitor log.
const QString kAlertColor = QStringLiteral("#c42b1c");

} // namespace

// Sends one command through the operation controller, which is given ddCommands as well, while
// neither a batch nor a METHOD runs and the revision may execute. It returns true once the
// controller returns a non-zero id.
bool DdDevicePage::sendDdCommand(const HartCommandDefinition &command, const QByteArray &payload)
{
    if (batchRunning || (methodInterpreter && methodInterpreter->isRunning())) {
        appendMonitorLog(QStringLiteral("批量操作或 METHOD 运行期间不能插入普通命令。"), kAlertColor);
        return false;
    }
    QString reason;
    if (!canExecuteRevision(command.ddRevision, &reason)) {
        appendMonitorLog(reason, kAlertColor);
        return false;
    }
    QString error;
    const QPointer<DdDevicePage> self(this);
    // submit runs in a nested loop and can show dialogs, so the page may be gone afterwards; the
    // QPointer is checked before any member is used.
    const quint64 id = inNestedLoop([&] {
        return operationController->submit(command, ddCommands, payload, command.title,
                                           QStringLiteral("CMD%1").arg(command.commandNumber), &error, true);
    });
    if (!self)
        return false;
    if (id == 0) {
        appendMonitorLog(error.isEmpty() ? QStringLiteral("发送失败") : error, kAlertColor);
        return false;
    }
    return true;
}

// Sends the selected command with the payload from requestPayload. A non-empty error aborts the
// send, and the detail dialog is hidden only when the send was accepted.
void DdDevicePage::sendCurrentCommand()
{
    const HartCommandDefinition *selected = selectedCommand();
    if (!selected)
        return;
    const HartCommandDefinition command = *selected;
    if (!command.sendable) {
        appendMonitorLog(QStringLiteral("该命令仅供浏览：%1").arg(command.sendStatus), kAlertColor);
        return;
    }
    QString error;
    const QByteArray payload = requestPayload(&error);
    if (!error.isEmpty()) {
        appendMonitorLog(error, kAlertColor);
        return;
    }
    if (sendDdCommand(command, payload) && detailDialog && detailDialog->isVisible())
        detailDialog->hide();
}

// Sends a row of the visible list without editing. The defaults are encoded field by field only
// when there is at least one request field and every field is at least one byte long; otherwise
// defaultRequest is sent as it is.
void DdDevicePage::sendListedCommand(int row)
{
    if (row < 0 || row >= visibleCommands.size())
        return;
    const HartCommandDefinition command = visibleCommands.at(row);
    if (!command.sendable) {
        appendMonitorLog(QStringLiteral("该命令仅供浏览：%1").arg(command.sendStatus), kAlertColor);
        return;
    }
    QByteArray payload = command.defaultRequest;
    // For example, fields of byteLength 1 and 0 make structured false, so defaultRequest is used
    // unchanged.
    bool structured = !command.requestFields.isEmpty();
    for (const HartPayloadField &field : command.requestFields)
        structured = structured && field.byteLength >= 1;
    if (structured) {
        QStringList texts;
        for (const HartPayloadField &field : command.requestFields)
            texts.append(payloadFieldDefaultText(field));
        QString error;
        payload = encodeDdRequestPayload(command.requestFields, texts, &error);
        if (!error.isEmpty()) {
            appendMonitorLog(error, kAlertColor);
            return;
        }
    }
    sendDdCommand(command, payload);
}

// Submits one request under the current exclusive lease and returns its id, or 0 with a reason.
// Every path writes to error, so it must not be null. Both the METHOD and the batch paths send
// through here.
quint64 DdDevicePage::transmitDdCommand(const HartCommandDefinition &command, const QByteArray &payload,
                                        QString *error, int timeoutMs)
{
    if (!homePage || !transport || !transport->isOpen()) {
        *error = QStringLiteral("请先在通用设备页建立共享 HART 会话。");
        return 0;
    }
    if (!canExecuteRevision(command.ddRevision, error))
        return 0;
    // Read before and after the submit. A different generation afterwards means the online
    // identity changed during the call.
    const quint64 before = generation;
    quint64 id = 0;
    QString hostError;
    const bool accepted = homePage->transmitRequest(uint(command.commandNumber), payload, command.title, nullptr,
                                                    &hostError, &id, timeoutMs, exclusiveLeaseId);
    const QString changed = QStringLiteral("在线设备身份在提交期间发生变化，命令已取消。");
    if (!accepted || id == 0) {
        *error = generation != before ? changed : hostError;
        return 0;
    }
    // The request was accepted, but for a previous identity, so the new transaction is cancelled
    // at once and never reaches this session.
    if (generation != before) {
        if (homePage)
            homePage->cancelTransaction(id, QStringLiteral("在线设备身份在提交期间发生变化"));
        *error = changed;
        return 0;
    }
    error->clear();
    return id;
}

// Checks every request before anything is sent: the revision may execute, the read-back plan is
// usable, the whole sequence is verifiable, and a read batch holds only read-only commands. A
// modifying batch also needs confirmation and an unchanged identity. After that, a lease is taken
// and the first step runs synchronously.
void DdDevicePage::startMenuBatch(const QList<DdMenuCommandRequest> &requests, bool write)
{
    if (requests.isEmpty()) {
        appendMonitorLog(QStringLiteral("该菜单没有可执行的批量命令。"), kAlertColor);
        return;
    }
    if (batchRunning || (methodInterpreter && methodInterpreter->isRunning())) {
        appendMonitorLog(QStringLiteral("已有批量操作或 METHOD 正在运行，请等待完成。"), kAlertColor);
        return;
    }
    QList<HartCommandRiskAssessment> assessments;
    QList<DdBatchStep> steps;
    QStringList labels;
    QStringList detailLines;
    for (const DdMenuCommandRequest &request : requests) {
        QString reason;
        if (!canExecuteRevision(request.command.ddRevision, &reason)) {
            appendMonitorLog(QStringLiteral("批量操作已阻止：%1").arg(reason), kAlertColor);
            return;
        }
        const HartCommandRiskAssessment assessment = assessCommandRisk(request.command, ddCommands);
        const HartCommandDefinition readBack = planReadback(assessment, request.command, ddCommands);
        if (assessment.readbackRequired && readBack.commandNumber < 0) {
            appendMonitorLog(QStringLiteral("批量写入已阻止：CMD %1 找不到可执行的独立回读 CMD %2。")
                                 .arg(request.command.commandNumber)
                                 .arg(assessment.readbackCommand),
                             kAlertColor);
            return;
        }
        assessments.append(assessment);
        steps.append({request.command, request.payload, assessment, readBack});
        labels.append(QStringLiteral("CMD %1").arg(request.command.commandNumber));
        // Each modifying step shows its raw payload in the dialog, for example bytes 01 0A as
        // "0x010A" and an empty payload as "<空>", followed by its decoded field lines.
        if (assessment.modifiesDevice) {
            detailLines.append(QStringLiteral("CMD %1 · 原始载荷：%2")
                                   .arg(request.command.commandNumber)
                                   .arg(request.payload.isEmpty()
                                            ? QStringLiteral("<空>")
                                            : QStringLiteral("0x%1").arg(QString::fromLatin1(request.payload.toHex().toUpper()))));
            for (const QString &line : requestFieldLines(request.command, request.payload))
                detailLines.append(QStringLiteral("CMD %1 · %2").arg(request.command.commandNumber).arg(line));
        }
    }
    const HartCommandRiskAssessment summary = summarizeSequenceRisk(assessments);
    if (!summary.verifiable) {
        appendMonitorLog(QStringLiteral("批量操作已阻止：命令序列包含不可批量执行的“%1”操作。")
                             .arg(riskClassText(summary.riskClass)),
                         kAlertColor);
        return;
    }
    // A read batch must assess as read-only as a whole, so one write mixed into it blocks the
    // entire batch.
    if (!write && summary.riskClass != int(HartWriteRisk::ReadOnly)) {
        appendMonitorLog(QStringLiteral("批量读取已阻止：请求集合中混入了非只读命令。"), kAlertColor);
        return;
    }
    // Batches that modify nothing start without a confirmation dialog.
    if (summary.modifiesDevice) {
        HartOperationRequest request;
        request.operation = QStringLiteral("DD 菜单批量写入");
        request.command = labels.join(QStringLiteral("、"));
        request.label = QStringLiteral("BATCH");
        request.fieldLines = detailLines;
        request.identity = onlineIdentity;
        request.fluentDialogs = true;
        const QPointer<DdDevicePage> self(this);
        const bool confirmed = inNestedLoop([&] { return confirmHartOperation(this, summary, request); });
        if (!self)
            return;
        if (!confirmed) {
            appendMonitorLog(QStringLiteral("批量操作已取消：未通过操作确认。"), kAlertColor);
            return;
        }
        // Against the identity the user confirmed: the page's own copy follows a change made
        // while the dialog was open, so comparing with it would let the batch through.
        if (!homePage || request.identity != homePage->onlineDeviceIdentity()
            || onlineIdentity != request.identity) {
            appendMonitorLog(QStringLiteral("批量操作已阻止：确认期间在线设备身份发生变化。"), kAlertColor);
            return;
        }
        // A batch or METHOD started from a nested event loop while the dialog was open.
        if (batchRunning || (methodInterpreter && methodInterpreter->isRunning())) {
            appendMonitorLog(QStringLiteral("已有批量操作或 METHOD 正在运行，请等待完成。"), kAlertColor);
            return;
        }
    }
    QString error;
    // Read batches also hold a lease. finishBatch releases it in every case.
    exclusiveLeaseId = homePage ? homePage->beginExclusiveOperation(write ? QStringLiteral("DD 批量写入")
                                                                          : QStringLiteral("DD 批量读取"),
                                                                    &error)
                                : 0;
    if (exclusiveLeaseId == 0) {
        appendMonitorLog(error.isEmpty() ? QStringLiteral("无法取得 HART 独占操作租约") : error, kAlertColor);
        return;
    }
    // State is set only after the lease succeeds, so a failed lease leaves no batch marked as
    // running. batchSteps is a queue that runNextBatchStep consumes.
    batchSteps = steps;
    batchRunning = true;
    batchGeneration = generation;
    batchIsWrite = write;
    batchAwaitingReadback = false;
    batchTotal = int(steps.size());
    batchIndex = 0;
    appendMonitorLog(QStringLiteral("开始一键%1：共 %2 条去重命令。")
                         .arg(write ? QStringLiteral("写入") : QStringLiteral("读取"))
                         .arg(batchTotal),
                     QString());
    runNextBatchStep();
}

// Pops the next step and submits it; an empty queue ends the batch as successful. If the submit
// fails, a write batch stops, while a read batch counts the step and moves on.
void DdDevicePage::runNextBatchStep()
{
    if (!batchRunning || batchGeneration == 0 || batchGeneration != generation)
        return;
    if (batchSteps.isEmpty()) {
        finishBatch(true, QString());
        return;
    }
    // The popped step stays in currentBatchStep, where response, timeout and read-back handling
    // read it.
    currentBatchStep = batchSteps.takeFirst();
    batchAwaitingReadback = false;
    appendMonitorLog(QStringLiteral("批量 %1/%2：CMD %3 · %4")
                         .arg(batchIndex + 1)
                         .arg(batchTotal)
                         .arg(currentBatchStep.command.commandNumber)
                         .arg(currentBatchStep.command.title),
                     QString());
    const quint64 runGeneration = batchGeneration;
    const quint64 pageGeneration = generation;
    QString error;
    const quint64 id = transmitDdCommand(currentBatchStep.command, currentBatchStep.payload, &error, -1);
    if (id != 0) {
        // Stored so that takeTransactionRoute can send the answer back to handleBatchResponse.
        batchTransactionId = id;
        batchTransactionGeneration = batchGeneration;
        return;
    }
    // If the batch ended or the session changed during transmitDdCommand, this call has nothing
    // left to do.
    if (!batchRunning || batchGeneration != runGeneration || generation != pageGeneration)
        return;
    if (!error.isEmpty())
        appendMonitorLog(error, kAlertColor);
    if (batchIsWrite) {
        finishBatch(false, QStringLiteral("发送失败，已停止后续写入。"));
    } else {
        ++batchIndex;
        scheduleNextBatchStep();
    }
}

// Runs the next step 100 ms later. The captured generations drop the call if the batch ended or a
// new batch or session began, and using this as the context drops it if the page is destroyed.
void DdDevicePage::scheduleNextBatchStep()
{
    const quint64 runGeneration = batchGeneration;
    const quint64 pageGeneration = generation;
    QTimer::singleShot(100, this, [this, runGeneration, pageGeneration] {
        if (batchRunning && runGeneration != 0 && runGeneration == batchGeneration && pageGeneration == generation)
            runNextBatchStep();
    });
}

// Sends the planned read-back for the current write step; if the send fails, the batch ends.
void DdDevicePage::sendBatchReadback()
{
    if (!batchRunning || batchGeneration == 0 || batchGeneration != generation
        || !currentBatchStep.assessment.readbackRequired || currentBatchStep.readBackCommand.commandNumber < 0)
        return;
    appendMonitorLog(QStringLiteral("批量 %1/%2：写入 ACK 已接受，独立回读 CMD %3。")
                         .arg(batchIndex + 1)
                         .arg(batchTotal)
                         .arg(currentBatchStep.readBackCommand.commandNumber),
                     QString());
    const quint64 runGeneration = batchGeneration;
    const quint64 pageGeneration = generation;
    QString error;
    const quint64 id = transmitDdCommand(currentBatchStep.readBackCommand, QByteArray(), &error, -1);
    if (id != 0) {
        batchAwaitingReadback = true;
        batchTransactionId = id;
        batchTransactionGeneration = batchGeneration;
        return;
    }
    if (batchRunning && batchGeneration == runGeneration && generation == pageGeneration)
        finishBatch(false, error.isEmpty() ? QStringLiteral("独立回读发送失败，已停止后续写入。") : error);
}

// Handles the answer to the current step or to its read-back. A bad frame is treated as a failed
// transaction. Success or a warning advances the step, or first triggers the read-back. An error
// status stops a write batch and only skips the step in a read batch.
void DdDevicePage::handleBatchResponse(const HartFrame &frame)
{
    if (!batchRunning)
        return;
    const int expected = batchAwaitingReadback ? currentBatchStep.readBackCommand.commandNumber
                                               : currentBatchStep.command.commandNumber;
    if (!frame.isAck() || !frame.checksumOk || frame.data.size() < 2 || frame.commandNumber() != expected) {
        // The step got no usable answer: end it as a failed transaction, or the batch would hold
        // the lease with nothing left to end it.
        handleBatchTransactionFailed(QStringLiteral("CMD %1 返回的 ACK 帧无效或不匹配").arg(expected));
        return;
    }
    const quint8 code = quint8(frame.data.at(0));
    if (code == 0 || isWarningResponseCode(expected, code)) {
        // The write ACK of a step that needs a read-back only schedules the read-back; the step is
        // not counted yet.
        if (!batchAwaitingReadback && currentBatchStep.assessment.readbackRequired) {
            const quint64 runGeneration = batchGeneration;
            QTimer::singleShot(0, this, [this, runGeneration] {
                if (batchRunning && runGeneration != 0 && runGeneration == batchGeneration && runGeneration == generation)
                    sendBatchReadback();
            });
            return;
        }
        if (!batchAwaitingReadback) {
            // Only read-only answers go into the value cache; the ACK of a write without a
            // read-back is not recorded.
            if (currentBatchStep.assessment.riskClass == int(HartWriteRisk::ReadOnly))
                recordResponse(frame);
            ++batchIndex;
            scheduleNextBatchStep();
            return;
        }
        // Checks that the read-back payload matches what the step wrote; a mismatch stops the
        // whole batch.
        const HartReadbackVerdict verdict =
            verifyReadback(currentBatchStep.assessment, currentBatchStep.command, currentBatchStep.payload,
                           currentBatchStep.readBackCommand, frame.payload());
        if (!verdict.verified) {
            finishBatch(false, QStringLiteral("CMD %1 写后回读失败：%2")
                                   .arg(currentBatchStep.command.commandNumber)
                                   .arg(verdict.message));
            return;
        }
        appendMonitorLog(QStringLiteral("CMD %1 写后回读通过：%2")
                             .arg(currentBatchStep.command.commandNumber)
                             .arg(verdict.message),
                         QString());
        recordResponse(frame);
        batchAwaitingReadback = false;
        ++batchIndex;
        scheduleNextBatchStep();
        return;
    }
    if (batchIsWrite) {
        finishBatch(false, QStringLiteral("CMD %1 返回 %2，已停止后续写入。").arg(expected).arg(describeResponseCode(code)));
        return;
    }
    ++batchIndex;
    appendMonitorLog(QStringLiteral("CMD %1 读取失败：%2；继续下一条。").arg(expected).arg(describeResponseCode(code)),
                     kAlertColor);
    scheduleNextBatchStep();
}

// A timeout stops a write batch and names the write or read-back command that was waiting. A read
// batch counts the step and continues.
void DdDevicePage::handleBatchTimeout()
{
    if (!batchRunning)
        return;
    if (batchIsWrite) {
        const int number = batchAwaitingReadback ? currentBatchStep.readBackCommand.commandNumber
                                                 : currentBatchStep.command.commandNumber;
        finishBatch(false, QStringLiteral("CMD %1 响应超时，已停止后续写入。").arg(number));
        return;
    }
    ++batchIndex;
    appendMonitorLog(QStringLiteral("CMD %1 读取超时；继续下一条。").arg(currentBatchStep.command.commandNumber),
                     kAlertColor);
    scheduleNextBatchStep();
}

// Same policy as a timeout: a write batch stops, and a read batch logs the failure and continues.
void DdDevicePage::handleBatchTransactionFailed(const QString &message)
{
    if (!batchRunning)
        return;
    if (batchIsWrite) {
        const int number = batchAwaitingReadback ? currentBatchStep.readBackCommand.commandNumber
                                                 : currentBatchStep.command.commandNumber;
        finishBatch(false, QStringLiteral("CMD %1 事务失败，已停止后续写入：%2").arg(number).arg(message));
        return;
    }
    ++batchIndex;
    appendMonitorLog(QStringLiteral("CMD %1 读取事务失败：%2；继续下一条。")
                         .arg(currentBatchStep.command.commandNumber)
                         .arg(message),
                     kAlertColor);
    scheduleNextBatchStep();
}

// Clears the run state, cancels any outstanding step transaction, ends the lease, then logs.
// batchIsWrite, batchIndex and batchTotal are kept for the summary line, where batchIndex counts
// finished steps, for example 3/5 when the fourth step failed.
void DdDevicePage::finishBatch(bool ok, const QString &message)
{
    batchRunning = false;
    batchGeneration = 0;
    batchAwaitingReadback = false;
    batchSteps.clear();
    // The id is zeroed before the cancel, so a synchronous failure report for it is routed nowhere
    // instead of back into the batch.
    if (batchTransactionId != 0 && homePage) {
        const quint64 id = batchTransactionId;
        batchTransactionId = 0;
        batchTransactionGeneration = 0;
        homePage->cancelTransaction(id, QStringLiteral("DD 批量操作已结束"));
    }
    if (exclusiveLeaseId != 0 && homePage) {
        const quint64 lease = exclusiveLeaseId;
        exclusiveLeaseId = 0;
        homePage->endExclusiveOperation(lease);
    }
    if (!message.isEmpty())
        appendMonitorLog(message, ok ? QString() : kAlertColor);
    appendMonitorLog(QStringLiteral("一键%1%2：完成 %3/%4 条命令。")
                         .arg(batchIsWrite ? QStringLiteral("写入") : QStringLiteral("读取"),
                              ok ? QStringLiteral("完成") : QStringLiteral("终止"))
                         .arg(batchIndex)
                         .arg(batchTotal),
                     ok ? QString() : kAlertColor);
}

// Consumes a transaction id. A matching METHOD or batch id is cleared whether or not its
// generation is still current, so a stale answer is dropped for good. A route is returned only
// when both the stored transaction generation and the run's generation equal the current page
// generation.
DdDevicePage::TransactionRoute DdDevicePage::takeTransactionRoute(quint64 id)
{
    if (id == 0)
        return TransactionRoute::None;
    const bool methodMatch = id == methodTransactionId;
    const bool batchMatch = id == batchTransactionId;
    const quint64 methodTransactionGen = methodTransactionGeneration;
    const quint64 batchTransactionGen = batchTransactionGeneration;
    if (methodMatch) {
        methodTransactionId = 0;
        methodTransactionGeneration = 0;
    }
    if (batchMatch) {
        batchTransactionId = 0;
        batchTransactionGeneration = 0;
    }
    // A METHOD match is checked before a batch match.
    if (methodMatch && generation == methodTransactionGen && generation == methodGeneration)
        return TransactionRoute::Method;
    if (batchMatch && generation == batchTransactionGen && generation == batchGeneration)
        return TransactionRoute::Batch;
    return TransactionRoute::None;
}

// Delivers a completed frame to the METHOD or the batch that owns the id; frames of other
// transactions are ignored here.
void DdDevicePage::handleTransactionCompleted(quint64 id, const HartFrame &frame)
{
    switch (takeTransactionRoute(id)) {
    case TransactionRoute::Method:
        handleMethodResponse(frame);
        break;
    case TransactionRoute::Batch:
        handleBatchResponse(frame);
        break;
    case TransactionRoute::None:
        break;
    }
}

// A METHOD timeout cancels the interpreter, while a batch applies its own timeout policy.
void DdDevicePage::handleTransactionTimedOut(quint64 id, int commandNumber)
{
    switch (takeTransactionRoute(id)) {
    case TransactionRoute::Method:
        methodInterpreter->cancel(QStringLiteral("等待 CMD %1 响应超时").arg(commandNumber));
        break;
    case TransactionRoute::Batch:
        handleBatchTimeout();
        break;
    case TransactionRoute::None:
        break;
    }
}

// A METHOD failure cancels the interpreter with the command and message, while a batch applies its
// own failure policy.
void DdDevicePage::handleTransactionFailed(quint64 id, int commandNumber, const QString &message)
{
    switch (takeTransactionRoute(id)) {
    case TransactionRoute::Method:
        methodInterpreter->cancel(QStringLiteral("CMD %1 事务失败：%2").arg(commandNumber).arg(message));
        break;
    case TransactionRoute::Batch:
        handleBatchTransactionFailed(message);
        break;
    case TransactionRoute::None:
        break;
    }
}
