/*
 * Checks the HART operation confirmation helpers: the typed confirmation code built from a label
 * and the device ID, the multi-line operation description, and when `confirmHartOperation` shows a
 * dialog and what it returns. Data-driven slots build a `HartCommandRiskAssessment` whose flags
 * follow from its risk class alone. Each row runs against a `DialogScript` that answers or
 * inspects the dialogs that come up. Both message-box and widget ("fluent") dialog paths are
 * driven, so scripted answers decide each result.
 */
#include "hart/hartwritesafety.h"
#include "pages/hartoperationconfirmation.h"
#include "tests/pages/pagestestsupport.h"

#include <QLabel>
#include <QtTest>

using namespace PagesTest;

// Lets the assessment be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(HartCommandRiskAssessment)

namespace {

// Builds a valid identity in which only the device ID varies, so the ID is the only input behind
// the code suffix and the summary line.
HartOnlineDeviceIdentity identityWithId(quint32 deviceId)
{
    HartOnlineDeviceIdentity identity;
    identity.valid = true;
    identity.manufacturerKnown = true;
    identity.manufacturerId = 0x26;
    identity.expandedDeviceType = 0x2605;
    identity.deviceRevision = 3;
    identity.deviceId = deviceId;
    identity.longAddress = QByteArray::fromHex("a605") + QByteArray::fromHex("000000");
    return identity;
}

// A class of 0 gives a read that does not modify the device, 1 a modifying write, and 2 or more a
// high-risk write. The explanation is fixed, so every description ends its basis line the same
// way.
HartCommandRiskAssessment assessment(int riskClass, bool readbackRequired = false, const QString &basis = {})
{
    HartCommandRiskAssessment a;
    a.riskClass = riskClass;
    a.modifiesDevice = riskClass != 0;
    a.highRisk = riskClass >= 2;
    a.readbackRequired = readbackRequired;
    a.readbackBasis = basis;
    a.explanation = QStringLiteral("说明");
    return a;
}

} // namespace

class TestHartOperationConfirmation : public QObject
{
    Q_OBJECT

private slots:
    void confirmationCode_data();
    void confirmationCode();
    void description_data();
    void description();
    void readOnlyNeedsNoDialog();
    void configurationWriteAsksYesOrCancel_data();
    void configurationWriteAsksYesOrCancel();
    void fluentDialogs_data();
    void fluentDialogs();
};

// The code is the label with all blanks removed and upper-cased, a dash, then the low 24 bits of
// the device ID as six upper-case hex digits. For example, " cmd 45 trim " with 0xABCDEF gives
// CMD45TRIM-ABCDEF. A label with only blanks falls back to the HART prefix, 0x2A is zero-padded to
// 00002A, and 0xFF000001 keeps only 000001.
void TestHartOperationConfirmation::confirmationCode_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("deviceId");
    QTest::addColumn<QString>("code");
    QTest::newRow("generic page label") << QStringLiteral("CMD40") << quint32(0x0C1D2E) << QStringLiteral("CMD40-0C1D2E");
    QTest::newRow("blanks removed, upper case") << QStringLiteral(" cmd 45 trim ") << quint32(0xABCDEF)
                                                << QStringLiteral("CMD45TRIM-ABCDEF");
    QTest::newRow("only blanks") << QStringLiteral("   ") << quint32(0x123456) << QStringLiteral("HART-123456");
    QTest::newRow("small id padded") << QStringLiteral("CMD6") << quint32(0x2A) << QStringLiteral("CMD6-00002A");
    QTest::newRow("high bits ignored") << QStringLiteral("CMD6") << quint32(0xFF000001) << QStringLiteral("CMD6-000001");
}

void TestHartOperationConfirmation::confirmationCode()
{
    QFETCH(QString, label);
    QFETCH(quint32, deviceId);
    QFETCH(QString, code);
    QCOMPARE(hartConfirmationCode(label, identityWithId(deviceId)), code);
}

// The expected lines show the layout rules. A blank operation falls back to the generic HART
// command text, and the command is trimmed. The payload line appears only for a modifying risk,
// shows <空> when empty and otherwise upper-case hex bytes split by spaces. Field lines sit under a
// header, indented two spaces. The verification line appears only when read-back is required,
// using the basis or a default text when the basis is empty.
void TestHartOperationConfirmation::description_data()
{
    QTest::addColumn<HartCommandRiskAssessment>("risk");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("fieldLines");
    QTest::addColumn<QStringList>("lines");

    const QString device = QStringLiteral("在线设备：%1").arg(identityWithId(0x0C1D2E).summaryText());
    QTest::newRow("write without payload or fields")
        << assessment(2) << QStringLiteral("  ") << QByteArray() << QStringList()
        << QStringList{QStringLiteral("操作：HART 命令"), QStringLiteral("命令：CMD 38 · 复位"),
                       QStringLiteral("风险：%1").arg(riskClassText(2)), device, QStringLiteral("请求载荷：<空>"),
                       QStringLiteral("依据：说明")};
    // Risk 0 with an empty payload gets no payload line at all, unlike the write row above it.
    QTest::newRow("read without payload")
        << assessment(0) << QStringLiteral("读") << QByteArray() << QStringList()
        << QStringList{QStringLiteral("操作：读"), QStringLiteral("命令：CMD 38 · 复位"),
                       QStringLiteral("风险：%1").arg(riskClassText(0)), device, QStringLiteral("依据：说明")};
    QTest::newRow("write with fields and read-back")
        << assessment(1, true, QStringLiteral("使用标准 HART CMD 12 独立回读")) << QStringLiteral("写消息")
        << QByteArray::fromHex("41a0") << QStringList{QStringLiteral("消息：AB")}
        << QStringList{QStringLiteral("操作：写消息"), QStringLiteral("命令：CMD 38 · 复位"),
                       QStringLiteral("风险：%1").arg(riskClassText(1)), device, QStringLiteral("请求载荷：41 A0"),
                       QStringLiteral("请求字段/值："), QStringLiteral("  消息：AB"), QStringLiteral("依据：说明"),
                       QStringLiteral("验证：使用标准 HART CMD 12 独立回读")};
    // An empty payload on a write with fields omits the payload line, since only the field block
    // is listed here.
    QTest::newRow("empty payload with fields, read-back without basis")
        << assessment(1, true) << QStringLiteral("写") << QByteArray() << QStringList{QStringLiteral("值：1")}
        << QStringList{QStringLiteral("操作：写"), QStringLiteral("命令：CMD 38 · 复位"),
                       QStringLiteral("风险：%1").arg(riskClassText(1)), device, QStringLiteral("请求字段/值："),
                       QStringLiteral("  值：1"), QStringLiteral("依据：说明"),
                       QStringLiteral("验证：每条组态写入在 ACK 后都必须执行独立回读并逐字段比对")};
}

