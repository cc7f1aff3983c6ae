/*
 * Sends HART commands from this page through a HartOperationController hosted by the HomePage
 * session, and tracks one pending operation at a time in pendingOperationId and
 * pendingCommandNumber. sendPageCommand looks up the built-in definition, submits it and records
 * both values. The controller's signals then report each transmitted frame, each received frame,
 * status, completion and failure; everything except the transmit report is matched against the
 * pending id. Status text and history lines leave the page only as signals. The two free functions
 * convert between doubles and big-endian four-byte IEEE single-precision values.
 */
#include "pages/instrumentoperationpage.h"

#include "hart/hartbuiltincommands.h"
#include "hart/hartbytes.h"
#include "hart/hartframe.h"
#include "hart/hartstatus.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <cstring>

InstrumentOperationPage::InstrumentOperationPage(HomePage *homePage, QWidget *parent)
    : QWidget(parent)
    , homePage(homePage)
{
    FluentQt::registerInfoLevelMetaType();
    // Without a home page no controller exists, so refuseWhileBusy reports idle and
    // sendPageCommand returns at once.
    if (!homePage)
        return;
    operationController = new HartOperationController(homePage, this, this);
    connect(operationController, &HartOperationController::transactionSubmitted, this,
            &InstrumentOperationPage::onTransactionSubmitted);
    connect(operationController, &HartOperationController::operationFrameReceived, this,
            &InstrumentOperationPage::onOperationFrameReceived);
    connect(operationController, &HartOperationController::operationStatusChanged, this,
            &InstrumentOperationPage::onOperationStatusChanged);
    connect(operationController, &HartOperationController::operationCompleted, this,
            &InstrumentOperationPage::onOperationCompleted);
    connect(operationController, &HartOperationController::operationFailed, this,
            &InstrumentOperationPage::onOperationFailed);
}

InstrumentOperationPage::~InstrumentOperationPage()
{
    // The controller cancels its operations when it goes; by the time QWidget deletes its
    // children this page is no longer whole, so it must not hear those signals.
    if (operationController) {
        operationController->disconnect(this);
        delete operationController;
    }
}

void InstrumentOperationPage::setCommunicationStatus(const QString &text, FluentQt::InfoLevel level)
{
    // An empty message falls back to the idle text, so the status line is never blank.
    emit communicationStatusChanged(text.isEmpty() ? QStringLiteral("就绪") : text, level);
}

void InstrumentOperationPage::appendCommunicationHistory(const QString &line)
{
    // Each history line is prefixed with the local time to the millisecond, e.g. "[14:03:07.125]
    // TX CMD 35 · …".
    emit communicationHistoryAppended(
        QStringLiteral("[%1] %2").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), line));
}

bool InstrumentOperationPage::readNumber(QLineEdit *edit, double *value, const QString &fieldName)
{
    bool ok = false;
    // A null edit leaves ok false, so the value is refused and only the status line reports it.
    const double number = edit ? edit->text().trimmed().toDouble(&ok) : 0.0;
    // Every value goes out as a single: "nan", "inf" and 1e39 would reach the instrument as
    // NaN or infinity.
    if (!ok || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        refuseValue(edit, QStringLiteral("%1不是有效数值").arg(fieldName));
        return false;
    }
    if (value)
        *value = number;
    return true;
}

