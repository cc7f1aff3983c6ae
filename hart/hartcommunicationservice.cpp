/*
 * Runs HART request/response transactions over a HartTransport, with one request on the wire at a
 * time. submitRequest checks the frame and the lease and queues the transaction. schedulePump
 * defers startNextTransaction to the event loop, which moves the head into current for
 * transmitCurrent to write. Received bytes go through decoder in onTransportData, and every frame
 * is reported. handleResponseFrame completes current on a matching reply, or re-sends after a
 * delayed-response code. A failed, timed-out or cancelled in-flight transaction stays in
 * lastFinished while quietTimer runs, and nothing new starts until that window passes with no
 * partial bytes pending.
 */
#include "hart/hartcommunicationservice.h"

#include "hart/harttransport.h"
#include "hart/hartstatus.h"

#include <utility>

namespace {

// Both are restarted rather than fixed: a late matching reply or pending partial bytes extend the
// quiet window, and each received chunk with a partial frame restarts the silence timer.
constexpr int kQuietWindowMs = 350;
constexpr int kReceiveSilenceMs = 350;

const QString kNotConnected = QStringLiteral("HART 传输未连接");

// 64-bit counters that never hand out 0 (0 means none or refused).
quint64 takeIdentifier(quint64 &counter)
{
    // Example: once the counter wraps to 0, the next call returns 1 and leaves the counter at 2,
    // so 0 is never handed out.
    quint64 id = counter++;
    if (id == 0) {
        id = 1;
        counter = 2;
    }
    return id;
}

// A refused submit or lease: the reason goes to error (may be null) and 0 is returned.
quint64 refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return 0;
}

bool matchesResponse(const HartTransaction &transaction, const HartFrame &frame)
{
    // The two status bytes must be present, because handleResponseFrame reads data.at(0) as the
    // response code without a further check.
    if (!frame.isAck() || !frame.isResponse || !frame.checksumOk || frame.data.size() < 2)
        return false;
    const HartFrame &request = transaction.requestFrame;
    if (frame.commandNumber() != request.commandNumber())
        return false;
    if (frame.longAddress != request.longAddress || frame.expansionBytes != request.expansionBytes)
        return false;
    if (frame.address.isEmpty() || frame.address.size() != request.address.size())
        return false;
    // Bit 7 (master) and bit 6 (burst mode) of the first address byte say nothing about the device.
    if ((quint8(frame.address.at(0)) & 0x3F) != (quint8(request.address.at(0)) & 0x3F))
        return false;
    // A short frame is compared on its masked first byte only. A long frame must also match every
    // byte after it.
    return !frame.longAddress || frame.address.mid(1) == request.address.mid(1);
}

} // namespace

bool parseSingleRequestFrame(const QByteArray &bytes, HartFrame *frame, QString *error)
{
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(bytes);
    // A fresh decoder is used, so nothing left over from the line affects the check. The decoded
    // raw bytes must equal the input, so any skipped or leftover bytes fail it.
    const bool single = frames.size() == 1 && decoder.pendingBytes().isEmpty() && frames.first().raw == bytes
        && frames.first().isRequest() && frames.first().checksumOk;
    if (!single) {
        if (error)
            *error = QStringLiteral("提交给事务服务的数据不是单个有效 HART STX 请求帧");
        return false;
    }
    if (frame)
        *frame = frames.first();
    return true;
}

