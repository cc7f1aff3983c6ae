/*
 * Tests the behaviour that `InstrumentOperationPage` gives every hosted page, through `ProbePage`,
 * a subclass that exposes protected members and records handled frames. Pages built with a null
 * home page cover the status text, stamped history lines and number parsing. One `HomePage`,
 * created once for the whole run, gives each page an operation controller whose signals the tests
 * emit directly. Each table row pairs the page's pending operation id with a signal and that
 * signal's operation id, then states which status reaches the host and which id stays pending
 * afterwards.
 */
#include "fluentqt/widgets/lineedit.h"
#include "hart/hartframe.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"
#include "pages/instrumentoperationpage.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

// A hosted page reduced to the shared pattern, so that the rules about which controller signals
// reach the host can be driven one by one.
class ProbePage : public InstrumentOperationPage
{
public:
    explicit ProbePage(HomePage *homePage)
        : InstrumentOperationPage(homePage, nullptr)
    {
    }

    using InstrumentOperationPage::appendCommunicationHistory;
    using InstrumentOperationPage::operationController;
    using InstrumentOperationPage::pendingCommandNumber;
    using InstrumentOperationPage::pendingOperationId;
    using InstrumentOperationPage::readNumber;
    using InstrumentOperationPage::setCommunicationStatus;

    // Command number of each frame passed to `handleOperationFrame`, in arrival order.
    QList<int> handledFrames;

protected:
    // Keeps only the command number, so the tests compare plain lists of numbers.
    void handleOperationFrame(int commandNumber, const HartFrame &, bool) override { handledFrames.append(commandNumber); }
};

class TestInstrumentOperationPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void emptyStatusReadsReady();
    void historyLinesAreStamped();
    void readNumberTakesFiniteSingles_data();
    void readNumberTakesFiniteSingles();
    void controllerSignalsOfOtherOperationsAreIgnored_data();
    void controllerSignalsOfOtherOperationsAreIgnored();

private:
    // Shared by every row of the controller test; it is built in `initTestCase` and destroyed in
    // `cleanupTestCase` before the test object goes away.
    std::unique_ptr<HomePage> home;
};

void TestInstrumentOperationPage::initTestCase()
{
    home = std::make_unique<HomePage>();
}

void TestInstrumentOperationPage::cleanupTestCase()
{
    home.reset();
}

void TestInstrumentOperationPage::emptyStatusReadsReady()
{
    // A null home page is enough for status and history, which need no controller.
    ProbePage page(nullptr);
    QSignalSpy status(&page, &InstrumentOperationPage::communicationStatusChanged);
    // Empty text is replaced with "就绪", but the level passed in (Error here) is kept.
    page.setCommunicationStatus(QString(), FluentQt::InfoLevel::Error);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("就绪"));
    QCOMPARE(status.at(0).at(1).value<FluentQt::InfoLevel>(), FluentQt::InfoLevel::Error);
    // `QSignalSpy` can only carry the level argument if the type is registered with the meta-type
    // system.
    QVERIFY(QMetaType::fromName("FluentQt::InfoLevel").isValid());
}

void TestInstrumentOperationPage::historyLinesAreStamped()
{
    ProbePage page(nullptr);
    QSignalSpy history(&page, &InstrumentOperationPage::communicationHistoryAppended);
    page.appendCommunicationHistory(QStringLiteral("TX CMD 0 · 读取"));
    QCOMPARE(history.size(), 1);
    // Bracketed time with two-digit hours, minutes and seconds and three-digit milliseconds, one
    // space, then the text unchanged.
    static const QRegularExpression stamped(QStringLiteral("^\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\] TX CMD 0 · 读取$"));
    QVERIFY2(stamped.match(history.at(0).at(0).toString()).hasMatch(), qPrintable(history.at(0).at(0).toString()));
}

void TestInstrumentOperationPage::readNumberTakesFiniteSingles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    QTest::newRow("blanks around") << QStringLiteral("  12.5 ") << true << 12.5;
    QTest::newRow("exponent") << QStringLiteral("-1.5e3") << true << -1500.0;
    // 3.4e38 is still below the largest float, so it is accepted; 1e39 is above it and is
    // rejected, even though a double can hold it.
    QTest::newRow("largest single") << QStringLiteral("3.4e38") << true << 3.4e38;
    QTest::newRow("beyond single precision") << QStringLiteral("1e39") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("infinite") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("negative infinite") << QStringLiteral("-inf") << false << 0.0;
    // A comma is not taken as a decimal separator.
    QTest::newRow("decimal comma") << QStringLiteral("1,5") << false << 0.0;
    QTest::newRow("empty") << QString() << false << 0.0;
}

