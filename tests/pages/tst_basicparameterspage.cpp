/*
 * Drives the basic-parameters page against a simulated HART line and checks what it shows, sends
 * and logs. One Session, DialogOperator, page and PageLog are built in initTestCase and shared by
 * every test. init resets the polling address, brings back the device's HART 7 identity when a
 * test changed it, and clears recorded requests, dialogs and log lines. Each test scripts device
 * answers on session->line, sets widgets through setField and presses buttons with click. It then
 * compares widget texts read through fieldText, the requests the line recorded, the dialog titles
 * and texts, and the ordered statuses and history lines in the log.
 */
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/lineedit.h"
#include "hart/hartcommontables.h"
#include "hart/hartstatus.h"
#include "pages/basicparameterspage.h"
#include "tests/pages/instrumentpagebench.h"

#include <QLabel>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace InstrumentPageBench;

namespace {

// Turns a hex literal into raw bytes, so answers and payloads can be written as they travel on the
// line; QByteArray::fromHex skips any character that is not a hex digit.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Gives the four bytes of a float's single-precision bit pattern, most significant byte first.
// memcpy copies the bits without any numeric conversion, and qToBigEndian writes them into the
// zero-filled buffer.
QByteArray single(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(4, '\0');
    qToBigEndian(bits, bytes.data());
    return bytes;
}

// A command 15 answer: alarm 0, write protect 251 (none), reserved 250, analog channel flags 0.
QByteArray outputInformation(int transferFunction, int unit, float upper, float lower, float damping)
{
    // Every field is one byte except the three singles, so a full answer is 1 + 1 + 1 + 3×4 + 3 =
    // 18 bytes; the short row of the read test sends only 5.
    return QByteArray(1, '\0') + char(transferFunction) + char(unit) + single(upper) + single(lower) + single(damping)
           + char(251) + char(250) + char(0);
}

// Line edits give their text, combos "data|text", labels and badges their text.
QString fieldText(QWidget *page, const QString &name)
{
    // findChild searches recursively by object name. The casts are tried as line edit, then combo
    // box, then label; a missing name or any other type yields a '<no field …>' text, so a wrong
    // name shows up as a readable QCOMPARE mismatch rather than a null dereference.
    QObject *field = page->findChild<QObject *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    // A combo is rendered as current data and current text joined by '|', so rows check both the
    // stored code and what the user sees, e.g. '9|CMD 9'.
    if (auto *combo = qobject_cast<FluentQt::ComboBox *>(field))
        return combo->currentData().toString() + u'|' + combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(field))
        return label->text();
    return QStringLiteral("<no field %1>").arg(name);
}

// Applies a 'name=value' assignment to a line edit or a combo box; other widget types and unknown
// names are left untouched.
void setField(QWidget *page, const QString &assignment)
{
    // section(u'=', 1) keeps everything after the first '=', spaces included, so ' 16777215 '
    // reaches the page untrimmed and 'finalAssemblyEdit=' gives an empty text.
    const QString name = assignment.section(u'=', 0, 0);
    const QString value = assignment.section(u'=', 1);
    QObject *field = page->findChild<QObject *>(name);
    // Combos are chosen by item data converted to int, so 'unitCombo=7' selects the item whose
    // data is 7; if no item has it, findData returns -1 and the combo is left without a selection.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(value);
    else if (auto *combo = qobject_cast<FluentQt::ComboBox *>(field))
        combo->setCurrentIndex(combo->findData(value.toInt()));
}

// The operation texts of the read buttons.
QHash<int, QString> readOperations()
{
    // Maps each read command to the operation text its button logs. readAnswersFillTheFields
    // compares the operation part of the first history line against this map, and 105 is the only
    // one of these reads sent with a payload.
    return {{0, QStringLiteral("读取仪表标识")},    {12, QStringLiteral("读取设备信息")},
            {13, QStringLiteral("读取标记、描述符和日期")}, {14, QStringLiteral("读取 PV 传感器信息")},
            {15, QStringLiteral("读取仪表配置")},     {16, QStringLiteral("读取最终装配号")},
            {105, QStringLiteral("读取脉冲消息 0 配置")}};
}

} // namespace

// QTest runs the private slots in declaration order. The fixture members live across all tests, so
// anything a test changes carries over unless init puts it back.
class TestBasicParametersPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readAnswersFillTheFields_data();
    void readAnswersFillTheFields();
    void unknownUnitIsAddedOnce();
    void writesSendTheExactPayloads_data();
    void writesSendTheExactPayloads();
    void differingReadBackFailsTheWrite();
    void warningAcknowledgementIsVerifiedToo();
    void refusedInputSendsNothing_data();
    void refusedInputSendsNothing();
    void hart5DeviceGetsTheCompatibleBurstForms();
    void withoutSessionHostOnlyChecksAnswer();

private:
    // Simulated line and session host; the page is built on its home object.
    std::unique_ptr<Session> session;
    // Answers the confirmation dialogs and records their titles and texts; it is emptied in init.
    std::unique_ptr<DialogOperator> dialogs;
    std::unique_ptr<BasicParametersPage> page;
    // Collects the page's statuses, levels, history and frames; it holds a pointer to the page.
    std::unique_ptr<PageLog<BasicParametersPage>> log;
};

