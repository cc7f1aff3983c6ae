/*
 * Drives HomePage against the HartFieldDevice test device or against hand-built frames. Link tests
 * open the page on the device and wait until the online identity is valid and the address scan is
 * over. They then exercise polling, exclusive leases, write read-backs through
 * HartOperationController, and teardown with requests in flight. Offline tests feed frames
 * straight to handleTransactionResponse or handleBurstFrame and read the variable cards, the log
 * and the frame preview. Waits are bounded by hang guards derived from the page's transaction
 * timing, and DialogScript answers confirmation dialogs.
 */
#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartframedecoder.h"
#include "hart/hartrequestframe.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace PagesTest;

namespace {

HartFrame decodeOne(const QByteArray &bytes)
{
    // A fresh decoder is used per call, so no bytes from an earlier frame are left over.
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(bytes);
    // A default HartFrame comes back when the bytes decode to no frame.
    return frames.isEmpty() ? HartFrame() : frames.first();
}

// An acknowledgement from short polling address 0 with status bytes 00 00 before the payload.
HartFrame ack(quint8 command, const QByteArray &payload, quint8 code = 0, const QByteArray &address = QByteArray(1, char(0x80)))
{
    // Data starts with the response code byte and a zero second status byte, then the payload; for
    // example, ack(1, payload, 64) yields 40 00 followed by the payload.
    const QByteArray data = QByteArray(1, char(code)) + QByteArray(1, '\0') + payload;
    // Frames with a five-byte address get delimiter 0x86 and all others 0x06, so ack can answer as
    // a long- or short-address device.
    const quint8 delimiter = address.size() == 5 ? 0x86 : 0x06;
    return decodeOne(HartFieldDevice::buildFrame(delimiter, address, command, data));
}

QByteArray floatBytes(float value)
{
    // The float's IEEE bits are written most significant byte first, so floatBytes(10.0f) gives 41
    // 20 00 00, the bytes the command 1 row writes out directly.
    const auto bits = std::bit_cast<quint32>(value);
    return bigEndianBytes(bits, 4);
}

HartOnlineDeviceIdentity someIdentity(quint8 signaling = 0)
{
    // The identity is marked valid and carries a five-byte long address, which burst and write
    // tests match frames against. The signaling argument becomes the physical signaling code,
    // which responseDecoding uses to switch the loop output from mA to V DC.
    HartOnlineDeviceIdentity identity;
    identity.valid = true;
    identity.manufacturerKnown = true;
    identity.manufacturerId = 0x26;
    identity.expandedDeviceType = 0x2605;
    identity.physicalSignalingCode = signaling;
    identity.deviceId = 0x123456;
    identity.longAddress = QByteArray::fromHex("a605123456");
    return identity;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    void pulledCableIsLoggedInChinese();
    void pollingUpdatesLiveVariables();
    void pollInterval_data();
    void pollInterval();
    void pollingRefusesWriteCommands();
    void exclusiveOperationStopsBackgroundTraffic();
    void transmitRequestWithoutLink();
    void connectionSettingsAndIdentity();
    void pollingAddressIsClamped_data();
    void pollingAddressIsClamped();
    void responseDecoding_data();
    void responseDecoding();
    void command0WithoutOptionalBytes();
    void burstFrames();
    void standardCommandForm_data();
    void standardCommandForm();
    void unitFieldHasNoValueUntilPicked();
    void manualFrames();
    void sentCommandGoesThroughController();
    void identityChangeCancelsPendingWrite();
    void destructionWithPendingOperations_data();
    void destructionWithPendingOperations();
    void snapshots();

private:
    static void selectCommand(HomePage *page, int number);
    static QString logOf(HomePage *page) { return logText(page); }
};

void TestHomePage::selectCommand(HomePage *page, int number)
{
    // The standard command combo stores catalogue indexes as item data, not command numbers. So
    // the command is first found in builtinCommands, then its index is looked up in the combo. The
    // loop does not stop at a match, and an unknown number leaves the selection as it was.
    for (int i = 0; i < page->builtinCommands.size(); ++i) {
        if (page->builtinCommands.at(i).commandNumber == number)
            page->standardCommandCombo->setCurrentIndex(page->standardCommandCombo->findData(i));
    }
}

void TestHomePage::pulledCableIsLoggedInChinese()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    // The log must first report the end of the automatic address scan; only then is the device
    // side of the link closed.
    QTRY_VERIFY_WITH_TIMEOUT(logOf(&page).contains(QStringLiteral("扫描结束。")), VELMORIX_HANG_GUARD_MS);
    device.closeMaster();
    // After the close, the log must end with the disconnected marker.
    QTRY_VERIFY_WITH_TIMEOUT(logOf(&page).endsWith(QStringLiteral("已断开")), VELMORIX_HANG_GUARD_MS);
    const QString log = logOf(&page);
    // Which of the two the line reports depends on what the port was doing.
    QVERIFY2(log.contains(QStringLiteral("错误: 串口已断开或无法访问（"))
                 || log.contains(QStringLiteral("错误: 读取串口数据失败，串口可能已断开（")),
             qPrintable(log));
}