void TestInstrumentOperationPage::readNumberTakesFiniteSingles()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);

    ProbePage page(nullptr);
    QSignalSpy status(&page, &InstrumentOperationPage::communicationStatusChanged);
    FluentQt::LineEdit edit(text);
    // The -7 sentinel shows that a rejected read leaves the output untouched.
    double read = -7;
    QCOMPARE(page.readNumber(&edit, &read, QStringLiteral("量程上限")), accepted);
    QCOMPARE(read, accepted ? value : -7.0);
    // Each rejection reports exactly one status, built from the field label plus "不是有效数值"; an
    // accepted read reports none.
    QCOMPARE(status.size(), accepted ? 0 : 1);
    if (!accepted)
        QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("量程上限不是有效数值"));
    // A null edit is rejected outright.
    QVERIFY(!page.readNumber(nullptr, &read, QStringLiteral("阻尼时间")));
}

void TestInstrumentOperationPage::controllerSignalsOfOtherOperationsAreIgnored_data()
{
    QTest::addColumn<quint64>("pending"); // the page's own operation, 0 for none
    QTest::addColumn<QString>("signal");
    QTest::addColumn<quint64>("operation");
    QTest::addColumn<QString>("shown"); // empty: nothing reaches the host
    QTest::addColumn<quint64>("pendingAfter");

    // Progress reaches the host only for the page's own operation. Completion and failure also
    // pass through when nothing is pending (0), and afterwards leave 0 pending. A frame never
    // shows a status, but the own operation's final frame clears the pending id.
    QTest::newRow("progress of the own operation") << quint64(3) << QStringLiteral("status") << quint64(3) << QStringLiteral("进行中") << quint64(3);
    QTest::newRow("progress of another") << quint64(3) << QStringLiteral("status") << quint64(4) << QString() << quint64(3);
    QTest::newRow("completion of the own operation") << quint64(3) << QStringLiteral("completed") << quint64(3) << QStringLiteral("完成") << quint64(0);
    QTest::newRow("completion while idle") << quint64(0) << QStringLiteral("completed") << quint64(9) << QStringLiteral("完成") << quint64(0);
    QTest::newRow("completion of another") << quint64(3) << QStringLiteral("completed") << quint64(4) << QString() << quint64(3);
    QTest::newRow("failure of the own operation") << quint64(3) << QStringLiteral("failed") << quint64(3) << QStringLiteral("失败") << quint64(0);
    QTest::newRow("failure while idle") << quint64(0) << QStringLiteral("failed") << quint64(9) << QStringLiteral("失败") << quint64(0);
    QTest::newRow("failure of another") << quint64(3) << QStringLiteral("failed") << quint64(4) << QString() << quint64(3);
    QTest::newRow("frame of another") << quint64(3) << QStringLiteral("frame") << quint64(4) << QString() << quint64(3);
    QTest::newRow("final frame of the own operation") << quint64(3) << QStringLiteral("frame") << quint64(3) << QString() << quint64(0);
}

void TestInstrumentOperationPage::controllerSignalsOfOtherOperationsAreIgnored()
{
    QFETCH(quint64, pending);
    QFETCH(QString, signal);
    QFETCH(quint64, operation);
    QFETCH(QString, shown);
    QFETCH(quint64, pendingAfter);

    ProbePage page(home.get());
    QVERIFY(page.operationController);
    // Setting command 15 first lets the test see whether a signal overwrote it or reset it to -1.
    page.pendingOperationId = pending;
    page.pendingCommandNumber = 15;
    QSignalSpy status(&page, &InstrumentOperationPage::communicationStatusChanged);
    HartOperationController *controller = page.operationController;
    // The emitted text is `shown` when the row expects one; otherwise it is a default that must
    // never reach the status spy.
    if (signal == QLatin1String("status"))
        emit controller->operationStatusChanged(operation, shown.isEmpty() ? QStringLiteral("进行中") : shown);
    else if (signal == QLatin1String("completed"))
        emit controller->operationCompleted(operation, shown.isEmpty() ? QStringLiteral("完成") : shown);
    else if (signal == QLatin1String("failed"))
        emit controller->operationFailed(operation, 15, shown.isEmpty() ? QStringLiteral("失败") : shown);
    else
        emit controller->operationFrameReceived(operation, 16, HartFrame(), false, true);

    QCOMPARE(status.size(), shown.isEmpty() ? 0 : 1);
    if (!shown.isEmpty())
        QCOMPARE(status.at(0).at(0).toString(), shown);
    QCOMPARE(page.pendingOperationId, pendingAfter);
    // "Own" requires a frame whose id matches the pending id; a frame for id 4 while 3 is pending
    // is dropped.
    const bool ownFrame = signal == QLatin1String("frame") && operation == pending;
    QCOMPARE(page.handledFrames, ownFrame ? QList<int>{16} : QList<int>());
    // A failure leaves the page without a recorded command; a frame records its own.
    if (signal == QLatin1String("failed") && !shown.isEmpty())
        QCOMPARE(page.pendingCommandNumber, -1);
    else if (ownFrame)
        QCOMPARE(page.pendingCommandNumber, 16);
    else
        QCOMPARE(page.pendingCommandNumber, 15);
}

QTEST_MAIN(TestInstrumentOperationPage)
#include "tst_instrumentoperationpage.moc"