// Building the session host and the page takes seconds under the sanitizers: one of each serves
// every test, and init() puts back what a test may have changed.
void TestBasicParametersPage::initTestCase()
{
    session = std::make_unique<Session>();
    QVERIFY(session->start());
    // Identification finishes asynchronously; QTRY keeps the event loop running until it does or
    // VELMORIX_HANG_GUARD_MS runs out, so a silent line fails the run instead of hanging it.
    QTRY_VERIFY_WITH_TIMEOUT(session->identified(), VELMORIX_HANG_GUARD_MS);
    dialogs = std::make_unique<DialogOperator>();
    page = std::make_unique<BasicParametersPage>(session->home.get());
    page->resize(1200, 640);
    // Shown, so that clicks reach the buttons and refusedInputSendsNothing can ask the page's
    // window which widget has focus.
    page->show();
    // Created last because it takes the page pointer.
    log = std::make_unique<PageLog<BasicParametersPage>>(page.get());
}

void TestBasicParametersPage::init()
{
    // Every test assumes an identified device; this fails early if an earlier test lost the
    // session.
    QVERIFY(session->identified());
    // Polling address back to 0, because the command 6 row leaves the profile at 5.
    session->home->setPollingAddress(0);
    // Back to the device's own HART 7 identity after a test scripted another one.
    if (session->home->onlineDeviceIdentity().universalRevision != 7) {
        QVERIFY(click(page.get(), QStringLiteral("读取 CMD 0")));
        QTRY_COMPARE(int(session->home->onlineDeviceIdentity().universalRevision), 7);
        // Waits for revision 7 and also for a final status other than Info, so the CMD 0
        // transaction has ended before its log lines are cleared below and none spill into the
        // next test.
        QTRY_VERIFY(!log->statuses.isEmpty() && log->lastLevel() != FluentQt::InfoLevel::Info);
    }
    // Cleared after any CMD 0 read above, so each test sees only its own requests, dialogs and log
    // lines.
    session->line.requests.clear();
    dialogs->reset();
    log->clear();
}

void TestBasicParametersPage::cleanupTestCase()
{
    // Released in reverse order of dependence: the log points at the page, and the page was built
    // on session->home, so both go before the session.
    log.reset();
    page.reset();
    dialogs.reset();
    session.reset();
}

