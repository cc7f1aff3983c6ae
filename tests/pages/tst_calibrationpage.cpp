/*
 * Drives the calibration page against the simulated HART line: fixed loop current, loop current
 * trim, PV zero, and PV trim behind the rule reads of commands 50 and 81. One Session,
 * DialogOperator, page and PageLog are built in initTestCase and shared. initTestCase also
 * registers the payload lengths the device accepts for commands 40, 43, 45, 46 and 82, and init
 * clears requests, dialogs and log. Tests fill edits or combos directly, press buttons with click,
 * then check confirmation dialogs, exact payloads and the ordered statuses and history. setUpRules
 * runs the two rule reads that enable the PV trim buttons.
 */
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "hart/hartstatus.h"
#include "pages/calibrationpage.h"
#include "tests/pages/instrumentpagebench.h"

#include <QtTest>

using namespace InstrumentPageBench;

namespace {

// Title of the confirmation dialog for writes that need a typed code.
const QString kHighRiskTitle = QStringLiteral("高风险 HART 操作");

// Raw bytes from a hex literal; characters that are not hex digits are skipped.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Trim rules of PV device variable 0: support code, unit kPa, lower 0..10, upper 90..110, minimum
// difference 50.
QByteArray trimRules(int support)
{
    // One zero byte, the support code and unit 12, then five singles: 3 + 5×4 = 23 bytes. The
    // short-rules row keeps 22 of them, so the last single is cut off.
    return QByteArray(1, '\0') + char(support) + char(12) + hex("00000000") + hex("41200000") + hex("42B40000")
           + hex("42DC0000") + hex("42480000");
}

} // namespace

// Same shared-fixture layout as the basic parameters test, plus a helper that prepares the PV trim
// rules.
class TestCalibrationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fixedCurrentIsConfirmedWithTheTypedCode_data();
    void fixedCurrentIsConfirmedWithTheTypedCode();
    void refusedNumbersSendNothing_data();
    void refusedNumbersSendNothing();
    void loopCurrentTrimSendsTheMeasuredValue_data();
    void loopCurrentTrimSendsTheMeasuredValue();
    void pvZeroIsConfirmedAndAcknowledged();
    void pvRulesChainEnablesTheTrimButtons_data();
    void pvRulesChainEnablesTheTrimButtons();
    void pvTrimPointWritesCodeUnitAndValue_data();
    void pvTrimPointWritesCodeUnitAndValue();
    void pvTrimWarningIsShownAsWarning();
    void unusablePvRulesLeaveTheTrimLocked_data();
    void unusablePvRulesLeaveTheTrimLocked();
    void profileChangeForgetsTheTrimRules();
    void wrongCodeSendsNothing();
    void busyPageRefusesAndTimesOut();
    void withoutSessionHostOnlyChecksAnswer();

private:
    // Runs the rule reads with the given support code and returns nullptr if they do not finish in
    // time.
    QWidget *setUpRules(int support);

    std::unique_ptr<Session> session;
    std::unique_ptr<DialogOperator> dialogs;
    std::unique_ptr<CalibrationPage> page;
    std::unique_ptr<PageLog<CalibrationPage>> log;
};

// Building the session host and the page takes seconds under the sanitizers: one of each serves
// every test, and init() puts back what a test may have changed.
void TestCalibrationPage::initTestCase()
{
    session = std::make_unique<Session>();
    QVERIFY(session->start());
    QTRY_VERIFY_WITH_TIMEOUT(session->identified(), VELMORIX_HANG_GUARD_MS);
    // Payload lengths the simulated device accepts: four bytes for the current commands 40, 45 and
    // 46, none for 43, seven for 82. These registrations stay in place for every test.
    HartFieldDevice &device = session->line.device;
    device.acceptWrite(40, 4);
    device.acceptWrite(43, 0);
    device.acceptWrite(45, 4);
    device.acceptWrite(46, 4);
    device.acceptWrite(82, 7);
    dialogs = std::make_unique<DialogOperator>();
    page = std::make_unique<CalibrationPage>(session->home.get());
    page->resize(1100, 560);
    page->show();
    // Created last because it takes the page pointer.
    log = std::make_unique<PageLog<CalibrationPage>>(page.get());
}

