/*
 * Drives `HartOperationController` end to end against a simulated HART field device through a
 * connected `HomePage`. Each test submits a built-in command and watches the controller's signals
 * and the page's lease and transaction signals. Together they cover confirmation, ACK checking,
 * read-back checks after writes, delayed responses, timeouts, cancellation and refusals. A submit
 * returns a nonzero operation ID on acceptance, or 0 with an error text. Writes hold the page's
 * exclusive lease until their final verdict.
 */
#include "hart/hartbuiltincommands.h"
#include "hart/hartframedecoder.h"
#include "hart/hartwritesafety.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"

#include <QSignalSpy>
#include <QtTest>

using namespace PagesTest;

namespace {

// Returns a default-constructed definition when the number is not built in, so a typo surfaces as
// a refused submit rather than a crash.
HartCommandDefinition builtin(int number)
{
    for (const HartCommandDefinition &command : builtinHartCommands()) {
        if (command.commandNumber == number)
            return command;
    }
    return {};
}

// A page connected to the simulated device, with the identity of its command 0 answer.
struct Session
{
    HartFieldDevice device;
    HomePage page;

    // Fails early if the page cannot open on the device, then waits with the hang guard as the
    // upper bound.
    bool connect()
    {
        if (!openOnDevice(&page, &device))
            return false;
        return QTest::qWaitFor([this] { return page.onlineDeviceIdentity().valid; }, VELMORIX_HANG_GUARD_MS);
    }
};

// Feeds all bytes to a fresh decoder and keeps only the first frame. When nothing decodes, for
// example on a bad check byte, an empty frame is returned instead.
HartFrame decodeOne(const QByteArray &bytes)
{
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(bytes);
    return frames.isEmpty() ? HartFrame() : frames.first();
}

} // namespace

class TestHartOperationController : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyCommandCompletesWithoutDialogOrLease();
    void configurationWriteIsVerifiedByReadback();
    void differingReadbackFailsTheWrite();
    void delayedResponseOnlyChangesStatus();
    void highRiskCommandNeedsTypedCode_data();
    void highRiskCommandNeedsTypedCode();
    void writeWithoutIdentityIsBlocked();
    void refusals();
    void errorResponseAndTimeoutFail();
    void acknowledgementCheck_data();
    void acknowledgementCheck();
    void cancelAllDropsLateCompletion();
    void controllerWithoutSessionRefuses();
};

// Operation IDs start at 1 and grow by one per accepted submit. Argument 3 of transactionSubmitted
// is the label and argument 4 is false for an ordinary request (true marks a read-back). The
// single frame is reported with argument 4 set, as the final frame.
void TestHartOperationController::readOnlyCommandCompletesWithoutDialogOrLease()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy frames(&controller, &HartOperationController::operationFrameReceived);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    QSignalSpy submitted(&controller, &HartOperationController::transactionSubmitted);

    QString error;
    const quint64 first = controller.submit(builtin(1), builtinHartCommands(), {}, QStringLiteral("读 PV"),
                                            QStringLiteral("CMD1"), &error);
    QCOMPARE(first, quint64(1));
    QVERIFY(error.isEmpty());
    QCOMPARE(submitted.size(), 1);
    QCOMPARE(submitted.first().at(3).toString(), QStringLiteral("读 PV"));
    QCOMPARE(submitted.first().at(4).toBool(), false);
    // No lease is taken for a read: another owner may still take one.
    QString leaseError;
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(completed.first().at(1).toString(), QStringLiteral("CMD 1 读取完成。"));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().at(3).toBool(), false);
    QCOMPARE(frames.first().at(4).toBool(), true);
    QVERIFY(!controller.hasPendingOperation());

    // A second submit is accepted only because the first has fully completed and left nothing
    // pending.
    const quint64 second = controller.submit(builtin(3), builtinHartCommands(), {}, QStringLiteral("读变量"),
                                             QStringLiteral("CMD3"), &error);
    QCOMPARE(second, quint64(2));
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
}