void TestBasicParametersPage::readAnswersFillTheFields_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload"); // empty: the device answers by itself
    QTest::addColumn<QStringList>("fields"); // "<unchanged>": what the field showed before
    // How many items the burst command combo gains; only a command that is not already listed adds
    // one.
    QTest::addColumn<int>("burstItemsAdded");

    // Passed to manufacturerText and deviceTypeText, so the expected identity text takes their
    // wording instead of copying it.
    const quint16 manufacturer = 0x6042;
    // No payload: the simulated device answers CMD 0 with its own identity, which also leaves
    // polling address 0 selected in the combo.
    QTest::newRow("identity HART 7")
        << QStringLiteral("读取 CMD 0") << 0 << QByteArray()
        << QStringList({QStringLiteral("identityLabel=厂商：%1 · 设备：%2 · HART 7 · 设备 ID 0x0C1D2E")
                            .arg(manufacturerText(manufacturer), deviceTypeText(manufacturer, 0xE2A7)),
                        QStringLiteral("pollingAddressCombo=0|0")})
        << 0;
    // A scripted identity with no manufacturer code; the label says none was returned and shows
    // the device type as a hex number.
    QTest::newRow("identity HART 5 without manufacturer field")
        << QStringLiteral("读取 CMD 0") << 0 << hex("FEE2A70505030928010C1D2E")
        << QStringList({QStringLiteral("identityLabel=厂商：未返回厂商代码 · 设备：扩展设备类型 0XE2A7 · HART 5 · 设备 ID 0x0C1D2E")})
        << 0;
    // 24 payload bytes whose decoded text must appear in the message edit.
    QTest::newRow("message") << QStringLiteral("读取 12") << 12 << hex("20530C3E05CF48C120820820820820820820820820820820")
                             << QStringList{QStringLiteral("messageEdit=HELLO WORLD")} << 0;
    // Command 13's answer is three parts in a row (tag, descriptor, date), each checked in its own
    // edit; a valid date appears as year-month-day with zero padding.
    QTest::newRow("tag, descriptor, date")
        << QStringLiteral("读取 13") << 13 << (hex("5011F1820820") + hex("18C3D7820820820820820820") + hex("05037C"))
        << QStringList({QStringLiteral("tagEdit=TAG1"), QStringLiteral("descriptorEdit=FLOW"),
                        QStringLiteral("dateEdit=2024-03-05")})
        << 0;
    // Same tag and descriptor, but a date that cannot exist; rather than rejecting the answer, the
    // page prints the three numbers without padding.
    QTest::newRow("impossible date shown as numbers")
        << QStringLiteral("读取 13") << 13 << (hex("5011F1820820") + hex("18C3D7820820820820820820") + hex("1F027C"))
        << QStringList{QStringLiteral("dateEdit=2024-2-31")} << 0;
    // Three bytes read most significant first: 0x123456 is 1193046.
    QTest::newRow("final assembly") << QStringLiteral("读取 16") << 16 << hex("123456")
                                    << QStringList{QStringLiteral("finalAssemblyEdit=1193046")} << 0;
    // Four leading bytes, then upper limit, lower limit and minimum span as singles. The first
    // three bytes give serial 0x010203 = 66051 and the fourth gives unit code 12; the info label
    // repeats both.
    QTest::newRow("sensor limits")
        << QStringLiteral("读取 CMD 14") << 14 << (hex("0102030C") + single(100) + single(-50) + single(2.5f))
        << QStringList({QStringLiteral("sensorUpperLimitEdit=100"), QStringLiteral("sensorLowerLimitEdit=-50"),
                        QStringLiteral("minimumSpanEdit=2.5"), QStringLiteral("sensorSerialEdit=66051"),
                        QStringLiteral("sensorInfoLabel=传感器序列号 66051 · 单位码 12")})
        << 0;
    // Combo and label texts are built from the same table helpers as the page output. Damping 0.4f
    // is not exactly 0.4, so its expected text is 0.40000001.
    QTest::newRow("output information")
        << QStringLiteral("读取 CMD 15") << 15 << outputInformation(1, 12, 250.5f, -0.125f, 0.4f)
        << QStringList({QStringLiteral("rangeUpperEdit=250.5"), QStringLiteral("rangeLowerEdit=-0.125"),
                        QStringLiteral("dampingEdit=0.40000001"), QStringLiteral("unitCombo=12|%1 · 代码 12").arg(unitCodeText(12)),
                        QStringLiteral("transferFunctionCombo=1|%1 · 1").arg(commonTableEntryText(QStringLiteral("3"), 1)),
                        QStringLiteral("rangeInfoLabel=报警 %1 · 写保护 %2 · 单位 %3")
                            .arg(commonTableEntryText(QStringLiteral("6"), 0), commonTableEntryText(QStringLiteral("7"), 251),
                                 unitCodeText(12))})
        << 0;
    // Five bytes, fewer than the 18 of a full answer. The read still completes, but every listed
    // field must keep the text it showed before the click.
    QTest::newRow("short output information leaves the fields")
        << QStringLiteral("读取 CMD 15") << 15 << hex("00010C42C8")
        << QStringList({QStringLiteral("rangeUpperEdit=<unchanged>"), QStringLiteral("unitCombo=<unchanged>"),
                        QStringLiteral("rangeInfoLabel=<unchanged>")})
        << 0;
    // The last two bytes hold command 0x012C = 300, which is not among the listed burst commands,
    // so the combo gains one item and selects it.
    QTest::newRow("burst running, 16-bit command")
        << QStringLiteral("读取状态") << 105 << hex("011F00000000000000000000012C")
        << QStringList({QStringLiteral("burstStateBadge=运行中 · CMD 300"), QStringLiteral("burstCommandCombo=300|CMD 300")})
        << 1;
    // Three bytes naming command 9, which is already listed, so no item is added.
    QTest::newRow("burst stopped, listed command")
        << QStringLiteral("读取状态") << 105 << hex("000900")
        << QStringList({QStringLiteral("burstStateBadge=已停止 · CMD 9"), QStringLiteral("burstCommandCombo=9|CMD 9")}) << 0;
    // One byte only: the badge shows the state without a command, and the combo keeps its
    // selection.
    QTest::newRow("burst answer without a command")
        << QStringLiteral("读取状态") << 105 << hex("01")
        << QStringList({QStringLiteral("burstStateBadge=运行中"), QStringLiteral("burstCommandCombo=<unchanged>")}) << 0;
}

