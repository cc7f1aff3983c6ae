// The home page finding its device: the probe at start-up learns the identity and the profile, a scan
// of the polling addresses 0-63 finds the one device that answers, a new scan cancels the probe in
// flight and a lease waits for the scan.

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "pages/homepage.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PagesTest;

class TestHomePageScan : public QObject
{
    Q_OBJECT

private slots:
    void startupProbeLearnsIdentityAndProfile();
    void rangeScanFindsOneDevice();
    void restartedScanAndLeaseDuringScan();

private:
    static QString logOf(HomePage *page) { return logText(page); }
};

void TestHomePageScan::startupProbeLearnsIdentityAndProfile()
{
    HartFieldDevice device;
    HomePage page;
    // Whatever address the user chose, the first request goes to address 0.
    page.addressCombo->setCurrentIndex(page.addressCombo->findData(7));
    QCOMPARE(page.deviceProfile().pollingAddress, 7);

    QStringList order;
    connect(&page, &HomePage::deviceProfileChanged, this, [&] { order << QStringLiteral("profile"); });
    connect(&page, &HomePage::onlineDeviceIdentityChanged, this, [&](const HartOnlineDeviceIdentity &identity) {
        if (identity.valid)
            order << QStringLiteral("identity");
    });
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);

    const QList<QByteArray> requests = device.requests();
    QCOMPARE(requests.size(), 1);
    const RequestShape probe = shapeOf(requests.first());
    QVERIFY(!probe.longFrame);
    QCOMPARE(probe.address, quint8(0x80));
    QCOMPARE(probe.command, 0);

    const HartOnlineDeviceIdentity identity = page.onlineDeviceIdentity();
    QCOMPARE(identity.deviceId, device.deviceId);
    QCOMPARE(identity.longAddress, device.longAddress());
    const HartDeviceProfile profile = page.deviceProfile();
    QCOMPARE(profile.id, QStringLiteral("home-device"));
    QCOMPARE(profile.title, QStringLiteral("HART 通用设备"));
    QCOMPARE(profile.pollingAddress, 0);
    QCOMPARE(profile.addressMode, 1);
    QCOMPARE(profile.longAddress, device.longAddress());
    QCOMPARE(profile.preambles, qBound(2, int(quint8(device.identityPayload().at(3))), 20));
    QCOMPARE(profile.configurationChangeCounter, int(device.configChangeCounter()));
    QCOMPARE(page.longAddressEdit->text(), hexBytes(device.longAddress()));
    QVERIFY(page.longAddressEdit->isEnabled());
    // The profile follows command 0 before the identity is announced.
    QVERIFY(order.lastIndexOf(QStringLiteral("profile")) < order.indexOf(QStringLiteral("identity")));

    QVERIFY(page.deviceLabel->text().endsWith(QStringLiteral(" · HART 7")));
    QCOMPARE(page.deviceLabel->styleSheet(), QStringLiteral("color: #0f7b0f;"));
    QVERIFY(page.deviceLabel->toolTip().contains(QStringLiteral("Device ID：0x0c1d2e")));
    QVERIFY(page.responseLabel->text().startsWith(QStringLiteral("CMD 0 · ")));

    const QString log = logOf(&page);
    QVERIFY(log.contains(QStringLiteral("已连接 %1").arg(device.slavePath())));
    // A pseudo-terminal has no modem lines: the error is logged and the port stays open.
    QVERIFY(log.contains(QStringLiteral("错误: ")));
    QVERIFY(page.transport()->isOpen());
    QVERIFY(log.contains(QStringLiteral("自动探测地址 0（CMD 0）。")));
    QVERIFY(log.contains(QStringLiteral("扫描结束。")));
    QCOMPARE(page.connectButton->toolTip(), QStringLiteral("断开"));
    QVERIFY(!page.portCombo->isEnabled());
    QVERIFY(page.scanRangeButton->isEnabled());

    // Closing clears the identity but leaves the device line as it was.
    QSignalSpy identitySpy(&page, &HomePage::onlineDeviceIdentityChanged);
    static_cast<SerialController *>(page.transport())->close();
    QCOMPARE(identitySpy.size(), 1);
    QVERIFY(!page.onlineDeviceIdentity().valid);
    QVERIFY(logOf(&page).endsWith(QStringLiteral("已断开")));
    QVERIFY(page.deviceLabel->text().endsWith(QStringLiteral(" · HART 7")));
    QVERIFY(!page.scanRangeButton->isEnabled());
}

