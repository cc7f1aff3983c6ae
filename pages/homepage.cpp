/*
 * Runs one HART session page: a serial link, a communication service built on it, and the widgets
 * that drive both. The constructor builds the cards, stores their widgets in members, then
 * connects widget, service, link and timer signals in wireSignals. The committed device profile
 * lives in profile; deviceProfile() layers the current widget values over it, and
 * applyDeviceProfile writes profile back into the widgets. Address scanning (CMD 0 probes), timed
 * polling and commands sent by the user share one service: the scan and poll ids mark their own
 * transactions, every completion is decoded into the live variable cards and plot, and an
 * exclusive lease stops scanning and polling and locks the addressing widgets. User commands do
 * not go straight to the link; they pass through the page's HartOperationController, which calls
 * back into transmitRequest and the lease methods.
 */
#include "pages/homepage.h"

#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/cardseparator.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "hart/dd/hartddhelpers.h"
#include "hart/hartbuiltincommands.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartcommontables.h"
#include "hart/hartpayloadencoder.h"
#include "hart/hartrequestframe.h"
#include "hart/hartrequestschema.h"
#include "hart/hartstatus.h"
#include "hart/hartwritesafety.h"
#include "hart/serialportdescription.h"
#include "hart/serialportsettings.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/pagehelpers.h"
#include "pages/hartoperationcontroller.h"

#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QSplitter>
#include <QVBoxLayout>

#include <bit>
#include <limits>

using FluentQt::FluentIcon;
using FluentQt::fluentIcon;

namespace {

// Inner margins shared by every header card the page builds.
const QMargins cardMargins(12, 10, 12, 12);
// Index i names the variable shown by variableCards[i] and drawn by plotSeries[i]; CMD 3 uses the
// same order for its four slots, and CMD 33 maps device variable codes 246..249 onto it, so code
// 247 gives index 1, "SV".
const char *const variableNames[4] = {"PV", "SV", "TV", "QV"};
// Parallel to variableNames: the colour of each card's top bar is also the colour of its plot
// series.
const char *const variableColors[4] = {"#0f9f8f", "#3b82f6", "#d99016", "#a855f7"};

// Square icon-only button whose tooltip also serves as its accessible name, so it still carries
// readable text.
FluentQt::TransparentToolButton *createToolButton(FluentIcon icon, const QString &text, int size, QWidget *parent)
{
    auto *button = new FluentQt::TransparentToolButton(fluentIcon(icon), parent);
    button->setFixedSize(size, size);
    button->setToolTip(text);
    button->setAccessibleName(text);
    installToolTipFilter(button);
    return button;
}

// Used by toggle buttons (connect/disconnect, start/stop polling) whose icon and text follow the
// current state; a null button is ignored.
void setToolButtonState(FluentQt::TransparentToolButton *button, FluentIcon icon, const QString &text)
{
    if (!button)
        return;
    button->setIcon(fluentIcon(icon));
    button->setToolTip(text);
    button->setAccessibleName(text);
}

// Builds one variable tile and stores its three labels in *card, which later updates go through;
// the card must outlive the widget's use. Layout from top to bottom: a 3 px colour bar, a name and
// caption row, and the value label.
QWidget *createVariableCard(QWidget *parent, const QString &name, const QString &color, VariableCard *card)
{
    auto *widget = new FluentQt::SimpleCardWidget(parent);
    widget->setBorderRadius(8);
    widget->setFixedHeight(82);
    auto *layout = qobject_cast<QVBoxLayout *>(widget->layout());
    layout->setContentsMargins(9, 6, 9, 7);
    layout->setSpacing(3);
    auto *bar = new QFrame(widget);
    bar->setFixedHeight(3);
    bar->setStyleSheet(QStringLiteral("background: %1; border: 0; border-radius: 1px;").arg(color));
    layout->addWidget(bar);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    card->nameLabel = new FluentQt::StrongBodyLabel(name, widget);
    card->captionLabel = new FluentQt::CaptionLabel(QStringLiteral("等待数据"), widget);
    card->captionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(card->nameLabel);
    row->addStretch();
    row->addWidget(card->captionLabel);
    layout->addLayout(row);
    card->valueLabel = new FluentQt::SubtitleLabel(QStringLiteral("--"), widget);
    card->valueLabel->setMinimumHeight(26);
    layout->addWidget(card->valueLabel);
    return widget;
}

// Big-endian IEEE-754 single at offset; false for NaN and infinities.
bool readHartFloat(const QByteArray &payload, int offset, double *value)
{
    // Four bytes read big-endian; 41 20 00 00 gives 10.0.
    const auto bits = quint32(readBigEndianUnsigned(payload, offset, 4));
    // Exponent bits 23..30 all set means NaN or infinity; *value is then left untouched and
    // callers skip the update, so a bad reading never reaches a card or the plot.
    if (((bits >> 23) & 0xFFu) == 0xFFu)
        return false;
    *value = double(std::bit_cast<float>(bits));
    return true;
}

// Always three decimals, so 4.5 shows as "4.500" and values line up in the cards and the log.
QString valueText(double value)
{
    return QString::number(value, 'f', 3);
}

// With no unit the bare number is returned, so no trailing blank appears.
QString withUnit(const QString &value, const QString &unit)
{
    return unit.isEmpty() ? value : QStringLiteral("%1 %2").arg(value, unit);
}

// The style hint lets the font fall back to any monospace family when the named one is missing.
void setMonospace(QWidget *widget)
{
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    widget->setFont(font);
}

} // namespace

// Decides whether a burst frame came from the device this page talks to. A short frame must carry
// one byte whose low six bits equal the polling address clamped to 0..63: byte 0x82 matches
// address 2. The top two bits of the first byte are masked in both cases, since they are not part
// of the address.
bool frameAddressMatchesProfile(const HartFrame &frame, const HartDeviceProfile &profile)
{
    // A frame with no address never matches.
    if (frame.address.isEmpty())
        return false;
    if (!frame.longAddress) {
        return frame.address.size() == 1
               && (quint8(frame.address.at(0)) & 0x3F) == qBound(0, profile.pollingAddress, 63);
    }
    // A long frame matches only when both it and the profile hold five bytes, so a profile without
    // a long address never matches a long frame.
    if (frame.address.size() != 5 || profile.longAddress.size() != 5)
        return false;
    // The first byte is compared on its low six bits only and the other four bytes exactly.
    return (quint8(frame.address.at(0)) & 0x3F) == (quint8(profile.longAddress.at(0)) & 0x3F)
           && frame.address.mid(1) == profile.longAddress.mid(1);
}

// The service is built on the page's serial controller, so the link and the service belong to one
// page; builtinCommands is the page's own copy of the built-in catalogue, and the command combo's
// data indexes into it.
HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
    , service(&serialController)
    , builtinCommands(builtinHartCommands())
{
    // Fixed identity of the page's profile; the addressing fields are filled in later from the
    // widgets.
    profile.id = QStringLiteral("home-device");
    profile.title = QStringLiteral("HART 通用设备");

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new FluentQt::ScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->enableTransparentBackground();
    outer->addWidget(scroll);

    // Built where the scroll area keeps it: moving a finished subtree restyles all of it.
    auto *content = new QWidget(scroll->viewport());
    // Layout of the scrollable content: the connection card on top, then a splitter with the
    // command cards on the left and the monitor on the right.
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(18, 14, 18, 16);
    contentLayout->setSpacing(8);
    contentLayout->setSizeConstraint(QLayout::SetMinimumSize);
    // createXCard functions parent their card to cardParent when it is set, otherwise to the page,
    // so it is switched before each group of cards is built.
    cardParent = content;
    contentLayout->addWidget(createConnectionCard());

    auto *splitter = new QSplitter(Qt::Horizontal, content);
    // Neither side can collapse to zero width, so the monitor and the command column stay visible.
    splitter->setChildrenCollapsible(false);
    splitter->setMinimumHeight(350);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(8);
    leftLayout->setSizeConstraint(QLayout::SetMinimumSize);
    cardParent = left;
    leftLayout->addWidget(createLiveVariablesCard());
    leftLayout->addWidget(createStandardCommandCard());
    leftLayout->addWidget(createManualFrameCard());
    leftLayout->addStretch();
    splitter->addWidget(left);
    cardParent = splitter;
    splitter->addWidget(createMonitorCard());
    // Reset so any card built later falls back to the page as parent.
    cardParent = nullptr;
    // A 5:7 share of extra width, with initial sizes in the same ratio.
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 7);
    splitter->setSizes({500, 700});
    contentLayout->addWidget(splitter, 1);
    // Handed to the scroll area only once complete; it was already a child of the viewport, so it
    // is not reparented.
    scroll->setWidget(content);

    // Non-modal plot window owned by the page; the plot panel is built here so plotWidget exists
    // before any response can update it.
    plotDialog = new QDialog(this);
    plotDialog->setWindowTitle(QStringLiteral("实时曲线"));
    plotDialog->setModal(false);
    plotDialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *plotLayout = new QVBoxLayout(plotDialog);
    plotLayout->setContentsMargins(12, 12, 12, 12);
    plotLayout->addWidget(createPlotPanel());
    plotDialog->resize(680, 420);

    // Single-shot gap of 60 ms between scan probes; continueScanAfter restarts it after each probe
    // ends, so probes never overlap.
    scanTimer.setSingleShot(true);
    scanTimer.setInterval(60);
    // Placeholder interval; togglePolling sets the real one from the interval field each time
    // polling starts.
    pollTimer.setInterval(1000);
    // Plot x values are seconds since this point.
    plotClock.start();

    // Fills the port list and commits the first settings through applyConnectionSettings before
    // wireSignals runs, so no widget handler fires during construction.
    refreshSerialPorts();
    // Puts every variable card into its waiting state before any data has arrived.
    for (const VariableCard &card : variableCards) {
        card.valueLabel->setText(QStringLiteral("--"));
        card.captionLabel->setText(QStringLiteral("等待数据"));
    }
    // Fills the command combo and its inputs while the combo's change handler is not yet
    // connected.
    rebuildStandardCommandList();
    // The page is the session host, the parent of the controller's dialogs and its QObject parent;
    // it must exist before wireSignals connects its signals.
    operationController = new HartOperationController(this, this, this);
    wireSignals();
    updateSessionControls();
    updateStandardCommandPreview();
}

