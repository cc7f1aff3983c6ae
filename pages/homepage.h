#pragma once

#include "hart/hartcommanddefinition.h"
#include "hart/hartcommunicationservice.h"
#include "hart/hartdeviceprofile.h"
#include "hart/hartframe.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/serialcontroller.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class HartMonitorPanel;
class HartOperationController;
class HartTransport;
class QDialog;
class QGridLayout;

namespace FluentQt {
class CaptionLabel;
class ComboBox;
class HeaderCardWidget;
class LineEdit;
class PlainTextEdit;
class RealtimePlotWidget;
class StrongBodyLabel;
class SubtitleLabel;
class TransparentToolButton;
}

// Labels of one live-variable card.
struct VariableCard
{
    FluentQt::StrongBodyLabel *nameLabel = nullptr;
    FluentQt::SubtitleLabel *valueLabel = nullptr;
    FluentQt::CaptionLabel *captionLabel = nullptr;
};

// True when the frame's address is the one the profile talks to (short or long form).
bool frameAddressMatchesProfile(const HartFrame &frame, const HartDeviceProfile &profile);

// The generic HART device page. It owns the program's one HART session (serial link and master
// service), learns the instrument from command 0, scans, polls and shows live variables; every
// other page reaches the session through the session-host operations below.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    virtual HartOnlineDeviceIdentity onlineDeviceIdentity() const;
    // Builds the frame for the current profile and queues it; true when the service accepted it.
    // timeoutMs below 1 uses the profile's response time-out. Every out-pointer may be null.
    virtual bool transmitRequest(unsigned int commandNumber, const QByteArray &payload, const QString &label,
                                 QByteArray *frameOut, QString *errorOut, quint64 *transactionIdOut,
                                 int timeoutMs, quint64 leaseId);
    virtual bool cancelTransaction(quint64 transactionId, const QString &reason);
    // Stops polling and scanning and takes the session's exclusive lease; 0 when refused.
    virtual quint64 beginExclusiveOperation(const QString &owner, QString *error);
    virtual bool endExclusiveOperation(quint64 leaseId);

    // The session's link; never null, lives as long as the page.
    HartTransport *transport() const;
    // The profile a request would use now.
    HartDeviceProfile deviceProfile() const;
    void setPollingAddress(int address);

public slots:
    void showStatus(const QString &message);

signals:
    void ddManagementRequested();
    void deviceProfileChanged(const HartDeviceProfile &profile);
    void onlineDeviceIdentityChanged(const HartOnlineDeviceIdentity &identity);
    void hartTraceRequestTransmitted(qulonglong transactionId, int commandNumber, const QByteArray &requestBytes,
                                     int retryNumber);
    void hartTraceFrameObserved(const HartFrame &frame, qulonglong transactionId);
    void hartTraceIncompleteFrameObserved(const QByteArray &pendingData, qulonglong transactionId);
    void hartTraceEvent(qulonglong transactionId, int commandNumber, const QString &result, bool problem);
    void hartTransactionCompleted(qulonglong transactionId, const HartFrame &frame);
    void hartTransactionDelayed(qulonglong transactionId, int commandNumber, uchar responseCode, int retryNumber);
    void hartTransactionTimedOut(qulonglong transactionId, int commandNumber);
    void hartTransactionFailed(qulonglong transactionId, int commandNumber, const QString &message);