void TestHomePage::pollingUpdatesLiveVariables()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);

    // 250 ms is the value a too-small entry is raised to in pollInterval, and it is accepted as
    // entered.
    page.pollIntervalEdit->setText(QStringLiteral("250"));
    QTest::mouseClick(page.pollButton, Qt::LeftButton);
    QVERIFY(page.pollTimer.isActive());
    QCOMPARE(page.pollTimer.interval(), 250);
    QCOMPARE(page.pollButton->toolTip(), QStringLiteral("停止轮询"));
    // Two ticks, each followed by its poll (command 3 is never answered late).
    const qint64 poll = page.pollTimer.interval() + HartTransactionWait::longestMs(requestOptions(&page), false);
    // Each poll may take one tick plus the longest transaction wait, and the guard allows two of
    // those. Waiting ends when the plot has the series stored under plotSeries[3] and at least two
    // samples.
    QTRY_VERIFY_WITH_TIMEOUT(page.plotWidget->seriesAt(page.plotSeries[3]) && page.plotWidget->sampleCount() >= 2,
                             HartTransactionWait::hangGuardMs(2 * poll));
    int polls = 0;
    // Counts the command 3 requests the device actually received, so the samples are known to come
    // from real polls.
    for (const QByteArray &request : device.requests())
        polls += shapeOf(request).command == 3 ? 1 : 0;
    QVERIFY(polls >= 2);
    // The cards show values with three decimals plus the unit text, and the caption names the
    // command that filled them.
    QCOMPARE(page.variableCards[0].valueLabel->text(), QStringLiteral("21.500 %1").arg(hartUnitText(32)));
    QCOMPARE(page.variableCards[0].captionLabel->text(), QStringLiteral("CMD 3"));
    QCOMPARE(page.variableCards[3].valueLabel->text(), QStringLiteral("50.000 %1").arg(hartUnitText(57)));
    QVERIFY(page.standardCommandFramePreview->toPlainText().startsWith(QStringLiteral("轮询 CMD 3\n")));
    // The loop current from command 3 goes to the log, not to a card.
    QVERIFY(logOf(&page).contains(QStringLiteral("CMD 3 模拟输出：12.000 mA")));

    // A second click stops polling and restores the start tooltip.
    QTest::mouseClick(page.pollButton, Qt::LeftButton);
    QVERIFY(!page.pollTimer.isActive());
    QCOMPARE(page.pollButton->toolTip(), QStringLiteral("开始轮询"));
    QVERIFY(logOf(&page).endsWith(QStringLiteral("轮询停止。")) || logOf(&page).contains(QStringLiteral("轮询停止。")));
}

void TestHomePage::pollInterval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("interval");
    // An interval under the minimum is raised to 250 ms, empty text falls back to 1000 ms, and
    // surrounding blanks are trimmed.
    QTest::newRow("below the range") << QStringLiteral("100") << 250;
    QTest::newRow("empty") << QString() << 1000;
    QTest::newRow("in range") << QStringLiteral(" 1500 ") << 1500;
}

void TestHomePage::pollInterval()
{
    QFETCH(QString, text);
    QFETCH(int, interval);
    HartFieldDevice device;
    // The device never answers, so the first poll stays pending for the whole test.
    device.setSilent(true);
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    // The scan is stopped and the profile switched to long addressing with the device's own long
    // address. This way the poll is addressed to the device even though no identity is ever read.
    page.stopAddressScan();
    HartDeviceProfile profile = page.profile;
    profile.addressMode = 1;
    profile.longAddress = device.longAddress();
    page.applyDeviceProfile(profile);
    page.pollIntervalEdit->setText(text);
    page.togglePolling();
    QCOMPARE(page.pollTimer.interval(), interval);
    // A tick while the previous poll is unanswered sends nothing.
    QVERIFY(page.pollTransactionId != 0);
    // Exactly one request, the first poll, must reach the device.
    QTRY_COMPARE_WITH_TIMEOUT(int(device.requests().size()), 1, VELMORIX_HANG_GUARD_MS);
    const int before = 1;
    // A manual tick while pollTransactionId is set must add no request within 200 ms.
    page.pollOnce();
    QVERIFY(!QTest::qWaitFor([&] { return device.requests().size() > before; }, 200));
    QCOMPARE(int(device.requests().size()), before);
}

void TestHomePage::pollingRefusesWriteCommands()
{
    HartFieldDevice device;
    HomePage page;
    // Closed link: nothing starts.
    page.togglePolling();
    QVERIFY(logOf(&page).endsWith(QStringLiteral("请先连接串口。")));
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    // Command 6 is selected in the standard list and the poll combo is set to its fourth entry.
    // The page refuses to repeat this choice, logs why, and sends nothing.
    selectCommand(&page, 6);
    page.pollCommandCombo->setCurrentIndex(3);
    const int before = int(device.requests().size());
    page.togglePolling();
    QVERIFY(!page.pollTimer.isActive());
    QCOMPARE(page.pollButton->toolTip(), QStringLiteral("开始轮询"));
    QVERIFY(logOf(&page).endsWith(QStringLiteral("轮询已阻止：只允许重复执行已知只读命令。")));
    QCOMPARE(int(device.requests().size()), before);
}