HomePage::~HomePage()
{
    // Children (the page's own controller among them) are deleted before the page's guards clear
    // and after service and link are gone: every controller forgets the session now, silently,
    // and nothing of the session reaches a handler of this page any more.
    for (const QPointer<HartOperationController> &controller : std::as_const(sessionControllers)) {
        if (controller)
            controller->onSessionDestroyed();
    }
    sessionControllers.clear();
    // Stopping both timers keeps a timeout from starting a scan probe or poll while the page is
    // being torn down.
    scanTimer.stop();
    pollTimer.stop();
    // After this, nothing emitted by the service or the link (for instance while the port closes
    // during member destruction) reaches a handler of this page.
    service.disconnect(this);
    serialController.disconnect(this);
    service.blockSignals(true);
    serialController.blockSignals(true);
}

// ---- session host -------------------------------------------------------------------------------

HartOnlineDeviceIdentity HomePage::onlineDeviceIdentity() const
{
    // A copy, so callers cannot change the page's identity through it.
    return onlineIdentity;
}

// Host entry used by the operation controller and by polling: builds the frame from the current
// profile, shows it in the preview and submits it to the service under leaseId. Every refusal goes
// to the log and to errorOut and returns false; on success errorOut is cleared and the service id
// is returned.
bool HomePage::transmitRequest(unsigned int commandNumber, const QByteArray &payload, const QString &label,
                               QByteArray *frameOut, QString *errorOut, quint64 *transactionIdOut, int timeoutMs,
                               quint64 leaseId)
{
    // Cleared first so a refused call never leaves an old id behind.
    if (transactionIdOut)
        *transactionIdOut = 0;
    const HartDeviceProfile current = deviceProfile();
    // A number beyond int is refused by the frame writer as beyond 16 bits.
    const int number = commandNumber > 0xFFFFFFu ? 0x1000000 : int(commandNumber);
    QString error;
    const HartRequestFrame frame = buildHartRequestFrame(current, number, payload, &error);
    // The built bytes are returned even when the request is later refused, so a caller can still
    // show the frame that would have been sent.
    if (frameOut)
        *frameOut = frame.bytes;
    const auto fail = [&](const QString &message) {
        showStatus(message);
        if (errorOut)
            *errorOut = message;
        return false;
    };
    if (!error.isEmpty())
        return fail(error);
    // The preview box shows the label and bytes of the last frame transmitted from any source,
    // polling and the controller included, replacing the standard command preview.
    if (standardCommandFramePreview)
        standardCommandFramePreview->setPlainText(QStringLiteral("%1\n%2").arg(label, hexBytes(frame.bytes)));
    // The frame is built before this check, so without a link the caller still gets the frame but
    // no transaction.
    if (!serialController.isOpen())
        return fail(QStringLiteral("未连接，仅生成帧。请先在通用设备页建立 HART 会话。"));

    HartTransactionOptions options;
    // Any timeout below 1 (pollOnce passes -1) means the profile's response timeout.
    options.responseTimeoutMs = timeoutMs >= 1 ? timeoutMs : current.responseTimeoutMs;
    // A delayed response is retried up to 20 times, 300 ms apart, before the transaction ends.
    options.maxDelayedRetries = 20;
    options.delayedRetryIntervalMs = 300;
    QString serviceError;
    // An id of 0 is the service's refusal, with its reason in serviceError.
    const quint64 id = service.submitRequest(frame.bytes, options, &serviceError, leaseId);
    if (id == 0)
        return fail(QStringLiteral("发送失败: %1").arg(serviceError));
    if (transactionIdOut)
        *transactionIdOut = id;
    if (errorOut)
        errorOut->clear();
    return true;
}

// Passed straight to the service; true only when the service cancelled the transaction.
bool HomePage::cancelTransaction(quint64 transactionId, const QString &reason)
{
    return service.cancelTransaction(transactionId, reason);
}

// Takes the exclusive lease for an operation owner. When a lease already exists the request goes
// straight to the service, because scanning and polling are already stopped or blocked; otherwise
// polling stops, its pending transaction is cancelled and any scan is stopped before the lease is
// taken.
quint64 HomePage::beginExclusiveOperation(const QString &owner, QString *error)
{
    if (service.hasExclusiveLease())
        return service.acquireExclusiveLease(owner, error);
    if (pollTimer.isActive() || pollTransactionId != 0) {
        pollTimer.stop();
        if (pollTransactionId != 0) {
            // The id is cleared before the cancel, so a completion signal raised by the cancel no
            // longer matches it as a poll.
            const quint64 id = pollTransactionId;
            pollTransactionId = 0;
            service.cancelTransaction(id, QStringLiteral("独占操作开始，轮询已停止"));
        }
        setToolButtonState(pollButton, FluentIcon::Play, QStringLiteral("开始轮询"));
        showStatus(QStringLiteral("独占操作开始前已停止轮询。"));
    }
    if (scanInProgress())
        stopAddressScan();
    const quint64 leaseId = service.acquireExclusiveLease(owner, error);
    // Controls are refreshed only when the lease was granted, locking the addressing, scan and
    // poll widgets.
    if (leaseId != 0)
        updateSessionControls();
    return leaseId;
}

bool HomePage::endExclusiveOperation(quint64 leaseId)
{
    // Controls are refreshed only when the service accepted the release, unlocking the widgets.
    const bool released = service.releaseExclusiveLease(leaseId);
    if (released)
        updateSessionControls();
    return released;
}

HartTransport *HomePage::transport() const
{
    // The transport accessor is const but hands out a mutable pointer, hence the cast.
    return const_cast<SerialController *>(&serialController);
}

// Returns the committed profile overlaid with what the widgets show now, without committing it. An
// unreadable address gives 0, unreadable preambles give 5, and the long address is taken only from
// valid 5-byte hex: "80 01 23 45 67" replaces it, "80 01" keeps the committed one.
HartDeviceProfile HomePage::deviceProfile() const
{
    HartDeviceProfile current = profile;
    if (portCombo)
        current.portName = portCombo->currentData().toString();
    if (addressCombo) {
        bool ok = false;
        const int address = addressCombo->currentData().toInt(&ok);
        current.pollingAddress = ok ? address : 0;
    }
    if (addressModeCombo)
        current.addressMode = addressModeCombo->currentData().toString() == QLatin1String("long") ? 1 : 0;
    if (preambleCombo) {
        bool ok = false;
        const int preambles = preambleCombo->currentData().toInt(&ok);
        current.preambles = ok ? preambles : 5;
    }
    if (longAddressEdit) {
        const QString text = longAddressEdit->text().trimmed();
        QByteArray bytes;
        if (!text.isEmpty() && parseHexInput(text, &bytes, nullptr) && bytes.size() == 5)
            current.longAddress = bytes;
    }
    return current;
}

void HomePage::setPollingAddress(int address)
{
    // Clamped to the short address range, so 70 becomes 63, then written to the widgets.
    profile.pollingAddress = qBound(0, address, 63);
    applyDeviceProfile(profile);
}

void HomePage::showStatus(const QString &message)
{
    // Every status line goes to the monitor log; before the monitor exists it is dropped.
    if (monitorPanel)
        monitorPanel->appendLogLine(message, QString());
}

// ---- profile, identity and connection --------------------------------------------------------------

void HomePage::applyConnectionSettings()
{
    // While a lease is held the widgets are reset to the committed profile and nothing is
    // committed, so an operation never sees its addressing change.
    if (service.hasExclusiveLease()) {
        applyDeviceProfile(profile);
        showStatus(QStringLiteral("独占操作进行中，设备地址与通信参数不能修改。"));
        updateSessionControls();
        return;
    }
    // Old values are kept so the online identity is cleared only when the addressing changed; a
    // change of preambles alone keeps it.
    const QString oldPort = profile.portName;
    const int oldAddress = profile.pollingAddress;
    const int oldMode = profile.addressMode;
    const QByteArray oldLongAddress = profile.longAddress;

    const HartDeviceProfile current = deviceProfile();
    profile.portName = current.portName;
    profile.pollingAddress = current.pollingAddress;
    profile.addressMode = current.addressMode;
    profile.preambles = current.preambles;
    // An empty field clears the long address; invalid text keeps the previous one, because
    // deviceProfile only takes valid 5-byte input.
    const QString longText = longAddressEdit ? longAddressEdit->text().trimmed() : QString();
    if (longText.isEmpty())
        profile.longAddress.clear();
    else
        profile.longAddress = current.longAddress;

    if (profile.portName != oldPort || profile.pollingAddress != oldAddress || profile.addressMode != oldMode
        || profile.longAddress != oldLongAddress) {
        clearOnlineDeviceIdentity();
    }
    // The long address can be edited only in long addressing mode.
    if (longAddressEdit)
        longAddressEdit->setEnabled(profile.addressMode == 1);
    updateStandardCommandPreview();
    updateSessionControls();
    // The emitted profile is read from the widgets again, so listeners see exactly what the page
    // now uses.
    emit deviceProfileChanged(deviceProfile());
}

// Commits p and shows it in the widgets with their signals blocked, so applyConnectionSettings is
// not re-entered. A value with no matching combo item leaves that combo as it was; preambles are
// clamped to 2..20 first, so 25 selects 20.
void HomePage::applyDeviceProfile(const HartDeviceProfile &p)
{
    profile = p;
    const QSignalBlocker blockMode(addressModeCombo);
    const QSignalBlocker blockAddress(addressCombo);
    const QSignalBlocker blockLong(longAddressEdit);
    const QSignalBlocker blockPreambles(preambleCombo);
    if (addressCombo) {
        const int index = addressCombo->findData(qBound(0, p.pollingAddress, 63));
        if (index >= 0)
            addressCombo->setCurrentIndex(index);
    }
    if (addressModeCombo)
        addressModeCombo->setCurrentIndex(p.addressMode == 1 ? 1 : 0);
    if (longAddressEdit) {
        longAddressEdit->setText(hexBytes(p.longAddress));
        // Editable only when no lease is held and long mode is chosen, the same rule as
        // updateSessionControls.
        longAddressEdit->setEnabled(!service.hasExclusiveLease() && p.addressMode == 1);
    }
    if (preambleCombo) {
        const int index = preambleCombo->findData(qBound(2, p.preambles, 20));
        if (index >= 0)
            preambleCombo->setCurrentIndex(index);
    }
    updateStandardCommandPreview();
    emit deviceProfileChanged(deviceProfile());
}

void HomePage::setOnlineDeviceIdentity(const HartOnlineDeviceIdentity &identity)
{
    // Listeners are told only of real changes.
    if (identity == onlineIdentity)
        return;
    onlineIdentity = identity;
    emit onlineDeviceIdentityChanged(onlineIdentity);
}