HartCommunicationService::HartCommunicationService(HartTransport *transport, QObject *parent)
    : QObject(parent)
    , transport(transport)
{
    // The response timer gets its interval per transaction when started, while the other three use
    // fixed or per-start intervals.
    responseTimer.setSingleShot(true);
    rxSilenceTimer.setSingleShot(true);
    rxSilenceTimer.setInterval(kReceiveSilenceMs);
    delayedRetryTimer.setSingleShot(true);
    quietTimer.setSingleShot(true);
    quietTimer.setInterval(kQuietWindowMs);

    if (transport) {
        connect(transport, &HartTransport::dataReceived, this, &HartCommunicationService::onTransportData);
        connect(transport, &HartTransport::closed, this, &HartCommunicationService::onTransportClosed);
        connect(transport, &HartTransport::bytesWritten, this, &HartCommunicationService::onTransportBytesWritten);
    }
    connect(&responseTimer, &QTimer::timeout, this, &HartCommunicationService::onResponseTimeout);
    connect(&rxSilenceTimer, &QTimer::timeout, this, &HartCommunicationService::onReceiveSilence);
    // retry = true skips transactionStarted, so a delayed-response re-send is not reported as a
    // new transaction.
    connect(&delayedRetryTimer, &QTimer::timeout, this, [this] { transmitCurrent(true); });
    connect(&quietTimer, &QTimer::timeout, this, &HartCommunicationService::onQuietWindowElapsed);
}

HartCommunicationService::~HartCommunicationService() = default;

quint64 HartCommunicationService::submitRequest(const QByteArray &requestBytes, const HartTransactionOptions &options,
                                                QString *error, quint64 leaseId)
{
    if (!transportOpen())
        return refuse(error, kNotConnected);
    // Without an active lease, only lease id 0 is accepted. With one, only its own id is accepted,
    // so a stale id is refused in both cases.
    if (activeLeaseId == 0) {
        if (leaseId != 0)
            return refuse(error, QStringLiteral("HART 独占操作租约已失效"));
    } else if (leaseId != activeLeaseId) {
        return refuse(error, QStringLiteral("HART 会话正由“%1”独占").arg(leaseOwner));
    }
    // The limit counts the in-flight transaction as well: 127 queued plus one on the wire fills
    // it.
    if (queueDepth() >= MaxQueueDepth)
        return refuse(error, QStringLiteral("HART 事务队列已满（最多 %1 条）").arg(MaxQueueDepth));
    HartFrame frame;
    QString parseError;
    if (!parseSingleRequestFrame(requestBytes, &frame, &parseError))
        return refuse(error, parseError);

    HartTransaction transaction;
    transaction.id = takeIdentifier(nextTransactionId);
    transaction.requestBytes = requestBytes;
    transaction.requestFrame = frame;
    // Out-of-range options are clamped, not refused. Example: a 5 ms time-out becomes 10 and a 0
    // ms retry interval becomes 1.
    transaction.responseTimeoutMs = qBound(10, options.responseTimeoutMs, 60000);
    transaction.maxDelayedRetries = qBound(0, options.maxDelayedRetries, 100);
    transaction.delayedRetryIntervalMs = qBound(1, options.delayedRetryIntervalMs, 60000);
    transaction.leaseId = leaseId;
    queue.append(transaction);
    emit queueDepthChanged(queueDepth());
    schedulePump();
    if (error)
        error->clear();
    return transaction.id;
}

bool HartCommunicationService::cancelTransaction(quint64 transactionId, const QString &message)
{
    if (transactionId == 0)
        return false;
    const QString text = message.isEmpty() ? QStringLiteral("HART 事务已取消") : message;
    // The in-flight transaction goes through failCurrentTransaction, so the quiet window follows.
    // A queued one is only removed and never touched the line.
    if (isCurrent(transactionId)) {
        failCurrentTransaction(text);
        return true;
    }
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (queue.at(i).id != transactionId)
            continue;
        const HartTransaction transaction = queue.takeAt(i);
        emit transactionFailed(transaction.id, transaction.requestFrame.commandNumber(), text);
        emit queueDepthChanged(queueDepth());
        return true;
    }
    return false;
}