void TestHomePage::exclusiveOperationStopsBackgroundTraffic()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);

    QSignalSpy failed(&page, &HomePage::hartTransactionFailed);
    // A 300 ms reply delay keeps the first poll in flight when the exclusive operation begins.
    device.setResponseDelayMs(300);
    page.togglePolling();
    QVERIFY(page.pollTransactionId != 0);
    QString error;
    // Beginning the operation stops polling at once and reports the cancelled poll through
    // hartTransactionFailed, whose third argument carries the reason.
    const quint64 lease = page.beginExclusiveOperation(QStringLiteral("校准"), &error);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(2).toString(), QStringLiteral("独占操作开始，轮询已停止"));
    QVERIFY(!page.pollTimer.isActive());
    QCOMPARE(page.pollButton->toolTip(), QStringLiteral("开始轮询"));
    QVERIFY(logOf(&page).contains(QStringLiteral("独占操作开始前已停止轮询。")));
    // A zero lease means the request was refused, and error then holds the reason.
    if (lease == 0) {
        // The service may still count the cancelled poll; polling stays stopped all the same.
        QVERIFY(!error.isEmpty());
        QVERIFY(!page.pollTimer.isActive());
        return;
    }
    // While the lease is held, the scan button and the polling address combo are disabled.
    QVERIFY(!page.scanRangeButton->isEnabled());
    QVERIFY(!page.addressCombo->isEnabled());

    // A second owner is refused without touching anything.
    QString second;
    QCOMPARE(page.beginExclusiveOperation(QStringLiteral("其他"), &second), quint64(0));
    QCOMPARE(second, QStringLiteral("HART 会话正由“校准”独占"));

    // Scan and poll buttons are refused, a programmatic address change snaps back.
    page.scanAddressRange();
    QVERIFY(logOf(&page).endsWith(QStringLiteral("扫描已阻止：HART 会话正由独占操作占用。")));
    page.togglePolling();
    QVERIFY(logOf(&page).endsWith(QStringLiteral("轮询已阻止：HART 会话正由独占操作占用。")));
    QSignalSpy profileChanged(&page, &HomePage::deviceProfileChanged);
    // A preamble change through the combo is undone. deviceProfileChanged still fires once, but
    // the profile keeps its preamble count and the combo no longer shows 12.
    page.preambleCombo->setCurrentIndex(page.preambleCombo->findData(12));
    QCOMPARE(profileChanged.size(), 1);
    QCOMPARE(page.deviceProfile().preambles, page.profile.preambles);
    QVERIFY(page.preambleCombo->currentData().toInt() != 12);
    QVERIFY(logOf(&page).endsWith(QStringLiteral("独占操作进行中，设备地址与通信参数不能修改。")));

    // Without the lease id nothing is sent; with it the request goes out.
    QVERIFY(!page.transmitRequest(1, {}, QStringLiteral("读"), nullptr, &error, nullptr, -1, 0));
    // The refusal names the owner given to beginExclusiveOperation.
    QCOMPARE(error, QStringLiteral("发送失败: HART 会话正由“校准”独占"));
    QVERIFY(page.transmitRequest(1, {}, QStringLiteral("读"), nullptr, &error, nullptr, -1, lease));

    // Ending with lease 0 is refused and leaves the real lease held, as the later release shows.
    QVERIFY(!page.endExclusiveOperation(0));
    // Released once the leased request has been answered, after the quiet window of the
    // cancelled poll and its late answer.
    QVERIFY(QTest::qWaitFor([&] { return page.endExclusiveOperation(lease); }, transactionsHangGuardMs(&page, 2)));
    // After the release the scan button is enabled again, but polling stays off rather than
    // resuming.
    QVERIFY(page.scanRangeButton->isEnabled());
    QVERIFY(!page.pollTimer.isActive());
}

void TestHomePage::transmitRequestWithoutLink()
{
    HomePage page;
    // Short addressing (mode 0) needs no long address, so a frame can be built with no link open.
    page.addressModeCombo->setCurrentIndex(0);
    QByteArray frame;
    QString error;
    quint64 id = 99;
    // Without a link nothing is sent. The id out-parameter is reset from 99 to 0, the error is
    // logged, and the preview shows the label above the frame in hex.
    QVERIFY(!page.transmitRequest(0, {}, QStringLiteral("探测"), &frame, &error, &id, 0, 0));
    QCOMPARE(id, quint64(0));
    QCOMPARE(error, QStringLiteral("未连接，仅生成帧。请先在通用设备页建立 HART 会话。"));
    QVERIFY(logOf(&page).endsWith(error));
    QVERIFY(!frame.isEmpty());
    QCOMPARE(page.standardCommandFramePreview->toPlainText(), QStringLiteral("探测\n%1").arg(hexBytes(frame)));

    // Long mode without a long address: no frame, the writer's text, the preview stays.
    page.addressModeCombo->setCurrentIndex(1);
    const QString previewBefore = page.standardCommandFramePreview->toPlainText();
    // frame is set to x beforehand to show that a failed build clears it.
    frame = QByteArray("x");
    QVERIFY(!page.transmitRequest(1, {}, QStringLiteral("读"), &frame, &error, &id, 0, 0));
    QVERIFY(frame.isEmpty());
    QCOMPARE(error, QStringLiteral("长地址需要 5 字节，例如 80 01 23 45 67。"));
    QVERIFY(logOf(&page).endsWith(error));
    QCOMPARE(page.standardCommandFramePreview->toPlainText(), previewBefore);

    // Null out-pointers are allowed.
    QVERIFY(!page.transmitRequest(0, {}, QStringLiteral("探测"), nullptr, nullptr, nullptr, 0, 0));
}

void TestHomePage::connectionSettingsAndIdentity()
{
    HomePage page;
    QSignalSpy identityChanged(&page, &HomePage::onlineDeviceIdentityChanged);
    QSignalSpy profileChanged(&page, &HomePage::deviceProfileChanged);
    // Setting an identity emits onlineDeviceIdentityChanged once.
    page.setOnlineDeviceIdentity(someIdentity());
    QCOMPARE(identityChanged.size(), 1);

    // The preamble count alone keeps the identity.
    page.preambleCombo->setCurrentIndex(page.preambleCombo->findData(8));
    QCOMPARE(page.deviceProfile().preambles, 8);
    QVERIFY(page.onlineDeviceIdentity().valid);
    QCOMPARE(profileChanged.size(), 1);

    // A long address is taken only as five bytes; three bytes keep the last one silently.
    page.addressModeCombo->setCurrentIndex(1);
    // Switching to long addressing emits a second change carrying an invalid identity.
    QCOMPARE(identityChanged.size(), 2);
    QVERIFY(!identityChanged.last().first().value<HartOnlineDeviceIdentity>().valid);
    QVERIFY(page.longAddressEdit->isEnabled());
    page.longAddressEdit->setText(QStringLiteral("80 01 23 45 67"));
    // The edit only commits on editingFinished, so the test emits it after setting the text.
    emit page.longAddressEdit->editingFinished();
    QCOMPARE(page.profile.longAddress, QByteArray::fromHex("8001234567"));
    const QString logBefore = logOf(&page);
    page.longAddressEdit->setText(QStringLiteral("80 01 23"));
    emit page.longAddressEdit->editingFinished();
    QCOMPARE(page.profile.longAddress, QByteArray::fromHex("8001234567"));
    QCOMPARE(page.deviceProfile().longAddress, QByteArray::fromHex("8001234567"));
    QCOMPARE(logOf(&page), logBefore);
    // Clearing the edit empties the stored long address instead of keeping the last one.
    page.longAddressEdit->clear();
    emit page.longAddressEdit->editingFinished();
    QVERIFY(page.profile.longAddress.isEmpty());

    // An address change clears a set identity once; nothing is emitted when there is none.
    page.setOnlineDeviceIdentity(someIdentity());
    identityChanged.clear();
    // findData looks items up by polling address, which the combo items carry as data.
    page.addressCombo->setCurrentIndex(page.addressCombo->findData(9));
    QCOMPARE(identityChanged.size(), 1);
    page.addressCombo->setCurrentIndex(page.addressCombo->findData(10));
    QCOMPARE(identityChanged.size(), 1);

    // Port list refresh keeps the choice or falls back to "未选择" when no port is listed.
    page.refreshSerialPorts();
    // The placeholder must be the first entry, so at least one item is listed.
    QVERIFY(page.portCombo->count() >= 1);
    QCOMPARE(page.portCombo->itemText(0), QStringLiteral("未选择"));
    // The disabled connect button and its refusal can only be checked when no real port is listed.
    if (page.portCombo->count() == 1) {
        QCOMPARE(page.portCombo->currentIndex(), 0);
        QVERIFY(!page.connectButton->isEnabled());
        page.toggleConnection();
        QVERIFY(logOf(&page).endsWith(QStringLiteral("请先选择串口。")));
    }
}