void HomePage::clearOnlineDeviceIdentity()
{
    // Only clears when something is set, so a page with no identity emits nothing.
    if (onlineIdentity.valid || onlineIdentity.manufacturerKnown || !onlineIdentity.longAddress.isEmpty())
        setOnlineDeviceIdentity(HartOnlineDeviceIdentity());
}

// Sets enablement from two facts: link open and lease held. The port can be changed only while
// closed, addressing only without a lease, and scan and poll need an open link and no lease;
// connect is enabled while open (to disconnect) or when a port is chosen.
void HomePage::updateSessionControls()
{
    const bool open = serialController.isOpen();
    const bool lease = service.hasExclusiveLease();
    if (connectButton) {
        if (open)
            setToolButtonState(connectButton, FluentIcon::Close, QStringLiteral("断开"));
        else
            setToolButtonState(connectButton, FluentIcon::Connect, QStringLiteral("连接"));
        connectButton->setEnabled(open || !profile.portName.isEmpty());
    }
    for (QWidget *widget : {static_cast<QWidget *>(portCombo), static_cast<QWidget *>(refreshPortsButton)}) {
        if (widget)
            widget->setEnabled(!open);
    }
    for (QWidget *widget : {static_cast<QWidget *>(addressCombo), static_cast<QWidget *>(addressModeCombo),
                            static_cast<QWidget *>(preambleCombo)}) {
        if (widget)
            widget->setEnabled(!lease);
    }
    if (longAddressEdit)
        longAddressEdit->setEnabled(!lease && profile.addressMode == 1);
    for (QWidget *widget : {static_cast<QWidget *>(scanCurrentButton), static_cast<QWidget *>(scanRangeButton),
                            static_cast<QWidget *>(pollButton)}) {
        if (widget)
            widget->setEnabled(open && !lease);
    }
}

void HomePage::refreshSerialPorts()
{
    // The chosen port is remembered by its name in the item data, not by index, because the list
    // is rebuilt.
    const QString remembered = portCombo->currentData().toString();
    {
        // Blocked so the rebuild triggers a single applyConnectionSettings at the end rather than
        // one per item.
        const QSignalBlocker blocker(portCombo);
        portCombo->clear();
        // Item 0 stands for no port and carries an empty name.
        portCombo->addItem(QStringLiteral("未选择"), QIcon(), QString());
        for (const SerialPortDescription &port : availableSerialPorts())
            portCombo->addItem(serialPortLabel(port), QIcon(), port.portName);
        int index = portCombo->findData(remembered);
        if (index < 0)
            index = portCombo->count() > 1 ? 1 : 0;
        portCombo->setCurrentIndex(index);
    }
    applyConnectionSettings();
}

// Closes an open link, otherwise opens the committed port at 1200 baud, 8 data bits, odd parity,
// one stop bit, no flow control, with RTS and DTR off; the outcome arrives through the link's
// opened and closed signals.
void HomePage::toggleConnection()
{
    if (serialController.isOpen()) {
        serialController.close();
        return;
    }
    if (profile.portName.isEmpty()) {
        showStatus(QStringLiteral("请先选择串口。"));
        return;
    }
    SerialPortSettings settings;
    settings.portName = profile.portName;
    settings.baudRate = 1200;
    settings.dataBits = QSerialPort::Data8;
    settings.parity = QSerialPort::OddParity;
    settings.stopBits = QSerialPort::OneStop;
    settings.flowControl = QSerialPort::NoFlowControl;
    settings.requestToSend = false;
    settings.dataTerminalReady = false;
    serialController.open(settings);
}

// On every new link the identity is dropped and address 0 is probed once with CMD 0.
void HomePage::onLinkOpened(const QString &portName)
{
    clearOnlineDeviceIdentity();
    showStatus(QStringLiteral("已连接 %1").arg(portName));
    updateSessionControls();
    scanTimer.stop();
    scanQueue = {0};
    showStatus(QStringLiteral("自动探测地址 0（CMD 0）。"));
    // After 100 ms the probe runs only if the link is still open, no probe is pending, the scan
    // timer is idle and the queue still holds the address; a user scan or a closed link in between
    // cancels it.
    QTimer::singleShot(100, this, [this] {
        if (serialController.isOpen() && scanTransactionId == 0 && !scanTimer.isActive() && !scanQueue.isEmpty())
            scanNextAddress();
    });
}

// A closed link drops the identity and stops scanning and polling, since none of them can
// continue.
void HomePage::onLinkClosed()
{
    clearOnlineDeviceIdentity();
    if (scanInProgress())
        stopAddressScan();
    if (pollTimer.isActive())
        stopPollingTimer();
    showStatus(QStringLiteral("已断开"));
    updateSessionControls();
}

void HomePage::stopPollingTimer()
{
    pollTimer.stop();
    // Stopping polling always returns the poll button to its start state.
    setToolButtonState(pollButton, FluentIcon::Play, QStringLiteral("开始轮询"));
}

bool HomePage::scanInProgress() const
{
    // A scan is running while a probe is pending, the gap timer is counting or addresses remain
    // queued.
    return scanTransactionId != 0 || scanTimer.isActive() || !scanQueue.isEmpty();
}

// ---- service events --------------------------------------------------------------------------------

void HomePage::onRequestTransmitted(qulonglong transactionId, int commandNumber, const QByteArray &requestBytes,
                                    int retryNumber)
{
    // Each transmission, retries included, is logged in the monitor and then passed on to trace
    // listeners.
    monitorPanel->recordRequest(requestBytes, transactionId, retryNumber);
    emit hartTraceRequestTransmitted(transactionId, commandNumber, requestBytes, retryNumber);
}

void HomePage::recordTransactionProblem(qulonglong transactionId, int commandNumber, const QString &text,
                                        const QString &logLine)
{
    // Delayed, timed-out and failed transactions are all reported the same way: a log line, a
    // monitor event and a trace event.
    showStatus(logLine);
    monitorPanel->recordTransactionEvent(transactionId, commandNumber, text, true);
    emit hartTraceEvent(transactionId, commandNumber, text, true);
}

void HomePage::onTransactionDelayed(qulonglong transactionId, int commandNumber, uchar responseCode,
                                    int retryNumber)
{
    // For example, the text names the described response code and the retry number, such as the
    // 3rd retry.
    const QString text =
        QStringLiteral("延迟响应 %1，第 %2 次重试").arg(describeResponseCode(responseCode)).arg(retryNumber);
    recordTransactionProblem(transactionId, commandNumber, text,
                             QStringLiteral("CMD %1 %2。").arg(commandNumber).arg(text));
    emit hartTransactionDelayed(transactionId, commandNumber, responseCode, retryNumber);
}

void HomePage::onTransactionCompleted(qulonglong transactionId, const HartFrame &frame)
{
    // A transaction id of 0 never counts, so it cannot match an idle scan id of 0.
    const bool wasScan = transactionId != 0 && transactionId == scanTransactionId;
    if (wasScan)
        scanTransactionId = 0;
    if (transactionId != 0 && transactionId == pollTransactionId)
        pollTransactionId = 0;
    // The reply is decoded before listeners are told, so a CMD 0 reply has already updated the
    // profile and identity when hartTransactionCompleted is emitted.
    handleTransactionResponse(frame);
    emit hartTransactionCompleted(transactionId, frame);
    // Scan continuation comes last, after listeners have run.
    continueScanAfter(transactionId, wasScan);
}

// Same bookkeeping as a completion: scan and poll ids freed, problem reported, listeners told,
// scan continued.
void HomePage::onTransactionTimedOut(qulonglong transactionId, int commandNumber)
{
    const bool wasScan = transactionId != 0 && transactionId == scanTransactionId;
    if (wasScan)
        scanTransactionId = 0;
    if (transactionId != 0 && transactionId == pollTransactionId)
        pollTransactionId = 0;
    const QString text = QStringLiteral("事务响应超时");
    recordTransactionProblem(transactionId, commandNumber, text,
                             QStringLiteral("CMD %1 %2。").arg(commandNumber).arg(text));
    emit hartTransactionTimedOut(transactionId, commandNumber);
    continueScanAfter(transactionId, wasScan);
}

void HomePage::onTransactionFailed(qulonglong transactionId, int commandNumber, const QString &message)
{
    const bool wasScan = transactionId != 0 && transactionId == scanTransactionId;
    if (wasScan)
        scanTransactionId = 0;
    if (transactionId != 0 && transactionId == pollTransactionId)
        pollTransactionId = 0;
    const QString text = QStringLiteral("事务失败：%1").arg(message);
    recordTransactionProblem(transactionId, commandNumber, text,
                             QStringLiteral("CMD %1 %2").arg(commandNumber).arg(text));
    emit hartTransactionFailed(transactionId, commandNumber, message);
    // A failure while the link is closed does not schedule another probe; onLinkClosed clears the
    // rest of the scan.
    continueScanAfter(transactionId, wasScan && serialController.isOpen());
}

// After a scan probe ends, the next one waits for the 60 ms gap timer; with the queue empty the
// scan is stopped and its end logged.
void HomePage::continueScanAfter(qulonglong, bool wasScan)
{
    if (!wasScan)
        return;
    // A listener may have started a probe of its own meanwhile.
    if (scanTransactionId != 0)
        return;
    if (!scanQueue.isEmpty())
        scanTimer.start();
    else
        stopAddressScan();
}

// ---- scan and polling ------------------------------------------------------------------------------

void HomePage::scanAddressRange()
{
    // A full scan is refused under a lease; otherwise any pending probe is cancelled and all 64
    // short addresses, 0 to 63, are queued in order.
    if (service.hasExclusiveLease()) {
        showStatus(QStringLiteral("扫描已阻止：HART 会话正由独占操作占用。"));
        return;
    }
    scanTimer.stop();
    if (scanTransactionId != 0) {
        const quint64 id = scanTransactionId;
        scanTransactionId = 0;
        service.cancelTransaction(id, QStringLiteral("开始新的地址范围扫描"));
    }
    scanQueue.clear();
    for (int address = 0; address <= 63; ++address)
        scanQueue.append(address);
    showStatus(QStringLiteral("开始扫描地址 0-63。"));
    scanNextAddress();
}

void HomePage::scanCurrentAddress()
{
    // Probes only the address chosen in the combo, with 0 when its data cannot be read; a pending
    // probe is cancelled first.
    if (service.hasExclusiveLease()) {
        showStatus(QStringLiteral("扫描已阻止：HART 会话正由独占操作占用。"));
        return;
    }
    scanTimer.stop();
    if (scanTransactionId != 0) {
        const quint64 id = scanTransactionId;
        scanTransactionId = 0;
        service.cancelTransaction(id, QStringLiteral("开始新的地址扫描"));
    }
    bool ok = false;
    const int address = addressCombo->currentData().toInt(&ok);
    scanQueue = {ok ? address : 0};
    scanNextAddress();
}

