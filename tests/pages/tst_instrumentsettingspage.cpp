/*
 * Drives InstrumentSettingsPage through Qt Test, with HostView finding its child widgets by object
 * name and the InstrumentPageBench Session and HomePage providing either no session host, an
 * unstarted home or a started serial session to a simulated device. The cases check the shared
 * connection and status badges, the segmented switch that moves the page stack between calibration
 * (index 0) and basic parameters (index 1), and the shared frame and history views that both pages
 * write into. Cases that talk to the device wait for session.identified() under
 * VELMORIX_HANG_GUARD_MS before building the page. Teardown cases destroy the session host or the
 * page first and check what remains.
 */
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/window/segmentedwidget.h"
#include "pages/basicparameterspage.h"
#include "pages/calibrationpage.h"
#include "pages/instrumentoperationpage.h"
#include "pages/instrumentsettingspage.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/pages/instrumentpagebench.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

using namespace InstrumentPageBench;

namespace {

// Looks up the host's children once, by object name. findChild returns null when no child matches,
// and the tests dereference these pointers without checking, so each name here must match the name
// the page sets.
struct HostView
{
    FluentQt::InfoBadge *connection = nullptr;
    FluentQt::InfoBadge *status = nullptr;
    FluentQt::SegmentedWidget *sections = nullptr;
    FluentQt::PlainTextEdit *frame = nullptr;
    FluentQt::PlainTextEdit *history = nullptr;
    QStackedWidget *stack = nullptr;

    explicit HostView(QWidget *host)
        : connection(host->findChild<FluentQt::InfoBadge *>(QStringLiteral("connectionBadge")))
        , status(host->findChild<FluentQt::InfoBadge *>(QStringLiteral("statusBadge")))
        , sections(host->findChild<FluentQt::SegmentedWidget *>(QStringLiteral("sectionSwitch")))
        , frame(host->findChild<FluentQt::PlainTextEdit *>(QStringLiteral("frameView")))
        , history(host->findChild<FluentQt::PlainTextEdit *>(QStringLiteral("historyView")))
        , stack(host->findChild<QStackedWidget *>(QStringLiteral("pageStack")))
    {
    }
};

} // namespace

class TestInstrumentSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void startsReadyWithTheConnectionShown();
    void connectionBadgeFollowsLinkAndProfile();
    void segmentsSwitchOnlyThePage();
    void sharedCardShowsBothPages();
    void longStatusLeavesTheHistoryItsShare();
    void refusalWithoutLinkIsShown();
    void sessionHostMayGoFirst();
    void closingThePageEndsItsWrite();
    void snapshots();
};

// A null session host is enough to build the page. It must still show the disconnected warning and
// the ready status, have empty read-only views, select the calibration segment and keep the basic
// page at stack index 1.
void TestInstrumentSettingsPage::startsReadyWithTheConnectionShown()
{
    InstrumentSettingsPage host(nullptr);
    HostView view(&host);
    QCOMPARE(view.connection->text(), QStringLiteral("未连接 · 请先返回通用设备页连接"));
    QCOMPARE(view.connection->level(), FluentQt::InfoLevel::Warning);
    QCOMPARE(view.status->text(), QStringLiteral("就绪"));
    QCOMPARE(view.status->level(), FluentQt::InfoLevel::Info);
    QVERIFY(view.frame->toPlainText().isEmpty());
    QVERIFY(view.history->toPlainText().isEmpty());
    QVERIFY(view.frame->isReadOnly() && view.history->isReadOnly());
    QCOMPARE(view.sections->currentItem(), QStringLiteral("calibration"));
    QVERIFY(qobject_cast<CalibrationPage *>(view.stack->currentWidget()));
    QVERIFY(qobject_cast<BasicParametersPage *>(view.stack->widget(1)));
}