void TestBasicParametersPage::readAnswersFillTheFields()
{
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, fields);
    QFETCH(int, burstItemsAdded);

    // Rows without a payload let the simulated device answer by itself.
    if (!payload.isEmpty())
        session->line.scriptOk(command, payload);
    auto *burstCombo = page->findChild<FluentQt::ComboBox *>(QStringLiteral("burstCommandCombo"));
    // Counted before the click, so the burstItemsAdded difference can be checked afterwards.
    const int burstItems = burstCombo->count();
    QStringList expected;
    // '<unchanged>' is replaced by the field's text before the click. Resolving it afterwards
    // would compare the field with itself and could never fail.
    for (const QString &field : std::as_const(fields)) {
        const QString name = field.section(u'=', 0, 0);
        const QString value = field.section(u'=', 1);
        expected.append(name + u'=' + (value == QLatin1String("<unchanged>") ? fieldText(page.get(), name) : value));
    }
    QVERIFY(click(page.get(), button));
    // The read-complete status is the last one the page posts for a read, so once it appears every
    // field has been filled.
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD %1 读取完成。").arg(command));

    QVERIFY(dialogs->titles.isEmpty());
    // Each line is rebuilt from the live widget in the same 'name=value' form, so a mismatch
    // prints the field name next to both values.
    for (const QString &field : std::as_const(expected))
        QCOMPARE(field.section(u'=', 0, 0) + u'=' + fieldText(page.get(), field.section(u'=', 0, 0)), field);
    QCOMPARE(burstCombo->count(), burstItems + burstItemsAdded);
    QVERIFY(log->statuses.contains(QStringLiteral("CMD %1 执行成功").arg(command)));
    // The handler's line and the decoder's line for the one acknowledgement.
    QCOMPARE(log->history.size(), 3);
    QVERIFY(log->history.at(0).startsWith(QStringLiteral("TX CMD %1 · ").arg(command)));
    // The data part is taken from the decoder's line, and the handler's line must carry it
    // exactly. With a scripted payload it ends in that payload as spaced upper-case hex, e.g. '12
    // 34 56' for the final assembly row.
    const QString data = log->history.at(2).section(QStringLiteral(" · "), 1);
    QCOMPARE(log->history.at(1), QStringLiteral("RX CMD %1 · %2").arg(QString::number(command), data));
    QCOMPARE(log->history.at(2), QStringLiteral("RX CMD %1 · %2").arg(QString::number(command), data));
    if (!payload.isEmpty())
        QVERIFY(data.endsWith(QString::fromLatin1(payload.toHex(' ').toUpper())));
    // The operation text from the TX line must head the first captured frame and must equal the
    // read button's entry in readOperations.
    const QString operation = log->history.at(0).section(QStringLiteral(" · "), 1);
    QVERIFY2(log->frames.value(0).startsWith(QStringLiteral("%1 · CMD %2\n").arg(operation, QString::number(command))),
             qPrintable(log->frames.value(0)));
    QCOMPARE(operation, readOperations().value(command));
    // Burst message 0 is asked for.
    QCOMPARE(session->line.requestsOf(command).first().data, command == 105 ? QByteArray(1, '\0') : QByteArray());
}

void TestBasicParametersPage::unknownUnitIsAddedOnce()
{
    auto *units = page->findChild<FluentQt::ComboBox *>(QStringLiteral("unitCombo"));
    const int listed = units->count();
    // 245 is none of the engineering units.
    QVERIFY(units->findData(245) < 0);
    // Two identical reads: the first adds an entry for code 245 and the second must reuse it, so
    // the count is listed + 1 both times.
    for (int round = 0; round < 2; ++round) {
        session->line.scriptOk(15, outputInformation(0, 245, 1, 0, 0));
        QVERIFY(click(page.get(), QStringLiteral("读取 CMD 15")));
        QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 15 读取完成。"));
        QCOMPARE(units->count(), listed + 1);
        QCOMPARE(units->currentData().toInt(), 245);
        // The added entry's text is just unitCodeText(245), while listed entries also carry ' · 代码
        // n', as the unit rows show.
        QCOMPARE(units->currentText(), unitCodeText(245));
    }
}