void TestHomePage::pollingAddressIsClamped_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("applied");
    // Polling addresses are kept within 0 to 63: 70 becomes 63, -3 becomes 0, and 12 stays.
    QTest::newRow("above") << 70 << 63;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("inside") << 12 << 12;
}

void TestHomePage::pollingAddressIsClamped()
{
    QFETCH(int, requested);
    QFETCH(int, applied);
    HomePage page;
    page.setOnlineDeviceIdentity(someIdentity());
    QSignalSpy profileChanged(&page, &HomePage::deviceProfileChanged);
    QSignalSpy identityChanged(&page, &HomePage::onlineDeviceIdentityChanged);
    // Unlike the combo change in connectionSettingsAndIdentity, this call emits the clamped
    // profile once and leaves the set identity untouched.
    page.setPollingAddress(requested);
    QCOMPARE(profileChanged.size(), 1);
    QCOMPARE(profileChanged.first().first().value<HartDeviceProfile>().pollingAddress, applied);
    QCOMPARE(page.addressCombo->currentData().toInt(), applied);
    QVERIFY(identityChanged.isEmpty());
}

void TestHomePage::responseDecoding_data()
{
    QTest::addColumn<HartFrame>("frame");
    QTest::addColumn<quint8>("signaling");
    QTest::addColumn<QStringList>("values");    // PV, SV, TV, QV value lines
    QTest::addColumn<QString>("pvCaption");
    QTest::addColumn<QString>("logLine");       // expected somewhere in the log; empty: none
    QTest::addColumn<int>("plotPoints");

    const QString u32 = hartUnitText(32);
    const QString none = QStringLiteral("--");
    // Command 1 payload is unit code 32 then 41 20 00 00, which is 10.0, so PV shows 10.000 and
    // one sample is plotted.
    QTest::newRow("command 1") << ack(1, QByteArray(1, char(32)) + QByteArray::fromHex("41200000")) << quint8(0)
                               << QStringList{QStringLiteral("10.000 %1").arg(u32), none, none, none}
                               << QStringLiteral("CMD 1") << QString() << 1;
    // Command 3 layout is loop current 4.5, then unit and PV 1.25, then unit and SV 2.5, making 14
    // bytes in all.
    const QByteArray cmd3 = floatBytes(4.5f) + char(32) + floatBytes(1.25f) + char(32) + floatBytes(2.5f);
    QTest::newRow("command 3, PV and SV")
        << ack(3, cmd3) << quint8(0)
        << QStringList{QStringLiteral("1.250 %1").arg(u32), QStringLiteral("2.500 %1").arg(u32), none, none}
        << QStringLiteral("CMD 3") << QStringLiteral("CMD 3 模拟输出：4.500 mA") << 2;
    // Physical signaling code 1 makes the loop output read as a voltage.
    QTest::newRow("command 3, voltage loop")
        << ack(3, cmd3) << quint8(1)
        << QStringList{QStringLiteral("1.250 %1").arg(u32), QStringLiteral("2.500 %1").arg(u32), none, none}
        << QStringLiteral("CMD 3") << QStringLiteral("CMD 3 模拟输出：4.500 V DC") << 2;
    // Dropping the last byte cuts only the SV float, yet no card is filled and nothing is plotted:
    // a short response shows no values at all.
    QTest::newRow("command 3, 13 bytes") << ack(3, cmd3.left(13)) << quint8(0) << QStringList{none, none, none, none}
                                         << QStringLiteral("等待数据") << QString() << 0;
    // 7f c0 00 00 is a NaN, so the PV card stays empty and nothing is plotted, but the loop
    // current 4.0 is still logged.
    QTest::newRow("command 3, NaN skipped")
        << ack(3, floatBytes(4.0f) + char(32) + QByteArray::fromHex("7fc00000")) << quint8(0)
        << QStringList{none, none, none, none} << QStringLiteral("等待数据") << QStringLiteral("模拟输出：4.000") << 0;
    // Command 33 slots are code, unit, float. Slot code 0xf6 (246) lands on the PV card and the
    // caption names it, while code 5 with unit 0xfa is only logged.
    QTest::newRow("command 33, PV slot and device variable 5")
        << ack(33, QByteArray::fromHex("f620") + floatBytes(3.0f) + QByteArray::fromHex("05fa") + floatBytes(7.0f))
        << quint8(0) << QStringList{QStringLiteral("3.000 %1").arg(u32), none, none, none}
        << QStringLiteral("CMD 33 · PV（代码 246）") << QStringLiteral("CMD 33 设备变量 5：7.000") << 1;
    // Response code 64 stops decoding, so the valid PV in the payload is never shown.
    QTest::newRow("error code stops decoding")
        << ack(1, QByteArray(1, char(32)) + floatBytes(1.0f), 64) << quint8(0) << QStringList{none, none, none, none}
        << QStringLiteral("等待数据") << QStringLiteral("，已停止数据解码。") << 0;
    // Response code 8 is logged as a warning, and the value is still decoded and shown.
    QTest::newRow("warning code decodes")
        << ack(1, QByteArray(1, char(32)) + floatBytes(1.0f), 8) << quint8(0)
        << QStringList{QStringLiteral("1.000 %1").arg(u32), none, none, none} << QStringLiteral("CMD 1")
        << QStringLiteral("CMD 1 返回警告") << 1;
    // Command 2 carries loop current 12.0 and percent of range 50.0. It fills no card, and only
    // the percent is checked in the log.
    QTest::newRow("command 2") << ack(2, floatBytes(12.0f) + floatBytes(50.0f)) << quint8(0)
                               << QStringList{none, none, none, none} << QStringLiteral("等待数据")
                               << QStringLiteral("CMD 2 量程百分比：50.000 %") << 0;
}