// closedHost sits over a HomePage that never started, so it must report Warning. The started
// session must then show Success with the port name and address 0.
void TestInstrumentSettingsPage::connectionBadgeFollowsLinkAndProfile()
{
    Session session;
    HomePage home;
    InstrumentSettingsPage closedHost(&home);
    QCOMPARE(HostView(&closedHost).connection->level(), FluentQt::InfoLevel::Warning);

    QVERIFY(session.start());
    InstrumentSettingsPage host(session.home.get());
    HostView view(&host);
    // The serial port names the pseudo-terminal without its /dev/ prefix.
    const QString path = session.home->transport()->portName();
    QVERIFY(session.line.device.slavePath().endsWith(path));
    // QTRY waits because the connected state can arrive through events after start().
    QTRY_COMPARE(view.connection->text(), QStringLiteral("已连接 · %1 · 地址 0").arg(path));
    QCOMPARE(view.connection->level(), FluentQt::InfoLevel::Success);

    // A plain QCOMPARE follows, so the badge must follow a polling address change before this call
    // returns.
    session.home->setPollingAddress(7);
    QCOMPARE(view.connection->text(), QStringLiteral("已连接 · %1 · 地址 7").arg(path));

    // Closing the controller must return the badge to the disconnected warning, again without
    // waiting.
    qobject_cast<SerialController *>(session.home->transport())->close();
    QCOMPARE(view.connection->text(), QStringLiteral("未连接 · 请先返回通用设备页连接"));
    QCOMPARE(view.connection->level(), FluentQt::InfoLevel::Warning);
}

void TestInstrumentSettingsPage::segmentsSwitchOnlyThePage()
{
    // The host is sized and shown so that mouseClick lands on visible pivot items.
    InstrumentSettingsPage host(nullptr);
    host.resize(1200, 900);
    host.show();
    HostView view(&host);
    QSignalSpy switched(view.sections, &FluentQt::Pivot::currentItemChanged);
    QTest::mouseClick(view.sections->item(QStringLiteral("basic")), Qt::LeftButton);
    // One click must emit currentItemChanged exactly once.
    QCOMPARE(switched.size(), 1);
    QCOMPARE(view.stack->currentIndex(), 1);
    QTest::mouseClick(view.sections->item(QStringLiteral("calibration")), Qt::LeftButton);
    QCOMPARE(view.stack->currentIndex(), 0);
    // Any other key shows the calibration page.
    emit view.sections->currentItemChanged(QStringLiteral("other"));
    QCOMPARE(view.stack->currentIndex(), 0);
}

void TestInstrumentSettingsPage::sharedCardShowsBothPages()
{
    Session session;
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(session.identified(), VELMORIX_HANG_GUARD_MS);
    // The answer to command 50 is scripted before the page exists, so the first read below gets
    // it.
    session.line.scriptOk(50, QByteArray::fromHex("F6010203"));
    DialogOperator dialogs;
    InstrumentSettingsPage host(session.home.get());
    host.resize(1200, 900);
    host.show();
    HostView view(&host);

    // A read on the calibration page, then one on the basic page while the first page is hidden.
    QVERIFY(click(view.stack->widget(0), QStringLiteral("读取 PV 校正规则")));
    QTRY_COMPARE(view.status->text(), QStringLiteral("CMD 50 读取完成。"));
    QCOMPARE(view.status->level(), FluentQt::InfoLevel::Success);
    QVERIFY(view.frame->toPlainText().startsWith(QStringLiteral("读取 PV 实际设备变量码 · CMD 50\n")));

    QTest::mouseClick(view.sections->item(QStringLiteral("basic")), Qt::LeftButton);
    QVERIFY(click(view.stack->widget(1), QStringLiteral("读取 13")));
    QTRY_COMPARE(view.status->text(), QStringLiteral("CMD 13 读取完成。"));
    const QString frame = view.frame->toPlainText();
    QVERIFY2(frame.startsWith(QStringLiteral("读取标记、描述符和日期 · CMD 13\n")), qPrintable(frame));
    // The frame line is the request as it went out: preambles, a long-frame delimiter, command 13.
    QVERIFY(frame.section(u'\n', 1).startsWith(QStringLiteral("FF FF FF FF FF 82 ")));

    // Each history line must start with a "[hh:mm:ss.zzz] " stamp. The stamp is stripped before
    // comparing, so timing never affects the result. For example, "[12:03:04.567] TX CMD 50 · …"
    // becomes "TX CMD 50 · …".
    const QStringList lines = view.history->toPlainText().split(u'\n');
    QStringList unstamped;
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\] "));
    for (const QString &line : lines) {
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
        unstamped.append(line.section(QStringLiteral("] "), 1));
    }
    // The calibration page writes one RX line per answer, the basic parameters page two.
    QCOMPARE(unstamped.size(), 5);
    QCOMPARE(unstamped.at(0), QStringLiteral("TX CMD 50 · 读取 PV 实际设备变量码"));
    // The RX line lists two 00 bytes followed by the scripted answer bytes.
    QCOMPARE(unstamped.at(1), QStringLiteral("RX CMD 50 · 00 00 F6 01 02 03"));
    QCOMPARE(unstamped.at(2), QStringLiteral("TX CMD 13 · 读取标记、描述符和日期"));
    QVERIFY(unstamped.at(3).startsWith(QStringLiteral("RX CMD 13 · 00 ")));
    // The basic page's two RX lines for CMD 13 must be identical.
    QCOMPARE(unstamped.at(4), unstamped.at(3));
}