// Sends one CMD 0 probe for the address at the head of the queue, in short addressing mode with an
// empty payload; a probe still pending, a lease, an empty queue, a frame error, a closed link or a
// refusal by the service ends the scan instead.
void HomePage::scanNextAddress()
{
    if (scanTransactionId != 0)
        return;
    if (service.hasExclusiveLease()) {
        showStatus(QStringLiteral("扫描已停止：HART 会话已进入独占操作。"));
        stopAddressScan();
        return;
    }
    if (scanQueue.isEmpty()) {
        stopAddressScan();
        return;
    }
    // Built from the widgets, so the probe uses the preambles the user chose.
    HartDeviceProfile probe = deviceProfile();
    probe.pollingAddress = scanQueue.first();
    probe.addressMode = 0;
    QString error;
    const HartRequestFrame frame = buildHartRequestFrame(probe, 0, QByteArray(), &error);
    if (!error.isEmpty()) {
        showStatus(error);
        stopAddressScan();
        return;
    }
    if (!serialController.isOpen()) {
        showStatus(QStringLiteral("未连接，无法扫描。"));
        stopAddressScan();
        return;
    }
    HartTransactionOptions options;
    // Probe timeout is the profile's clamped to 350..10000 ms; a 200 ms setting waits 350 ms.
    options.responseTimeoutMs = qBound(350, probe.responseTimeoutMs, 10000);
    options.maxDelayedRetries = 20;
    options.delayedRetryIntervalMs = 300;
    QString serviceError;
    // No lease id: probes are refused by the service while another owner holds the lease.
    const quint64 id = service.submitRequest(frame.bytes, options, &serviceError);
    if (id == 0) {
        showStatus(QStringLiteral("扫描发送失败：%1").arg(serviceError));
        stopAddressScan();
        return;
    }
    // The address leaves the queue only after the service accepted the probe.
    scanQueue.removeFirst();
    clearOnlineDeviceIdentity();
    // The probed address and short mode are committed, so the widgets show which address is being
    // probed; a CMD 0 reply then switches the profile to long mode.
    applyDeviceProfile(probe);
    scanTransactionId = id;
}

// Clears all scan state, cancels a pending probe and always logs the end, even when no scan was
// running.
void HomePage::stopAddressScan()
{
    scanTimer.stop();
    scanQueue.clear();
    if (scanTransactionId != 0) {
        const quint64 id = scanTransactionId;
        scanTransactionId = 0;
        service.cancelTransaction(id, QStringLiteral("地址扫描已停止"));
    }
    showStatus(QStringLiteral("扫描结束。"));
}

void HomePage::togglePolling()
{
    // When already polling, the timer stops and any pending poll is cancelled; the id is cleared
    // before the cancel so the cancel's signals are not taken for a poll.
    if (pollTimer.isActive()) {
        pollTimer.stop();
        if (pollTransactionId != 0) {
            const quint64 id = pollTransactionId;
            pollTransactionId = 0;
            service.cancelTransaction(id, QStringLiteral("轮询已停止"));
        }
        setToolButtonState(pollButton, FluentIcon::Play, QStringLiteral("开始轮询"));
        showStatus(QStringLiteral("轮询停止。"));
        return;
    }
    if (service.hasExclusiveLease()) {
        showStatus(QStringLiteral("轮询已阻止：HART 会话正由独占操作占用。"));
        return;
    }
    if (!serialController.isOpen()) {
        showStatus(QStringLiteral("请先连接串口。"));
        return;
    }
    bool ok = false;
    // Interval from the field, 1000 ms when unreadable, clamped to 250..60000 ms, so 100 becomes
    // 250.
    int interval = pollIntervalEdit->text().trimmed().toInt(&ok, 10);
    if (!ok)
        interval = 1000;
    pollTimer.setInterval(qBound(250, interval, 60000));
    pollTimer.start();
    setToolButtonState(pollButton, FluentIcon::Pause, QStringLiteral("停止轮询"));
    // The first read goes out at once rather than after one interval.
    pollOnce();
}

// One poll per tick. A tick is skipped while the previous poll is pending or a lease is held, so
// polls never overlap. Combo data 1, 2 or 3 sends that command with an empty payload; -1 sends the
// selected standard command with its encoded inputs.
void HomePage::pollOnce()
{
    if (pollTransactionId != 0 || service.hasExclusiveLease())
        return;
    bool ok = false;
    int commandNumber = pollCommandCombo->currentData().toInt(&ok);
    if (!ok)
        return;
    QByteArray payload;
    if (commandNumber < 0) {
        const HartCommandDefinition *selected = selectedStandardCommand();
        if (!selected)
            return;
        commandNumber = selected->commandNumber;
        QString error;
        payload = standardCommandPayload(&error);
        if (!error.isEmpty()) {
            showStatus(error);
            return;
        }
    }
    const HartCommandDefinition *definition = nullptr;
    for (const HartCommandDefinition &command : std::as_const(builtinCommands)) {
        if (command.commandNumber == commandNumber) {
            definition = &command;
            break;
        }
    }
    // Only a built-in command assessed as read-only may repeat; choosing a write as the current
    // standard command stops polling on the first tick.
    if (!definition
        || assessCommandRisk(*definition, builtinCommands).riskClass != int(HartWriteRisk::ReadOnly)) {
        stopPollingTimer();
        showStatus(QStringLiteral("轮询已阻止：只允许重复执行已知只读命令。"));
        return;
    }
    QString error;
    quint64 id = 0;
    // Timeout -1 means the profile default, and lease 0 means no lease.
    if (transmitRequest(uint(commandNumber), payload, QStringLiteral("轮询 CMD %1").arg(commandNumber), nullptr,
                        &error, &id, -1, 0)) {
        // The id marks this poll pending until its completion, timeout or failure clears it.
        pollTransactionId = id;
    }
}

// ---- responses -------------------------------------------------------------------------------------

void HomePage::handleTransactionResponse(const HartFrame &frame)
{
    // Burst frames take their own path; every other reply must be an ACK with a good checksum, in
    // the response direction, with at least the two status bytes.
    if (frame.isBurst()) {
        handleBurstFrame(frame);
        return;
    }
    if (!frame.isAck() || !frame.checksumOk || !frame.isResponse || frame.data.size() < 2)
        return;
    if (responseLabel) {
        const QString text = QStringLiteral("%1 · %2").arg(frame.describe(), hexBytes(frame.data));
        responseLabel->setText(text);
        responseLabel->setToolTip(text);
        responseLabel->adjustSize();
    }
    // The first data byte is the response code: 0 or a warning for this command is decoded, any
    // other code stops here.
    const quint8 code = quint8(frame.data.at(0));
    const int commandNumber = frame.commandNumber();
    const bool warning = isWarningResponseCode(commandNumber, code);
    if (code != 0 && !warning) {
        showStatus(QStringLiteral("CMD %1 返回%2，已停止数据解码。").arg(commandNumber).arg(describeResponseCode(code)));
        return;
    }
    if (warning) {
        showStatus(
            QStringLiteral("CMD %1 返回警告%2，继续解析仪表采用值。").arg(commandNumber).arg(describeResponseCode(code)));
    }
    // The command payload starts after the response code and the second status byte.
    const QByteArray payload = frame.data.mid(2);
    if (frame.commandByte == 0) {
        handleCommand0Response(frame);
        return;
    }
    // The first byte of a CMD 6 reply becomes the polling address on its low six bits: 0x45 gives
    // 5.
    if (commandNumber == 6 && !payload.isEmpty()) {
        profile.pollingAddress = quint8(payload.at(0)) & 0x3F;
        applyDeviceProfile(profile);
        showStatus(QStringLiteral("CMD 6 已采用设备返回的轮询地址 %1。").arg(profile.pollingAddress));
        return;
    }
    decodeProcessVariables(commandNumber, payload, QStringLiteral("CMD %1").arg(commandNumber));
}

