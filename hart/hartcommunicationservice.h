#pragma once

#include "hart/hartframe.h"
#include "hart/hartframedecoder.h"
#include "hart/harttransaction.h"
#include "hart/harttransactionoptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class HartTransport;

// True when the bytes are exactly one STX frame with a correct check byte, nothing before or after.
bool parseSingleRequestFrame(const QByteArray &bytes, HartFrame *frame = nullptr, QString *error = nullptr);

// The HART primary master of the session: one request on the wire at a time, response time-outs,
// delayed-response re-sends, a quiet window after an unanswered request, and an exclusive lease
// for multi-step operations. Every received frame is reported for the traffic monitor.
class HartCommunicationService : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxQueueDepth = 128;

    explicit HartCommunicationService(HartTransport *transport, QObject *parent = nullptr);
    ~HartCommunicationService() override;

    quint64 submitRequest(const QByteArray &requestBytes, const HartTransactionOptions &options = {},
                          QString *error = nullptr, quint64 leaseId = 0);
    bool cancelTransaction(quint64 transactionId, const QString &message = QString());
    void cancelAllTransactions(const QString &message = QString());

    quint64 acquireExclusiveLease(const QString &owner, QString *error = nullptr);
    bool releaseExclusiveLease(quint64 leaseId);
    bool hasExclusiveLease() const;

signals:
    void frameObserved(const HartFrame &frame);
    void incompleteFrameObserved(const QByteArray &data);
    void traceFrameObserved(const HartFrame &frame, qulonglong transactionId);
    void traceIncompleteFrameObserved(const QByteArray &data, qulonglong transactionId);
    void requestTransmitted(qulonglong transactionId, int commandNumber, const QByteArray &requestBytes,
                            int retryNumber);
    void transactionStarted(qulonglong transactionId, int commandNumber, const QByteArray &requestBytes);
    void transactionDelayed(qulonglong transactionId, int commandNumber, uchar responseCode, int retryNumber);
    void transactionCompleted(qulonglong transactionId, const HartFrame &response);
    void transactionTimedOut(qulonglong transactionId, int commandNumber);
    void transactionFailed(qulonglong transactionId, int commandNumber, const QString &message);
    void queueDepthChanged(int count);

private:
    friend class TestHartCommunicationService;

    bool transportOpen() const;
    int queueDepth() const;
    bool isCurrent(quint64 id) const;
    void schedulePump();
    void startNextTransaction();
    void transmitCurrent(bool retry);
    void onTransportData(const QByteArray &data);
    void onTransportBytesWritten(qlonglong count);
    void onTransportClosed();
    void handleResponseFrame(const HartFrame &frame);
    // Stops the timers, drops partial bytes and keeps the line quiet after the current transaction.
    HartTransaction takeCurrentTransaction();
    void failCurrentTransaction(const QString &message);
    void retainFinishedTransaction(const HartTransaction &transaction);
    void onResponseTimeout();
    void onQuietWindowElapsed();
    void onReceiveSilence();

    QPointer<HartTransport> transport;
    HartFrameDecoder decoder;
    QList<HartTransaction> queue;
    std::optional<HartTransaction> current;
    std::optional<HartTransaction> lastFinished;
    QTimer responseTimer;
    QTimer rxSilenceTimer;
    QTimer delayedRetryTimer;
    QTimer quietTimer;
    quint64 nextTransactionId = 1;
    quint64 nextLeaseId = 1;
    quint64 activeLeaseId = 0;
    QString leaseOwner;
    bool pumpScheduled = false;
    // Bytes handed to the transport and not yet reported written. Requests go out one after
    // another, so the current one is on the line once this is 0; until then its response time
    // has not begun, and the response timer only guards the write.
    qint64 unwrittenBytes = 0;
};