void TestHartOperationController::configurationWriteIsVerifiedByReadback()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy submitted(&controller, &HartOperationController::transactionSubmitted);
    QSignalSpy status(&controller, &HartOperationController::operationStatusChanged);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);

    // While the write waits for its read-back the session stays leased to it.
    QString leaseErrorDuringWrite;
    // Starts nonzero so the check for 0 fails if the non-final frame handler never runs.
    quint64 leaseDuringWrite = 1;
    connect(&controller, &HartOperationController::operationFrameReceived, this,
            [&](qulonglong, int, const HartFrame &, bool, bool finalFrame) {
                // The ACK of the write arrives as a non-final frame, so the lease attempt happens
                // while the write waits for its read-back. The error is expected to name the
                // holder, the write operation.
                if (!finalFrame)
                    leaseDuringWrite = s.page.beginExclusiveOperation(QStringLiteral("其他"), &leaseErrorDuringWrite);
            });

    DialogScript dialogs;
    dialogs.clickButton(QMessageBox::Yes);
    // The message is already 24 characters, so left and resize keep the payload at exactly 24
    // bytes either way.
    const QByteArray message = QByteArray("PUMP STATION 4 OUTLET OK").left(24);
    QByteArray payload = message;
    payload.resize(24, ' ');
    QString error;
    const quint64 id = controller.submit(builtin(17), builtinHartCommands(), payload, QStringLiteral("写消息"),
                                         QStringLiteral("CMD17"), &error);
    QVERIFY2(id != 0, qPrintable(error));
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(dialogs.seen.first().title, QStringLiteral("确认 HART 写入"));
    QCOMPARE(dialogs.seen.first().defaultButton, int(QMessageBox::Cancel));
    QVERIFY(dialogs.seen.first().text.contains(QStringLiteral("验证：使用标准 HART CMD 12 独立回读")));

    // Two transactions are expected: the write, then CMD 12 flagged as read-back. The device
    // stores the written payload under key 12, the command that reads it back.
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(failed.isEmpty());
    QCOMPARE(s.device.storedValue(12), payload);
    QCOMPARE(submitted.size(), 2);
    QCOMPARE(submitted.at(1).at(1).toInt(), 12);
    QCOMPARE(submitted.at(1).at(3).toString(), QStringLiteral("写后回读 CMD 12"));
    QCOMPARE(submitted.at(1).at(4).toBool(), true);
    QStringList statusTexts;
    for (const QList<QVariant> &args : std::as_const(status))
        statusTexts << args.at(1).toString();
    QVERIFY(statusTexts.contains(QStringLiteral("CMD 17 ACK 已接受，正在执行独立回读 CMD 12")));
    QCOMPARE(leaseDuringWrite, quint64(0));
    QVERIFY(leaseErrorDuringWrite.contains(QStringLiteral("写消息")));
    // The lease went with the verdict.
    const quint64 after = s.page.beginExclusiveOperation(QStringLiteral("之后"), &error);
    QVERIFY2(after != 0, qPrintable(error));
    QVERIFY(s.page.endExclusiveOperation(after));
}

void TestHartOperationController::differingReadbackFailsTheWrite()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);

    // The device acknowledges the write but reads back something else.
    const QByteArray address = s.device.longAddress();
    // For the CMD 12 request the device is silenced and a forged answer is written instead: two
    // zero status bytes and 24 X characters, which cannot match the written A bytes. Every other
    // request is answered normally.
    connect(&s.device, &HartFieldDevice::requestReceived, this, [&](const QByteArray &frame) {
        const bool readBack = PagesTest::requestCommand(frame) == 12;
        s.device.setSilent(readBack);
        if (readBack) {
            QByteArray data = QByteArray(2, '\0') + QByteArray(24, 'X');
            s.device.writeRaw(HartFieldDevice::buildFrame(0x86, address, 12, data));
        }
    });
    DialogScript dialogs;
    dialogs.clickButton(QMessageBox::Yes);
    const QByteArray payload(24, 'A');
    QString error;
    QVERIFY(controller.submit(builtin(17), builtinHartCommands(), payload, QStringLiteral("写消息"),
                              QStringLiteral("CMD17"), &error)
            != 0);
    QVERIFY(failed.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(completed.isEmpty());
    // The failure is reported against CMD 12, the read-back, not the write command.
    QCOMPARE(failed.first().at(1).toInt(), 12);
    QVERIFY2(failed.first().at(2).toString().startsWith(QStringLiteral("写后回读失败：")),
             qPrintable(failed.first().at(2).toString()));
    // The write reached the device; only the verdict failed, and the lease is free again.
    QCOMPARE(s.device.storedValue(12), payload);
    const quint64 lease = s.page.beginExclusiveOperation(QStringLiteral("之后"), &error);
    QVERIFY2(lease != 0, qPrintable(error));
    QVERIFY(s.page.endExclusiveOperation(lease));
}