// Turns a CMD 0 reply into the online identity and a long-address profile. An invalid identity
// clears the current one. Otherwise the long address and long mode are committed, the polling
// address is taken from a short frame, preambles come from payload byte 3 clamped to 2..20, and
// the configuration change counter from bytes 14..15 when the payload has at least 16 bytes, else
// -1.
void HomePage::handleCommand0Response(const HartFrame &frame)
{
    QString error;
    const HartOnlineDeviceIdentity identity = parseCmd0Identity(frame, &error);
    if (!identity.valid) {
        clearOnlineDeviceIdentity();
        showStatus(QStringLiteral("CMD 0 身份无效：%1").arg(error));
        return;
    }
    const QByteArray payload = frame.data.mid(2);
    profile.longAddress = identity.longAddress;
    profile.addressMode = 1;
    if (!frame.longAddress && !frame.address.isEmpty())
        profile.pollingAddress = quint8(frame.address.at(0)) & 0x3F;
    profile.preambles = qBound(2, int(quint8(payload.at(3))), 20);
    profile.configurationChangeCounter = payload.size() >= 16 ? int(readBigEndianUnsigned(payload, 14, 2)) : -1;
    // The profile is applied before the identity is set, so identity listeners see the new
    // addressing.
    applyDeviceProfile(profile);
    setOnlineDeviceIdentity(identity);

    // The table is first looked up by the expanded device type alone; when the reply carries a
    // manufacturer field, both values fit in a byte and that lookup missed or names another
    // company, it is retried with manufacturer * 256 + type, so manufacturer 0x26 and type 0x05
    // give key 0x2605.
    HartDeviceTypeEntry entry = lookupDeviceType(identity.expandedDeviceType);
    if (identity.hasManufacturerIdField && identity.manufacturerId < 256 && identity.expandedDeviceType < 256
        && (!entry.found || entry.companyCode != identity.manufacturerId)) {
        entry = lookupDeviceType(quint16(identity.manufacturerId * 256 + identity.expandedDeviceType));
    }
    // The reply's manufacturer wins; otherwise the table's company code; 0 means unknown.
    const quint16 manufacturer =
        identity.manufacturerKnown ? identity.manufacturerId : (entry.found ? entry.companyCode : quint16(0));
    // Four zero-padded hex digits, so type 0x2605 reads "2605".
    const QString typeHex = QStringLiteral("%1").arg(identity.expandedDeviceType, 4, 16, QLatin1Char('0'));

    QStringList lines;
    lines << QStringLiteral("厂商：%1")
                 .arg(manufacturer == 0 ? QStringLiteral("未返回且设备类型表中无厂商") : manufacturerText(manufacturer));
    if (entry.found) {
        lines << QStringLiteral("设备：%1（0x%2 / %3）")
                     .arg(entry.description, typeHex)
                     .arg(identity.expandedDeviceType);
    } else {
        lines << QStringLiteral("设备：未分配设备类型（0x%1 / %2）").arg(typeHex).arg(identity.expandedDeviceType);
    }
    lines << QStringLiteral("HART 修订：%1").arg(identity.universalRevision);
    lines << QStringLiteral("设备修订：%1").arg(identity.deviceRevision);
    lines << QStringLiteral("Device ID：0x%1").arg(identity.deviceId, 6, 16, QLatin1Char('0'));
    lines << QStringLiteral("长地址：%1").arg(hexBytes(identity.longAddress));
    // An empty table text is shown as unassigned, with the raw code kept beside it.
    const QString signaling = commonTableEntryText(QStringLiteral("10"), identity.physicalSignalingCode);
    lines << QStringLiteral("物理信号：%1（码 %2）")
                 .arg(signaling.isEmpty() ? QStringLiteral("未分配") : signaling)
                 .arg(identity.physicalSignalingCode);
    // Optional fields are shown only when the reply is long enough: flags from 9 bytes, the
    // profile code (byte 21) from 22 bytes, the distributor (bytes 19..20) from 21 bytes.
    if (payload.size() >= 9) {
        const QString flags = commonTableFlagsText(QStringLiteral("11"), identity.flags);
        lines << QStringLiteral("设备标志：%1（0x%2）")
                     .arg(flags.isEmpty() ? QStringLiteral("无已定义标志") : flags)
                     .arg(identity.flags, 2, 16, QLatin1Char('0'));
    }
    if (payload.size() >= 22) {
        const auto profileCode = quint8(payload.at(21));
        const QString profileText = commonTableEntryText(QStringLiteral("57"), profileCode);
        lines << QStringLiteral("设备 Profile：%1（码 %2）")
                     .arg(profileText.isEmpty() ? QStringLiteral("未分配") : profileText)
                     .arg(profileCode);
    }
    if (payload.size() >= 21) {
        const auto distributor = quint16(readBigEndianUnsigned(payload, 19, 2));
        // A distributor code of 0 is not listed.
        if (distributor != 0)
            lines << QStringLiteral("私有标签分销商：%1").arg(manufacturerText(distributor));
    }
    // The full detail text notes when the reply's manufacturer and the table's owner of the device
    // type disagree.
    if (identity.hasManufacturerIdField && entry.found && entry.companyCode != identity.manufacturerId)
        lines << QStringLiteral("警告：CMD 0 厂商代码与 Common Table 1 的设备归属不一致");
    const QString details = lines.join(QLatin1Char('\n'));

    // Short names go on the labels; the full details go into their tooltips.
    const QString manufacturerShort =
        manufacturer == 0 ? QStringLiteral("未知厂商") : manufacturerName(manufacturer);
    const QString deviceShort = entry.found ? entry.description : QStringLiteral("未知设备 0x%1").arg(typeHex);
    deviceLabel->setText(QStringLiteral("%1 · HART %2").arg(deviceShort).arg(identity.universalRevision));
    // Green once a device has been identified; the label starts amber.
    deviceLabel->setStyleSheet(QStringLiteral("color: #0f7b0f;"));
    deviceLabel->setToolTip(details);
    if (responseLabel) {
        responseLabel->setText(QStringLiteral("CMD 0 · %1 · %2").arg(deviceShort, manufacturerShort));
        responseLabel->setToolTip(QStringLiteral("%1\n原始响应：%2").arg(details, hexBytes(frame.data)));
        responseLabel->adjustSize();
    }
}

// Burst frames arrive here both from the service's frameObserved signal and through
// handleTransactionResponse. They are used only with a valid identity, when the frame is a burst
// variable frame and its address matches the profile. The response code rule is the same as for
// replies, but an error code is dropped without a log line.
void HomePage::handleBurstFrame(const HartFrame &frame)
{
    if (!onlineIdentity.valid || !isBurstVariableFrame(frame) || !frameAddressMatchesProfile(frame, deviceProfile()))
        return;
    const int commandNumber = frame.commandNumber();
    const quint8 code = quint8(frame.data.at(0));
    const bool warning = isWarningResponseCode(commandNumber, code);
    if (code != 0 && !warning)
        return;
    if (warning) {
        showStatus(QStringLiteral("Burst CMD %1 返回警告%2，继续解析过程变量。")
                       .arg(commandNumber)
                       .arg(describeResponseCode(code)));
    }
    decodeProcessVariables(commandNumber, frame.payload(), QStringLiteral("Burst CMD %1").arg(commandNumber));
}

// Fills the variable cards and plot from the payloads of CMD 1, 3 and 33; CMD 2 and the loop
// output of CMD 3 go only to the log. The analog unit is V DC when the identity's physical
// signalling code is 1, otherwise mA.
void HomePage::decodeProcessVariables(int commandNumber, const QByteArray &payload, const QString &source)
{
    const QString analogUnit =
        onlineIdentity.valid && onlineIdentity.physicalSignalingCode == 1 ? QStringLiteral("V DC") : QStringLiteral("mA");
    double value = 0;
    switch (commandNumber) {
    case 1:
        // CMD 1: a unit byte and the PV float at offset 1, so at least 5 bytes.
        if (payload.size() >= 5 && readHartFloat(payload, 1, &value))
            updateLiveVariable(QStringLiteral("PV"), value, hartUnitText(quint8(payload.at(0))), source);
        break;
    case 2:
        // CMD 2: loop output and percent of range as two floats, 8 bytes.
        if (payload.size() < 8)
            break;
        if (readHartFloat(payload, 0, &value))
            showStatus(QStringLiteral("%1 模拟输出：%2 %3").arg(source, valueText(value), analogUnit));
        if (readHartFloat(payload, 4, &value))
            showStatus(QStringLiteral("%1 量程百分比：%2 %").arg(source, valueText(value)));
        break;
    case 3: {
        const int size = int(payload.size());
        // CMD 3: a 4-byte loop output, then one to four 5-byte unit and value slots, so 9, 14, 19
        // or 24 bytes.
        if (size != 9 && size != 14 && size != 19 && size != 24)
            break;
        if (readHartFloat(payload, 0, &value))
            showStatus(QStringLiteral("%1 模拟输出：%2 %3").arg(source, valueText(value), analogUnit));
        // With 14 bytes slots 0 and 1 (PV, SV) are read; slot 2 would need 4 + 10 + 5 = 19 bytes.
        for (int slot = 0; slot < 4 && 4 + slot * 5 + 5 <= size; ++slot) {
            const int offset = 4 + slot * 5;
            if (readHartFloat(payload, offset + 1, &value)) {
                updateLiveVariable(QString::fromLatin1(variableNames[slot]), value,
                                   hartUnitText(quint8(payload.at(offset))), source);
            }
        }
        break;
    }
    case 33: {
        const int size = int(payload.size());
        // CMD 33: one to four 6-byte groups of code, unit and float.
        if (size != 6 && size != 12 && size != 18 && size != 24)
            break;
        for (int offset = 0; offset + 6 <= size; offset += 6) {
            const auto code = quint8(payload.at(offset));
            const QString unit = hartUnitText(quint8(payload.at(offset + 1)));
            // A NaN or infinite value skips only this group.
            if (!readHartFloat(payload, offset + 2, &value))
                continue;
            // Codes 246..249 feed the PV..QV cards (248 gives TV); any other device variable is
            // only logged.
            if (code >= 246 && code <= 249) {
                const QString name = QString::fromLatin1(variableNames[code - 246]);
                updateLiveVariable(name, value, unit,
                                   QStringLiteral("%1 · %2（代码 %3）").arg(source, name).arg(code));
            } else {
                showStatus(QStringLiteral("%1 %2：%3%4")
                               .arg(source, QStringLiteral("设备变量 %1").arg(code), valueText(value),
                                    unit.isEmpty() ? QString() : QStringLiteral(" ") + unit));
            }
        }
        break;
    }
    default:
        break;
    }
}

// Updates the card of a variable by name, and its plot series when one exists; unknown names are
// ignored. The point's x value is seconds since the page was built: 2500 ms gives 2.5.
void HomePage::updateLiveVariable(const QString &name, double value, const QString &unit, const QString &caption)
{
    int index = -1;
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(variableNames[i]))
            index = i;
    }
    if (index < 0)
        return;
    const VariableCard &card = variableCards[index];
    if (card.valueLabel)
        card.valueLabel->setText(withUnit(valueText(value), unit));
    if (card.captionLabel)
        card.captionLabel->setText(caption);
    if (plotWidget && plotSeries[index] >= 0)
        plotWidget->appendPoint(plotSeries[index], double(plotClock.elapsed()) / 1000.0, value);
}

// ---- layout ----------------------------------------------------------------------------------------

