/*
 * Tests a device page that parses its DD package only once it is first shown, covering the
 * placeholder texts, a single build, failure with retry, renaming, and opening off the window
 * thread with cancellation when the page is destroyed. The test access replaces the page's control
 * factory with one that makes HoldingControl. That control counts the thread each stage runs on in
 * a shared OpeningProbe and blocks the worker on a semaphore in one chosen stage. The test polls
 * the probe's atomics from the window thread, then either releases the semaphore so the opening
 * goes on, or deletes the page so the hold sees a cancel. initTestCase must run first, since it
 * isolates the library home and makes the package the other tests open.
 */
#include "app/lazyddworkspacepage.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/indeterminateprogressring.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "workspace/dddevicepage.h"

#include <QAbstractButton>
#include <QLayout>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

// The opening of a workspace as its control sees it. The page owns the control and destroys it
// with the opening; the test keeps this.
struct OpeningProbe
{
    // Counts holds entered on a worker; the tests wait for 1, and for 2 after a retry starts a
    // second opening.
    std::atomic<int> holds{0};
    // True only while a worker sits inside the wait loop of hold().
    std::atomic<bool> held{false};
    // Stage entries per thread; the tests require the window-thread count to stay 0.
    std::atomic<int> stagesOnWindowThread{0};
    std::atomic<int> stagesOnWorker{0};
    // Set when a hold ends because a cancel was requested rather than a release.
    std::atomic<bool> sawCancel{false};
    // Set by the control's destructor, so the test can see that destroying the page also freed its
    // control.
    std::atomic<bool> controlGone{false};
    // Each release() lets exactly one held wait end.
    QSemaphore release;
};

// Holds the opening in one stage (the hashing as it begins, the others once they report bytes or
// files done) until the test releases it or a cancel comes. On the window's thread it never holds:
// nothing there could release it.
class HoldingControl : public DdImportControl
{
public:
    HoldingControl(std::shared_ptr<OpeningProbe> probe, Stage holdIn)
        : m_probe(std::move(probe))
        , m_holdIn(holdIn)
    {
    }
    // Runs on whichever thread the page frees the control on; the flag is atomic so the window
    // thread can read it.
    ~HoldingControl() override { m_probe->controlGone = true; }

    void enterStage(Stage stage) override
    {
        // The base class records the stage first, so stage() already names it when progress
        // arrives.
        DdImportControl::enterStage(stage);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_probe->stagesOnWindowThread;
        else
            ++m_probe->stagesOnWorker;
        // Only hashing holds on entry. The other stages hold in setProgress once done > 0, that
        // is, after they have really started work.
        if (stage == m_holdIn && stage == Stage::Hashing)
            hold();
    }
    void setProgress(qint64 done, qint64 total) override
    {
        DdImportControl::setProgress(done, total);
        // m_heldOnce limits a control to one hold: setProgress(4096, total) in the held stage
        // blocks, and later calls pass straight through.
        if (stage() == m_holdIn && done > 0 && !m_heldOnce)
            hold();
    }

private:
    void hold()
    {
        // Set before the thread check, so a call on the window thread also uses up the single
        // hold.
        m_heldOnce = true;
        // Blocking here would stop the event loop that the test needs in order to call release().
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        m_probe->held = true;
        ++m_probe->holds;
        // tryAcquire waits 10 ms at a time, so a cancel request ends the wait even if nothing is
        // ever released.
        while (!m_probe->release.tryAcquire(1, 10)) {
            if (isCancelRequested()) {
                m_probe->sawCancel = true;
                break;
            }
        }
        // Cleared whether the wait ended by release or by cancel.
        m_probe->held = false;
    }

    const std::shared_ptr<OpeningProbe> m_probe;
    const Stage m_holdIn;
    bool m_heldOnce = false;
};