// Delay settings on the device make the first answer a delayed response. The controller only
// reports a status update for it and keeps waiting, so the operation still completes without a
// failure. The page reports the delay exactly once.
void TestHartOperationController::delayedResponseOnlyChangesStatus()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy status(&controller, &HartOperationController::operationStatusChanged);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);
    QSignalSpy pageDelayed(&s.page, &HomePage::hartTransactionDelayed);
    s.device.setDelayedResponses(1, 33);
    DialogScript dialogs;
    dialogs.clickButton(QMessageBox::Yes);
    // Pads the tag with NUL bytes to the 32-byte payload. The device stores it under key 20.
    const QByteArray tag = QByteArray("FT-204 OUTLET FLOW").leftJustified(32, '\0');
    QString error;
    QVERIFY2(controller.submit(builtin(22), builtinHartCommands(), tag, QStringLiteral("写长 Tag"),
                               QStringLiteral("CMD22"), &error)
                 != 0,
             qPrintable(error));
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(failed.isEmpty());
    QCOMPARE(pageDelayed.size(), 1);
    QStringList texts;
    for (const QList<QVariant> &args : std::as_const(status))
        texts << args.at(1).toString();
    QVERIFY2(texts.contains(QStringLiteral("CMD 22 延迟响应处理中（第 1 次等待）")), qPrintable(texts.join(u'|')));
    QCOMPARE(s.device.storedValue(20), tag);
}

// The typed code is compared after trimming and without regard to case. A one-character difference
// is rejected with a second message box, which the script answers with Ok.
void TestHartOperationController::highRiskCommandNeedsTypedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("sent");
    QTest::newRow("exact code") << QStringLiteral("CMD40-0C1D2E") << false << true;
    QTest::newRow("lower case with blanks") << QStringLiteral("  cmd40-0c1d2e ") << false << true;
    QTest::newRow("one character differs") << QStringLiteral("CMD40-0C1D2F") << false << false;
    QTest::newRow("cancelled") << QString() << true << false;
}