void TestBasicParametersPage::writesSendTheExactPayloads_data()
{
    // 'name=value' assignments applied with setField before the button is pressed.
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("readBack"); // -1: none, high-risk write confirmed with the code
    QTest::addColumn<QByteArray>("readBackAnswer"); // empty: the device answers by itself
    // Fields checked after the write; a read-back may have refilled them.
    QTest::addColumn<QStringList>("fieldsAfter");

    // Lower-case input: after the write and the command 12 read-back, the edit shows upper case.
    QTest::newRow("message") << QStringList{QStringLiteral("messageEdit=abc")} << QStringLiteral("写入 17") << 17
                             << hex("0420E0820820820820820820820820820820820820820820") << 12 << QByteArray()
                             << QStringList{QStringLiteral("messageEdit=ABC")};
    // Spaces around the date are trimmed before sending. 2155-12-31 is the latest accepted date,
    // next to the refused 2156 row.
    QTest::newRow("tag, descriptor, latest date")
        << QStringList({QStringLiteral("tagEdit=pt-101"), QStringLiteral("descriptorEdit=inlet"),
                        QStringLiteral("dateEdit= 2155-12-31 ")})
        << QStringLiteral("写入 18") << 18 << (hex("414B71C31820") + hex("24E305520820820820820820") + hex("1F0CFF")) << 13
        << QByteArray()
        << QStringList({QStringLiteral("tagEdit=PT-101"), QStringLiteral("descriptorEdit=INLET"),
                        QStringLiteral("dateEdit=2155-12-31")});
    // 16777215 = 0xFFFFFF, the largest value three bytes hold. The scripted read-back returns the
    // same bytes, so verification passes.
    QTest::newRow("largest final assembly") << QStringList{QStringLiteral("finalAssemblyEdit= 16777215 ")}
                                            << QStringLiteral("写入 19") << 19 << hex("FFFFFF") << 16 << hex("FFFFFF")
                                            << QStringList{QStringLiteral("finalAssemblyEdit=16777215")};
    // Damping goes out as one single; the command 15 read-back carries the same damping, so the
    // write verifies.
    QTest::newRow("damping") << QStringList{QStringLiteral("dampingEdit=2.5")} << QStringLiteral("写入阻尼") << 34
                             << hex("40200000") << 15 << outputInformation(0, 12, 100, 0, 2.5f)
                             << QStringList{QStringLiteral("dampingEdit=2.5")};
    // Zero damping is accepted; only negative values are refused.
    QTest::newRow("no damping") << QStringList{QStringLiteral("dampingEdit=0")} << QStringLiteral("写入阻尼") << 34
                                << hex("00000000") << 15 << outputInformation(0, 12, 100, 0, 0)
                                << QStringList{QStringLiteral("dampingEdit=0")};
    // Unit code, then upper and lower as singles: 1 + 4 + 4 = 9 bytes. The read-back refills every
    // range field, so damping shows the 1 from the scripted answer.
    QTest::newRow("range")
        << QStringList({QStringLiteral("unitCombo=12"), QStringLiteral("rangeUpperEdit=100"), QStringLiteral("rangeLowerEdit=0")})
        << QStringLiteral("写入量程") << 35 << hex("0C42C8000000000000") << 15 << outputInformation(0, 12, 100, 0, 1)
        << QStringList({QStringLiteral("rangeUpperEdit=100"), QStringLiteral("rangeLowerEdit=0"),
                        QStringLiteral("dampingEdit=1")});
    // One byte, the unit code; after the read-back the combo shows code 7 with its table text.
    QTest::newRow("unit") << QStringList{QStringLiteral("unitCombo=7")} << QStringLiteral("写入单位") << 44 << hex("07") << 15
                          << outputInformation(0, 7, 10, 0, 1)
                          << QStringList{QStringLiteral("unitCombo=7|%1 · 代码 7").arg(unitCodeText(7))};
    // Transfer function 1 as one byte; afterwards only the upper range, refilled by the read-back,
    // is checked.
    QTest::newRow("transfer function") << QStringList{QStringLiteral("transferFunctionCombo=1")}
                                       << QStringLiteral("写入特性") << 47 << hex("01") << 15
                                       << outputInformation(1, 12, 100, 0, 1)
                                       << QStringList{QStringLiteral("rangeUpperEdit=100")};
    // Address 4 and loop current mode 0 make two bytes. The scripted answer reports a different
    // address, and the page must show and store that value, not the 4 it sent.
    QTest::newRow("polling address") << QStringList({QStringLiteral("pollingAddressCombo=4"), QStringLiteral("loopCurrentModeCombo=0")})
                                     << QStringLiteral("写入 CMD 6") << 6 << hex("0400") << -1 << QByteArray()
                                     << QStringList({QStringLiteral("pollingAddressCombo=5|5"),
                                                     QStringLiteral("loopCurrentModeCombo=0|禁用回路电流 · 0")});
    // On the HART 7 device the burst command goes out as three bytes;
    // hart5DeviceGetsTheCompatibleBurstForms expects a single byte for the same command.
    QTest::newRow("burst command, HART 7") << QStringList{QStringLiteral("burstCommandCombo=9")}
                                           << QStringLiteral("设置脉冲命令") << 108 << hex("000900") << -1 << QByteArray()
                                           << QStringList{QStringLiteral("burstCommandCombo=9|CMD 9")};
    // Entering and leaving burst mode send two bytes here, against one byte for HART 5. Both are
    // high-risk writes with no read-back.
    QTest::newRow("burst on") << QStringList() << QStringLiteral("进入脉冲模式") << 109 << hex("0100") << -1 << QByteArray()
                              << QStringList{QStringLiteral("burstStateBadge=运行中")};
    // The badge follows the state just written, without any read of command 105.
    QTest::newRow("burst off") << QStringList() << QStringLiteral("退出脉冲模式") << 109 << hex("0000") << -1
                               << QByteArray() << QStringList{QStringLiteral("burstStateBadge=已停止")};
}