void TestHomePageScan::rangeScanFindsOneDevice()
{
    HartFieldDevice device;
    device.pollingAddress = 5;
    HomePage page;
    page.profile.responseTimeoutMs = 100;  // probes wait 350 ms at least
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(logOf(&page).contains(QStringLiteral("扫描结束。")), VELMORIX_HANG_GUARD_MS);
    QVERIFY(!page.onlineDeviceIdentity().valid);

    QList<quint32> identitiesSeen;
    connect(&page, &HomePage::onlineDeviceIdentityChanged, this, [&](const HartOnlineDeviceIdentity &identity) {
        if (identity.valid)
            identitiesSeen << identity.deviceId;
    });
    const int before = int(device.requests().size());
    QTest::mouseClick(page.scanRangeButton, Qt::LeftButton);
    QVERIFY(logOf(&page).contains(QStringLiteral("开始扫描地址 0-63。")));
    // 64 probes of command 0 (never answered late), each waiting at least 350 ms for an answer.
    HartTransactionOptions probe = requestOptions(&page);
    probe.responseTimeoutMs = qMax(350, probe.responseTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page.scanInProgress(),
                             HartTransactionWait::hangGuardMs(64 * HartTransactionWait::longestMs(probe, false)));

    const QList<QByteArray> requests = device.requests().mid(before);
    QCOMPARE(requests.size(), 64);
    for (int i = 0; i < requests.size(); ++i) {
        const RequestShape shape = shapeOf(requests.at(i));
        QVERIFY(!shape.longFrame);
        QCOMPARE(int(shape.address & 0x3F), i);
        QCOMPARE(shape.command, 0);
    }
    QCOMPARE(identitiesSeen, QList<quint32>{device.deviceId});
    // The scan went on past the device; the profile rests on 63 but keeps the long address.
    QVERIFY(!page.onlineDeviceIdentity().valid);
    const HartDeviceProfile profile = page.deviceProfile();
    QCOMPARE(profile.pollingAddress, 63);
    QCOMPARE(profile.addressMode, 0);
    QCOMPARE(profile.longAddress, device.longAddress());
    QVERIFY(page.deviceLabel->text().endsWith(QStringLiteral(" · HART 7")));
    QVERIFY(logOf(&page).contains(QStringLiteral("CMD 0 事务响应超时。")));

    // Later commands still reach the device in long frames.
    QSignalSpy completed(&page, &HomePage::hartTransactionCompleted);
    QString error;
    QVERIFY2(page.transmitRequest(1, {}, QStringLiteral("读 PV"), nullptr, &error, nullptr, -1, 0), qPrintable(error));
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(shapeOf(device.requests().last()).longFrame);
    QCOMPARE(page.variableCards[0].valueLabel->text(), QStringLiteral("21.500 %1").arg(hartUnitText(32)));
}

void TestHomePageScan::restartedScanAndLeaseDuringScan()
{
    HartFieldDevice device;
    device.setSilent(true);
    HomePage page;
    QVERIFY(openOnDevice(&page, &device));
    QTRY_VERIFY_WITH_TIMEOUT(page.scanTransactionId != 0, VELMORIX_HANG_GUARD_MS);
    QSignalSpy failed(&page, &HomePage::hartTransactionFailed);

    // A new range scan cancels the probe in flight and starts again at 0.
    page.scanAddressRange();
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(2).toString(), QStringLiteral("开始新的地址范围扫描"));
    QVERIFY(page.scanTransactionId != 0);
    QCOMPARE(page.deviceProfile().pollingAddress, 0);
    QCOMPARE(page.scanQueue.first(), 1);

    // An exclusive operation ends the scan; the probe is cancelled with the stop reason.
    QString error;
    const quint64 lease = page.beginExclusiveOperation(QStringLiteral("写入"), &error);
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.last().at(2).toString(), QStringLiteral("地址扫描已停止"));
    QVERIFY(!page.scanInProgress());
    QVERIFY(logOf(&page).contains(QStringLiteral("扫描结束。")));
    if (lease != 0)
        QVERIFY(QTest::qWaitFor([&] { return page.endExclusiveOperation(lease); }, VELMORIX_HANG_GUARD_MS));
    else
        QVERIFY(!error.isEmpty());

    // Probing the chosen address sends exactly that address.
    page.addressCombo->setCurrentIndex(page.addressCombo->findData(9));
    page.scanCurrentAddress();
    QVERIFY(page.scanTransactionId != 0);
    QCOMPARE(page.deviceProfile().pollingAddress, 9);
    QVERIFY(page.scanQueue.isEmpty());
    // Sent once the quiet window after the cancelled probe has passed.
    QTRY_VERIFY_WITH_TIMEOUT(!device.requests().isEmpty() && (shapeOf(device.requests().last()).address & 0x3F) == 9,
                             HartTransactionWait::hangGuardMs(HartTransactionWait::kQuietWindowMs));
}

QTEST_MAIN(TestHomePageScan)
#include "tst_homepagescan.moc"