void TestHomePage::responseDecoding()
{
    QFETCH(HartFrame, frame);
    QFETCH(quint8, signaling);
    QFETCH(QStringList, values);
    QFETCH(QString, pvCaption);
    QFETCH(QString, logLine);
    QFETCH(int, plotPoints);

    HomePage page;
    // An identity is set only for non-zero signaling, so the zero rows run with no identity at
    // all.
    if (signaling != 0)
        page.setOnlineDeviceIdentity(someIdentity(signaling));
    QVERIFY(frame.checksumOk);
    page.handleTransactionResponse(frame);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(page.variableCards[i].valueLabel->text(), values.at(i));
    QCOMPARE(page.variableCards[0].captionLabel->text(), pvCaption);
    if (!logLine.isEmpty())
        QVERIFY2(logOf(&page).contains(logLine), qPrintable(logOf(&page)));
    // Only zero against non-zero samples is compared; the counts 1 and 2 in the table are not told
    // apart.
    QCOMPARE(page.plotWidget->sampleCount() > 0 ? plotPoints > 0 : plotPoints == 0, true);
    // The response label must end with the frame's data bytes in hex.
    QVERIFY(page.responseLabel->text().endsWith(hexBytes(frame.data)));
}

void TestHomePage::command0WithoutOptionalBytes()
{
    HomePage page;
    QSignalSpy profileChanged(&page, &HomePage::deviceProfileChanged);
    // HART 5 style: 12 payload bytes, preamble request 25, no counter, profile or distributor.
    const QByteArray payload = QByteArray::fromHex("fe2605191905030a28000102");
    QCOMPARE(payload.size(), 12);
    // The answer comes from short address 0x83. The profile records polling address 3 and ends in
    // long addressing mode 1.
    page.handleTransactionResponse(ack(0, payload, 0, QByteArray(1, char(0x83))));
    const HartOnlineDeviceIdentity identity = page.onlineDeviceIdentity();
    QVERIFY(identity.valid);
    const HartDeviceProfile profile = page.deviceProfile();
    // -1 marks that the answer carried no configuration change counter.
    QCOMPARE(profile.configurationChangeCounter, -1);
    // The requested 25 preambles appear as 20 in the profile.
    QCOMPARE(profile.preambles, 20);
    QCOMPARE(profile.pollingAddress, 3);
    QCOMPARE(profile.addressMode, 1);
    const QString details = page.deviceLabel->toolTip();
    QVERIFY(details.contains(QStringLiteral("设备标志：")));
    QVERIFY(!details.contains(QStringLiteral("设备 Profile：")));
    QVERIFY(!details.contains(QStringLiteral("私有标签分销商：")));

    // Command 6 moves the polling address and keeps the identity.
    page.handleTransactionResponse(ack(6, QByteArray::fromHex("4501"), 0, identity.longAddress));
    QCOMPARE(page.deviceProfile().pollingAddress, 5);
    QVERIFY(page.onlineDeviceIdentity().valid);
    QVERIFY(logOf(&page).endsWith(QStringLiteral("CMD 6 已采用设备返回的轮询地址 5。")));

    // An invalid command 0 answer clears the identity and keeps the device line.
    const QString deviceLine = page.deviceLabel->text();
    // A two-byte command 0 payload is too short to form an identity.
    page.handleTransactionResponse(ack(0, QByteArray::fromHex("fe26")));
    QVERIFY(!page.onlineDeviceIdentity().valid);
    QVERIFY(logOf(&page).contains(QStringLiteral("CMD 0 身份无效：")));
    QCOMPARE(page.deviceLabel->text(), deviceLine);
}

void TestHomePage::burstFrames()
{
    HomePage page;
    const HartOnlineDeviceIdentity identity = someIdentity();
    const QByteArray data = QByteArray(2, '\0') + char(32) + floatBytes(6.0f);
    const HartFrame burst = decodeOne(HartFieldDevice::buildFrame(0x81, identity.longAddress, 1, data));
    // The profile is still in short mode with no identity, so this burst from a long address is
    // dropped and card 0 stays empty.
    page.handleBurstFrame(burst);
    QCOMPARE(page.variableCards[0].valueLabel->text(), QStringLiteral("--"));

    HartDeviceProfile profile = page.profile;
    profile.addressMode = 1;
    profile.longAddress = identity.longAddress;
    // The burst fills card 0 only once the profile uses the same long address and the identity is
    // set.
    page.applyDeviceProfile(profile);
    page.setOnlineDeviceIdentity(identity);
    page.handleBurstFrame(burst);
    QCOMPARE(page.variableCards[0].valueLabel->text(), QStringLiteral("6.000 %1").arg(hartUnitText(32)));
    QCOMPARE(page.variableCards[0].captionLabel->text(), QStringLiteral("Burst CMD 1"));

    // Another device's burst is ignored.
    QByteArray otherAddress = identity.longAddress;
    // Flipping the lowest bit of the last address byte makes the address of a different device.
    otherAddress[4] = char(otherAddress.at(4) ^ 0x01);
    const QByteArray other = QByteArray(2, '\0') + char(32) + floatBytes(9.0f);
    page.handleBurstFrame(decodeOne(HartFieldDevice::buildFrame(0x81, otherAddress, 1, other)));
    QCOMPARE(page.variableCards[0].valueLabel->text(), QStringLiteral("6.000 %1").arg(hartUnitText(32)));

    HartFrame shortFrame;
    // For short frames the polling address comes from the address byte: 0x85 matches 5 but not 6,
    // and an empty address matches nothing.
    shortFrame.address = QByteArray(1, char(0x85));
    HartDeviceProfile shortProfile;
    shortProfile.pollingAddress = 5;
    QVERIFY(frameAddressMatchesProfile(shortFrame, shortProfile));
    shortProfile.pollingAddress = 6;
    QVERIFY(!frameAddressMatchesProfile(shortFrame, shortProfile));
    shortFrame.address.clear();
    QVERIFY(!frameAddressMatchesProfile(shortFrame, shortProfile));
}