void HartCommunicationService::cancelAllTransactions(const QString &message)
{
    const QString text = message.isEmpty() ? QStringLiteral("全部 HART 事务已取消") : message;
    responseTimer.stop();
    rxSilenceTimer.stop();
    delayedRetryTimer.stop();
    quietTimer.stop();
    // lastFinished is dropped first, then the in-flight transaction is retained below, so the
    // quiet window follows the one just cut off.
    lastFinished.reset();
    decoder.clear();
    // All state, including the lease, is cleared before any signal is emitted. Slots that submit
    // from transactionFailed therefore see an empty, unleased service.
    const std::optional<HartTransaction> inFlight = std::exchange(current, std::nullopt);
    const QList<HartTransaction> queued = std::exchange(queue, {});
    activeLeaseId = 0;
    leaseOwner.clear();
    emit queueDepthChanged(queueDepth());
    if (inFlight) {
        retainFinishedTransaction(*inFlight);
        emit transactionFailed(inFlight->id, inFlight->requestFrame.commandNumber(), text);
    }
    for (const HartTransaction &transaction : queued)
        emit transactionFailed(transaction.id, transaction.requestFrame.commandNumber(), text);
}

quint64 HartCommunicationService::acquireExclusiveLease(const QString &owner, QString *error)
{
    if (!transportOpen())
        return refuse(error, kNotConnected);
    if (activeLeaseId != 0)
        return refuse(error, QStringLiteral("HART 会话正由“%1”独占").arg(leaseOwner));
    // A lease needs an empty queue and nothing in flight, so all traffic after it belongs to the
    // holder.
    if (queueDepth() != 0)
        return refuse(error, QStringLiteral("HART 会话仍有在途或排队事务，不能建立独占操作租约"));
    activeLeaseId = takeIdentifier(nextLeaseId);
    const QString trimmed = owner.trimmed();
    leaseOwner = trimmed.isEmpty() ? QStringLiteral("未命名操作") : trimmed;
    if (error)
        error->clear();
    return activeLeaseId;
}

bool HartCommunicationService::releaseExclusiveLease(quint64 leaseId)
{
    if (leaseId == 0 || leaseId != activeLeaseId)
        return false;
    // Refused while any transaction of the lease is in flight or queued. The holder must let them
    // finish or cancel them first.
    if (current && current->leaseId == leaseId)
        return false;
    for (const HartTransaction &transaction : std::as_const(queue)) {
        if (transaction.leaseId == leaseId)
            return false;
    }
    activeLeaseId = 0;
    leaseOwner.clear();
    return true;
}

bool HartCommunicationService::hasExclusiveLease() const
{
    return activeLeaseId != 0;
}

bool HartCommunicationService::transportOpen() const
{
    return transport && transport->isOpen();
}

int HartCommunicationService::queueDepth() const
{
    return int(queue.size()) + (current ? 1 : 0);
}

bool HartCommunicationService::isCurrent(quint64 id) const
{
    return current && current->id == id;
}

void HartCommunicationService::schedulePump()
{
    // While the quiet window runs, nothing is scheduled, and onQuietWindowElapsed schedules the
    // pump when it ends. pumpScheduled folds repeated calls into one deferred start.
    if (pumpScheduled || quietTimer.isActive())
        return;
    pumpScheduled = true;
    // Never start inside the caller's stack or a signal handler of ours.
    QTimer::singleShot(0, this, [this] {
        pumpScheduled = false;
        startNextTransaction();
    });
}

void HartCommunicationService::startNextTransaction()
{
    if (current || queue.isEmpty() || quietTimer.isActive())
        return;
    // A transport found closed at start fails every queued transaction instead of leaving them
    // waiting.
    if (!transportOpen()) {
        cancelAllTransactions(kNotConnected);
        return;
    }
    current = queue.takeFirst();
    emit queueDepthChanged(queueDepth());
    transmitCurrent(false);
}