void TestCalibrationPage::init()
{
    QVERIFY(session->identified());
    // Only requests, dialogs and log are cleared; the write registrations from initTestCase stay.
    session->line.requests.clear();
    dialogs->reset();
    log->clear();
}

void TestCalibrationPage::cleanupTestCase()
{
    // Reverse order of dependence: the log points at the page, and the page was built on
    // session->home.
    log.reset();
    page.reset();
    dialogs.reset();
    session.reset();
}


QWidget *TestCalibrationPage::setUpRules(int support)
{
    // Both answers are scripted before the click, because the page sends command 81 by itself
    // after command 50 completes.
    session->line.scriptOk(50, hex("00010203"));
    session->line.scriptOk(81, trimRules(support));
    // The click's result is not checked here; a failed click shows up as the wait below running
    // out.
    click(page.get(), QStringLiteral("读取 PV 校正规则"));
    // Commands 50 and 81, one after the other.
    if (!QTest::qWaitFor([this] { return log->statuses.contains(QStringLiteral("CMD 81 读取完成。")); },
                         PagesTest::transactionsHangGuardMs(session->home.get(), 2)))
        return nullptr;
    // The page pointer serves only as a non-null success marker, so callers can write
    // QVERIFY(setUpRules(n)).
    return page.get();
}

void TestCalibrationPage::fixedCurrentIsConfirmedWithTheTypedCode_data()
{
    QTest::addColumn<QString>("button");
    // Data of the preset combo item to select; empty leaves the combo as it is.
    QTest::addColumn<QString>("preset");
    // Text for the custom edit; empty leaves it untouched.
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("operation");
    // The current the page reads back from the answer, printed with four decimals.
    QTest::addColumn<QString>("answered");

    QTest::newRow("preset 12 mA") << QStringLiteral("设置固定输出") << QStringLiteral("12.000") << QString()
                                  << hex("41400000") << QStringLiteral("固定输出 12.000 mA") << QStringLiteral("12.0000");
    QTest::newRow("leave fixed mode") << QStringLiteral("退出固定电流模式") << QString() << QString() << hex("00000000")
                                      << QStringLiteral("退出固定电流模式") << QStringLiteral("0.0000");
    // Custom 0, spaces included, counts as leaving fixed current mode: same payload and operation
    // text as the leave button.
    QTest::newRow("custom 0 leaves fixed mode too") << QStringLiteral("设置自定义输出") << QString() << QStringLiteral(" 0 ")
                                                    << hex("00000000") << QStringLiteral("退出固定电流模式")
                                                    << QStringLiteral("0.0000");
    // 30 mA is the highest custom value accepted; 30.001 is refused in refusedNumbersSendNothing.
    QTest::newRow("custom upper limit") << QStringLiteral("设置自定义输出") << QString() << QStringLiteral("30")
                                        << hex("41F00000") << QStringLiteral("固定输出 30.000 mA")
                                        << QStringLiteral("30.0000");
    // The end-point buttons send 4 and 20 mA without any edit input.
    QTest::newRow("end point 4 mA") << QStringLiteral("先输出 4 mA") << QString() << QString() << hex("40800000")
                                    << QStringLiteral("固定输出 4.000 mA") << QStringLiteral("4.0000");
    QTest::newRow("end point 20 mA") << QStringLiteral("先输出 20 mA") << QString() << QString() << hex("41A00000")
                                     << QStringLiteral("固定输出 20.000 mA") << QStringLiteral("20.0000");
}