// Gives the page's openings a control the test watches.
class LazyDdWorkspacePageTestAccess
{
public:
    static void hold(LazyDdWorkspacePage &page, const std::shared_ptr<OpeningProbe> &probe,
                     DdImportControl::Stage stage)
    {
        // Each opening gets a new HoldingControl, including one a retry starts, and every one
        // shares this probe; that is why holds can reach 2.
        page.makeControl = [probe, stage] { return std::make_unique<HoldingControl>(probe, stage); };
    }
};

// Lets QTest data columns and QFETCH carry a Stage value.
Q_DECLARE_METATYPE(DdImportControl::Stage)

// The device page that parses its DD package only when first shown, with its failure and retry.
class TestLazyDdWorkspacePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitsUntilShown();
    void buildsOnceOnShow();
    void failureThenRetry();
    void showAgainRetries();
    void renameKeepsState();
    void opensOffTheWindowThread_data();
    void opensOffTheWindowThread();
    void destroyedWhileOpening_data();
    void destroyedWhileOpening();

private:
    // Records the three callbacks the page makes: management requests, identity summaries after a
    // build, and error texts after a failed load.
    struct Calls
    {
        int management = 0;
        QStringList summaries;
        QStringList failures;
    };
    LazyDdWorkspacePage *makePage(const QString &path, QWidget *parent, Calls *calls, HomePage *home = nullptr);
    // findChild returns the first matching child, so these helpers read the placeholder's label
    // and button.
    static QString title(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::SubtitleLabel *>()->text(); }
    static QString message(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::BodyLabel *>()->text(); }
    static FluentQt::PushButton *retry(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::PushButton *>(); }

    // The isolated library home, kept alive for the whole run.
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    // Path to a package that loads, made once in initTestCase.
    QString m_package;
};

void TestLazyDdWorkspacePage::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    // Done before any page exists, so every test below uses the temporary home.
    DdLibraryTest::isolate(m_home);
    m_package = DdLibraryTest::makePackage(m_work.path(), QStringLiteral("device.zip"));
    QVERIFY(!m_package.isEmpty());
}

LazyDdWorkspacePage *TestLazyDdWorkspacePage::makePage(const QString &path, QWidget *parent, Calls *calls,
                                                       HomePage *home)
{
    // The callbacks write into calls, so every test declares its Calls before the page's owner and
    // it outlives the page.
    return new LazyDdWorkspacePage(
        path, home, QStringLiteral("压力变送器"), [calls] { ++calls->management; },
        [calls](const QString &summary) { calls->summaries.append(summary); },
        [calls](const QString &error) { calls->failures.append(error); }, parent);
}

void TestLazyDdWorkspacePage::waitsUntilShown()
{
    Calls calls;
    QWidget host;
    LazyDdWorkspacePage *page = makePage(m_package, &host, &calls);
    // The host is never shown, so running queued events proves that construction alone builds
    // nothing.
    QCoreApplication::processEvents();
    QCOMPARE(page->windowTitle(), QStringLiteral("压力变送器"));
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);
    QCOMPARE(title(page), QStringLiteral("准备加载 压力变送器"));
    QCOMPARE(message(page), QStringLiteral("进入工作区后才解析完整 DD 包。"));
    QVERIFY(retry(page)->isHidden());
    QVERIFY(!page->findChild<DdDevicePage *>());
    QVERIFY(calls.summaries.isEmpty() && calls.failures.isEmpty());
}