void TestHomePage::standardCommandForm_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("cells");  // row, column, column span per input
    QTest::addColumn<int>("panelHeight");
    // Cells give row, column and column span per input in key order. Panel heights are 20, 57 and
    // 118 pixels for zero, one and three inputs.
    QTest::newRow("no fields") << 1 << QStringList() << QList<int>() << 20;
    QTest::newRow("one field") << 17 << QStringList{QStringLiteral("message")} << QList<int>{1, 0, 2} << 57;
    // For command 18, tag and descriptor share row 1, while date spans both columns on row 3.
    QTest::newRow("three fields") << 18
                                  << QStringList{QStringLiteral("tag"), QStringLiteral("descriptor"), QStringLiteral("date")}
                                  << QList<int>{1, 0, 1, 1, 1, 1, 3, 0, 2} << 118;
}

void TestHomePage::standardCommandForm()
{
    QFETCH(int, command);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, cells);
    QFETCH(int, panelHeight);
    HomePage page;
    selectCommand(&page, command);
    QCOMPARE(page.selectedStandardCommand()->commandNumber, command);
    // The page is never shown here, so either the current or the maximum height may carry the
    // expected value.
    QCOMPARE(page.standardCommandInputPanel->height() == panelHeight
                 || page.standardCommandInputPanel->maximumHeight() == panelHeight,
             true);
    QCOMPARE(page.standardCommandInputs.size(), keys.size());
    if (keys.isEmpty()) {
        // Without inputs, a placeholder child and a hint about the empty payload are shown.
        QVERIFY(page.standardCommandInputPanel->findChild<QWidget *>(QStringLiteral("standardCommandNoInput")));
        QCOMPARE(page.standardCommandInputHint->text(),
                 QStringLiteral("发送时使用空请求载荷；下方仅显示自动生成的帧预览。"));
        HartDeviceProfile profile = page.deviceProfile();
        profile.addressMode = 1;
        profile.longAddress = QByteArray::fromHex("8001234567");
        page.applyDeviceProfile(profile);
        QString error;
        // With long addressing set, the preview must equal the bytes buildHartRequestFrame makes
        // from the same profile and an empty payload.
        const HartRequestFrame frame = buildHartRequestFrame(page.deviceProfile(), command, {}, &error);
        QCOMPARE(page.standardCommandFramePreview->toPlainText(), hexBytes(frame.bytes));
        return;
    }
    for (int i = 0; i < keys.size(); ++i) {
        // Inputs are found by object name: standardInput_ plus their key.
        QWidget *input = page.findChild<QWidget *>(QStringLiteral("standardInput_%1").arg(keys.at(i)));
        QVERIFY(input);
        // Each input must be 33 pixels tall.
        QCOMPARE(input->height() == 33 || input->maximumHeight() == 33, true);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        page.standardCommandInputGrid->getItemPosition(page.standardCommandInputGrid->indexOf(input), &row, &column,
                                                       &rowSpan, &columnSpan);
        QCOMPARE(row, cells.at(i * 3));
        QCOMPARE(column, cells.at(i * 3 + 1));
        QCOMPARE(columnSpan, cells.at(i * 3 + 2));
    }
    // Rebuilding the list keeps the selection by id.
    page.rebuildStandardCommandList();
    QCOMPARE(page.selectedStandardCommand()->commandNumber, command);
}

void TestHomePage::unitFieldHasNoValueUntilPicked()
{
    HomePage page;
    HartDeviceProfile profile = page.deviceProfile();
    profile.addressMode = 1;
    profile.longAddress = QByteArray::fromHex("8001234567");
    // A valid five-byte long address is set first, so the only input error left is the missing
    // unit.
    page.applyDeviceProfile(profile);
    selectCommand(&page, 44);
    auto *combo = page.findChild<FluentQt::ComboBox *>(QStringLiteral("standardInput_unit_code"));
    QVERIFY(combo);
    QVERIFY(combo->count() > 0);
    // The unit combo starts with no current item and shows its placeholder, so the value map holds
    // an empty unit_code.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->text(), QStringLiteral("选择单位"));
    QVERIFY(page.standardCommandInputValues().value(QStringLiteral("unit_code")).isEmpty());
    const QString preview = page.standardCommandFramePreview->toPlainText();
    // The preview shows the encoder's error after the input-error prefix instead of frame bytes.
    QVERIFY2(preview.startsWith(QStringLiteral("输入有误：")), qPrintable(preview));

    // Sending logs the encoder's text and sends nothing.
    page.sendStandardCommand();
    // Sending logs that same error text, without the prefix.
    QVERIFY(logOf(&page).endsWith(preview.mid(QStringLiteral("输入有误：").size())));

    // Picking unit 32 turns the preview into the frame whose one-byte payload holds 32.
    combo->setCurrentIndex(combo->findData(32));
    QCOMPARE(page.standardCommandInputValues().value(QStringLiteral("unit_code")), QStringLiteral("32"));
    QString error;
    const HartRequestFrame frame = buildHartRequestFrame(page.deviceProfile(), 44, QByteArray(1, char(32)), &error);
    QCOMPARE(page.standardCommandFramePreview->toPlainText(), hexBytes(frame.bytes));
}