// The request carries a padded command, so each row also checks that the command line comes out
// trimmed.
void TestHartOperationConfirmation::description()
{
    QFETCH(HartCommandRiskAssessment, risk);
    QFETCH(QString, operation);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, fieldLines);
    QFETCH(QStringList, lines);
    HartOperationRequest request;
    request.operation = operation;
    request.command = QStringLiteral(" CMD 38 · 复位 ");
    request.payload = payload;
    request.fieldLines = fieldLines;
    request.identity = identityWithId(0x0C1D2E);
    QCOMPARE(describeHartOperation(risk, request).split(QLatin1Char('\n')), lines);
}

// The scripted reject is a trap: if any dialog came up it would be recorded in seen. A read passes
// with a null parent and an invalid identity.
void TestHartOperationConfirmation::readOnlyNeedsNoDialog()
{
    DialogScript dialogs;
    dialogs.reject();
    HartOperationRequest request;  // no identity at all
    QVERIFY(confirmHartOperation(nullptr, assessment(0), request));
    QVERIFY(dialogs.seen.isEmpty());
}

void TestHartOperationConfirmation::configurationWriteAsksYesOrCancel_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("cancel") << false;
}

// A configuration write shows exactly one yes/cancel box with Cancel as default, and its answer
// becomes the return value.
void TestHartOperationConfirmation::configurationWriteAsksYesOrCancel()
{
    QFETCH(bool, yes);
    DialogScript dialogs;
    dialogs.clickButton(yes ? QMessageBox::Yes : QMessageBox::Cancel);
    HartOperationRequest request;
    request.operation = QStringLiteral("写消息");
    request.identity = identityWithId(1);
    QCOMPARE(confirmHartOperation(nullptr, assessment(1), request), yes);
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(dialogs.seen.first().title, QStringLiteral("确认 HART 写入"));
    QCOMPARE(dialogs.seen.first().defaultButton, int(QMessageBox::Cancel));
    QVERIFY(dialogs.seen.first().text.endsWith(QStringLiteral("\n\n确认对上述在线设备执行此操作吗？")));
}

void TestHartOperationConfirmation::fluentDialogs_data()
{
    QTest::addColumn<int>("riskClass");
    QTest::addColumn<bool>("identity");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("result");
    QTest::newRow("high risk confirmed") << 3 << true << QStringLiteral("确认执行")
                                         << QStringLiteral("ddOperationConfirmationDialog")
                                         << QStringLiteral("确认高风险 HART 操作") << true;
    QTest::newRow("write cancelled") << 1 << true << QStringLiteral("取消")
                                     << QStringLiteral("ddOperationConfirmationDialog")
                                     << QStringLiteral("确认 HART 写入") << false;
    QTest::newRow("blocked without identity") << 1 << false << QStringLiteral("知道了")
                                              << QStringLiteral("ddOperationBlockedDialog")
                                              << QStringLiteral("操作已阻止") << false;
}

// The parent is shown so the dialog has a visible window to sit on. The script callback then
// checks the dialog's object name and title label and clicks the requested button by its text.
void TestHartOperationConfirmation::fluentDialogs()
{
    QFETCH(int, riskClass);
    QFETCH(bool, identity);
    QFETCH(QString, button);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(bool, result);

    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    QString seenName;
    QString seenTitle;
    bool cancelVisible = false;
    DialogScript dialogs;
    dialogs.add([&](QWidget *w) {
        seenName = w->objectName();
        const QList<QLabel *> labels = w->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            if (label->text() == title)
                seenTitle = label->text();
        }
        // Only visible buttons count, so a hidden Cancel is not taken as offered. The blocked
        // dialog is expected to show Cancel only when an identity exists, which the last
        // comparison checks.
        QPushButton *target = nullptr;
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("取消") && b->isVisible())
                cancelVisible = true;
            if (b->text() == button && b->isVisible())
                target = b;
        }
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
    });
    HartOperationRequest request;
    request.operation = QStringLiteral("DD 写入");
    request.fluentDialogs = true;
    if (identity)
        request.identity = identityWithId(7);
    // Without an identity a write is blocked: the blocked dialog appears and the result is false
    // whichever button is clicked.
    QCOMPARE(confirmHartOperation(&parent, assessment(riskClass), request), result);
    QCOMPARE(seenName, objectName);
    QCOMPARE(seenTitle, title);
    QCOMPARE(cancelVisible, identity);
}

QTEST_MAIN(TestHartOperationConfirmation)
#include "tst_hartoperationconfirmation.moc"
