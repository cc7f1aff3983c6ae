// The DD device page on a real HART session: a HomePage whose serial link runs on a pseudo-terminal
// served by the simulated field device, whose command 0 identity binds the test DD's revision. Its
// read and write batches have a program of their own.
#include "fluentqt/window/pivot.h"
#include "hart/hartbytes.h"
#include "hart/serialcontroller.h"
#include "tests/workspace/dddevicepagetestsession.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PagesTest;

class TestDdDevicePageSession : public QObject, private DdDevicePageSessionFixture
{
    Q_OBJECT

private slots:
    // QVERIFY in initTestCase stops the whole run when the DD set cannot be written, so no slot
    // below runs against missing files.
    void initTestCase() { QVERIFY(writeTestSet()); }

    // Each row pairs the simulated device's revision and silence with the badge text, the badge
    // level and the refusal a send must log. For example, revision 4 gives an Error badge and the
    // mismatch refusal, while revision 3 binds. An empty sendRefusal means the send must go
    // through.
    void identityBadge_data()
    {
        QTest::addColumn<int>("deviceRevision");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("sendRefusal");
        QTest::newRow("bound") << 3 << false << "DD 身份匹配 · " << int(FluentQt::InfoLevel::Success) << "";
        QTest::newRow("other device revision") << 4 << false << "DD 身份不匹配 · 仅浏览" << int(FluentQt::InfoLevel::Error)
                                               << "在线设备与 DD 身份不匹配";
        QTest::newRow("no command 0 answer") << 3 << true << "等待 CMD 0 身份 · 仅浏览"
                                             << int(FluentQt::InfoLevel::Warning) << "尚未通过 CMD 0 建立在线设备身份";
    }
    void identityBadge()
    {
        QFETCH(int, deviceRevision);
        QFETCH(bool, silent);
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(QString, sendRefusal);
        // The device is set up before openOnDevice, so its first command 0 answer already carries
        // this row's revision or stays unanswered.
        HartFieldDevice device;
        device.deviceRevision = quint8(deviceRevision);
        device.setSilent(silent);
        HomePage home;
        DdDevicePage page(setPath(), &home);
        showPage(page);
        // Before any session opens, the badge reads the same in every row.
        QCOMPARE(Access::badge(page)->text(), QStringLiteral("共享会话未连接"));
        QVERIFY(openOnDevice(&home, &device));
        // A silent device never yields a valid identity, so this case waits only until a request
        // has reached the device. Otherwise it waits for HomePage to hold the identity.
        if (silent)
            QTRY_VERIFY(device.requests().size() >= 1);
        else
            QTRY_VERIFY(home.onlineDeviceIdentity().valid);
        // The badge follows the identity asynchronously, hence QTRY. It uses startsWith because
        // the bound text continues after the prefix.
        QTRY_VERIFY(Access::badge(page)->text().startsWith(text));
        QCOMPARE(int(Access::badge(page)->level()), level);
        QVERIFY(Access::log(page).contains(QStringLiteral("已连接共享会话 %1").arg(device.slavePath())));
        // The tooltip is checked only when the device answered.
        if (!silent)
            QVERIFY(Access::badge(page)->toolTip().contains(QStringLiteral("在线：")));

        // Sends follow the gate: refused with its reason, or accepted and answered.
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QTreeWidgetItem *read13 = Access::commandItem(page, 13);
        QVERIFY(Access::clickItem(page, read13));
        QTest::mouseClick(Access::rowSendButton(page, read13), Qt::LeftButton);
        // On the accepted path, the response cache may still be empty. If it holds anything, it
        // must hold command 13.
        if (sendRefusal.isEmpty()) {
            QTRY_VERIFY(Access::log(page).contains(QStringLiteral("CMD 13 读取完成。")));
            QVERIFY(Access::responseCache(page).isEmpty() || Access::responseCache(page).contains(13));
        } else {
            QTRY_VERIFY(Access::log(page).contains(sendRefusal));
            // A refusal is logged in red, and the device must never have seen command 13.
            QCOMPARE(Access::logColor(page, sendRefusal), QStringLiteral("#c42b1c"));
            QVERIFY(!requestCommands(device).contains(13));
        }
    }

    // A confirmed write of command 18 is followed by an independent read of command 13, and the
    // dialog closes afterwards.
    void confirmedWriteIsReadBack()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QVERIFY(Access::clickItem(page, Access::commandItem(page, 18)));
        QTRY_VERIFY(Access::dialog(page)->isVisible());
        QTRY_VERIFY(Access::sendButton(page)->isEnabled());
        // The preview shows the long-address frame the send button transmits.
        QCOMPARE(Access::preview(page)->item(1, 1)->text(), QStringLiteral("0X82"));
        QCOMPARE(Access::preview(page)->item(2, 1)->text(), hexBytes(s.device.longAddress()));