void HartCommunicationService::transmitCurrent(bool retry)
{
    if (!current)
        return;
    const quint64 id = current->id;
    const int command = current->requestFrame.commandNumber();
    const QByteArray bytes = current->requestBytes;
    const int timeoutMs = current->responseTimeoutMs;

    if (!retry) {
        emit transactionStarted(id, command, bytes);
        // A slot of transactionStarted may have cancelled the transaction, so it is not written.
        if (!isCurrent(id))
            return;
    }
    QString writeError;
    // Counted before the write: a transport may report the bytes written from inside it.
    unwrittenBytes += bytes.size();
    const bool written = transportOpen() && transport->write(bytes, &writeError);
    // A refused write may have dropped what was queued before it too: count afresh.
    if (!written)
        unwrittenBytes = 0;
    // Slots run during the write may have ended the transaction, in which case it is not touched
    // further.
    if (!isCurrent(id))
        return;
    if (!written) {
        failCurrentTransaction(writeError.isEmpty() ? QStringLiteral("HART 请求发送失败") : writeError);
        return;
    }
    emit requestTransmitted(id, command, bytes, current->delayedRetryCount);
    // Until the port reports the request written, the timer only guards the write; the response
    // time starts when the last byte has left (onTransportBytesWritten).
    if (isCurrent(id) && unwrittenBytes > 0)
        responseTimer.start(timeoutMs);
}

void HartCommunicationService::onTransportData(const QByteArray &data)
{
    const QList<HartFrame> frames = decoder.feed(data);
    for (const HartFrame &frame : frames) {
        quint64 traceId = 0;
        // The trace id ties a frame to the in-flight transaction or to the one just failed, so
        // late replies are attributed. Other frames get 0 but are still reported.
        if (current && matchesResponse(*current, frame))
            traceId = current->id;
        else if (lastFinished && matchesResponse(*lastFinished, frame))
            traceId = lastFinished->id;
        emit frameObserved(frame);
        emit traceFrameObserved(frame, traceId);
        handleResponseFrame(frame);
    }
    // The silence timer runs only while a partial frame is pending.
    if (decoder.pendingBytes().isEmpty())
        rxSilenceTimer.stop();
    else
        rxSilenceTimer.start();
}

void HartCommunicationService::onTransportBytesWritten(qlonglong count)
{
    // Reports arriving after the count was reset by a failed write or a time-out are ignored.
    if (unwrittenBytes == 0)
        return;
    unwrittenBytes = qMax<qint64>(0, unwrittenBytes - count);
    // The current request's bytes are the last handed over: it is on the line now. An answer
    // that beat this report (a delayed response waiting for its re-send) keeps its own timer.
    if (unwrittenBytes == 0 && current && !delayedRetryTimer.isActive())
        responseTimer.start(current->responseTimeoutMs);
}

void HartCommunicationService::onTransportClosed()
{
    unwrittenBytes = 0;
    cancelAllTransactions(QStringLiteral("HART 传输已断开"));
}

void HartCommunicationService::handleResponseFrame(const HartFrame &frame)
{
    // With nothing in flight, a frame can only extend the quiet window, and it completes nothing.
    if (!current) {
        // A late reply to the unanswered request keeps the line quiet a little longer.
        if (lastFinished && quietTimer.isActive() && matchesResponse(*lastFinished, frame))
            quietTimer.start();
        return;
    }
    if (!matchesResponse(*current, frame))
        return;

    const quint64 id = current->id;
    const int command = current->requestFrame.commandNumber();
    const quint8 responseCode = quint8(frame.data.at(0));
    // Delayed-response codes only trigger a re-send for commands that support them. For any other
    // command, the frame completes the transaction.
    if (supportsDelayedResponse(command) && isDelayedResponseCode(responseCode)) {
        responseTimer.stop();
        const int count = ++current->delayedRetryCount;
        // The count rises before the check. With maxDelayedRetries 3, the fourth delayed reply
        // fails the transaction, and with 0 the first one does.
        if (count > current->maxDelayedRetries) {
            failCurrentTransaction(QStringLiteral("CMD %1 延迟响应超过重试上限").arg(command));
            return;
        }
        emit transactionDelayed(id, command, responseCode, count);
        // A slot of transactionDelayed may have cancelled the transaction.
        if (isCurrent(id))
            delayedRetryTimer.start(current->delayedRetryIntervalMs);
        return;
    }

    responseTimer.stop();
    delayedRetryTimer.stop();
    // A completed transaction is not kept in lastFinished and opens no quiet window, so the next
    // one is scheduled at once.
    current.reset();
    emit queueDepthChanged(queueDepth());
    emit transactionCompleted(id, frame);
    schedulePump();
}