QWidget *HomePage::createConnectionCard()
{
    // Builds the connection row and stores its widgets in the members that deviceProfile,
    // applyDeviceProfile and updateSessionControls read.
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("连接"), nullptr, cardParent ? cardParent : this, nullptr, cardMargins);
    auto *content = new QWidget(card->view());
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    // Every combo of the row gets the same height as the tool buttons beside it.
    const auto makeCombo = [content](int minimumWidth, QSizePolicy::Policy policy) {
        auto *combo = new FluentQt::ComboBox(content);
        combo->setFixedHeight(33);
        combo->setMinimumWidth(minimumWidth);
        combo->setSizePolicy(policy, QSizePolicy::Fixed);
        return combo;
    };
    portCombo = makeCombo(120, QSizePolicy::Expanding);
    portCombo->setPlaceholderText(QStringLiteral("串口"));
    refreshPortsButton = createToolButton(FluentIcon::Sync, QStringLiteral("刷新串口"), 33, content);
    connectButton = createToolButton(FluentIcon::Connect, QStringLiteral("连接"), 33, content);
    addressCombo = makeCombo(86, QSizePolicy::Minimum);
    // Item data is the address itself, 0..63.
    for (int address = 0; address <= 63; ++address)
        addressCombo->addItem(QStringLiteral("地址 %1").arg(address), QIcon(), address);
    addressModeCombo = makeCombo(78, QSizePolicy::Minimum);
    // deviceProfile tests the data string "long" to pick long addressing.
    addressModeCombo->addItem(QStringLiteral("短地址"), QIcon(), QStringLiteral("short"));
    addressModeCombo->addItem(QStringLiteral("长地址"), QIcon(), QStringLiteral("long"));
    longAddressEdit = new FluentQt::LineEdit(content);
    longAddressEdit->setClearButtonEnabled(true);
    longAddressEdit->setPlaceholderText(QStringLiteral("长地址 80 01 23 45 67"));
    longAddressEdit->setMinimumWidth(105);
    longAddressEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    preambleCombo = makeCombo(90, QSizePolicy::Minimum);
    for (int count = 2; count <= 20; ++count)
        preambleCombo->addItem(QStringLiteral("前导 %1").arg(count), QIcon(), count);
    // Default of 5 preambles, the same value deviceProfile falls back to.
    preambleCombo->setCurrentIndex(preambleCombo->findData(5));
    scanCurrentButton = createToolButton(FluentIcon::Search, QStringLiteral("搜索当前地址"), 33, content);
    scanRangeButton = createToolButton(FluentIcon::SearchMirror, QStringLiteral("扫描地址 0-63"), 33, content);
    ddManagementButton = createToolButton(FluentIcon::FolderAdd, QStringLiteral("打开 DD 设备管理页"), 33, content);

    row->addWidget(portCombo, 3, Qt::AlignVCenter);
    row->addWidget(refreshPortsButton, 0, Qt::AlignVCenter);
    row->addWidget(connectButton, 0, Qt::AlignVCenter);
    row->addWidget(addressCombo, 0, Qt::AlignVCenter);
    row->addWidget(addressModeCombo, 0, Qt::AlignVCenter);
    row->addWidget(longAddressEdit, 4, Qt::AlignVCenter);
    row->addWidget(preambleCombo, 0, Qt::AlignVCenter);
    row->addWidget(scanCurrentButton, 0, Qt::AlignVCenter);
    row->addWidget(scanRangeButton, 0, Qt::AlignVCenter);
    row->addWidget(ddManagementButton, 0, Qt::AlignVCenter);

    // The header label shows the identification state and carries the full CMD 0 details as its
    // tooltip.
    deviceLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未搜索设备"), card->headerView());
    deviceLabel->setStyleSheet(QStringLiteral("color: #9a6700;"));
    deviceLabel->setToolTip(QStringLiteral("设备：尚未搜索"));
    deviceLabel->setWordWrap(false);
    deviceLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    installToolTipFilter(deviceLabel);
    card->viewLayout()->addWidget(content, 0);
    addHeaderCardWidget(card, deviceLabel);
    return card;
}

// Builds the four variable tiles (filling variableCards), a scrolling reply strip and the polling
// row.
QWidget *HomePage::createLiveVariablesCard()
{
    FluentQt::HeaderCardWidget *card =
        createHeaderCard(QStringLiteral("变量读取"), nullptr, cardParent ? cardParent : this, nullptr, cardMargins);
    auto *content = new QWidget(card->view());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        cards->addWidget(createVariableCard(content, QString::fromLatin1(variableNames[i]),
                                            QString::fromLatin1(variableColors[i]), &variableCards[i]));
    }
    layout->addLayout(cards);

    auto *strip = new FluentQt::SimpleCardWidget(content);
    strip->setBorderRadius(8);
    strip->setFixedHeight(44);
    auto *stripLayout = qobject_cast<QVBoxLayout *>(strip->layout());
    stripLayout->setContentsMargins(10, 6, 10, 6);
    stripLayout->setSpacing(0);
    auto *stripRow = new QHBoxLayout;
    stripRow->setSpacing(8);
    auto *answer = new FluentQt::StrongBodyLabel(QStringLiteral("应答"), strip);
    answer->setFixedWidth(34);
    answer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *responseScroll = new FluentQt::ScrollArea(strip);
    responseScroll->setFrameShape(QFrame::NoFrame);
    // The reply label keeps its own width and scrolls sideways, which is why every handler that
    // sets its text calls adjustSize.
    responseScroll->setWidgetResizable(false);
    responseScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    responseScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    responseScroll->enableTransparentBackground();
    responseLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未收到应答"), responseScroll->viewport());
    responseLabel->setWordWrap(false);
    responseLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    responseLabel->setMinimumWidth(80);
    installToolTipFilter(responseLabel);
    responseLabel->adjustSize();
    responseScroll->setWidget(responseLabel);
    stripRow->addWidget(answer);
    stripRow->addWidget(responseScroll, 1);
    stripLayout->addLayout(stripRow);
    layout->addWidget(strip);

    auto *pollRow = new QHBoxLayout;
    pollRow->setSpacing(8);
    // Data 1, 2 and 3 poll those commands; -1 polls the selected standard command.
    pollCommandCombo = new FluentQt::ComboBox(content);
    pollCommandCombo->addItem(QStringLiteral("CMD 1 · 读取 PV"), QIcon(), 1);
    pollCommandCombo->addItem(QStringLiteral("CMD 2 · 回路电流 / 百分比"), QIcon(), 2);
    pollCommandCombo->addItem(QStringLiteral("CMD 3 · PV / SV / TV / QV"), QIcon(), 3);
    pollCommandCombo->addItem(QStringLiteral("当前选中的通用命令"), QIcon(), -1);
    // Index 2, CMD 3, is polled by default.
    pollCommandCombo->setCurrentIndex(2);
    pollIntervalEdit = new FluentQt::LineEdit(content);
    pollIntervalEdit->setText(QStringLiteral("1000"));
    pollIntervalEdit->setPlaceholderText(QStringLiteral("间隔"));
    // The field accepts 250..60000, the same range togglePolling clamps to.
    pollIntervalEdit->setValidator(new QIntValidator(250, 60000, pollIntervalEdit));
    pollIntervalEdit->setClearButtonEnabled(false);
    pollIntervalEdit->setFixedWidth(96);
    pollButton = createToolButton(FluentIcon::Play, QStringLiteral("开始轮询"), 33, content);
    pollRow->addWidget(createBodyLabel(QStringLiteral("轮询"), content, 42));
    pollRow->addWidget(pollCommandCombo, 1);
    pollRow->addWidget(pollIntervalEdit);
    pollRow->addWidget(new FluentQt::BodyLabel(QStringLiteral("ms"), content), 0, Qt::AlignVCenter);
    pollRow->addWidget(pollButton, 0, Qt::AlignVCenter);
    layout->addLayout(pollRow);

    plotButton = createToolButton(FluentIcon::Market, QStringLiteral("查看实时曲线"), 30, card->headerView());
    card->viewLayout()->addWidget(content, 0);
    addHeaderCardWidget(card, plotButton);
    return card;
}