void TestCalibrationPage::fixedCurrentIsConfirmedWithTheTypedCode()
{
    QFETCH(QString, button);
    QFETCH(QString, preset);
    QFETCH(QString, custom);
    QFETCH(QByteArray, payload);
    QFETCH(QString, operation);
    QFETCH(QString, answered);

    if (!preset.isEmpty()) {
        auto *combo = page->findChild<FluentQt::ComboBox *>(QStringLiteral("presetCurrentCombo"));
        // The preset combo stores its values as strings, so findData takes the preset text
        // directly.
        combo->setCurrentIndex(combo->findData(preset));
    }
    if (!custom.isEmpty())
        page->findChild<FluentQt::LineEdit *>(QStringLiteral("customCurrentEdit"))->setText(custom);
    QVERIFY(click(page.get(), button));

    // Command 40 is high-risk: the final status says no generic read-back exists, and its level
    // must still be Success.
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 40 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Success);
    QCOMPARE(dialogs->titles, QStringList{kHighRiskTitle});
    // The confirmation code is the command number plus the device ID, and the dialog names the
    // operation that will run.
    QVERIFY2(dialogs->texts.first().contains(QStringLiteral("请输入确认码 CMD40-0C1D2E：")), qPrintable(dialogs->texts.first()));
    QVERIFY(dialogs->texts.first().contains(QStringLiteral("操作：%1").arg(operation)));
    const QList<DeviceRequest> sent = session->line.requestsOf(40);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().data.toHex(' '), payload.toHex(' '));
    // The page reads the current from the answer; the simulated device echoes the sent value.
    QVERIFY(log->statuses.contains(QStringLiteral("CMD 40 成功 · 仪表返回 %1 mA").arg(answered)));
    QCOMPARE(log->history.first(), QStringLiteral("TX CMD 40 · %1").arg(operation));
    // The RX line is a zero byte, then the device status byte as two upper-case hex digits (status
    // 0 gives '00'), then the echoed payload.
    QCOMPARE(log->history.at(1), QStringLiteral("RX CMD 40 · 00 %1 %2")
                                     .arg(QString::number(session->line.device.deviceStatus, 16).toUpper().rightJustified(2, u'0'),
                                          QString::fromLatin1(payload.toHex(' ').toUpper())));
}

void TestCalibrationPage::refusedNumbersSendNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");

    const QString custom = QStringLiteral("customCurrentEdit");
    const QString customButton = QStringLiteral("设置自定义输出");
    // Out-of-range numbers and unparsable ones get different messages, and the measured edits have
    // a message of their own.
    const QString range = QStringLiteral("固定输出电流应在 0–30 mA 范围内");
    const QString notCustom = QStringLiteral("自定义电流不是有效数值");
    const QString notMeasured = QStringLiteral("外部实测电流不是有效数值");
    // Just above the 30 mA limit.
    QTest::newRow("above 30 mA") << custom << QStringLiteral("30.001") << customButton << range;
    // A negative value is a range error, not an invalid number.
    QTest::newRow("negative") << custom << QStringLiteral("-0.5") << customButton << range;
    QTest::newRow("text") << custom << QStringLiteral("abc") << customButton << notCustom;
    QTest::newRow("empty") << custom << QString() << customButton << notCustom;
    // NaN and the infinities parse but are refused as not valid numbers.
    QTest::newRow("nan current") << custom << QStringLiteral("nan") << customButton << notCustom;
    QTest::newRow("infinite current") << custom << QStringLiteral("inf") << customButton << notCustom;
    QTest::newRow("nan low trim") << QStringLiteral("lowMeasuredCurrentEdit") << QStringLiteral("nan")
                                  << QStringLiteral("校正 4 mA") << notMeasured;
    QTest::newRow("infinite high trim") << QStringLiteral("highMeasuredCurrentEdit") << QStringLiteral("-inf")
                                        << QStringLiteral("校正 20 mA") << notMeasured;
    // 1e39 overflows a single, so it is refused like NaN.
    QTest::newRow("beyond single precision") << QStringLiteral("lowMeasuredCurrentEdit") << QStringLiteral("1e39")
                                             << QStringLiteral("校正 4 mA") << notMeasured;
}

void TestCalibrationPage::refusedNumbersSendNothing()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, status);

    page->findChild<FluentQt::LineEdit *>(edit)->setText(text);
    // Counted before the click; none may be added.
    const int requestsBefore = int(session->line.requests.size());
    QVERIFY(click(page.get(), button));
    QCOMPARE(log->statuses, QStringList{status});
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    QVERIFY(dialogs->titles.isEmpty());
    // No TX line either: nothing reached the history.
    QVERIFY(log->history.isEmpty());
    QCOMPARE(session->line.requests.size(), requestsBefore);
    // The refused box has the keyboard back with its value selected, so the correction replaces it.
    auto *box = page->findChild<FluentQt::LineEdit *>(edit);
    QCOMPARE(page->window()->focusWidget(), box);
    QCOMPARE(box->selectedText(), text);
}