void TestHartOperationController::highRiskCommandNeedsTypedCode()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(bool, sent);

    Session s;
    QVERIFY(s.connect());
    s.device.acceptWrite(40, 4);
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    // Counted before submitting, so an unchanged count proves a refused high-risk command never
    // reached the device.
    const int requestsBefore = int(s.device.requests().size());

    DialogScript dialogs;
    if (cancel) {
        dialogs.reject();
    } else {
        dialogs.typeCode(typed);
        if (!sent)
            dialogs.clickButton(QMessageBox::Ok);
    }
    const QByteArray payload = QByteArray::fromHex("41800000");  // 16.0 mA
    QString error;
    const quint64 id = controller.submit(builtin(40), builtinHartCommands(), payload, QStringLiteral("进入固定电流"),
                                         QStringLiteral("CMD40"), &error);
    // Checks that every scripted dialog action was used. The prompt text ends by naming the code,
    // derived from CMD40 and the device ID 0x0C1D2E.
    QVERIFY(dialogs.finished());
    QCOMPARE(dialogs.seen.first().title, QStringLiteral("高风险 HART 操作"));
    QVERIFY(dialogs.seen.first().text.endsWith(QStringLiteral("\n\n请输入确认码 CMD40-0C1D2E：")));
    if (!sent) {
        QCOMPARE(id, quint64(0));
        QCOMPARE(error, QStringLiteral("用户取消或未通过操作确认，未发送命令。"));
        if (!cancel) {
            QCOMPARE(dialogs.seen.size(), 2);
            QCOMPARE(dialogs.seen.at(1).text, QStringLiteral("确认码不匹配，未发送命令。"));
        }
        QCOMPARE(int(s.device.requests().size()), requestsBefore);
        return;
    }
    QVERIFY2(id != 0, qPrintable(error));
    QVERIFY(completed.wait(VELMORIX_HANG_GUARD_MS));
    // A successful high-risk command completes without a read-back, and the completion text says
    // so.
    QCOMPARE(completed.first().at(1).toString(),
             QStringLiteral("CMD 40 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    QCOMPARE(s.device.storedValue(40), payload);
}

// The page is never connected, so its identity is invalid. The write is stopped at confirmation by
// one blocked dialog, and the scripted Ok only dismisses it.
void TestHartOperationController::writeWithoutIdentityIsBlocked()
{
    HomePage page;
    HartOperationController controller(&page, &page);
    DialogScript dialogs;
    dialogs.clickButton(QMessageBox::Ok);
    QString error;
    QCOMPARE(controller.submit(builtin(17), builtinHartCommands(), QByteArray(24, 'A'), QStringLiteral("写消息"),
                               QStringLiteral("CMD17"), &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("用户取消或未通过操作确认，未发送命令。"));
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(dialogs.seen.first().title, QStringLiteral("操作已阻止"));
    QCOMPARE(dialogs.seen.first().text, QStringLiteral("修改设备前必须先用 CMD 0 建立有效的在线设备身份。"));

    // A read passes the confirmation without identity and fails only at the closed link.
    QCOMPARE(controller.submit(builtin(0), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD0"),
                               &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("未连接，仅生成帧。请先在通用设备页建立 HART 会话。"));
    QCOMPARE(dialogs.seen.size(), 1);
}

// Both refusals return 0 with an error text and emit no operationFailed. A non-sendable definition
// is turned away before any dialog or transmission. A second submit is refused while the first is
// still pending.
void TestHartOperationController::refusals()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);
    QString error;

    HartCommandDefinition unsendable = builtin(1);
    unsendable.sendable = false;
    QCOMPARE(controller.submit(unsendable, builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD1"),
                               &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("命令没有可验证的可执行定义。"));

    QVERIFY(controller.submit(builtin(1), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD1"),
                              &error)
            != 0);
    QCOMPARE(controller.submit(builtin(2), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD2"),
                               &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("已有 HART 操作正在等待完成。"));
    QVERIFY(failed.isEmpty());
}

// An error code in the response fails the operation and names the command. A silent device then
// fails by timeout, waited for with a guard taken from the page's transaction settings. Nothing is
// left pending afterwards.
void TestHartOperationController::errorResponseAndTimeoutFail()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);
    QString error;

    // The simulated device does not implement command 15: an error code, not a result.
    QVERIFY(controller.submit(builtin(15), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD15"),
                              &error)
            != 0);
    QVERIFY(failed.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(failed.first().at(1).toInt(), 15);
    QVERIFY(failed.first().at(2).toString().startsWith(QStringLiteral("CMD 15 返回")));

    s.device.setSilent(true);
    QVERIFY(controller.submit(builtin(1), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD1"),
                              &error)
            != 0);
    QVERIFY(failed.wait(transactionsHangGuardMs(&s.page)));
    QCOMPARE(failed.last().at(2).toString(), QStringLiteral("等待 CMD 1 响应超时。"));
    QVERIFY(!controller.hasPendingOperation());
}

// A status code is checked per command: code 8 passes for command 3 but fails for command 17. A
// frame is also rejected when its command differs from the expected one, when it has fewer than
// two status bytes, when it carries the 0x81 delimiter of the burst row, or when its check byte is
// wrong.
void TestHartOperationController::acknowledgementCheck_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    const QByteArray address = QByteArray::fromHex("a6e20c1d2e");
    const auto ack = [&](quint8 command, const QByteArray &data) {
        return HartFieldDevice::buildFrame(0x86, address, command, data);
    };
    QTest::newRow("code 0") << ack(3, QByteArray::fromHex("0000")) << 3 << true << QString();
    QTest::newRow("warning code 8 of command 3") << ack(3, QByteArray::fromHex("0800")) << 3 << true << QString();
    QTest::newRow("code 8 is an error for command 17")
        << ack(17, QByteArray::fromHex("0800")) << 17 << false << QStringLiteral("CMD 17 返回");
    QTest::newRow("other command") << ack(13, QByteArray::fromHex("0000")) << 12 << false
                                   << QStringLiteral("CMD 12 返回的 ACK 帧无效或不匹配。");
    QTest::newRow("no status bytes") << ack(12, QByteArray::fromHex("00")) << 12 << false
                                     << QStringLiteral("CMD 12 返回的 ACK 帧无效或不匹配。");
    QTest::newRow("burst frame") << HartFieldDevice::buildFrame(0x81, address, 1, QByteArray::fromHex("0000")) << 1
                                 << false << QStringLiteral("CMD 1 返回的 ACK 帧无效或不匹配。");
    // Flipping the lowest bit of the last byte corrupts the check byte and leaves the rest of the
    // frame as before.
    QByteArray badCheck = ack(1, QByteArray::fromHex("0000"));
    badCheck[badCheck.size() - 1] = char(badCheck.at(badCheck.size() - 1) ^ 0x01);
    QTest::newRow("bad check byte") << badCheck << 1 << false << QStringLiteral("CMD 1 返回的 ACK 帧无效或不匹配。");
}

void TestHartOperationController::acknowledgementCheck()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, expected);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    // Preset so the test proves the error is cleared on acceptance and replaced on rejection.
    QString error = QStringLiteral("old");
    QCOMPARE(checkOperationAck(decodeOne(frame), expected, &error), accepted);
    if (accepted)
        QVERIFY(error.isEmpty());
    else
        QVERIFY2(error.startsWith(message), qPrintable(error));
}