void TestBasicParametersPage::writesSendTheExactPayloads()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, button);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(int, readBack);
    QFETCH(QByteArray, readBackAnswer);
    QFETCH(QStringList, fieldsAfter);

    HartFieldDevice &device = session->line.device;
    if (command == 6) {
        // The answer carries the address with its top bits set; only the low six count.
        session->line.scriptOk(6, hex("8500"));
    } else if (command != 17 && command != 18) {
        // acceptWrite registers each remaining write with its payload length, so the simulated
        // device acknowledges it; commands 17 and 18 get no such call.
        device.acceptWrite(quint8(command), int(payload.size()));
    }
    // Only rows with a read-back answer script it; the rest leave the read to the simulated
    // device.
    if (!readBackAnswer.isEmpty())
        session->line.scriptOk(readBack, readBackAnswer);
    for (const QString &assignment : std::as_const(setup))
        setField(page.get(), assignment);

    QVERIFY(click(page.get(), button));
    // The first status above Info marks the end of the whole write, read-back included; QVERIFY2
    // prints every status when that level is not Success.
    QTRY_VERIFY(!log->levels.isEmpty() && log->lastLevel() != FluentQt::InfoLevel::Info);
    QVERIFY2(log->lastLevel() == FluentQt::InfoLevel::Success, qPrintable(log->statuses.join(u'|')));

    const QList<DeviceRequest> sent = session->line.requestsOf(command);
    // Exactly one request of the command: the page neither repeats nor retries it.
    QCOMPARE(sent.size(), 1);
    // Compared as spaced hex, so a mismatch shows the differing bytes.
    QCOMPARE(sent.first().data.toHex(' '), payload.toHex(' '));
    for (const QString &field : std::as_const(fieldsAfter))
        QCOMPARE(field.section(u'=', 0, 0) + u'=' + fieldText(page.get(), field.section(u'=', 0, 0)), field);

    // High-risk rows are confirmed by typing a code made of the command number and the device ID
    // shown in the identity label. They end with a status saying no generic read-back exists.
    if (readBack < 0) {
        QCOMPARE(dialogs->titles, QStringList{QStringLiteral("高风险 HART 操作")});
        QVERIFY(dialogs->texts.first().contains(QStringLiteral("请输入确认码 CMD%1-0C1D2E：").arg(command)));
        QCOMPARE(log->lastStatus(), QStringLiteral("CMD %1 已执行；该高风险操作不存在可证明其效果的通用回读。").arg(command));
        // Only the low six bits of the answer's 0x85 count, which gives 5; the session profile
        // must now hold that address.
        if (command == 6)
            QCOMPARE(session->home->deviceProfile().pollingAddress, 5);
        return;
    }
    // Other writes show a plain confirmation dialog and are followed by exactly one read-back
    // request.
    QCOMPARE(dialogs->titles, QStringList{QStringLiteral("确认 HART 写入")});
    QCOMPARE(session->line.requestsOf(readBack).size(), 1);
    // The acknowledgement's own reading is only a step: the read-back's verdict has the last word.
    const qsizetype acknowledged = log->statuses.indexOf(QStringLiteral("CMD %1 执行成功").arg(command));
    const qsizetype verifying = log->statuses.indexOf(
        QStringLiteral("CMD %1 ACK 已接受，正在执行独立回读 CMD %2").arg(QString::number(command), QString::number(readBack)));
    // The 'ACK accepted, reading back' status must come directly after the acknowledgement's
    // success, and the read-back's own success must come later still.
    QVERIFY2(acknowledged >= 0 && verifying == acknowledged + 1, qPrintable(log->statuses.join(u'|')));
    QVERIFY(log->statuses.indexOf(QStringLiteral("CMD %1 执行成功").arg(readBack)) > verifying);
    // The read-back is logged as separate TX VERIFY and RX VERIFY history lines, apart from the
    // write's own lines.
    QVERIFY(log->history.contains(QStringLiteral("TX VERIFY CMD %1 · 写后回读 CMD %1").arg(readBack)));
    QVERIFY(!log->history.filter(QStringLiteral("RX VERIFY CMD %1 · ").arg(readBack)).isEmpty());
}