void TestCalibrationPage::loopCurrentTrimSendsTheMeasuredValue_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("measured");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("answer");

    // The measured value goes out as one single, and the operation text repeats it with four
    // decimals, so 19.987 appears as 19.9870.
    QTest::newRow("4 mA") << QStringLiteral("lowMeasuredCurrentEdit") << QStringLiteral("4.0123")
                          << QStringLiteral("校正 4 mA") << 45 << hex("408064C3")
                          << QStringLiteral("校正回路电流零点 · 实测 4.0123 mA") << QStringLiteral("CMD 45 成功 · 仪表返回 4.0123 mA");
    QTest::newRow("20 mA") << QStringLiteral("highMeasuredCurrentEdit") << QStringLiteral("19.987")
                           << QStringLiteral("校正 20 mA") << 46 << hex("419FE560")
                           << QStringLiteral("校正回路电流增益 · 实测 19.9870 mA")
                           << QStringLiteral("CMD 46 成功 · 仪表返回 19.9870 mA");
}

void TestCalibrationPage::loopCurrentTrimSendsTheMeasuredValue()
{
    QFETCH(QString, edit);
    QFETCH(QString, measured);
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QString, operation);
    QFETCH(QString, answer);

    page->findChild<FluentQt::LineEdit *>(edit)->setText(measured);
    QVERIFY(click(page.get(), button));
    // Both trims are high-risk writes confirmed by a typed code.
    QTRY_COMPARE(log->lastStatus(),
                 QStringLiteral("CMD %1 已执行；该高风险操作不存在可证明其效果的通用回读。").arg(command));
    QVERIFY2(dialogs->texts.value(0).contains(QStringLiteral("请输入确认码 CMD%1-0C1D2E：").arg(command)),
             qPrintable(dialogs->texts.value(0)));
    QCOMPARE(session->line.requestsOf(command).size(), 1);
    QCOMPARE(session->line.requestsOf(command).first().data.toHex(' '), payload.toHex(' '));
    // The TX line carries the operation together with the measured value.
    QCOMPARE(log->history.first(), QStringLiteral("TX CMD %1 · %2").arg(QString::number(command), operation));
    // The page's own reading of the answer comes first, then the controller's verdict replaces it.
    QCOMPARE(log->statuses.mid(log->statuses.size() - 2, 1), QStringList{answer});
}