        // The script is prepared before the click because the confirmation dialog opens during the
        // send and must be answered by text.
        DialogScript script;
        script.clickText(QStringLiteral("确认执行"));
        QTest::mouseClick(Access::sendButton(page), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("确认 HART 写入"));
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("写后独立回读：已发送 CMD 13。")));
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("独立回读与写入值一致")));
        // After the write and read-back, the device holds a 21-byte value for command 13.
        QCOMPARE(s.device.storedValue(13).size(), 21);
        QVERIFY(!Access::dialog(page)->isVisible());
        // The verified read-back fills the response cache of command 13.
        QVERIFY(Access::responseCache(page).contains(13));
    }

    // A METHOD write asks for two confirmations, one to start and one for command 18's payload. It
    // then reads back command 13 before reporting success and releasing its lease.
    void methodWriteWaitsForItsReadback()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("method"),
                                                           QStringLiteral("write_identity_method"))));
        QTRY_VERIFY(Access::runButton(page)->isEnabled());
        DialogScript script;
        script.clickText(QStringLiteral("确认执行")); // the start
        script.clickText(QStringLiteral("确认执行")); // the payload of command 18
        // The request count before the run is taken so that mid() keeps only this run's traffic,
        // dropping earlier requests such as those made while connecting.
        const int requestsBefore = int(s.device.requests().size());
        QTest::mouseClick(Access::runButton(page), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("METHOD CMD 18 写后回读通过：")));
        QTRY_COMPARE(Access::lease(page), quint64(0));
        const QString log = Access::log(page);
        QVERIFY(log.indexOf(QStringLiteral("METHOD CMD 18 ACK 已接受，独立回读 CMD 13。"))
                < log.indexOf(QStringLiteral("METHOD CMD 18 写后回读通过：")));
        // Exactly two requests go out, in order: the write, then its read-back.
        QCOMPARE(requestCommands(s.device).mid(requestsBefore), (QList<int>{18, 13}));
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(script.seen.value(1).title.contains(QStringLiteral("HART")));
        QTRY_VERIFY(Access::runButton(page)->isEnabled());
    }

    // The HomePage is held in a unique_ptr so it can be destroyed while the page that uses it
    // stays alive.
    void pageOutlivesItsHomePage()
    {
        HartFieldDevice device;
        auto home = std::make_unique<HomePage>();
        DdDevicePage page(setPath(), home.get());
        showPage(page);
        QVERIFY(openOnDevice(home.get(), &device));
        QTRY_VERIFY(home->onlineDeviceIdentity().valid);
        // A read batch is waiting for an answer that never comes when the host goes away.
        device.setSilent(true);
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("info_menu"))));
        auto *form = page.findChild<DdMenuFormWidget *>();
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).isEmpty());
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).first(), Qt::LeftButton);
        QVERIFY(Access::batchRunning(page));
        // Destroying the host must stop the batch, drop the lease to 0 and raise the generation by
        // exactly one; a generation of 5 becomes 6.
        const quint64 generation = Access::generation(page);
        home.reset();
        QVERIFY(!Access::batchRunning(page));
        QCOMPARE(Access::lease(page), quint64(0));
        QCOMPARE(Access::generation(page), generation + 1);
        // The page still browses and refuses every send.
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QTreeWidgetItem *read13 = Access::commandItem(page, 13);
        QVERIFY(Access::clickItem(page, read13));
        QTest::mouseClick(Access::rowSendButton(page, read13), Qt::LeftButton);
        // With no host, the identity gate refuses the send.
        QVERIFY(Access::log(page).contains(QStringLiteral("尚未通过 CMD 0 建立在线设备身份，DD 仅可浏览")));
        // Lets queued events run while the page lives on without its HomePage.
        QTest::qWait(50);
    }

    // Destroying a page during a running batch must end its exclusive operation, so the HomePage
    // can grant a new one.
    void closingThePageReleasesItsLease()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        s.device.setSilent(true);
        DdDevicePage &page = *s.page;
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("info_menu"))));
        auto *form = page.findChild<DdMenuFormWidget *>();
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).isEmpty());
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).first(), Qt::LeftButton);
        QVERIFY(Access::lease(page) != 0);
        // Only the page is destroyed; s.home stays, and the lease taken below proves the earlier
        // one was released.
        s.page.reset();
        QString error;
        const quint64 lease = s.home.beginExclusiveOperation(QStringLiteral("测试"), &error);
        QVERIFY2(lease != 0, qPrintable(error));
        s.home.endExclusiveOperation(lease);
    }
};

QTEST_MAIN(TestDdDevicePageSession)
#include "tst_dddevicepagesession.moc"