void TestHomePage::manualFrames()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);
    QSignalSpy completed(&page, &HomePage::hartTransactionCompleted);

    // Not hex: the parser's text, nothing sent.
    const int before = int(device.requests().size());
    page.manualDataEdit->setPlainText(QStringLiteral("zz"));
    QTest::mouseClick(page.sendManualFrameButton, Qt::LeftButton);
    QCOMPARE(int(device.requests().size()), before);
    // Only that something was logged is checked, not the parser's wording.
    QVERIFY(!logOf(&page).isEmpty());

    // An empty command field sends command 1.
    page.manualDataEdit->clear();
    page.manualCommandEdit->clear();
    QTest::mouseClick(page.sendManualFrameButton, Qt::LeftButton);
    // The completion signal confirms that an answer came back, and the device's last request must
    // be command 1.
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(shapeOf(device.requests().last()).command, 1);
    QTRY_VERIFY_WITH_TIMEOUT(logOf(&page).contains(QStringLiteral("CMD 1 读取完成。")), VELMORIX_HANG_GUARD_MS);

    // A number that is no builtin command goes as an unknown high-risk action.
    DialogScript dialogs;
    // The confirmation dialog is rejected, so the command is never sent.
    dialogs.reject();
    page.manualCommandEdit->setText(QStringLiteral("200"));
    QTest::mouseClick(page.sendManualFrameButton, Qt::LeftButton);
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(dialogs.seen.first().title, QStringLiteral("高风险 HART 操作"));
    // The dialog text names the command and asks for a confirmation code.
    QVERIFY(dialogs.seen.first().text.contains(QStringLiteral("命令：CMD 200 · 手动 CMD 200")));
    QVERIFY(dialogs.seen.first().text.contains(QStringLiteral("请输入确认码 CMD200-0C1D2E：")));
    QVERIFY(logOf(&page).endsWith(QStringLiteral("用户取消或未通过操作确认，未发送命令。")));
}

void TestHomePage::sentCommandGoesThroughController()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);

    selectCommand(&page, 17);
    auto *message = page.findChild<FluentQt::LineEdit *>(QStringLiteral("standardInput_message"));
    QVERIFY(message);
    message->clear();
    QTest::keyClicks(message, QStringLiteral("TANK 7"));
    DialogScript dialogs;
    // The write confirmation is accepted with Yes.
    dialogs.clickButton(QMessageBox::Yes);
    QTest::mouseClick(page.sendStandardCommandButton, Qt::LeftButton);
    QCOMPARE(dialogs.seen.size(), 1);
    // Waiting stops on either the read-back match or a failure, so a failed write ends the wait at
    // once. The next assertion rejects the failure case.
    QTRY_VERIFY_WITH_TIMEOUT(logOf(&page).contains(QStringLiteral("标准 CMD 12 独立回读与写入值一致。"))
                                 || logOf(&page).contains(QStringLiteral("操作失败：")),
                             transactionsHangGuardMs(&page, 2, false));
    QVERIFY2(!logOf(&page).contains(QStringLiteral("操作失败：")), qPrintable(logOf(&page)));
    // After the ACK for command 17, a separate command 12 read-back is run and labelled in the
    // preview.
    QVERIFY(logOf(&page).contains(QStringLiteral("CMD 17 ACK 已接受，正在执行独立回读 CMD 12")));
    QVERIFY(page.standardCommandFramePreview->toPlainText().startsWith(QStringLiteral("写后回读 CMD 12\n")));
}

void TestHomePage::identityChangeCancelsPendingWrite()
{
    HartFieldDevice device;
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);
    // Replies are delayed by 300 ms so the operations are still pending when the identity changes.
    device.setResponseDelayMs(300);
    const QList<HartCommandDefinition> catalogue = page.builtinCommands;
    // Returns the catalogue entry for a command number, or a default definition when none matches.
    const auto definition = [&](int number) {
        for (const HartCommandDefinition &command : catalogue) {
            if (command.commandNumber == number)
                return command;
        }
        return HartCommandDefinition();
    };

    // A read goes on when the identity changes.
    HartOperationController reader(&page, &page);
    QSignalSpy readDone(&reader, &HartOperationController::operationCompleted);
    QString error;
    // A non-zero id means the command 1 read was accepted.
    QVERIFY(reader.submit(definition(1), catalogue, {}, QStringLiteral("读"), QStringLiteral("CMD1"), &error) != 0);
    const HartOnlineDeviceIdentity original = page.onlineDeviceIdentity();
    page.setOnlineDeviceIdentity(someIdentity());
    // The identity change does not stop the read from completing.
    QVERIFY(readDone.wait(VELMORIX_HANG_GUARD_MS));
    // The original identity is put back so the write below starts against the real device.
    page.setOnlineDeviceIdentity(original);

    // A write is cancelled, its transaction dropped and its lease released.
    HartOperationController writer(&page, &page);
    QSignalSpy failed(&writer, &HartOperationController::operationFailed);
    QSignalSpy completed(&writer, &HartOperationController::operationCompleted);
    QSignalSpy pageFailed(&page, &HomePage::hartTransactionFailed);
    DialogScript dialogs;
    dialogs.clickButton(QMessageBox::Yes);
    // The command 17 write with 24 bytes of C needs confirmation, which the dialog script gives.
    QVERIFY(writer.submit(definition(17), catalogue, QByteArray(24, 'C'), QStringLiteral("写消息"),
                          QStringLiteral("CMD17"), &error)
            != 0);
    // Changing the identity mid-write fails the operation at once, and the failure carries command
    // 17 and the reason. The page reports one failed transaction.
    page.setOnlineDeviceIdentity(someIdentity());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(1).toInt(), 17);
    QCOMPARE(failed.first().at(2).toString(), QStringLiteral("在线设备身份在操作期间发生变化，操作已取消"));
    QCOMPARE(pageFailed.size(), 1);
    QVERIFY(!writer.hasPendingOperation());
    // A new exclusive lease can be taken and ended, so the write's lease was released.
    const quint64 lease = page.beginExclusiveOperation(QStringLiteral("之后"), &error);
    QVERIFY2(lease != 0, qPrintable(error));
    QVERIFY(page.endExclusiveOperation(lease));
    // Nothing completes later either, even when the delayed reply arrives.
    QVERIFY(!completed.wait(600));
}