void TestCalibrationPage::pvZeroIsConfirmedAndAcknowledged()
{
    QVERIFY(click(page.get(), QStringLiteral("设置当前过程为 PV 零点")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 43 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    // Command 43 has no payload, which the dialog shows as empty; initTestCase registered it with
    // length 0.
    QVERIFY(dialogs->texts.value(0).contains(QStringLiteral("请输入确认码 CMD43-0C1D2E：")));
    QVERIFY(dialogs->texts.value(0).contains(QStringLiteral("请求载荷：<空>")));
    QCOMPARE(session->line.requestsOf(43).size(), 1);
    // Success is logged for the acknowledgement before the final no-read-back status.
    QVERIFY(log->statuses.contains(QStringLiteral("CMD 43 执行成功")));
}

void TestCalibrationPage::pvRulesChainEnablesTheTrimButtons_data()
{
    // The support code enables the trim buttons as the rows show: 1 lower only, 2 upper only, 3
    // both, 0 neither.
    QTest::addColumn<int>("support");
    QTest::addColumn<bool>("low");
    QTest::addColumn<bool>("high");

    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("lower only") << 1 << true << false;
    QTest::newRow("upper only") << 2 << false << true;
    QTest::newRow("both") << 3 << true << true;
}

void TestCalibrationPage::pvRulesChainEnablesTheTrimButtons()
{
    QFETCH(int, support);
    QFETCH(bool, low);
    QFETCH(bool, high);

    // setUpRules waits for CMD 81's completion, so the button states are settled once it returns.
    QVERIFY(setUpRules(support));
    // Both are reads: no dialog, and command 81 asks about the variable that command 50 named.
    QVERIFY(dialogs->titles.isEmpty());
    QCOMPARE(session->line.requestsOf(50).size(), 1);
    QCOMPARE(session->line.requestsOf(81).size(), 1);
    QCOMPARE(session->line.requestsOf(81).first().data, QByteArray(1, '\0'));
    QCOMPARE(button(page.get(), QStringLiteral("校正低点"))->isEnabled(), low);
    QCOMPARE(button(page.get(), QStringLiteral("校正高点"))->isEnabled(), high);
    // The label repeats the support code, the unit and both allowed ranges from the answer.
    QCOMPARE(page->findChild<FluentQt::CaptionLabel *>(QStringLiteral("pvTrimRulesLabel"))->text(),
             QStringLiteral("仪表返回：支持码 %1 · 单位码 12 · 低点 0…10 · 高点 90…110").arg(support));
    // The completion of command 50 arrives while command 81 is pending and is not shown.
    QCOMPARE(log->statuses,
             QStringList({QStringLiteral("已发送 CMD 50，等待设备 ACK"), QStringLiteral("已发送 CMD 50，等待仪表响应"),
                          QStringLiteral("已发送 CMD 81，等待设备 ACK"), QStringLiteral("已发送 CMD 81，等待仪表响应"),
                          QStringLiteral("PV 校正规则读取成功"), QStringLiteral("CMD 81 读取完成。")}));
    // Exactly two TX lines, one per read; the 81 line names variable 0.
    QCOMPARE(log->history.filter(QStringLiteral("TX")),
             QStringList({QStringLiteral("TX CMD 50 · 读取 PV 实际设备变量码"),
                          QStringLiteral("TX CMD 81 · 读取 PV 设备变量 0 校正规则")}));
}

void TestCalibrationPage::pvTrimPointWritesCodeUnitAndValue_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("operation");

    // Seven bytes ending in the unit and the value as a single; between lower and upper only the
    // second byte differs.
    QTest::newRow("lower") << QStringLiteral("校正低点") << QStringLiteral("pvLowValueEdit") << QStringLiteral("0")
                           << hex("00010C00000000") << QStringLiteral("PV 低点校正 · 0");
    QTest::newRow("upper") << QStringLiteral("校正高点") << QStringLiteral("pvHighValueEdit") << QStringLiteral("100")
                           << hex("00020C42C80000") << QStringLiteral("PV 高点校正 · 100");
}

void TestCalibrationPage::pvTrimPointWritesCodeUnitAndValue()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QByteArray, payload);
    QFETCH(QString, operation);

    // Support code 3 enables both trim buttons.
    QVERIFY(setUpRules(3));
    auto *valueEdit = page->findChild<FluentQt::LineEdit *>(edit);
    // NaN is refused first, with a message naming the low or high value, and no command 82 is
    // sent.
    valueEdit->setText(QStringLiteral("nan"));
    QVERIFY(click(page.get(), button));
    QCOMPARE(log->lastStatus(), QStringLiteral("%1不是有效数值").arg(edit == QLatin1String("pvLowValueEdit")
                                                                      ? QStringLiteral("低点值")
                                                                      : QStringLiteral("高点值")));
    QVERIFY(session->line.requestsOf(82).isEmpty());

    // A valid value then passes the typed-code confirmation and is sent.
    valueEdit->setText(value);
    QVERIFY(click(page.get(), button));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 82 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    QVERIFY(dialogs->texts.value(0).contains(QStringLiteral("请输入确认码 CMD82-0C1D2E：")));
    QCOMPARE(session->line.requestsOf(82).first().data.toHex(' '), payload.toHex(' '));
    QVERIFY(log->history.contains(QStringLiteral("TX CMD 82 · %1").arg(operation)));
}

