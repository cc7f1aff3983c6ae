#pragma once

#include "fluentqt/widgets/infolevel.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class HartOperationController;
class HomePage;
class QLineEdit;
struct HartFrame;

// What the calibration and basic parameters pages share: they send through their own operation
// controller over the session of HomePage and hand status, last request frame and history lines
// to the instrument settings page through three signals.
class InstrumentOperationPage : public QWidget
{
    Q_OBJECT

public:
    ~InstrumentOperationPage() override;

signals:
    void communicationStatusChanged(const QString &text, FluentQt::InfoLevel level);
    void communicationFrameChanged(const QString &text);
    void communicationHistoryAppended(const QString &line);

protected:
    // The controller exists only when homePage is set.
    InstrumentOperationPage(HomePage *homePage, QWidget *parent);

    void setCommunicationStatus(const QString &text, FluentQt::InfoLevel level);
    void appendCommunicationHistory(const QString &line);
    // A finite number that single precision can hold; otherwise "%1不是有效数值" (Error).
    bool readNumber(QLineEdit *edit, double *value, const QString &fieldName);
    // Tells why the value in edit is refused (Error) and gives the box (when not null) the keyboard
    // with its value selected, so that the correction is typed over it.
    void refuseValue(QLineEdit *edit, const QString &message);
    void sendPageCommand(int commandNumber, const QByteArray &payload, const QString &operationText);
    // True after showing the busy warning when an operation of this page is pending.
    bool refuseWhileBusy();

    // A response acknowledgement with intact check byte and status bytes, of one of the commands
    // and of pendingCommandNumber (any when that is negative).
    bool isAcceptedAcknowledgement(const HartFrame &frame, const QList<int> &commands) const;
    // "CMD %1 执行成功", or the warning text when the response code is a warning for the command.
    void reportAcceptedResponse(int command, quint8 responseCode);

    // A frame of this page's own operation, after the pending members were updated.
    virtual void handleOperationFrame(int commandNumber, const HartFrame &frame, bool readBack) = 0;

    QPointer<HomePage> homePage;
    HartOperationController *operationController = nullptr;
    int pendingCommandNumber = -1;
    quint64 pendingOperationId = 0;

private:
    void onTransactionSubmitted(quint64 operationId, int commandNumber, const QByteArray &frameBytes,
                                const QString &label, bool readBack);
    void onOperationFrameReceived(quint64 operationId, int commandNumber, const HartFrame &frame, bool readBack,
                                  bool finalFrame);
    void onOperationStatusChanged(quint64 operationId, const QString &message);
    void onOperationCompleted(quint64 operationId, const QString &message);
    void onOperationFailed(quint64 operationId, int commandNumber, const QString &message);
};

// Big-endian IEEE single of the value narrowed to single precision.
QByteArray hartFloatBytes(double value);
// The big-endian IEEE single at offset; the caller keeps the 4 bytes inside data.
float hartFloatAt(const QByteArray &data, int offset);