void TestLazyDdWorkspacePage::buildsOnceOnShow()
{
    Calls calls;
    QStackedWidget stack;
    HomePage home;
    stack.addWidget(new QWidget);
    LazyDdWorkspacePage *page = makePage(m_package, &stack, &calls, &home);
    stack.addWidget(page);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    // Becoming the current widget shows the page, which switches the placeholder to its loading
    // texts at once.
    stack.setCurrentWidget(page);
    // Loading texts first; the build waits for the event loop.
    QCOMPARE(title(page), QStringLiteral("正在加载 压力变送器"));
    QCOMPARE(message(page), QStringLiteral("正在解析 DD 文件、命令、菜单与 METHOD…"));
    QVERIFY(page->findChild<FluentQt::IndeterminateProgressRing *>()->isVisibleTo(page));
    // Showing again while the build is pending schedules no second build.
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    page->ensureWorkspaceLoaded();

    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
    QCOMPARE(page->findChildren<DdDevicePage *>().size(), 1);
    DdDevicePage *workspace = page->workspaceWidget();
    QVERIFY(workspace->loadError().isEmpty());
    QCOMPARE(workspace->windowTitle(), QStringLiteral("压力变送器"));
    QCOMPARE(calls.summaries, QStringList{workspace->identitySummary()});
    QVERIFY(calls.failures.isEmpty());
    // Once built, the placeholder's container is hidden and the margins are zero, so the workspace
    // fills the page. QTRY waits for the layout to apply.
    QVERIFY(page->findChild<FluentQt::SubtitleLabel *>()->parentWidget()->isHidden());
    QCOMPARE(page->layout()->contentsMargins(), QMargins());
    QTRY_COMPARE(workspace->geometry(), page->rect());

    // Built is final.
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    QCoreApplication::processEvents();
    QCOMPARE(page->findChildren<DdDevicePage *>().size(), 1);
    QCOMPARE(calls.summaries.size(), 1);

    // The workspace's own request for the management page reaches the callback.
    QAbstractButton *back = nullptr;
    // The back button is found by its accessible name; nothing else identifies it.
    for (QAbstractButton *button : workspace->findChildren<QAbstractButton *>()) {
        if (button->accessibleName() == QStringLiteral("返回 DD 设备管理页"))
            back = button;
    }
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(calls.management, 1);
}

void TestLazyDdWorkspacePage::failureThenRetry()
{
    const QString broken = m_work.filePath(QStringLiteral("broken/device.zip"));
    // Bytes that are not a zip archive, so the load fails but the file exists.
    QVERIFY(DdTestFiles::writeBytes(broken, "not a zip archive"));
    Calls calls;
    LazyDdWorkspacePage *page = makePage(broken, nullptr, &calls);
    // The page has no parent, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<LazyDdWorkspacePage> owner(page);
    page->show();
    // The failure arrives through the event loop, not during show().
    QTRY_COMPARE(calls.failures.size(), 1);
    QVERIFY(!calls.failures.first().isEmpty());
    QCOMPARE(title(page), QStringLiteral("DD 工作区加载失败"));
    QCOMPARE(message(page), calls.failures.first());
    QVERIFY(!retry(page)->isHidden());
    QCOMPARE(retry(page)->text(), QStringLiteral("重试加载"));
    QVERIFY(page->findChild<FluentQt::IndeterminateProgressRing *>()->isHidden());
    QVERIFY(!page->findChild<DdDevicePage *>());
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);

    // The package is mended; the retry button builds it.
    QVERIFY(QFile::remove(broken));
    QVERIFY(QFile::copy(m_package, broken));
    QTest::mouseClick(retry(page), Qt::LeftButton);
    // The button hides as soon as it is clicked, before the build ends.
    QVERIFY(retry(page)->isHidden());
    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
    // Success reports only through summaries, so the failure count stays at 1.
    QCOMPARE(calls.failures.size(), 1);
    QCOMPARE(calls.summaries.size(), 1);
}

void TestLazyDdWorkspacePage::showAgainRetries()
{
    Calls calls;
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    // A path with no file fails on every opening.
    LazyDdWorkspacePage *page = makePage(m_work.filePath(QStringLiteral("absent.zip")), &stack, &calls);
    stack.addWidget(page);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    stack.setCurrentWidget(page);
    QTRY_COMPARE(calls.failures.size(), 1);
    // Unlike a built page, a failed page starts a new opening each time it is shown again, so a
    // second failure is counted.
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    QTRY_COMPARE(calls.failures.size(), 2);
}