void TestCalibrationPage::pvTrimWarningIsShownAsWarning()
{
    QVERIFY(setUpRules(3));
    // Cleared after the rule reads, so the indices below refer only to the trim's statuses and
    // levels.
    log->clear();
    // Response code 14: the trim value was set to the nearest possible value.
    session->line.script(82, hex("0E00") + hex("00010C41200000"));
    // 12 lies outside the low point's 0…10 range, and the scripted answer carries response code
    // 14; the page must adopt the returned value and log a warning.
    page->findChild<FluentQt::LineEdit *>(QStringLiteral("pvLowValueEdit"))->setText(QStringLiteral("12"));
    QVERIFY(click(page.get(), QStringLiteral("校正低点")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 82 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    const QString warning = QStringLiteral("CMD 82 警告：%1，已采用仪表返回值").arg(describeResponseCode(14));
    const qsizetype at = log->statuses.indexOf(warning);
    QVERIFY2(at >= 0, qPrintable(log->statuses.join(u'|')));
    QCOMPARE(log->levels.at(at), FluentQt::InfoLevel::Warning);
    // The history keeps the raw answer, response code byte included.
    QCOMPARE(log->history.last(), QStringLiteral("RX CMD 82 · 0E 00 00 01 0C 41 20 00 00"));
}

void TestCalibrationPage::unusablePvRulesLeaveTheTrimLocked_data()
{
    QTest::addColumn<QByteArray>("cmd50");
    QTest::addColumn<QByteArray>("cmd81");
    QTest::addColumn<QString>("status");
    QTest::addColumn<FluentQt::InfoLevel>("level");
    // Whether command 81 is sent at all.
    QTest::addColumn<bool>("asksRules");

    // A PV variable code of 246 is refused as unusable, so command 81 is never sent and the status
    // is an error.
    QTest::newRow("PV is a variable without trim") << hex("F6010203") << QByteArray()
                                                   << QStringLiteral("CMD 50 返回的 PV 设备变量码 246 不可用于 CMD 81/82")
                                                   << FluentQt::InfoLevel::Error << false;
    // 22 of the 23 rule bytes: the acknowledgement itself succeeds, but the rules are incomplete
    // and the trim stays locked.
    QTest::newRow("short rules") << hex("00010203") << trimRules(3).left(22) << QStringLiteral("CMD 81 执行成功")
                                 << FluentQt::InfoLevel::Success << true;
}

void TestCalibrationPage::unusablePvRulesLeaveTheTrimLocked()
{
    QFETCH(QByteArray, cmd50);
    QFETCH(QByteArray, cmd81);
    QFETCH(QString, status);
    QFETCH(FluentQt::InfoLevel, level);
    QFETCH(bool, asksRules);

    session->line.scriptOk(50, cmd50);
    if (!cmd81.isEmpty())
        session->line.scriptOk(81, cmd81);
    QVERIFY(click(page.get(), QStringLiteral("读取 PV 校正规则")));
    // Which read completes last depends on whether 81 was sent.
    const QString done = asksRules ? QStringLiteral("CMD 81 读取完成。") : QStringLiteral("CMD 50 读取完成。");
    QTRY_COMPARE(log->lastStatus(), done);
    const qsizetype at = log->statuses.indexOf(status);
    QVERIFY2(at >= 0, qPrintable(log->statuses.join(u'|')));
    // The checked status is found by its text, and its level is read at the same index.
    QCOMPARE(log->levels.at(at), level);
    QCOMPARE(session->line.requestsOf(81).size(), asksRules ? 1 : 0);
    // In both cases the trim buttons stay disabled.
    QVERIFY(!button(page.get(), QStringLiteral("校正低点"))->isEnabled());
    QVERIFY(!button(page.get(), QStringLiteral("校正高点"))->isEnabled());
}

void TestCalibrationPage::profileChangeForgetsTheTrimRules()
{
    QVERIFY(setUpRules(3));
    QVERIFY(button(page.get(), QStringLiteral("校正低点"))->isEnabled());
    // Changing the polling address changes the device profile, and rules read for the previous
    // profile no longer apply.
    session->home->setPollingAddress(2);
    // Checked without waiting: the buttons are disabled as soon as the address is set.
    QVERIFY(!button(page.get(), QStringLiteral("校正低点"))->isEnabled());
    QVERIFY(!button(page.get(), QStringLiteral("校正高点"))->isEnabled());
}

void TestCalibrationPage::wrongCodeSendsNothing()
{
    // One character off from the expected code CMD40-0C1D2E.
    dialogs->typedCode = QStringLiteral("CMD40-0C1D2F");
    QVERIFY(click(page.get(), QStringLiteral("退出固定电流模式")));
    // The confirmation dialog is followed by a notice that the operation was blocked.
    QCOMPARE(dialogs->titles, QStringList({kHighRiskTitle, QStringLiteral("操作已阻止")}));
    QCOMPARE(dialogs->texts.last(), QStringLiteral("确认码不匹配，未发送命令。"));
    QCOMPARE(log->lastStatus(), QStringLiteral("用户取消或未通过操作确认，未发送命令。"));
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    // Nothing was sent.
    QVERIFY(session->line.requestsOf(40).isEmpty());
}

void TestCalibrationPage::busyPageRefusesAndTimesOut()
{
    // A silent device leaves command 50 pending.
    session->line.device.setSilent(true);
    QVERIFY(click(page.get(), QStringLiteral("读取 PV 校正规则")));
    // Checked without QTRY: the sending status is posted during the click itself.
    QCOMPARE(log->lastStatus(), QStringLiteral("已发送 CMD 50，等待仪表响应"));
    // A second press while a transaction is pending is refused with a warning naming the pending
    // command.
    QVERIFY(click(page.get(), QStringLiteral("读取 PV 校正规则")));
    QCOMPARE(log->lastStatus(), QStringLiteral("CMD 50 正在等待响应，请稍后再试"));
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Warning);
    // Any other button, even a high-risk one, is refused the same way, before its confirmation
    // dialog.
    QVERIFY(click(page.get(), QStringLiteral("先输出 4 mA")));
    QCOMPARE(log->lastStatus(), QStringLiteral("CMD 50 正在等待响应，请稍后再试"));
    QVERIFY(dialogs->titles.isEmpty());

    // Waits up to the hang guard for one transaction for the page's own timeout status, which must
    // be an error.
    QTRY_COMPARE_WITH_TIMEOUT(log->lastStatus(), QStringLiteral("等待 CMD 50 响应超时。"),
                              PagesTest::transactionsHangGuardMs(session->home.get(), 1, false));
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    // Idle again: the next press is sent.
    session->line.device.setSilent(false);
    // The same unusable variable code as in unusablePvRulesLeaveTheTrimLocked, so only CMD 50
    // runs, and its completion ends the read.
    session->line.scriptOk(50, hex("F6010203"));
    QVERIFY(click(page.get(), QStringLiteral("读取 PV 校正规则")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 50 读取完成。"));
}

void TestCalibrationPage::withoutSessionHostOnlyChecksAnswer()
{
    // No session host: presses that need the line do nothing and post no status.
    CalibrationPage alone(nullptr);
    alone.show();
    PageLog<CalibrationPage> aloneLog(&alone);
    for (const QString &text : {QStringLiteral("设置固定输出"), QStringLiteral("退出固定电流模式"),
                                QStringLiteral("校正 4 mA"), QStringLiteral("读取 PV 校正规则"),
                                QStringLiteral("设置当前过程为 PV 零点")})
        QVERIFY(click(&alone, text));
    QVERIFY(aloneLog.statuses.isEmpty());
    // 31 is above the 30 mA limit; the range check still runs without a host.
    alone.findChild<FluentQt::LineEdit *>(QStringLiteral("customCurrentEdit"))->setText(QStringLiteral("31"));
    QVERIFY(click(&alone, QStringLiteral("设置自定义输出")));
    QCOMPARE(aloneLog.statuses, QStringList{QStringLiteral("固定输出电流应在 0–30 mA 范围内")});
    // No dialog was shown, not even for the high-risk buttons.
    QVERIFY(dialogs->titles.isEmpty());
}

QTEST_MAIN(TestCalibrationPage)
#include "tst_calibrationpage.moc"