void InstrumentOperationPage::refuseValue(QLineEdit *edit, const QString &message)
{
    setCommunicationStatus(message, FluentQt::InfoLevel::Error);
    if (!edit)
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool InstrumentOperationPage::refuseWhileBusy()
{
    // The page counts as busy if it still holds an operation id or the controller still has an
    // operation pending; either one is enough.
    if (pendingOperationId == 0 && !(operationController && operationController->hasPendingOperation()))
        return false;
    setCommunicationStatus(QStringLiteral("CMD %1 正在等待响应，请稍后再试").arg(pendingCommandNumber),
                           FluentQt::InfoLevel::Warning);
    return true;
}

void InstrumentOperationPage::sendPageCommand(int commandNumber, const QByteArray &payload,
                                              const QString &operationText)
{
    if (!homePage || !operationController)
        return;
    if (refuseWhileBusy())
        return;
    // A command number missing from the built-in list leaves the definition default-constructed,
    // and submit receives it as is.
    const QList<HartCommandDefinition> builtins = builtinHartCommands();
    HartCommandDefinition definition;
    for (const HartCommandDefinition &candidate : builtins) {
        if (candidate.commandNumber == commandNumber) {
            definition = candidate;
            break;
        }
    }
    QString error;
    const quint64 operationId =
        operationController->submit(definition, builtins, payload, operationText,
                                    QStringLiteral("CMD%1").arg(commandNumber), &error, false);
    // An id of 0 means the controller refused the request; error then carries its reason.
    if (operationId == 0) {
        setCommunicationStatus(error, FluentQt::InfoLevel::Error);
        return;
    }
    // onTransactionSubmitted overwrites these two fields again each time the controller reports a
    // transmitted transaction.
    pendingCommandNumber = commandNumber;
    pendingOperationId = operationId;
    setCommunicationStatus(QStringLiteral("已发送 CMD %1，等待仪表响应").arg(commandNumber), FluentQt::InfoLevel::Info);
}

bool InstrumentOperationPage::isAcceptedAcknowledgement(const HartFrame &frame, const QList<int> &commands) const
{
    const int command = frame.commandNumber();
    // The frame must be a checksum-valid acknowledged response with at least two data bytes, and
    // its command must be in the list. A pendingCommandNumber below 0, as left by a failure,
    // accepts any listed command.
    return frame.isResponse && frame.checksumOk && frame.data.size() >= 2 && frame.isAck()
           && (pendingCommandNumber < 0 || command == pendingCommandNumber) && commands.contains(command);
}

void InstrumentOperationPage::reportAcceptedResponse(int command, quint8 responseCode)
{
    // A warning response code still counts as accepted; only the level and wording of the status
    // change.
    if (isWarningResponseCode(command, responseCode))
        setCommunicationStatus(QStringLiteral("CMD %1 警告：%2，已采用仪表返回值")
                                   .arg(QString::number(command), describeResponseCode(responseCode)),
                               FluentQt::InfoLevel::Warning);
    else
        setCommunicationStatus(QStringLiteral("CMD %1 执行成功").arg(command), FluentQt::InfoLevel::Success);
}

void InstrumentOperationPage::onTransactionSubmitted(quint64 operationId, int commandNumber,
                                                     const QByteArray &frameBytes, const QString &label,
                                                     bool readBack)
{
    pendingOperationId = operationId;
    pendingCommandNumber = commandNumber;
    emit communicationFrameChanged(
        QStringLiteral("%1 · CMD %2\n%3").arg(label, QString::number(commandNumber), hexBytes(frameBytes)));
    appendCommunicationHistory(QStringLiteral("TX%1 CMD %2 · %3")
                                   .arg(readBack ? QStringLiteral(" VERIFY") : QString(),
                                        QString::number(commandNumber), label));
}

void InstrumentOperationPage::onOperationFrameReceived(quint64 operationId, int commandNumber,
                                                       const HartFrame &frame, bool readBack, bool finalFrame)
{
    // Frames from an operation other than the pending one are dropped, so late replies cannot
    // overwrite the current one.
    if (operationId != pendingOperationId)
        return;
    pendingCommandNumber = commandNumber;
    // The final frame clears the id before the frame is handled, so the handler may start the next
    // command without being refused as busy.
    if (finalFrame)
        pendingOperationId = 0;
    handleOperationFrame(commandNumber, frame, readBack);
}

void InstrumentOperationPage::onOperationStatusChanged(quint64 operationId, const QString &message)
{
    if (operationId == pendingOperationId)
        setCommunicationStatus(message, FluentQt::InfoLevel::Info);
}

void InstrumentOperationPage::onOperationCompleted(quint64 operationId, const QString &message)
{
    // Completion is accepted when no id is pending, since the final frame may already have cleared
    // it, or when the ids match.
    if (pendingOperationId != 0 && pendingOperationId != operationId)
        return;
    pendingOperationId = 0;
    setCommunicationStatus(message, FluentQt::InfoLevel::Success);
}

void InstrumentOperationPage::onOperationFailed(quint64 operationId, int commandNumber, const QString &message)
{
    Q_UNUSED(commandNumber);
    if (pendingOperationId != 0 && pendingOperationId != operationId)
        return;
    pendingOperationId = 0;
    // Resetting the command number to -1 makes isAcceptedAcknowledgement accept any listed command
    // afterwards.
    pendingCommandNumber = -1;
    setCommunicationStatus(message, FluentQt::InfoLevel::Error);
}

QByteArray hartFloatBytes(double value)
{
    // The double is narrowed to float, which may round. memcpy copies the bit pattern unchanged,
    // and the word is written high byte first, so 1.0 becomes 3F 80 00 00.
    const float single = float(value);
    quint32 bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    QByteArray bytes(4, '\0');
    qToBigEndian(bits, bytes.data());
    return bytes;
}

float hartFloatAt(const QByteArray &data, int offset)
{
    // Four bytes are read at offset without a size check; the caller must ensure that offset + 4
    // does not exceed data.size().
    const quint32 bits = qFromBigEndian<quint32>(data.constData() + offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#include "moc_instrumentoperationpage.cpp"
