/*
 * Runs HART commands one at a time through the shared session page. submit confirms with the user,
 * takes an exclusive lease for commands that change the device, transmits, and records the
 * operation in pendingOperations, keyed by its own id and reachable from the session's transaction
 * id through transactionOperations. Session signals come back through that map. When a write's
 * assessment needs a readback, its ACK is checked, a separate readback command is sent on a later
 * event-loop turn, and the reply is verified before completion. failOperation and
 * completeOperation both remove the entry, unmap its transaction and end its lease, so a second
 * end for the same id is ignored. The device identity captured at submit is checked again after
 * each step that can re-enter the event loop.
 */
#include "pages/hartoperationcontroller.h"

#include "hart/hartstatus.h"
#include "hart/hartwritesafety.h"
#include "pages/hartoperationconfirmation.h"
#include "pages/homepage.h"

#include <QTimer>

HartOperationController::HartOperationController(HomePage *session, QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , session(session)
    , dialogParent(dialogParent)
{
    // With no session the controller stays unconnected and every submit is refused.
    if (!session)
        return;
    // Entries for destroyed controllers become null and are dropped before this one is added, so
    // the session's list does not keep growing.
    session->sessionControllers.removeIf([](const QPointer<HartOperationController> &c) { return c.isNull(); });
    session->sessionControllers.append(this);
    connect(session, &HomePage::hartTransactionCompleted, this, &HartOperationController::onTransactionCompleted);
    connect(session, &HomePage::hartTransactionTimedOut, this, &HartOperationController::onTransactionTimedOut);
    connect(session, &HomePage::hartTransactionFailed, this, &HartOperationController::onTransactionFailed);
    connect(session, &HomePage::onlineDeviceIdentityChanged, this,
            &HartOperationController::onOnlineDeviceIdentityChanged);
    connect(session, &HomePage::hartTransactionDelayed, this, &HartOperationController::onTransactionDelayed);
    // Clearing state when the page is destroyed stops cancelAll and the destructor from calling
    // into a page that no longer exists.
    connect(session, &QObject::destroyed, this, &HartOperationController::onSessionDestroyed);
}

// Cancelling here cancels any pending transaction, ends its lease and emits operationFailed for
// it.
HartOperationController::~HartOperationController()
{
    // A host that is being destroyed has already made this controller forget it (its children
    // go before its guards clear), so this only reaches a live page.
    cancelAll(QStringLiteral("操作控制器已关闭"));
}

void HartOperationController::onSessionDestroyed()
{
    // Nothing can be cancelled or released on a page that is gone; forget it all, silently.
    pendingOperations.clear();
    transactionOperations.clear();
    // With session null, every later guard skips its session calls, and submit refuses.
    session = nullptr;
}

quint64 HartOperationController::takeOperationId()
{
    // 0 is the refusal value returned by submit, so it is never handed out as an id. When the
    // counter wraps to 0, this id becomes 1 and the next one becomes 2.
    quint64 id = nextOperationId++;
    if (id == 0) {
        id = 1;
        nextOperationId = 2;
    }
    return id;
}

quint64 HartOperationController::submit(const HartCommandDefinition &command,
                                        const QList<HartCommandDefinition> &catalogue, const QByteArray &payload,
                                        const QString &operation, const QString &label, QString *error,
                                        bool fluentDialogs)
{
    // Success leaves error empty. refuse stores its message and returns the 0 id.
    if (error)
        error->clear();
    const auto refuse = [error](const QString &message) -> quint64 {
        if (error)
            *error = message;
        return 0;
    };
    if (!session)
        return refuse(QStringLiteral("共享 HART 会话不可用。"));
    // Only one operation may be pending per controller.
    if (!pendingOperations.isEmpty())
        return refuse(QStringLiteral("已有 HART 操作正在等待完成。"));
    if (!command.sendable || command.commandNumber < 0)
        return refuse(QStringLiteral("命令没有可验证的可执行定义。"));

    const HartCommandRiskAssessment assessment = assessCommandRisk(command, catalogue);
    const HartCommandDefinition readBack = planReadback(assessment, command, catalogue);
    // A write whose verification needs a readback is never sent if the catalogue has no executable
    // readback command for it.
    if (assessment.readbackRequired && readBack.commandNumber < 0) {
        return refuse(QStringLiteral("操作已阻止：%1，但找不到可执行的独立回读 CMD %2。")
                          .arg(assessment.explanation)
                          .arg(assessment.readbackCommand));
    }

    HartOperationRequest request;
    request.operation = operation;
    request.command = QStringLiteral("CMD %1 · %2").arg(command.commandNumber).arg(command.title);
    request.label = label;
    request.payload = payload;
    request.fieldLines = requestFieldLines(command, payload);
    // This identity snapshot is what the later checks compare against.
    request.identity = session->onlineDeviceIdentity();
    request.fluentDialogs = fluentDialogs;

    // The confirmation dialog runs its own event loop, so the session can close or the identity
    // can change before it returns. The three checks below cover those cases.
    if (!confirmHartOperation(dialogParent.data(), assessment, request))
        return refuse(QStringLiteral("用户取消或未通过操作确认，未发送命令。"));
    if (!session)
        return refuse(QStringLiteral("确认期间 HART 会话已关闭，操作已取消。"));
    if (assessment.modifiesDevice && session->onlineDeviceIdentity() != request.identity)
        return refuse(QStringLiteral("确认期间在线设备身份发生变化，操作已取消。"));
    // A nested dialog loop may have let another submit of this controller through.
    if (!pendingOperations.isEmpty())
        return refuse(QStringLiteral("已有 HART 操作正在等待完成。"));

    quint64 leaseId = 0;
    // Only commands that change the device take a lease. Reads go out with leaseId 0.
    if (assessment.modifiesDevice) {
        QString leaseError;
        leaseId = session->beginExclusiveOperation(operation, &leaseError);
        if (leaseId == 0)
            return refuse(leaseError.isEmpty() ? QStringLiteral("无法取得 HART 独占操作租约。") : leaseError);
        // After the lease is taken the identity is checked again, and the lease is released before
        // refusing if it changed.
        if (!session || session->onlineDeviceIdentity() != request.identity) {
            if (session)
                session->endExclusiveOperation(leaseId);
            return refuse(QStringLiteral("取得租约期间在线设备身份发生变化，操作已取消。"));
        }
    }

    QByteArray frameBytes;
    QString transmitError;
    quint64 transactionId = 0;
    if (!session->transmitRequest(uint(command.commandNumber), payload, operation, &frameBytes, &transmitError,
                                  &transactionId, -1, leaseId)) {
        // A failed transmit releases the lease it was given.
        if (leaseId != 0 && session)
            session->endExclusiveOperation(leaseId);
        return refuse(transmitError.isEmpty() ? QStringLiteral("HART 命令提交失败。") : transmitError);
    }
    if (!session)
        return refuse(QStringLiteral("提交期间 HART 会话已关闭，操作已取消。"));
    // If the identity changed during transmission, the sent transaction is cancelled and the lease
    // ended. session is checked again between the two calls.
    if (assessment.modifiesDevice && session->onlineDeviceIdentity() != request.identity) {
        session->cancelTransaction(transactionId, QStringLiteral("提交期间在线设备身份发生变化"));
        if (session)
            session->endExclusiveOperation(leaseId);
        return refuse(QStringLiteral("提交期间在线设备身份发生变化，事务已取消。"));
    }

    HartPendingOperation pending;
    pending.operationId = takeOperationId();
    pending.transactionId = transactionId;
    pending.leaseId = leaseId;
    pending.command = command;
    pending.readBackCommand = readBack;
    pending.assessment = assessment;
    pending.identity = request.identity;
    pending.payload = payload;
    const quint64 operationId = pending.operationId;
    pendingOperations.insert(operationId, pending);
    // This mapping lets completion, failure, timeout and delay signals, which carry only the
    // transaction id, find the operation.
    transactionOperations.insert(transactionId, operationId);

    // A handler of transactionSubmitted may end the operation straight away, so the status is sent
    // only if the operation is still pending. The id is returned either way.
    emit transactionSubmitted(operationId, command.commandNumber, frameBytes, operation, false);
    if (pendingOperations.contains(operationId)) {
        emit operationStatusChanged(operationId,
                                    QStringLiteral("已发送 CMD %1，等待设备 ACK").arg(command.commandNumber));
    }
    return operationId;
}

bool HartOperationController::hasPendingOperation() const
{
    return !pendingOperations.isEmpty();
}

void HartOperationController::cancelAll(const QString &reason)
{
    if (pendingOperations.isEmpty())
        return;
    // Both maps are copied and cleared before any call or emit. Re-entrant calls therefore find
    // nothing left to cancel, and each operation is ended once.
    const QList<HartPendingOperation> operations = pendingOperations.values();
    pendingOperations.clear();
    transactionOperations.clear();
    for (const HartPendingOperation &operation : operations) {
        if (operation.transactionId != 0 && session)
            session->cancelTransaction(operation.transactionId, reason);
        if (operation.leaseId != 0 && session)
            session->endExclusiveOperation(operation.leaseId);
        emit operationFailed(operation.operationId, operation.command.commandNumber, reason);
    }
}

// Accepts the frame only if it is a response, an ACK, has a good checksum, has at least 2 data
// bytes and carries the expected command number. The first data byte must then be 0 or a code that
// counts as a warning for that command. Any other code is rejected with its description in error.
bool checkOperationAck(const HartFrame &frame, int expectedCommand, QString *error)
{
    const bool shapeOk = frame.isResponse && frame.isAck() && frame.checksumOk && frame.data.size() >= 2
                         && frame.commandNumber() == expectedCommand;
    if (!shapeOk) {
        if (error)
            *error = QStringLiteral("CMD %1 返回的 ACK 帧无效或不匹配。").arg(expectedCommand);
        return false;
    }
    const quint8 code = quint8(frame.data.at(0));
    if (code != 0 && !isWarningResponseCode(expectedCommand, code)) {
        if (error)
            *error = QStringLiteral("CMD %1 返回%2").arg(expectedCommand).arg(describeResponseCode(code));
        return false;
    }
    if (error)
        error->clear();
    return true;
}

void HartOperationController::onTransactionCompleted(qulonglong transactionId, const HartFrame &frame)
{
    const auto mapped = transactionOperations.constFind(transactionId);
    if (mapped == transactionOperations.constEnd())
        return;
    const quint64 operationId = mapped.value();
    // The mapping is erased and transactionId zeroed at once, so a later fail or complete does not
    // look up a transaction that has already finished.
    transactionOperations.erase(mapped);
    auto found = pendingOperations.find(operationId);
    if (found == pendingOperations.end())
        return;
    found->transactionId = 0;
    const HartPendingOperation operation = found.value();

    // During the readback phase the reply must match the readback command. Otherwise it must match
    // the original command.
    const int expected =
        operation.readBackSent ? operation.readBackCommand.commandNumber : operation.command.commandNumber;
    QString error;
    if (!checkOperationAck(frame, expected, &error)) {
        failOperation(operationId, expected, error);
        return;
    }
    // A result for a write counts only if the session still reports the identity captured at
    // submit.
    if (operation.assessment.modifiesDevice
        && (!session || session->onlineDeviceIdentity() != operation.identity)) {
        failOperation(operationId, expected, QStringLiteral("在线设备身份在操作期间发生变化，结果已拒绝。"));
        return;
    }
    const int commandNumber = operation.command.commandNumber;
    if (operation.readBackSent) {
        // The readback reply is checked against the written payload, and the operation completes
        // with readBack set only if verifyReadback confirms it.
        const HartReadbackVerdict verdict = verifyReadback(operation.assessment, operation.command, operation.payload,
                                                           operation.readBackCommand, frame.payload());
        if (verdict.verified)
            completeOperation(operationId, frame, true, verdict.message);
        else
            failOperation(operationId, expected, QStringLiteral("写后回读失败：%1").arg(verdict.message));
        return;
    }
    // Without a readback the ACK completes the operation. The message tells a plain read apart
    // from a high-risk command whose effect no generic readback can prove.
    if (!operation.assessment.readbackRequired) {
        const QString message =
            operation.assessment.riskClass == int(HartWriteRisk::ReadOnly)
                ? QStringLiteral("CMD %1 读取完成。").arg(commandNumber)
                : QStringLiteral("CMD %1 已执行；该高风险操作不存在可证明其效果的通用回读。").arg(commandNumber);
        completeOperation(operationId, frame, false, message);
        return;
    }
    // The write's ACK is reported as not final. Each emit may end the operation, so it is looked
    // up again after each one.
    emit operationFrameReceived(operationId, commandNumber, frame, false, false);
    if (!pendingOperations.contains(operationId))
        return;
    emit operationStatusChanged(operationId, QStringLiteral("CMD %1 ACK 已接受，正在执行独立回读 CMD %2")
                                                 .arg(commandNumber)
                                                 .arg(operation.readBackCommand.commandNumber));
    if (!pendingOperations.contains(operationId))
        return;
    // The zero-delay timer sends the readback on a later event-loop turn, after this handler and
    // its signal receivers have returned. sendReadback checks again that the operation still
    // exists.
    QTimer::singleShot(0, this, [this, operationId] { sendReadback(operationId); });
}

void HartOperationController::sendReadback(quint64 operationId)
{
    // The operation may have ended, or the session closed, before the timer fired.
    if (!pendingOperations.contains(operationId) || !session)
        return;
    const HartPendingOperation operation = pendingOperations.value(operationId);
    const int readBackNumber = operation.readBackCommand.commandNumber;
    if (session->onlineDeviceIdentity() != operation.identity) {
        failOperation(operationId, readBackNumber, QStringLiteral("独立回读前在线设备身份发生变化，操作已取消。"));
        return;
    }
    const QString label = QStringLiteral("写后回读 CMD %1").arg(readBackNumber);
    QByteArray frameBytes;
    QString error;
    quint64 transactionId = 0;
    // The readback carries no payload and reuses the write's lease.
    if (!session->transmitRequest(uint(readBackNumber), QByteArray(), label, &frameBytes, &error, &transactionId, -1,
                                  operation.leaseId)) {
        failOperation(operationId, readBackNumber,
                      error.isEmpty() ? QStringLiteral("独立回读命令提交失败。") : error);
        return;
    }
    // Once the session is gone, onSessionDestroyed has already dropped the operation.
    if (!session)
        return;
    const bool stillPending = pendingOperations.contains(operationId);
    // The operation may have been cancelled, or the identity changed, while transmitting. The new
    // transaction is cancelled, and the lease is ended through failOperation if the operation is
    // still pending, or directly if it is not.
    if (!stillPending || session->onlineDeviceIdentity() != operation.identity) {
        session->cancelTransaction(transactionId, QStringLiteral("独立回读提交期间在线设备身份发生变化"));
        if (pendingOperations.contains(operationId)) {
            failOperation(operationId, readBackNumber,
                          QStringLiteral("独立回读提交期间在线设备身份发生变化，结果已拒绝。"));
        } else if (session) {
            session->endExclusiveOperation(operation.leaseId);
        }
        return;
    }
    // The lookup succeeds because stillPending was just checked and nothing has run since.
    auto found = pendingOperations.find(operationId);
    found->readBackSent = true;
    found->transactionId = transactionId;
    transactionOperations.insert(transactionId, operationId);
    emit transactionSubmitted(operationId, readBackNumber, frameBytes, label, true);
}

// The entry is copied, unmapped and removed, and its lease ended, before the signal is emitted.
// Handlers then see no pending operation and may submit again.
void HartOperationController::failOperation(quint64 operationId, int commandNumber, const QString &message)
{
    const auto found = pendingOperations.constFind(operationId);
    if (found == pendingOperations.constEnd())
        return;
    const HartPendingOperation operation = found.value();
    if (operation.transactionId != 0)
        transactionOperations.remove(operation.transactionId);
    pendingOperations.remove(operationId);
    if (operation.leaseId != 0 && session)
        session->endExclusiveOperation(operation.leaseId);
    emit operationFailed(operationId, commandNumber, message);
}

// Cleanup matches failOperation. The frame is then reported as final, followed by the completion
// message.
void HartOperationController::completeOperation(quint64 operationId, const HartFrame &frame, bool readBack,
                                                const QString &message)
{
    const auto found = pendingOperations.constFind(operationId);
    if (found == pendingOperations.constEnd())
        return;
    const HartPendingOperation operation = found.value();
    if (operation.transactionId != 0)
        transactionOperations.remove(operation.transactionId);
    pendingOperations.remove(operationId);
    if (operation.leaseId != 0 && session)
        session->endExclusiveOperation(operation.leaseId);
    emit operationFrameReceived(operationId, frame.commandNumber(), frame, readBack, true);
    emit operationCompleted(operationId, message);
}

void HartOperationController::onTransactionFailed(qulonglong transactionId, int commandNumber,
                                                  const QString &message)
{
    const auto mapped = transactionOperations.constFind(transactionId);
    // Transactions that are not mapped belong to other users of the shared session and are
    // ignored.
    if (mapped == transactionOperations.constEnd())
        return;
    failOperation(mapped.value(), commandNumber,
                  message.isEmpty() ? QStringLiteral("CMD %1 通讯失败。").arg(commandNumber) : message);
}

void HartOperationController::onTransactionTimedOut(qulonglong transactionId, int commandNumber)
{
    const auto mapped = transactionOperations.constFind(transactionId);
    if (mapped == transactionOperations.constEnd())
        return;
    failOperation(mapped.value(), commandNumber, QStringLiteral("等待 CMD %1 响应超时。").arg(commandNumber));
}

// A delay only updates the status and does not end the operation. The response-code argument is
// unused.
void HartOperationController::onTransactionDelayed(qulonglong transactionId, int commandNumber, uchar,
                                                   int retryNumber)
{
    const auto mapped = transactionOperations.constFind(transactionId);
    if (mapped == transactionOperations.constEnd())
        return;
    emit operationStatusChanged(mapped.value(), QStringLiteral("CMD %1 延迟响应处理中（第 %2 次等待）")
                                                    .arg(commandNumber)
                                                    .arg(retryNumber));
}

void HartOperationController::onOnlineDeviceIdentityChanged(const HartOnlineDeviceIdentity &identity)
{
    // A change of identity cancels everything if any pending write was bound to a different
    // identity. Reads alone are left running.
    for (const HartPendingOperation &operation : std::as_const(pendingOperations)) {
        if (operation.assessment.modifiesDevice && operation.identity != identity) {
            cancelAll(QStringLiteral("在线设备身份在操作期间发生变化，操作已取消"));
            return;
        }
    }
}

#include "moc_hartoperationcontroller.cpp"