void TestInstrumentSettingsPage::longStatusLeavesTheHistoryItsShare()
{
    // Checks layout only, so no session is needed. The host must be exposed so that widths are
    // real.
    InstrumentSettingsPage host(nullptr);
    host.resize(1200, 900);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    HostView view(&host);
    auto *calibration = qobject_cast<InstrumentOperationPage *>(view.stack->widget(0));
    QVERIFY(calibration);
    // Emitting the page's own status signal feeds the host's status card without any device. This
    // short message sets the baseline history width.
    emit calibration->communicationStatusChanged(QStringLiteral("CMD 40 执行成功"), FluentQt::InfoLevel::Success);
    QTRY_VERIFY(view.history->width() > 0);
    const int historyWidth = view.history->width();

    // A read-back mismatch names both values in full.
    const QString mismatch = QStringLiteral("写后回读失败：CMD 12 回读值与写入值不一致：期望 %1，实际 %2。")
                                 .arg(QStringLiteral("4C 50 CF 38 48 16 25 32 54 82 08 20").repeated(2),
                                      QStringLiteral("4C F3 45 50 82 4E 1E 01 4C 4C 58 20").repeated(2));
    // An overlong error must not take width from the history view. The history width must stay
    // unchanged and the badge's right edge must stay left of the history. The full text is kept in
    // both the text and the tooltip.
    emit calibration->communicationStatusChanged(mismatch, FluentQt::InfoLevel::Error);
    QCOMPARE(view.status->text(), mismatch);
    // Lets the relayout run before QTRY polls the width.
    QCoreApplication::processEvents();
    QTRY_COMPARE(view.history->width(), historyWidth);
    QVERIFY(view.status->geometry().right() < view.history->geometry().left());
    QCOMPARE(view.status->toolTip(), mismatch);
}

void TestInstrumentSettingsPage::refusalWithoutLinkIsShown()
{
    // The HomePage was never started, so no link exists.
    HomePage home;
    InstrumentSettingsPage host(&home);
    HostView view(&host);
    QVERIFY(click(view.stack->widget(0), QStringLiteral("读取 PV 校正规则")));
    // The session host's reason (no frame can be built or sent yet) reaches the shared card.
    QVERIFY(view.status->text().contains(QStringLiteral("CMD 50")));
    QCOMPARE(view.status->level(), FluentQt::InfoLevel::Error);
    // An empty history shows that nothing was sent, because history lines are written only for
    // frames that go out.
    QVERIFY(view.history->toPlainText().isEmpty());
}