HartTransaction HartCommunicationService::takeCurrentTransaction()
{
    responseTimer.stop();
    delayedRetryTimer.stop();
    rxSilenceTimer.stop();
    decoder.clear();
    // The caller must have checked that a transaction is in flight, because current is
    // dereferenced without a test.
    const HartTransaction transaction = *std::exchange(current, std::nullopt);
    emit queueDepthChanged(queueDepth());
    retainFinishedTransaction(transaction);
    return transaction;
}

void HartCommunicationService::failCurrentTransaction(const QString &message)
{
    if (!current)
        return;
    const HartTransaction transaction = takeCurrentTransaction();
    emit transactionFailed(transaction.id, transaction.requestFrame.commandNumber(), message);
}

void HartCommunicationService::retainFinishedTransaction(const HartTransaction &transaction)
{
    // With the transport closed there is nothing to keep quiet, so the pump runs at once, and
    // startNextTransaction then cancels what is queued.
    if (transportOpen()) {
        lastFinished = transaction;
        quietTimer.start();
    } else {
        lastFinished.reset();
        schedulePump();
    }
}

void HartCommunicationService::onResponseTimeout()
{
    if (!current)
        return;
    // After a stalled event loop this timer may run before the port's events: the request may
    // still wait to be written, or its answer may already be there.
    const quint64 id = current->id;
    // Flushing may deliver a written report or a reply, which restarts the timer or completes the
    // transaction. The checks below then see that.
    if (transport)
        transport->flushPendingIo();
    if (!isCurrent(id) || responseTimer.isActive() || delayedRetryTimer.isActive())
        return;
    // The request never left the port, so this is reported as a failure, not a time-out.
    if (unwrittenBytes > 0) {
        // Whatever is still queued is stuck; the next request counts afresh.
        unwrittenBytes = 0;
        failCurrentTransaction(QStringLiteral("HART 请求未能发出：串口在 %1 ms 内没有写出请求")
                                   .arg(current->responseTimeoutMs));
        return;
    }
    // Read before takeCurrentTransaction clears the decoder, so partial reply bytes are still
    // reported.
    const QByteArray pending = decoder.pendingBytes();
    const HartTransaction transaction = takeCurrentTransaction();
    if (!pending.isEmpty()) {
        emit incompleteFrameObserved(pending);
        emit traceIncompleteFrameObserved(pending, transaction.id);
    }
    emit transactionTimedOut(transaction.id, transaction.requestFrame.commandNumber());
}

void HartCommunicationService::onQuietWindowElapsed()
{
    // Pending partial bytes hold the window open until the silence timer discards them.
    if (!decoder.pendingBytes().isEmpty()) {
        quietTimer.start();
        return;
    }
    lastFinished.reset();
    schedulePump();
}

void HartCommunicationService::onReceiveSilence()
{
    const QByteArray pending = decoder.pendingBytes();
    if (pending.isEmpty())
        return;
    // The partial bytes are discarded so the next data starts a fresh frame. The in-flight
    // transaction keeps waiting under its own response timer.
    decoder.clear();
    const quint64 id = current ? current->id : 0;
    emit incompleteFrameObserved(pending);
    emit traceIncompleteFrameObserved(pending, id);
}

#include "moc_hartcommunicationservice.cpp"