void TestLazyDdWorkspacePage::renameKeepsState()
{
    Calls calls;
    LazyDdWorkspacePage *page = makePage(m_work.filePath(QStringLiteral("absent.zip")), nullptr, &calls);
    std::unique_ptr<LazyDdWorkspacePage> owner(page);
    page->show();
    QTRY_COMPARE(calls.failures.size(), 1);
    // Renaming a failed page changes its window title and the placeholder's title, but the message
    // keeps the error text.
    page->setDisplayName(QStringLiteral("新名称"));
    QCOMPARE(page->windowTitle(), QStringLiteral("新名称"));
    QCOMPARE(title(page), QStringLiteral("准备加载 新名称"));
    QCOMPARE(message(page), calls.failures.first());

    // After a build the name goes to the workspace.
    Calls built;
    LazyDdWorkspacePage *good = makePage(m_package, nullptr, &built);
    std::unique_ptr<LazyDdWorkspacePage> goodOwner(good);
    good->show();
    QTRY_VERIFY(good->property("ddWorkspaceLoaded").toBool());
    good->setDisplayName(QStringLiteral("二号"));
    QCOMPARE(good->windowTitle(), QStringLiteral("二号"));
    // After a build, the name is also passed on to the workspace's window title.
    QCOMPARE(good->workspaceWidget()->windowTitle(), QStringLiteral("二号"));
}

void TestLazyDdWorkspacePage::opensOffTheWindowThread_data()
{
    // true opens the good package; false opens one that fails, then retries it.
    QTest::addColumn<bool>("loads");
    QTest::newRow("package loads") << true;
    QTest::newRow("package fails") << false;
}

// The package is hashed, unpacked and parsed on a worker: while it is held there, the window's
// event loop turns and the placeholder's ring moves. Then the workspace is built, or the error the
// load gave shows with the retry button, whose new opening runs on a worker too.
void TestLazyDdWorkspacePage::opensOffTheWindowThread()
{
    QFETCH(bool, loads);
    QString path = m_package;
    QString expectedError;
    if (!loads) {
        path = m_work.filePath(QStringLiteral("worker-broken/device.zip"));
        QVERIFY(DdTestFiles::writeBytes(path, "not a zip archive"));
        // Loading the same file directly gives the exact error text the page must show.
        QVERIFY(!DdCatalog().load(path, &expectedError));
        QVERIFY(!expectedError.isEmpty());
    }
    Calls calls;
    LazyDdWorkspacePage *page = makePage(path, nullptr, &calls);
    std::unique_ptr<LazyDdWorkspacePage> owner(page);
    const auto probe = std::make_shared<OpeningProbe>();
    // Set before show() so that the very first opening gets a holding control.
    LazyDdWorkspacePageTestAccess::hold(*page, probe, DdImportControl::Stage::Hashing);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    // Holds are counted only off the window thread, so reaching 1 shows that hashing began on a
    // worker.
    QTRY_COMPARE(probe->holds.load(), 1);
    QVERIFY(probe->held);
    auto *ring = page->findChild<FluentQt::IndeterminateProgressRing *>();
    QVERIFY(ring->isVisibleTo(page));
    QCOMPARE(title(page), QStringLiteral("正在加载 压力变送器"));
    QCOMPARE(message(page), QStringLiteral("正在解析 DD 文件、命令、菜单与 METHOD…"));
    QVERIFY(retry(page)->isHidden());
    // The event loop turns while the worker is held: a timer fires, the ring goes round.
    QTimer tick;
    QSignalSpy ticks(&tick, &QTimer::timeout);
    tick.start(0);
    QVERIFY(ticks.wait(VELMORIX_HANG_GUARD_MS));
    const int angle = ring->startAngle();
    // A changing start angle shows the ring's animation advances during the hold.
    QTRY_VERIFY(ring->startAngle() != angle);
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);
    QVERIFY(!page->findChild<DdDevicePage *>());

    // One release frees the worker that is held in hashing.
    probe->release.release();
    if (loads) {
        QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
        QVERIFY(page->workspaceWidget()->loadError().isEmpty());
        QCOMPARE(calls.summaries, QStringList{page->workspaceWidget()->identitySummary()});
        QVERIFY(calls.failures.isEmpty());
    } else {
        QTRY_COMPARE(calls.failures, QStringList{expectedError});
        QCOMPARE(title(page), QStringLiteral("DD 工作区加载失败"));
        QCOMPARE(message(page), expectedError);
        QVERIFY(!retry(page)->isHidden());
        QVERIFY(ring->isHidden());
        QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);

        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(m_package, path));
        QTest::mouseClick(retry(page), Qt::LeftButton);
        // The second hold comes from the retry's new control on a worker, and the ring is shown
        // again meanwhile.
        QTRY_COMPARE(probe->holds.load(), 2);
        QVERIFY(!ring->isHidden());
        probe->release.release();
        QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
        QCOMPARE(calls.failures.size(), 1);
    }
    // Across every opening, no stage ran on the window thread, and each hold ended by release, not
    // by a cancel.
    QCOMPARE(probe->stagesOnWindowThread.load(), 0);
    QVERIFY(probe->stagesOnWorker.load() > 0);
    QVERIFY(!probe->sawCancel);
}

