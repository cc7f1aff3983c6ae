#pragma once

#include "hart/hartcommanddefinition.h"
#include "hart/hartframe.h"
#include "hart/hartonlinedeviceidentity.h"
#include "pages/hartoperationrequest.h"
#include "pages/hartpendingoperation.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class HomePage;

// The road of every command a user sends from a page: classify, confirm, lease, transmit through
// the session host, check the ACK, read a write back and verify it. One operation at a time.
class HartOperationController : public QObject
{
    Q_OBJECT

public:
    HartOperationController(HomePage *session, QWidget *dialogParent, QObject *parent = nullptr);
    ~HartOperationController() override;

    // The operation id, or 0 when refused (the reason in error; nothing is emitted then).
    quint64 submit(const HartCommandDefinition &command, const QList<HartCommandDefinition> &catalogue,
                   const QByteArray &payload, const QString &operation, const QString &label,
                   QString *error = nullptr, bool fluentDialogs = false);
    bool hasPendingOperation() const;
    void cancelAll(const QString &reason);

signals:
    void transactionSubmitted(qulonglong operationId, int commandNumber, const QByteArray &frameBytes,
                              const QString &label, bool readBack);
    void operationFrameReceived(qulonglong operationId, int commandNumber, const HartFrame &frame, bool readBack,
                                bool finalFrame);
    void operationStatusChanged(qulonglong operationId, const QString &message);
    void operationCompleted(qulonglong operationId, const QString &message);
    void operationFailed(qulonglong operationId, int commandNumber, const QString &message);

private:
    friend class HomePage;

    void onTransactionCompleted(qulonglong transactionId, const HartFrame &frame);
    void onTransactionTimedOut(qulonglong transactionId, int commandNumber);
    void onTransactionFailed(qulonglong transactionId, int commandNumber, const QString &message);
    void onTransactionDelayed(qulonglong transactionId, int commandNumber, uchar responseCode, int retryNumber);
    void onOnlineDeviceIdentityChanged(const HartOnlineDeviceIdentity &identity);
    void onSessionDestroyed();
    void sendReadback(quint64 operationId);
    void failOperation(quint64 operationId, int commandNumber, const QString &message);
    void completeOperation(quint64 operationId, const HartFrame &frame, bool readBack, const QString &message);
    quint64 takeOperationId();

    QPointer<HomePage> session;
    QPointer<QWidget> dialogParent;
    QHash<quint64, HartPendingOperation> pendingOperations;
    QHash<quint64, quint64> transactionOperations;
    quint64 nextOperationId = 1;
};

// True when the frame is an acceptable ACK of expectedCommand: a good response whose code is 0 or a
// warning for that command. The reason of a refusal goes to error (cleared on success).
bool checkOperationAck(const HartFrame &frame, int expectedCommand, QString *error = nullptr);
