// The DD device page's read and write batches on a real HART session (a HomePage whose serial link
// runs on a pseudo-terminal served by the simulated field device): a batch goes on past a silent
// reply, writes are verified by read-back, an unusable answer or an identity change stops it.
#include "hart/hartbytes.h"
#include "hart/serialcontroller.h"
#include "tests/workspace/dddevicepagetestsession.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PagesTest;

class TestDdDevicePageBatches : public QObject, private DdDevicePageSessionFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(writeTestSet()); }

    void readBatchGoesOnAfterSilentReply()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        // Command 12 gets no answer; command 130 is not implemented by the device.
        connect(&s.device, &HartFieldDevice::requestReceived, &s.device,
                [&](const QByteArray &frame) { s.device.setSilent(PagesTest::requestCommand(frame) == 12); });
        QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("info_menu"))));
        auto *form = page.findChild<DdMenuFormWidget *>();
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).isEmpty());
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).first(), Qt::LeftButton);
        QVERIFY(Access::log(page).contains(QStringLiteral("开始一键读取：共 2 条去重命令。")));
        QVERIFY(Access::lease(page) != 0);
        // Command 12 waits out its time-out, then command 130 is answered.
        QTRY_VERIFY_WITH_TIMEOUT(Access::log(page).contains(QStringLiteral("一键读取完成：完成 2/2 条命令。")),
                                 transactionsHangGuardMs(&s.home, 2, false));
        const QString log = Access::log(page);
        QVERIFY(log.indexOf(QStringLiteral("CMD 12 读取超时；继续下一条。")) < log.indexOf(QStringLiteral("批量 2/2：CMD 130")));
        QCOMPARE(Access::logColor(page, QStringLiteral("CMD 12 读取超时；继续下一条。")), QStringLiteral("#c42b1c"));
        QVERIFY(log.contains(QStringLiteral("CMD 130 读取失败：")));
        QCOMPARE(Access::lease(page), quint64(0));
        QVERIFY(!Access::batchRunning(page));
        // The lease is really released: the session grants a new one.
        QString error;
        const quint64 lease = s.home.beginExclusiveOperation(QStringLiteral("测试"), &error);
        QVERIFY2(lease != 0, qPrintable(error));
        s.home.endExclusiveOperation(lease);
    }

    void writeBatchIsVerifiedByReadback()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        DdMenuFormWidget *form = readIdentityForm(s);
        QVERIFY(form);
        QTRY_VERIFY(Access::responseCache(page).contains(13));

        // While the confirmation is open a command 0 answer changes the device profile, which
        // refreshes the page; the menu form whose button opened the dialog must survive it.
        DialogScript script;
        script.add([&](QWidget *dialog) {
            QSignalSpy profile(&s.home, &HomePage::deviceProfileChanged);
            s.home.transmitRequest(0, {}, QStringLiteral("probe"), nullptr, nullptr, nullptr, -1, 0);
            QVERIFY(profile.wait(VELMORIX_HANG_GUARD_MS));
            for (auto *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("确认执行"))
                    button->click();
            }
        });
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).isEmpty());
        const int requestsBefore = int(s.device.requests().size()) + 1;
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).first(), Qt::LeftButton);
        QTRY_VERIFY2(Access::log(page).contains(QStringLiteral("一键写入完成：完成 1/1 条命令。")), qPrintable(Access::log(page)));
        QCOMPARE(script.seen.value(0).title, QStringLiteral("确认 HART 写入"));
        const QString log = Access::log(page);
        QVERIFY(log.contains(QStringLiteral("批量 1/1：写入 ACK 已接受，独立回读 CMD 13。")));
        QVERIFY(log.contains(QStringLiteral("CMD 18 写后回读通过：")));
        QCOMPARE(requestCommands(s.device).mid(requestsBefore), (QList<int>{18, 13}));
        QCOMPARE(Access::lease(page), quint64(0));
    }

    void writeBatchEndsOnAnUnusableAnswer()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        DdMenuFormWidget *form = readIdentityForm(s);
        QVERIFY(form);

        // The write gets no answer from the device; the session then completes it with a frame
        // that is no ACK of command 18.
        s.device.setSilent(true);
        DialogScript script;
        script.clickText(QStringLiteral("确认执行"));
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).isEmpty());
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).first(), Qt::LeftButton);
        QTRY_VERIFY(Access::batchTransactionId(page) != 0);
        QVERIFY(Access::lease(page) != 0);
        emit s.home.hartTransactionCompleted(Access::batchTransactionId(page), HartFrame());
        QVERIFY(!Access::batchRunning(page));
        QCOMPARE(Access::lease(page), quint64(0));
        QVERIFY(Access::log(page).contains(QStringLiteral("CMD 18 事务失败，已停止后续写入：")));
        QVERIFY(Access::log(page).contains(QStringLiteral("一键写入终止：完成 0/1 条命令。")));
    }

    void identityChangeDuringConfirmationBlocksTheBatch()
    {
        Session s(setPath());
        QVERIFY(s.connect());
        DdDevicePage &page = *s.page;
        DdMenuFormWidget *form = readIdentityForm(s);
        QVERIFY(form);
        QVERIFY(Access::responseCache(page).contains(13));

        // While the confirmation is open the link goes down, which clears the online identity.
        DialogScript script;
        script.add([&](QWidget *dialog) {
            static_cast<SerialController *>(s.home.transport())->close();
            for (auto *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("确认执行"))
                    button->click();
            }
        });
        QTRY_VERIFY(!WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).isEmpty());
        const int requestsBefore = int(s.device.requests().size());
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键写入")).first(), Qt::LeftButton);
        QTRY_VERIFY2(script.finished(), qPrintable(Access::log(page)));
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("批量操作已阻止：确认期间在线设备身份发生变化。")));
        QCOMPARE(Access::lease(page), quint64(0));
        QVERIFY(!Access::batchRunning(page));
        QCOMPARE(int(s.device.requests().size()), requestsBefore);
        QCOMPARE(Access::badge(page)->text(), QStringLiteral("共享会话未连接"));
    }
};

QTEST_MAIN(TestDdDevicePageBatches)
#include "tst_dddevicepagebatches.moc"