void TestLazyDdWorkspacePage::destroyedWhileOpening_data()
{
    // One row per stage where the worker is held when the page is deleted.
    QTest::addColumn<DdImportControl::Stage>("stage");
    QTest::newRow("hashing") << DdImportControl::Stage::Hashing;
    QTest::newRow("unpacking") << DdImportControl::Stage::Unpacking;
    QTest::newRow("parsing") << DdImportControl::Stage::Loading;
}

// A window closed while a workspace opens destroys its page: the worker is cancelled and awaited,
// the page goes, and the cache keeps nothing the opening unpacked.
void TestLazyDdWorkspacePage::destroyedWhileOpening()
{
    QFETCH(DdImportControl::Stage, stage);
    // A large package is made so that unpacking and parsing report progress before they end.
    const QString large =
        DdLibraryTest::makeLargePackage(m_work.path(), QStringLiteral("closing/Large.zip"), 3 * 1024 * 1024);
    QVERIFY(!large.isEmpty());
    // The cache is emptied first, so the final check sees only what this opening left behind.
    QDir(ddCacheRoot()).removeRecursively();

    Calls calls;
    // QPointer becomes null once the page is deleted, which the check after delete relies on.
    QPointer<LazyDdWorkspacePage> page = makePage(large, nullptr, &calls);
    const auto probe = std::make_shared<OpeningProbe>();
    LazyDdWorkspacePageTestAccess::hold(*page, probe, stage);
    page->show();
    QTRY_COMPARE(probe->holds.load(), 1);
    QVERIFY(probe->held);

    // Returns once the worker has seen the cancel and ended: nothing releases it otherwise.
    delete page;
    QVERIFY(!page);
    // No event loop runs between delete and these checks, so the cancel, the end of the hold and
    // the freed control all happened inside the page's destruction.
    QVERIFY(probe->sawCancel);
    QVERIFY(!probe->held);
    QVERIFY(probe->controlGone);
    // The worker's end, queued to objects that are gone, is dropped.
    QCoreApplication::processEvents();
    QVERIFY(calls.failures.isEmpty() && calls.summaries.isEmpty());
    // Hidden entries are included so that no file of any kind is left in the cache.
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    QCOMPARE(QDir(ddCacheRoot()).entryList(all), QStringList());
    QCOMPARE(probe->stagesOnWindowThread.load(), 0);
}

// Runs the private slots in the order they are declared, with initTestCase first.
QTEST_MAIN(TestLazyDdWorkspacePage)
#include "tst_lazyddworkspacepage.moc"