// Builds the standard command card; its container, input panel, grid, hint and preview are kept in
// members because rebuildStandardCommandInputs and fitStandardCommandCard resize them for each
// command.
QWidget *HomePage::createStandardCommandCard()
{
    standardCommandCard =
        createHeaderCard(QStringLiteral("通用命令"), nullptr, cardParent ? cardParent : this, nullptr, cardMargins);
    standardCommandContainer = new QWidget(standardCommandCard->view());
    auto *layout = new QVBoxLayout(standardCommandContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    standardCommandCombo = new FluentQt::ComboBox(standardCommandContainer);
    standardCommandCombo->setObjectName(QStringLiteral("standardCommandCombo"));
    standardCommandCombo->setPlaceholderText(QStringLiteral("选择通用命令"));
    standardCommandCombo->setMaxVisibleItems(14);
    sendStandardCommandButton =
        createToolButton(FluentIcon::Send, QStringLiteral("发送命令"), 33, standardCommandContainer);
    row->addWidget(createBodyLabel(QStringLiteral("命令"), standardCommandContainer, 42));
    row->addWidget(standardCommandCombo, 1);
    row->addWidget(sendStandardCommandButton, 0, Qt::AlignVCenter);
    layout->addLayout(row);

    standardCommandDescription =
        new FluentQt::CaptionLabel(QStringLiteral("选择命令后显示用途和方向"), standardCommandContainer);
    standardCommandDescription->setWordWrap(true);
    standardCommandDescription->setMaximumHeight(36);
    installToolTipFilter(standardCommandDescription);
    layout->addWidget(standardCommandDescription);

    standardCommandInputPanel = new QWidget(standardCommandContainer);
    standardCommandInputPanel->setObjectName(QStringLiteral("standardCommandInputPanel"));
    standardCommandInputPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    standardCommandInputGrid = new QGridLayout(standardCommandInputPanel);
    standardCommandInputGrid->setContentsMargins(0, 0, 0, 0);
    standardCommandInputGrid->setHorizontalSpacing(10);
    standardCommandInputGrid->setVerticalSpacing(4);
    standardCommandInputGrid->setColumnStretch(0, 1);
    standardCommandInputGrid->setColumnStretch(1, 1);
    layout->addWidget(standardCommandInputPanel);

    standardCommandInputHint =
        new FluentQt::CaptionLabel(QStringLiteral("选择命令后按字段填写实际值"), standardCommandContainer);
    standardCommandInputHint->setObjectName(QStringLiteral("standardCommandInputHint"));
    standardCommandInputHint->setWordWrap(true);
    installToolTipFilter(standardCommandInputHint);
    layout->addWidget(standardCommandInputHint);

    // Read-only box showing either the computed frame of the selected command or the last frame
    // transmitted.
    standardCommandFramePreview = new FluentQt::PlainTextEdit(standardCommandContainer);
    standardCommandFramePreview->setObjectName(QStringLiteral("standardCommandFramePreview"));
    standardCommandFramePreview->setReadOnly(true);
    standardCommandFramePreview->setFixedHeight(48);
    standardCommandFramePreview->setPlaceholderText(QStringLiteral("命令帧预览"));
    setMonospace(standardCommandFramePreview);
    layout->addWidget(standardCommandFramePreview);

    standardCommandCard->viewLayout()->addWidget(standardCommandContainer, 0);
    standardCommandCard->setObjectName(QStringLiteral("standardCommandCard"));
    standardCommandCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    return standardCommandCard;
}

// Builds the manual command row: a command number limited to 0..255 and optional hex data.
QWidget *HomePage::createManualFrameCard()
{
    FluentQt::HeaderCardWidget *card = createHeaderCard(QStringLiteral("自定义命令"), nullptr,
                                                        cardParent ? cardParent : this, nullptr, cardMargins);
    auto *content = new QWidget(card->view());
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    manualCommandEdit = new FluentQt::LineEdit(content);
    manualCommandEdit->setValidator(new QIntValidator(0, 255, manualCommandEdit));
    manualCommandEdit->setText(QStringLiteral("1"));
    manualCommandEdit->setPlaceholderText(QStringLiteral("CMD 0-255"));
    manualCommandEdit->setClearButtonEnabled(false);
    manualCommandEdit->setFixedWidth(96);
    manualDataEdit = new FluentQt::PlainTextEdit(content);
    manualDataEdit->setPlaceholderText(QStringLiteral("可选 Hex 数据；校验和会自动计算"));
    manualDataEdit->setFixedHeight(42);
    setMonospace(manualDataEdit);
    sendManualFrameButton = createToolButton(FluentIcon::Send, QStringLiteral("发送手动帧"), 33, content);
    row->addWidget(manualCommandEdit);
    row->addWidget(manualDataEdit, 1);
    row->addWidget(sendManualFrameButton, 0, Qt::AlignVCenter);
    card->viewLayout()->addWidget(content, 0);
    return card;
}

// Builds the log and frame monitor; its clear button empties the monitor only.
QWidget *HomePage::createMonitorCard()
{
    FluentQt::HeaderCardWidget *card = createHeaderCard(QStringLiteral("通信日志与帧解析"), nullptr,
                                                        cardParent ? cardParent : this, nullptr, cardMargins);
    monitorPanel = new HartMonitorPanel(card->view());
    monitorPanel->setMinimumHeight(82);
    auto *clearButton =
        createToolButton(FluentIcon::Delete, QStringLiteral("清空日志与帧解析"), 30, card->headerView());
    connect(clearButton, &QAbstractButton::clicked, monitorPanel, &HartMonitorPanel::clear);
    card->viewLayout()->addWidget(monitorPanel, 0);
    addHeaderCardWidget(card, clearButton);
    return card;
}

// Builds the plot used by the plot window: series 0 exists from the start and is renamed PV, and
// the other three are added; plotSeries maps each variable index to its series.
QWidget *HomePage::createPlotPanel()
{
    auto *panel = new QWidget(this);
    panel->setMinimumSize(560, 340);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    plotWidget = new FluentQt::RealtimePlotWidget(panel);
    plotWidget->setMinimumHeight(300);
    plotWidget->setCapacity(3600);
    plotWidget->setMaximumVisiblePoints(240);
    plotWidget->setVisibleSpan(120);
    plotWidget->setAutoScroll(true);
    plotWidget->setAutoYRange(true);
    plotWidget->setFillVisible(false);
    plotWidget->setPointsVisible(false);
    plotWidget->setLegendVisible(true);
    plotWidget->setSeriesName(0, QStringLiteral("PV"));
    plotWidget->setSeriesColor(0, QColor(QString::fromLatin1(variableColors[0])));
    plotSeries[0] = 0;
    for (int i = 1; i < 4; ++i) {
        plotSeries[i] = plotWidget->addSeries(QString::fromLatin1(variableNames[i]),
                                              QColor(QString::fromLatin1(variableColors[i])));
    }
    layout->addWidget(plotWidget, 1);
    return panel;
}

// Connects everything once the widgets exist. Addressing combos commit at once; the long address
// commits only when editing finishes, so partly typed hex is never applied.
void HomePage::wireSignals()
{
    connect(refreshPortsButton, &QAbstractButton::clicked, this, &HomePage::refreshSerialPorts);
    connect(connectButton, &QAbstractButton::clicked, this, &HomePage::toggleConnection);
    connect(scanCurrentButton, &QAbstractButton::clicked, this, &HomePage::scanCurrentAddress);
    connect(scanRangeButton, &QAbstractButton::clicked, this, &HomePage::scanAddressRange);
    connect(ddManagementButton, &QAbstractButton::clicked, this, &HomePage::ddManagementRequested);
    connect(plotButton, &QAbstractButton::clicked, this, &HomePage::showPlotDialog);
    connect(sendStandardCommandButton, &QAbstractButton::clicked, this, &HomePage::sendStandardCommand);
    connect(sendManualFrameButton, &QAbstractButton::clicked, this, &HomePage::sendManualFrame);
    connect(pollButton, &QAbstractButton::clicked, this, &HomePage::togglePolling);

    // The controller's status, completion and failure reports all end up in the page log.
    connect(operationController, &HartOperationController::operationStatusChanged, this,
            [this](qulonglong, const QString &message) { showStatus(message); });
    connect(operationController, &HartOperationController::operationCompleted, this,
            [this](qulonglong, const QString &message) { showStatus(message); });
    connect(operationController, &HartOperationController::operationFailed, this,
            [this](qulonglong, int, const QString &message) {
                showStatus(QStringLiteral("操作失败：%1").arg(message));
            });

    // A new command rebuilds its input fields first, so the preview encodes the new fields.
    connect(standardCommandCombo, &FluentQt::ComboBox::currentIndexChanged, this, [this] {
        rebuildStandardCommandInputs();
        updateStandardCommandPreview();
    });
    for (FluentQt::ComboBox *combo : {portCombo, addressCombo, addressModeCombo, preambleCombo})
        connect(combo, &FluentQt::ComboBox::currentIndexChanged, this, &HomePage::applyConnectionSettings);
    connect(longAddressEdit, &QLineEdit::editingFinished, this, &HomePage::applyConnectionSettings);

    connect(&service, &HartCommunicationService::requestTransmitted, this, &HomePage::onRequestTransmitted);
    connect(&service, &HartCommunicationService::traceFrameObserved, this,
            [this](const HartFrame &frame, qulonglong transactionId) {
                monitorPanel->recordFrame(QStringLiteral("RX"), frame, transactionId);
                emit hartTraceFrameObserved(frame, transactionId);
            });
    // Unsolicited frames go straight to burst handling, which filters them by identity and
    // address.
    connect(&service, &HartCommunicationService::frameObserved, this, &HomePage::handleBurstFrame);
    connect(&service, &HartCommunicationService::traceIncompleteFrameObserved, this,
            [this](const QByteArray &data, qulonglong transactionId) {
                monitorPanel->recordIncompleteFrame(data, transactionId);
                emit hartTraceIncompleteFrameObserved(data, transactionId);
            });
    connect(&service, &HartCommunicationService::transactionDelayed, this, &HomePage::onTransactionDelayed);
    connect(&service, &HartCommunicationService::transactionCompleted, this, &HomePage::onTransactionCompleted);
    connect(&service, &HartCommunicationService::transactionTimedOut, this, &HomePage::onTransactionTimedOut);
    connect(&service, &HartCommunicationService::transactionFailed, this, &HomePage::onTransactionFailed);

    connect(&serialController, &HartTransport::opened, this, &HomePage::onLinkOpened);
    connect(&serialController, &HartTransport::closed, this, &HomePage::onLinkClosed);
    connect(&serialController, &HartTransport::errorOccurred, this,
            [this](const QString &message) { showStatus(QStringLiteral("错误: %1").arg(message)); });

    // The scan gap timer fires the next probe, and the poll timer the next poll.
    connect(&scanTimer, &QTimer::timeout, this, &HomePage::scanNextAddress);
    connect(&pollTimer, &QTimer::timeout, this, &HomePage::pollOnce);
}

// ---- command panels --------------------------------------------------------------------------------

void HomePage::rebuildStandardCommandList()
{
    // Refills the command combo from builtinCommands, storing each index as item data, and keeps
    // the previous selection by its id, or the first command when the id is gone.
    const HartCommandDefinition *selected = selectedStandardCommand();
    const QString rememberedId = selected ? selected->id : QString();
    {
        // Blocked so inputs and preview are rebuilt once, after the combo is filled.
        const QSignalBlocker blocker(standardCommandCombo);
        standardCommandCombo->clear();
        int remembered = 0;
        for (int i = 0; i < builtinCommands.size(); ++i) {
            const HartCommandDefinition &command = builtinCommands.at(i);
            standardCommandCombo->addItem(
                QStringLiteral("CMD %1 · %2").arg(command.commandNumber).arg(command.title), QIcon(), i);
            if (!rememberedId.isEmpty() && rememberedId == command.id)
                remembered = i;
        }
        if (standardCommandCombo->count() > 0)
            standardCommandCombo->setCurrentIndex(remembered);
    }
    rebuildStandardCommandInputs();
    updateStandardCommandPreview();
}

// Replaces the input fields with those of the selected command's request schema for the current
// profile; each input is stored under its field key for standardCommandInputValues.
void HomePage::rebuildStandardCommandInputs()
{
    if (!standardCommandInputGrid || !standardCommandInputHint)
        return;
    // Deletes every old label and input, not only the layout items.
    while (QLayoutItem *item = standardCommandInputGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    standardCommandInputs.clear();

    const HartCommandDefinition *command = selectedStandardCommand();
    if (!command) {
        standardCommandInputHint->setText(QStringLiteral("没有可用命令"));
        fitStandardCommandCard();
        return;
    }
    const QList<HartRequestFieldSpec> fields = builtinRequestFieldSchema(command->commandNumber, deviceProfile());
    if (fields.isEmpty()) {
        auto *none = new FluentQt::CaptionLabel(QStringLiteral("此命令无需输入请求数据。"), standardCommandInputPanel);
        none->setObjectName(QStringLiteral("standardCommandNoInput"));
        none->setFixedHeight(20);
        standardCommandInputGrid->addWidget(none, 0, 0, 1, 2);
        standardCommandInputPanel->setFixedHeight(20);
        const QString hint = QStringLiteral("发送时使用空请求载荷；下方仅显示自动生成的帧预览。");
        standardCommandInputHint->setText(hint);
        standardCommandInputHint->setToolTip(hint);
        fitStandardCommandCard();
        return;
    }

    // Fields go two per row pair, label above input; an odd last field spans both columns. With
    // three fields: 0 at row 0 column 0, 1 at row 0 column 1, 2 at row 2 spanning two columns.
    for (int i = 0; i < fields.size(); ++i) {
        const HartRequestFieldSpec &field = fields.at(i);
        QWidget *input = nullptr;
        const int kind = int(field.kind);
        if (kind == int(HartRequestFieldKind::Choice) || kind == int(HartRequestFieldKind::UnitCode)) {
            auto *combo = new FluentQt::ComboBox(standardCommandInputPanel);
            combo->setMaxVisibleItems(14);
            combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (kind == int(HartRequestFieldKind::UnitCode)) {
                for (const HartUnitEntry &unit : unitTableEntries(-1)) {
                    combo->addItem(QStringLiteral("%1 · %2").arg(unit.code).arg(unitCodeText(unit.code, -1)), QIcon(),
                                   int(unit.code));
                }
            } else {
                for (const HartRequestFieldOption &option : field.options)
                    combo->addItem(QStringLiteral("%1 · %2").arg(option.code).arg(option.text), QIcon(), option.code);
            }
            bool ok = false;
            const uint code = field.defaultText.trimmed().toUInt(&ok, 10);
            // The default is taken only as a decimal number that fits in an int; otherwise no item
            // is chosen.
            const int index = ok && code <= uint(std::numeric_limits<int>::max()) ? combo->findData(int(code)) : -1;
            if (index >= 0) {
                combo->setCurrentIndex(index);
            } else {
                // No value until the user picks one; the encoder then names the missing field.
                combo->setPlaceholderText(kind == int(HartRequestFieldKind::UnitCode) ? QStringLiteral("选择单位")
                                                                                       : field.hint);
                combo->setCurrentIndex(-1);
            }
            connect(combo, &FluentQt::ComboBox::currentIndexChanged, this, &HomePage::updateStandardCommandPreview);
            input = combo;
        } else {
            auto *edit = new FluentQt::LineEdit(standardCommandInputPanel);
            edit->setClearButtonEnabled(true);
            edit->setText(field.defaultText);
            edit->setPlaceholderText(field.hint);
            if (kind == int(HartRequestFieldKind::Integer)) {
                // Schema bounds are 64-bit; they are clamped into int for the validator, so a
                // maximum of 4294967295 becomes 2147483647.
                const auto bound = [](qint64 v) {
                    return int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
                };
                edit->setValidator(new QIntValidator(bound(field.minimum), bound(field.maximum), edit));
                edit->setMaxLength(10);
            } else if (kind == int(HartRequestFieldKind::CodeList)) {
                edit->setMaxLength(64);
            } else if (kind == int(HartRequestFieldKind::Text) && field.maxCount >= 1) {
                edit->setMaxLength(field.maxCount);
            } else if (kind == int(HartRequestFieldKind::Date)) {
                edit->setMaxLength(10);
            }
            connect(edit, &QLineEdit::textChanged, this, &HomePage::updateStandardCommandPreview);
            input = edit;
        }
        input->setObjectName(QStringLiteral("standardInput_%1").arg(field.key));
        input->setFixedHeight(33);
        input->setMinimumWidth(0);
        // Ignored width lets long option texts shrink, keeping the two columns equal.
        input->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        input->setAccessibleName(field.label);
        input->setToolTip(field.hint);
        installToolTipFilter(input);
        standardCommandInputs.insert(field.key, input);

        auto *label = createBodyLabel(field.label, standardCommandInputPanel, 42);
        label->setFixedHeight(20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int row = (i / 2) * 2;
        const int column = i % 2;
        const int span = (fields.size() % 2 == 1 && i == fields.size() - 1) ? 2 : 1;
        standardCommandInputGrid->addWidget(label, row, column, 1, span);
        standardCommandInputGrid->addWidget(input, row + 1, column, 1, span);
    }
    // Each row pair takes 53 px (20 px label plus 33 px input) plus the spacing between rows:
    // three fields give 2 rows, 4 * 3 + 106 = 118 px with the 4 px spacing.
    const int rows = int((fields.size() + 1) / 2);
    standardCommandInputPanel->setFixedHeight(standardCommandInputGrid->verticalSpacing() * (2 * rows - 1) + 53 * rows);
    const QString hint = command->payloadHint.isEmpty()
                             ? QStringLiteral("填写实际值后，程序会按 HART 规范自动编码请求载荷。")
                             : command->payloadHint;
    standardCommandInputHint->setText(hint);
    standardCommandInputHint->setToolTip(hint);
    fitStandardCommandCard();
}

// Sizes the standard command card to its current contents: content height plus header, separator
// and view margins; the parent is told so the splitter's left column re-lays out.
void HomePage::fitStandardCommandCard()
{
    if (!standardCommandCard || !standardCommandContainer || !standardCommandContainer->layout())
        return;
    // The old minimum is dropped first so it cannot inflate the new size hint.
    standardCommandContainer->setMinimumHeight(0);
    QLayout *layout = standardCommandContainer->layout();
    layout->invalidate();
    layout->activate();
    const int h = qMax(layout->sizeHint().height(), layout->minimumSize().height());
    standardCommandContainer->setMinimumHeight(h);
    const QMargins margins = standardCommandCard->viewLayout()->contentsMargins();
    standardCommandCard->setMinimumHeight(h + standardCommandCard->headerView()->height()
                                          + standardCommandCard->separator()->height() + margins.top()
                                          + margins.bottom());
    standardCommandCard->updateGeometry();
    if (QWidget *parent = standardCommandCard->parentWidget())
        parent->updateGeometry();
}

// Returns the entry of builtinCommands the combo's data points to, or null with no selection or an
// index out of range.
const HartCommandDefinition *HomePage::selectedStandardCommand() const
{
    if (!standardCommandCombo || standardCommandCombo->currentIndex() < 0)
        return nullptr;
    bool ok = false;
    const int index = standardCommandCombo->currentData().toInt(&ok);
    if (!ok || index < 0 || index >= builtinCommands.size())
        return nullptr;
    return &builtinCommands.at(index);
}

// Line edits give their text; combos give their item data as text, or an empty string when nothing
// is chosen, so the encoder can name the missing field.
QHash<QString, QString> HomePage::standardCommandInputValues() const
{
    QHash<QString, QString> values;
    for (auto it = standardCommandInputs.cbegin(); it != standardCommandInputs.cend(); ++it) {
        if (const auto *edit = qobject_cast<const QLineEdit *>(it.value())) {
            values.insert(it.key(), edit->text());
        } else if (const auto *combo = qobject_cast<const FluentQt::ComboBox *>(it.value())) {
            const QVariant data = combo->currentData();
            values.insert(it.key(), data.isValid() ? data.toString() : QString());
        }
    }
    return values;
}

// Commands without request fields send an empty payload with the error cleared; the rest are
// encoded from the inputs and the current profile.
QByteArray HomePage::standardCommandPayload(QString *error) const
{
    const HartCommandDefinition *command = selectedStandardCommand();
    if (!command) {
        if (error)
            *error = QStringLiteral("未选择命令。");
        return {};
    }
    if (!builtinCommandHasRequestFields(command->commandNumber)) {
        if (error)
            error->clear();
        return {};
    }
    QString encodeError;
    const QByteArray payload =
        encodeBuiltinRequestPayload(command->commandNumber, standardCommandInputValues(), deviceProfile(), &encodeError);
    if (error)
        *error = encodeError;
    return payload;
}

// Shows the selected command's description and the frame it would send; an input error or a frame
// error takes the frame's place.
void HomePage::updateStandardCommandPreview()
{
    if (!standardCommandDescription || !standardCommandFramePreview)
        return;
    const HartCommandDefinition *command = selectedStandardCommand();
    if (!command) {
        standardCommandDescription->setText(QStringLiteral("没有可用命令"));
        standardCommandDescription->setToolTip(QString());
        standardCommandFramePreview->clear();
        return;
    }
    const QString description = QStringLiteral("CMD %1 · %2 · %3 · %4")
                                    .arg(command->commandNumber)
                                    .arg(command->commandClass, command->kind, command->description);
    standardCommandDescription->setText(description);
    standardCommandDescription->setToolTip(description);
    QString error;
    const QByteArray payload = standardCommandPayload(&error);
    if (!error.isEmpty()) {
        standardCommandFramePreview->setPlainText(QStringLiteral("输入有误：%1").arg(error));
        return;
    }
    const HartRequestFrame frame = buildHartRequestFrame(deviceProfile(), command->commandNumber, payload, &error);
    standardCommandFramePreview->setPlainText(error.isEmpty() ? hexBytes(frame.bytes) : error);
}

// Input errors stop the send before the operation controller is involved.
void HomePage::sendStandardCommand()
{
    const HartCommandDefinition *command = selectedStandardCommand();
    if (!command) {
        showStatus(QStringLiteral("未选择命令。"));
        return;
    }
    QString error;
    const QByteArray payload = standardCommandPayload(&error);
    if (!error.isEmpty()) {
        showStatus(error);
        return;
    }
    submitCommand(command->commandNumber, payload, command->title);
}

// Hex data is optional; unreadable hex stops the send.
void HomePage::sendManualFrame()
{
    QByteArray payload;
    const QString data = manualDataEdit->toPlainText();
    if (!data.trimmed().isEmpty()) {
        QString error;
        if (!parseHexInput(data, &payload, &error)) {
            showStatus(error);
            return;
        }
    }
    bool ok = false;
    int commandNumber = manualCommandEdit->text().trimmed().toInt(&ok, 10);
    // The validator limits the field to 0..255, but an empty field is unreadable and gives command
    // 1.
    if (!ok)
        commandNumber = 1;
    submitCommand(commandNumber, payload, QStringLiteral("手动 CMD %1").arg(commandNumber));
}

// Every user command goes through the operation controller. A built-in definition is used when the
// number is in the catalogue; otherwise a sendable Action definition with a manual id is made up
// for it. The page's label becomes the operation text and "CMD<n>" the controller's label.
void HomePage::submitCommand(int commandNumber, const QByteArray &payload, const QString &label)
{
    HartCommandDefinition definition;
    bool found = false;
    for (const HartCommandDefinition &command : std::as_const(builtinCommands)) {
        if (command.commandNumber == commandNumber) {
            definition = command;
            found = true;
            break;
        }
    }
    if (!found) {
        definition.id = QStringLiteral("manual:%1").arg(commandNumber);
        definition.title = label;
        definition.commandNumber = commandNumber;
        definition.kind = QStringLiteral("Action");
        definition.sendable = true;
        definition.sendStatus = QStringLiteral("手动命令按未知高风险操作处理");
    }
    if (!operationController)
        return;
    QString error;
    const quint64 id = operationController->submit(definition, builtinCommands, payload, label,
                                                   QStringLiteral("CMD%1").arg(commandNumber), &error, false);
    // Only a refusal is reported here; progress and results come through the controller's signals
    // connected in wireSignals.
    if (id == 0 && !error.isEmpty())
        showStatus(error);
}

// The one plot window is reused, so its series keep their history; it is brought to the front each
// time.
void HomePage::showPlotDialog()
{
    plotDialog->show();
    plotDialog->raise();
    plotDialog->activateWindow();
}

#include "moc_homepage.cpp"