void TestBasicParametersPage::differingReadBackFailsTheWrite()
{
    // 4660 = 0x1234, so the write's three-byte payload is 00 12 34, while the scripted read-back
    // returns 00 00 01; that difference must turn the write into an error.
    session->line.device.acceptWrite(19, 3);
    session->line.scriptOk(16, hex("000001"));
    setField(page.get(), QStringLiteral("finalAssemblyEdit=4660"));
    QVERIFY(click(page.get(), QStringLiteral("写入 19")));
    QTRY_COMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    QVERIFY2(log->lastStatus().startsWith(QStringLiteral("写后回读失败：")), qPrintable(log->lastStatus()));
    QCOMPARE(session->line.requestsOf(19).first().data, hex("001234"));
    const qsizetype acknowledged = log->statuses.indexOf(QStringLiteral("CMD 19 执行成功"));
    QVERIFY(acknowledged >= 0);
    // The failure follows the acknowledgement and the read-back step; it does not replace them.
    QCOMPARE(log->statuses.at(acknowledged + 1), QStringLiteral("CMD 19 ACK 已接受，正在执行独立回读 CMD 16"));
    // Nothing after the failure claims success, and the page is idle again.
    QVERIFY(!log->statuses.mid(acknowledged + 2).contains(QStringLiteral("CMD 16 执行成功")));
    // A normal read afterwards completes, which shows the failed verification left no transaction
    // pending.
    session->line.scriptOk(16, hex("000001"));
    QVERIFY(click(page.get(), QStringLiteral("读取 16")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 16 读取完成。"));
}

void TestBasicParametersPage::warningAcknowledgementIsVerifiedToo()
{
    // Response code 8 (updated with a warning) is an accepted answer to command 34.
    session->line.script(34, hex("0800") + single(0.5f));
    // script, not scriptOk, places response code 8 ahead of the command 34 answer. The command 15
    // read-back still reports damping 0.5, so the write ends in Success.
    session->line.scriptOk(15, outputInformation(0, 12, 100, 0, 0.5f));
    setField(page.get(), QStringLiteral("dampingEdit=0.5"));
    QVERIFY(click(page.get(), QStringLiteral("写入阻尼")));
    QTRY_VERIFY(!log->levels.isEmpty() && log->lastLevel() != FluentQt::InfoLevel::Info);
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Success);
    const QString warning = QStringLiteral("CMD 34 警告：%1，已采用仪表返回值").arg(describeResponseCode(8));
    // The warning is logged at Warning level and is directly followed by the read-back step, so a
    // warning acknowledgement is verified like a plain one.
    const qsizetype at = log->statuses.indexOf(warning);
    QVERIFY2(at >= 0, qPrintable(log->statuses.join(u'|')));
    QCOMPARE(log->levels.at(at), FluentQt::InfoLevel::Warning);
    QCOMPARE(log->statuses.at(at + 1), QStringLiteral("CMD 34 ACK 已接受，正在执行独立回读 CMD 15"));
    QCOMPARE(fieldText(page.get(), QStringLiteral("dampingEdit")), QStringLiteral("0.5"));
}

void TestBasicParametersPage::refusedInputSendsNothing_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    // The box that gets the keyboard back, its value selected.
    QTest::addColumn<QString>("refused");

    // Messages shared by several rows; each row expects this single status and nothing else.
    const QString assembly = QStringLiteral("装配号应为 0–16777215 的整数");
    const QString date = QStringLiteral("日期格式应为 YYYY-MM-DD，年份范围 1900–2155");
    const QString upperInvalid = QStringLiteral("量程上限不是有效数值");
    // 16777216 is one above the three-byte maximum.
    QTest::newRow("assembly too large") << QStringList{QStringLiteral("finalAssemblyEdit=16777216")} << QStringLiteral("写入 19") << assembly << QStringLiteral("finalAssemblyEdit");
    // Negative, non-numeric and empty input get the same message as an oversized number.
    QTest::newRow("assembly negative") << QStringList{QStringLiteral("finalAssemblyEdit=-1")} << QStringLiteral("写入 19") << assembly << QStringLiteral("finalAssemblyEdit");
    QTest::newRow("assembly text") << QStringList{QStringLiteral("finalAssemblyEdit=12a")} << QStringLiteral("写入 19") << assembly << QStringLiteral("finalAssemblyEdit");
    QTest::newRow("assembly empty") << QStringList{QStringLiteral("finalAssemblyEdit=")} << QStringLiteral("写入 19") << assembly << QStringLiteral("finalAssemblyEdit");
    QTest::newRow("year before 1900") << QStringList{QStringLiteral("dateEdit=1899-12-31")} << QStringLiteral("写入 18") << date << QStringLiteral("dateEdit");
    QTest::newRow("year after 2155") << QStringList{QStringLiteral("dateEdit=2156-01-01")} << QStringLiteral("写入 18") << date << QStringLiteral("dateEdit");
    // 2024 is a leap year, yet 30 February still does not exist; the date has to exist, not just
    // parse.
    QTest::newRow("no such day") << QStringList{QStringLiteral("dateEdit=2024-02-30")} << QStringLiteral("写入 18") << date << QStringLiteral("dateEdit");
    // Month and day need two digits each.
    QTest::newRow("short form") << QStringList{QStringLiteral("dateEdit=2024-2-3")} << QStringLiteral("写入 18") << date << QStringLiteral("dateEdit");
    // Both bounds are invalid, and the upper one is checked first, so its message and its box are
    // the ones expected.
    QTest::newRow("upper before lower")
        << QStringList({QStringLiteral("rangeUpperEdit=x"), QStringLiteral("rangeLowerEdit=y")}) << QStringLiteral("写入量程") << upperInvalid << QStringLiteral("rangeUpperEdit");
    QTest::newRow("lower invalid")
        << QStringList({QStringLiteral("rangeUpperEdit=100"), QStringLiteral("rangeLowerEdit=")}) << QStringLiteral("写入量程")
        << QStringLiteral("量程下限不是有效数值") << QStringLiteral("rangeLowerEdit");
    QTest::newRow("upper nan") << QStringList({QStringLiteral("rangeUpperEdit=nan"), QStringLiteral("rangeLowerEdit=0")})
                               << QStringLiteral("写入量程") << upperInvalid << QStringLiteral("rangeUpperEdit");
    // 1e39 is finite as a double but larger than the largest single, about 3.4e38, so it cannot be
    // sent and counts as invalid.
    QTest::newRow("upper beyond single precision")
        << QStringList({QStringLiteral("rangeUpperEdit=1e39"), QStringLiteral("rangeLowerEdit=0")}) << QStringLiteral("写入量程")
        << upperInvalid << QStringLiteral("rangeUpperEdit");
    // Infinity is 'not a valid number', while a finite negative value gets its own message.
    QTest::newRow("damping infinite") << QStringList{QStringLiteral("dampingEdit=inf")} << QStringLiteral("写入阻尼")
                                      << QStringLiteral("阻尼时间不是有效数值") << QStringLiteral("dampingEdit");
    QTest::newRow("damping negative") << QStringList{QStringLiteral("dampingEdit=-0.1")} << QStringLiteral("写入阻尼")
                                      << QStringLiteral("阻尼时间不能为负数") << QStringLiteral("dampingEdit");
}