void TestInstrumentSettingsPage::sessionHostMayGoFirst()
{
    auto session = std::make_unique<Session>();
    QVERIFY(session->start());
    QTRY_VERIFY_WITH_TIMEOUT(session->identified(), VELMORIX_HANG_GUARD_MS);
    // With the device silent, CMD 14 stays pending, as the "sent, waiting" status below shows.
    session->line.device.setSilent(true);
    InstrumentSettingsPage host(session->home.get());
    HostView view(&host);
    QVERIFY(click(view.stack->widget(1), QStringLiteral("读取 CMD 14")));
    QCOMPARE(view.status->text(), QStringLiteral("已发送 CMD 14，等待仪表响应"));

    // The main window tears the session host down first; the pages keep only guarded links.
    session->home.reset();
    QCOMPARE(view.connection->text(), QStringLiteral("未连接 · 请先返回通用设备页连接"));
    const QString status = view.status->text();
    for (const QString &text : {QStringLiteral("读取 CMD 14"), QStringLiteral("写入 17"), QStringLiteral("设置脉冲命令")})
        QVERIFY(click(view.stack->widget(1), text));
    QVERIFY(click(view.stack->widget(0), QStringLiteral("读取 PV 校正规则")));
    QCOMPARE(view.status->text(), status);
}

void TestInstrumentSettingsPage::closingThePageEndsItsWrite()
{
    Session session;
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(session.identified(), VELMORIX_HANG_GUARD_MS);
    DialogOperator dialogs;
    // The host is held in a unique_ptr so it can be destroyed partway through while the session
    // stays alive.
    auto host = std::make_unique<InstrumentSettingsPage>(session.home.get());
    HostView view(host.get());
    // The write goes out under the exclusive lease and the device never answers it.
    session.line.device.setSilent(true);
    // The edit is filled so that "写入 19" has a value to send.
    view.stack->widget(1)->findChild<QLineEdit *>(QStringLiteral("finalAssemblyEdit"))->setText(QStringLiteral("7"));
    QVERIFY(click(view.stack->widget(1), QStringLiteral("写入 19")));
    QCOMPARE(view.status->text(), QStringLiteral("已发送 CMD 19，等待仪表响应"));
    QString error;
    // While the pending write holds the session, another owner is refused and gets lease 0.
    QCOMPARE(session.home->beginExclusiveOperation(QStringLiteral("其他页面"), &error), quint64(0));

    host.reset();
    // Its transaction was cancelled and its lease given back: another owner gets the session.
    const quint64 lease = session.home->beginExclusiveOperation(QStringLiteral("其他页面"), &error);
    QVERIFY2(lease != 0, qPrintable(error));
    // The new lease must also be returned, so the session ends the test unheld.
    QVERIFY(session.home->endExclusiveOperation(lease));
}

void TestInstrumentSettingsPage::snapshots()
{
    Session session;
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(session.identified(), VELMORIX_HANG_GUARD_MS);
    InstrumentSettingsPage host(session.home.get());
    host.resize(1280, 900);
    host.show();
    HostView view(&host);
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The first snapshot shows the calibration section before any exchange.
    WidgetPaintCheck::saveThemeSnapshots(&host, QStringLiteral("instrument-settings-calibration"));
    QTest::mouseClick(view.sections->item(QStringLiteral("basic")), Qt::LeftButton);
    QVERIFY(click(view.stack->widget(1), QStringLiteral("读取 CMD 0")));
    // The second snapshot is taken only after CMD 0 completes, so it includes the read result in
    // the frame and history.
    QTRY_COMPARE(view.status->text(), QStringLiteral("CMD 0 读取完成。"));
    WidgetPaintCheck::saveThemeSnapshots(&host, QStringLiteral("instrument-settings-basic"));
    QVERIFY(!host.grab().isNull());
}

QTEST_MAIN(TestInstrumentSettingsPage)
#include "tst_instrumentsettingspage.moc"
