// The DD device page on a real HART session: a HomePage whose serial link runs on a pseudo-terminal
// served by the simulated field device, whose command 0 identity binds the test DD's revision.
#include "fluentqt/window/pivot.h"
#include "hart/hartbytes.h"
#include "hart/serialcontroller.h"
#include "pages/homepage.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestdd.h"
#include "tests/workspace/workspacewidgettest.h"
#include "workspace/ddmenuformwidget.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Access = DdDevicePageTestAccess;
using namespace PagesTest;

namespace {

QList<int> requestCommands(const HartFieldDevice &device)
{
    QList<int> numbers;
    for (const QByteArray &frame : device.requests())
        numbers.append(PagesTest::requestCommand(frame));
    return numbers;
}

// A tag, a descriptor and a date the device stores for command 13 once written with command 18.
const QByteArray kIdentityPayload = QByteArray::fromHex("5054A3150820" "820820820820820820820820" "0C087D");

} // namespace

class TestDdDevicePageSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(DdDevicePageTestDd::writer().writeTo(m_work.filePath(QStringLiteral("set/0301.fm8"))));
    }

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
        HartFieldDevice device;
        device.deviceRevision = quint8(deviceRevision);
        device.setSilent(silent);
        HomePage home;
        DdDevicePage page(setPath(), &home);
        showPage(page);
        QCOMPARE(Access::badge(page)->text(), QStringLiteral("共享会话未连接"));
        QVERIFY(openOnDevice(&home, &device));
        if (silent)
            QTRY_VERIFY(device.requests().size() >= 1);
        else
            QTRY_VERIFY(home.onlineDeviceIdentity().valid);
        QTRY_VERIFY(Access::badge(page)->text().startsWith(text));
        QCOMPARE(int(Access::badge(page)->level()), level);
        QVERIFY(Access::log(page).contains(QStringLiteral("已连接共享会话 %1").arg(device.slavePath())));
        if (!silent)
            QVERIFY(Access::badge(page)->toolTip().contains(QStringLiteral("在线：")));

        // Sends follow the gate: refused with its reason, or accepted and answered.
        page.findChild<FluentQt::Pivot *>(QStringLiteral("ddBrowseMode"))->setCurrentItem(QStringLiteral("commands"));
        QTreeWidgetItem *read13 = Access::commandItem(page, 13);
        QVERIFY(Access::clickItem(page, read13));
        QTest::mouseClick(Access::rowSendButton(page, read13), Qt::LeftButton);
        if (sendRefusal.isEmpty()) {
            QTRY_VERIFY(Access::log(page).contains(QStringLiteral("CMD 13 读取完成。")));
            QVERIFY(Access::responseCache(page).isEmpty() || Access::responseCache(page).contains(13));
        } else {
            QTRY_VERIFY(Access::log(page).contains(sendRefusal));
            QCOMPARE(Access::logColor(page, sendRefusal), QStringLiteral("#c42b1c"));
            QVERIFY(!requestCommands(device).contains(13));
        }
    }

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

        DialogScript script;
        script.clickText(QStringLiteral("确认执行"));
        QTest::mouseClick(Access::sendButton(page), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("确认 HART 写入"));
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("写后独立回读：已发送 CMD 13。")));
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("独立回读与写入值一致")));
        QCOMPARE(s.device.storedValue(13).size(), 21);
        QVERIFY(!Access::dialog(page)->isVisible());
        // The verified read-back fills the response cache of command 13.
        QVERIFY(Access::responseCache(page).contains(13));
    }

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
        const int requestsBefore = int(s.device.requests().size());
        QTest::mouseClick(Access::runButton(page), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QTRY_VERIFY(Access::log(page).contains(QStringLiteral("METHOD CMD 18 写后回读通过：")));
        QTRY_COMPARE(Access::lease(page), quint64(0));
        const QString log = Access::log(page);
        QVERIFY(log.indexOf(QStringLiteral("METHOD CMD 18 ACK 已接受，独立回读 CMD 13。"))
                < log.indexOf(QStringLiteral("METHOD CMD 18 写后回读通过：")));
        QCOMPARE(requestCommands(s.device).mid(requestsBefore), (QList<int>{18, 13}));
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(script.seen.value(1).title.contains(QStringLiteral("HART")));
        QTRY_VERIFY(Access::runButton(page)->isEnabled());
    }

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
        QVERIFY(Access::log(page).contains(QStringLiteral("尚未通过 CMD 0 建立在线设备身份，DD 仅可浏览")));
        QTest::qWait(50);
    }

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
        s.page.reset();
        QString error;
        const quint64 lease = s.home.beginExclusiveOperation(QStringLiteral("测试"), &error);
        QVERIFY2(lease != 0, qPrintable(error));
        s.home.endExclusiveOperation(lease);
    }

private:
    // A host on the simulated device and a DD page over it; the page goes first.
    struct Session
    {
        explicit Session(const QString &path)
            : page(std::make_unique<DdDevicePage>(path, &home))
        {
            showPage(*page);
        }
        ~Session() { page.reset(); }
        bool connect()
        {
            if (!openOnDevice(&home, &device))
                return false;
            return QTest::qWaitFor([this] { return home.onlineDeviceIdentity().valid; }, VELMORIX_HANG_GUARD_MS);
        }

        HartFieldDevice device;
        HomePage home;
        std::unique_ptr<DdDevicePage> page;
    };

    static void showPage(DdDevicePage &page)
    {
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    // Seeds the device, opens identity_menu as a form and reads it once with "一键读取"; the
    // form, or null when any of it fails.
    static DdMenuFormWidget *readIdentityForm(Session &s)
    {
        DdDevicePage &page = *s.page;
        if (!seedIdentity(s)
            || !Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("identity_menu"))))
            return nullptr;
        auto *form = page.findChild<DdMenuFormWidget *>();
        const auto readButtons = [form] { return WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")); };
        if (!form || !QTest::qWaitFor([&] { return !readButtons().isEmpty(); }, VELMORIX_HANG_GUARD_MS))
            return nullptr;
        QTest::mouseClick(readButtons().first(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return Access::log(page).contains(QStringLiteral("一键读取完成：完成 1/1 条命令。")); },
                             transactionsHangGuardMs(&s.home))) {
            qWarning().noquote() << Access::log(page);
            return nullptr;
        }
        return form;
    }

    // The device gets a tag, descriptor and date to report through command 13.
    static bool seedIdentity(Session &s)
    {
        quint64 id = 0;
        QString error;
        QSignalSpy completed(&s.home, &HomePage::hartTransactionCompleted);
        if (!s.home.transmitRequest(18, kIdentityPayload, QStringLiteral("seed"), nullptr, &error, &id, -1, 0))
            return false;
        // The session must be idle again before a batch can take its lease.
        const bool answered = QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &arguments : std::as_const(completed)) {
                    if (arguments.value(0).toULongLong() == id)
                        return true;
                }
                return false;
            },
            transactionsHangGuardMs(&s.home));
        return answered && s.device.storedValue(13) == kIdentityPayload;
    }

    QString setPath() const { return m_work.filePath(QStringLiteral("set")); }

    QTemporaryDir m_work;
};

QTEST_MAIN(TestDdDevicePageSession)
#include "tst_dddevicepagesession.moc"