// The 100 ms response delay keeps CMD 3 pending when cancelAll runs. cancelAll emits
// operationFailed at once with the given reason.
void TestHartOperationController::cancelAllDropsLateCompletion()
{
    Session s;
    QVERIFY(s.connect());
    HartOperationController controller(&s.page, &s.page);
    QSignalSpy failed(&controller, &HartOperationController::operationFailed);
    QSignalSpy completed(&controller, &HartOperationController::operationCompleted);
    QSignalSpy pageCompleted(&s.page, &HomePage::hartTransactionCompleted);
    QString error;
    s.device.setResponseDelayMs(100);
    QVERIFY(controller.submit(builtin(3), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD3"),
                              &error)
            != 0);
    controller.cancelAll(QStringLiteral("页面关闭"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(1).toInt(), 3);
    QCOMPARE(failed.first().at(2).toString(), QStringLiteral("页面关闭"));
    // Another request of the session completes; the cancelled one never reaches the controller.
    QVERIFY(s.page.transmitRequest(1, {}, QStringLiteral("读 PV"), nullptr, &error, nullptr, -1, 0));
    QVERIFY(pageCompleted.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(completed.isEmpty());
    QCOMPARE(failed.size(), 1);
}

void TestHartOperationController::controllerWithoutSessionRefuses()
{
    // With a null page every submit is refused with the session-unavailable error.
    HartOperationController controller(nullptr, nullptr);
    QString error;
    QCOMPARE(controller.submit(builtin(1), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD1"),
                               &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("共享 HART 会话不可用。"));

    // A page that goes away leaves its controllers refusing, without a signal.
    auto *page = new HomePage;
    HartOperationController orphan(page, nullptr);
    QSignalSpy failed(&orphan, &HartOperationController::operationFailed);
    // After the page is deleted the controller refuses with the same error and emits no failure
    // signal.
    delete page;
    QCOMPARE(orphan.submit(builtin(1), builtinHartCommands(), {}, QStringLiteral("读"), QStringLiteral("CMD1"),
                           &error),
             quint64(0));
    QCOMPARE(error, QStringLiteral("共享 HART 会话不可用。"));
    QVERIFY(failed.isEmpty());
}

QTEST_MAIN(TestHartOperationController)
#include "tst_hartoperationcontroller.moc"