void TestBasicParametersPage::refusedInputSendsNothing()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, button);
    QFETCH(QString, status);
    QFETCH(QString, refused);

    for (const QString &assignment : std::as_const(setup))
        setField(page.get(), assignment);
    // Request count taken before the click; a refused input must add none.
    const qsizetype requests = session->line.requests.size();
    QVERIFY(click(page.get(), button));
    // The whole status list is compared, so the refusal is the only status posted, with no sending
    // or waiting status.
    QCOMPARE(log->statuses, QStringList{status});
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    QVERIFY(dialogs->titles.isEmpty());
    QCOMPARE(session->line.requests.size(), requests);
    auto *box = page->findChild<QLineEdit *>(refused);
    QVERIFY(box);
    // The refused box holds focus with all its text selected, so typing replaces the bad value;
    // for an empty box both sides are empty.
    QCOMPARE(page->window()->focusWidget(), box);
    QCOMPARE(box->selectedText(), box->text());
}

void TestBasicParametersPage::hart5DeviceGetsTheCompatibleBurstForms()
{
    // A HART 5 identity, then a burst configuration that names a 16-bit command.
    session->line.scriptOk(0, hex("FEE2A70505030928010C1D2E"));
    QVERIFY(click(page.get(), QStringLiteral("读取 CMD 0")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 0 读取完成。"));
    // The scripted identity switches the session to revision 5; init reads CMD 0 again before the
    // next test.
    QCOMPARE(int(session->home->onlineDeviceIdentity().universalRevision), 5);

    HartFieldDevice &device = session->line.device;
    // The HART 5 forms are one byte each, so the simulated device is told to accept one-byte
    // writes of 108 and 109.
    device.acceptWrite(108, 1);
    device.acceptWrite(109, 1);
    setField(page.get(), QStringLiteral("burstCommandCombo=9"));
    QVERIFY(click(page.get(), QStringLiteral("设置脉冲命令")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 108 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    // Command 9 goes out as the single byte 09, not in the three-byte HART 7 form.
    QCOMPARE(session->line.requestsOf(108).last().data, hex("09"));
    QVERIFY(click(page.get(), QStringLiteral("进入脉冲模式")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 109 已执行；该高风险操作不存在可证明其效果的通用回读。"));
    QCOMPARE(session->line.requestsOf(109).last().data, hex("01"));

    // The same burst answer as the read row, naming command 300, which puts 300 in the combo.
    session->line.scriptOk(105, hex("011F00000000000000000000012C"));
    QVERIFY(click(page.get(), QStringLiteral("读取状态")));
    QTRY_COMPARE(log->lastStatus(), QStringLiteral("CMD 105 读取完成。"));
    QCOMPARE(fieldText(page.get(), QStringLiteral("burstCommandCombo")), QStringLiteral("300|CMD 300"));
    // Dialog count before the refused press; it must not grow.
    const int dialogsBefore = int(dialogs->titles.size());
    QVERIFY(click(page.get(), QStringLiteral("设置脉冲命令")));
    // One byte cannot carry command 300; cut to 0x2C it would set command 44.
    QCOMPARE(log->lastLevel(), FluentQt::InfoLevel::Error);
    QVERIFY2(log->lastStatus().contains(QStringLiteral("CMD 300")), qPrintable(log->lastStatus()));
    // Still only the one earlier 108 request, and no confirmation dialog appeared before the
    // refusal.
    QCOMPARE(session->line.requestsOf(108).size(), 1);
    QCOMPARE(dialogs->titles.size(), dialogsBefore);
}

void TestBasicParametersPage::withoutSessionHostOnlyChecksAnswer()
{
    // A page with no session host: buttons that need the line post nothing and send nothing.
    BasicParametersPage alone(nullptr);
    alone.show();
    PageLog<BasicParametersPage> aloneLog(&alone);
    for (const QString &text : {QStringLiteral("读取 CMD 14"), QStringLiteral("读取 CMD 15"), QStringLiteral("读取 CMD 0"),
                                QStringLiteral("写入单位"), QStringLiteral("写入特性"), QStringLiteral("写入 17"),
                                QStringLiteral("写入 CMD 6"), QStringLiteral("设置脉冲命令"), QStringLiteral("进入脉冲模式"),
                                QStringLiteral("读取状态")})
        QVERIFY(click(&alone, text));
    QVERIFY(aloneLog.statuses.isEmpty());
    // Input checks still run without a host, so a negative damping is refused with its usual
    // message.
    setField(&alone, QStringLiteral("dampingEdit=-1"));
    QVERIFY(click(&alone, QStringLiteral("写入阻尼")));
    QCOMPARE(aloneLog.statuses, QStringList{QStringLiteral("阻尼时间不能为负数")});
    // Factory reset and sensor backup stay disabled without a host.
    QVERIFY(!button(&alone, QStringLiteral("恢复出厂设置"))->isEnabled());
    QVERIFY(!button(&alone, QStringLiteral("备份传感器数据"))->isEnabled());
    // The shared DialogOperator recorded nothing; its lists were emptied in init.
    QVERIFY(dialogs->titles.isEmpty());
}

QTEST_MAIN(TestBasicParametersPage)
#include "tst_basicparameterspage.moc"