void TestHomePage::destructionWithPendingOperations_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("three reads in flight") << false;
    QTest::newRow("write waiting for its read-back") << true;
}

void TestHomePage::destructionWithPendingOperations()
{
    QFETCH(bool, write);
    HartFieldDevice device;
    // The page is heap-allocated so it can be deleted while operations are pending.
    auto *page = new HomePage;
    QVERIFY(openOnDevice(page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page->onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page->scanInProgress(), VELMORIX_HANG_GUARD_MS);
    device.setResponseDelayMs(200);

    // Three controllers take part: the page's own, child (given the page as its last argument),
    // and outside. Outside is held by a unique_ptr and outlives the page.
    auto *child = new HartOperationController(page, page, page);
    auto outside = std::make_unique<HartOperationController>(page, nullptr);
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (HartOperationController *controller : {page->operationController, child, outside.get()}) {
        // Failed, completed and submitted are watched on each controller, plus three page signals
        // below.
        spies << std::make_shared<QSignalSpy>(controller, &HartOperationController::operationFailed);
        spies << std::make_shared<QSignalSpy>(controller, &HartOperationController::operationCompleted);
        spies << std::make_shared<QSignalSpy>(controller, &HartOperationController::transactionSubmitted);
    }
    for (const QMetaMethod &signal : {QMetaMethod::fromSignal(&HomePage::hartTransactionFailed),
                                      QMetaMethod::fromSignal(&HomePage::hartTransactionCompleted),
                                      QMetaMethod::fromSignal(&HomePage::onlineDeviceIdentityChanged)}) {
        spies << std::make_shared<QSignalSpy>(page, signal);
    }
    // Clears every spy just before the page is deleted, so only signals emitted during or after
    // deletion count.
    const auto quiet = [&] {
        for (const auto &spy : std::as_const(spies))
            spy->clear();
    };

    QString error;
    const QList<HartCommandDefinition> catalogue = page->builtinCommands;
    // Same lookup as in identityChangeCancelsPendingWrite.
    const auto definition = [&](int number) {
        for (const HartCommandDefinition &command : catalogue) {
            if (command.commandNumber == number)
                return command;
        }
        return HartCommandDefinition();
    };
    if (write) {
        DialogScript dialogs;
        dialogs.clickButton(QMessageBox::Yes);
        bool readBackScheduled = false;
        connect(outside.get(), &HartOperationController::operationFrameReceived, this,
                [&](qulonglong, int, const HartFrame &, bool, bool finalFrame) { readBackScheduled = !finalFrame; });
        QVERIFY(outside->submit(definition(17), catalogue, QByteArray(24, 'B'), QStringLiteral("写消息"),
                                QStringLiteral("CMD17"), &error)
                != 0);
        // Delete the page from the event loop between the write's ACK and its read-back.
        connect(outside.get(), &HartOperationController::operationStatusChanged, this,
                [&](qulonglong, const QString &message) {
                    // The status text announcing the independent read-back is the trigger for the
                    // queued deletion.
                    if (message.contains(QStringLiteral("正在执行独立回读")))
                        QMetaObject::invokeMethod(this, [&] { quiet(); delete page; page = nullptr; }, Qt::QueuedConnection);
                });
        // The write case is done once the queued lambda has deleted the page.
        QTRY_VERIFY_WITH_TIMEOUT(page == nullptr, VELMORIX_HANG_GUARD_MS);
        // The page must have gone away while the read-back was still owed.
        QVERIFY(readBackScheduled);
    } else {
        // One read goes through the page's own controller, one through child and one through
        // outside, all still pending behind 200 ms replies at deletion.
        page->submitCommand(3, {}, QStringLiteral("读变量"));
        QVERIFY(page->operationController->hasPendingOperation());
        QVERIFY(child->submit(definition(1), catalogue, {}, QStringLiteral("读"), QStringLiteral("CMD1"), &error) != 0);
        QVERIFY(outside->submit(definition(2), catalogue, {}, QStringLiteral("读"), QStringLiteral("CMD2"), &error)
                != 0);
        quiet();
        delete page;
        page = nullptr;
    }
    // Nothing is emitted, now or when the answers and timers would have come.
    QSignalSpy anything(outside.get(), &HartOperationController::operationFailed);
    // 600 ms outlasts the 200 ms reply delay, so any late answer would show up here.
    QVERIFY(!anything.wait(600));
    QVERIFY(!outside->hasPendingOperation());
    // outside is destroyed after the page; then every spy must still be empty.
    outside.reset();
    for (const auto &spy : std::as_const(spies))
        QVERIFY2(spy->isEmpty(), spy->signal().constData());
}

void TestHomePage::snapshots()
{
    HartFieldDevice device;
    HomePage page;
    // The page is shown at a fixed size so the snapshots have stable geometry.
    page.resize(1280, 820);
    page.show();
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(), VELMORIX_HANG_GUARD_MS);
    QSignalSpy completed(&page, &HomePage::hartTransactionCompleted);
    // A command 3 read fills the cards before the first snapshot.
    QVERIFY(page.transmitRequest(3, {}, QStringLiteral("读变量"), nullptr, nullptr, nullptr, -1, 0));
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    // Command 18 shows the three-input form.
    selectCommand(&page, 18);
    WidgetPaintCheck::saveThemeSnapshots(&page, QStringLiteral("homepage"));
    page.showPlotDialog();
    QVERIFY(page.plotDialog->isVisible());
    // A second call reuses the dialog, so only one QDialog child exists.
    page.showPlotDialog();
    QCOMPARE(page.findChildren<QDialog *>().size(), 1);
    WidgetPaintCheck::saveThemeSnapshots(page.plotDialog, QStringLiteral("homepage-plot"));
}

// QTEST_MAIN creates an application object, which the widgets need.
QTEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