private:
    friend class HartOperationController;
    friend class TestHomePage;
    friend class TestHomePageScan;

    // Session and profile.
    void applyConnectionSettings();
    void applyDeviceProfile(const HartDeviceProfile &p);
    void setOnlineDeviceIdentity(const HartOnlineDeviceIdentity &identity);
    void clearOnlineDeviceIdentity();
    void updateSessionControls();
    void refreshSerialPorts();
    void toggleConnection();
    void onLinkOpened(const QString &portName);
    void onLinkClosed();
    void onRequestTransmitted(qulonglong transactionId, int commandNumber, const QByteArray &requestBytes,
                              int retryNumber);
    void onTransactionDelayed(qulonglong transactionId, int commandNumber, uchar responseCode, int retryNumber);
    void onTransactionCompleted(qulonglong transactionId, const HartFrame &frame);
    void onTransactionTimedOut(qulonglong transactionId, int commandNumber);
    void onTransactionFailed(qulonglong transactionId, int commandNumber, const QString &message);
    void recordTransactionProblem(qulonglong transactionId, int commandNumber, const QString &text,
                                  const QString &logLine);
    void continueScanAfter(qulonglong transactionId, bool wasScan);
    bool scanInProgress() const;
    void stopPollingTimer();

    // Scan and polling.
    void scanAddressRange();
    void scanCurrentAddress();
    void scanNextAddress();
    void stopAddressScan();
    void togglePolling();
    void pollOnce();

    // Responses.
    void handleTransactionResponse(const HartFrame &frame);
    void handleBurstFrame(const HartFrame &frame);
    void handleCommand0Response(const HartFrame &frame);
    void decodeProcessVariables(int commandNumber, const QByteArray &payload, const QString &source);
    void updateLiveVariable(const QString &name, double value, const QString &unit, const QString &caption);

    // Layout and command panels.
    QWidget *createConnectionCard();
    QWidget *createLiveVariablesCard();
    QWidget *createStandardCommandCard();
    QWidget *createManualFrameCard();
    QWidget *createMonitorCard();
    QWidget *createPlotPanel();
    void wireSignals();
    void rebuildStandardCommandList();
    void rebuildStandardCommandInputs();
    const HartCommandDefinition *selectedStandardCommand() const;
    QHash<QString, QString> standardCommandInputValues() const;
    QByteArray standardCommandPayload(QString *error) const;
    void updateStandardCommandPreview();
    void fitStandardCommandCard();
    void submitCommand(int commandNumber, const QByteArray &payload, const QString &label);
    void sendStandardCommand();
    void sendManualFrame();
    void showPlotDialog();

    SerialController serialController;
    HartCommunicationService service;
    QList<HartCommandDefinition> builtinCommands;
    HartDeviceProfile profile;
    HartOnlineDeviceIdentity onlineIdentity;
    HartOperationController *operationController = nullptr;
    // Every controller using this page as host; told to forget the session before it goes.
    QList<QPointer<HartOperationController>> sessionControllers;
    QList<int> scanQueue;
    QTimer scanTimer;
    QTimer pollTimer;
    quint64 scanTransactionId = 0;
    quint64 pollTransactionId = 0;
    QElapsedTimer plotClock;

    // Connection card.
    FluentQt::ComboBox *portCombo = nullptr;
    FluentQt::TransparentToolButton *refreshPortsButton = nullptr;
    FluentQt::TransparentToolButton *connectButton = nullptr;
    FluentQt::ComboBox *addressCombo = nullptr;
    FluentQt::ComboBox *addressModeCombo = nullptr;
    FluentQt::LineEdit *longAddressEdit = nullptr;
    FluentQt::ComboBox *preambleCombo = nullptr;
    FluentQt::TransparentToolButton *scanCurrentButton = nullptr;
    FluentQt::TransparentToolButton *scanRangeButton = nullptr;
    FluentQt::TransparentToolButton *ddManagementButton = nullptr;
    FluentQt::CaptionLabel *deviceLabel = nullptr;

    // Standard-command card.
    FluentQt::HeaderCardWidget *standardCommandCard = nullptr;
    QWidget *standardCommandContainer = nullptr;
    // Where the card being built goes (null: the page itself); a card built elsewhere and moved
    // there afterwards would have all its widgets restyled once more.
    QWidget *cardParent = nullptr;
    FluentQt::ComboBox *standardCommandCombo = nullptr;
    FluentQt::CaptionLabel *standardCommandDescription = nullptr;
    QWidget *standardCommandInputPanel = nullptr;
    QGridLayout *standardCommandInputGrid = nullptr;
    FluentQt::CaptionLabel *standardCommandInputHint = nullptr;
    QHash<QString, QWidget *> standardCommandInputs;
    FluentQt::PlainTextEdit *standardCommandFramePreview = nullptr;
    FluentQt::TransparentToolButton *sendStandardCommandButton = nullptr;

    // Manual frame card.
    FluentQt::LineEdit *manualCommandEdit = nullptr;
    FluentQt::PlainTextEdit *manualDataEdit = nullptr;
    FluentQt::TransparentToolButton *sendManualFrameButton = nullptr;

    // Live variables.
    VariableCard variableCards[4];
    FluentQt::CaptionLabel *responseLabel = nullptr;
    FluentQt::ComboBox *pollCommandCombo = nullptr;
    FluentQt::LineEdit *pollIntervalEdit = nullptr;
    FluentQt::TransparentToolButton *pollButton = nullptr;
    FluentQt::RealtimePlotWidget *plotWidget = nullptr;
    int plotSeries[4] = {0, -1, -1, -1};

    HartMonitorPanel *monitorPanel = nullptr;
    QDialog *plotDialog = nullptr;
    FluentQt::TransparentToolButton *plotButton = nullptr;
};
