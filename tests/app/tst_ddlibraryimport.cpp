// Importing into the DD device library: refused packages, a large import that leaves the window
// responsive, and an import stopped at each stage, none of which leaves anything behind.

#include "app/ddpackagefiles.h"
#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "dd/ddlibrarymetadata.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "tests/app/mainwindowtestaccess.h"
#include "tests/fluentqt/widgetpaintcheck.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using Access = MainWindowTestAccess;

class TestDdLibraryImport : public QObject, private DdLibraryTest::Fixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void importRefused_data();
    void importRefused();
    void importKeepsWindowResponsive();
    void importStopped_data();
    void importStopped();

private:
    QString largePackage();
    static bool leavesNothingBehind();

    QString m_largePackage;
};

// Large enough that an import takes many polls of its progress even on a fast machine.
QString TestDdLibraryImport::largePackage()
{
    if (m_largePackage.isEmpty())
        m_largePackage = DdLibraryTest::makeLargePackage(m_work.path(), QStringLiteral("large/Large Device.zip"),
                                                         48ll * 1024 * 1024);
    return m_largePackage;
}

// No entry saved, no managed copy and nothing unpacked, whole or half, in the DD cache.
bool TestDdLibraryImport::leavesNothingBehind()
{
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    const QStringList cached = QDir(ddCacheRoot()).entryList(all);
    if (!cached.isEmpty()) {
        qWarning("DD cache not empty: %s", qPrintable(cached.join(QLatin1Char(' '))));
        return false;
    }
    const QStringList managed = QDir(managedDirectory()).entryList(all);
    if (!managed.isEmpty()) {
        qWarning("managed library not empty: %s", qPrintable(managed.join(QLatin1Char(' '))));
        return false;
    }
    return !settingsFile().contains(QStringLiteral("ddLibrary/packagesV2"));
}

void TestDdLibraryImport::initTestCase()
{
    QVERIFY(isolateHome());
    // The settings file of older releases belongs beside the executable, in the folder that the
    // test programs share: a window starting here while another program migrates one there would
    // take over its entries and save them as its own.
    Access::setLegacySettingsPath(m_home.filePath(QStringLiteral("program/velmorix-studio.ini")));
}

void TestDdLibraryImport::init()
{
    DdLibraryTest::resetProgramFiles();
}

void TestDdLibraryImport::importRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << "DD 加载失败：压缩包不存在。";
    QTest::newRow("directory") << "directory" << "DD 加载失败：压缩包不存在。";
    QTest::newRow("bak after zip") << "bak" << "DD 加载失败：请选择 .zip 压缩包。";
    QTest::newRow("empty") << "empty" << "DD 加载失败：压缩包为空。";
    QTest::newRow("no DD inside") << "nodd" << "DD 校验失败：";
}

void TestDdLibraryImport::importRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString folder = m_work.filePath(QStringLiteral("refused-") + kind);
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + QStringLiteral("/device.zip");
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("bak")) {
        path = package(QStringLiteral("refused-bak/device.zip.bak"));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(DdTestFiles::writeBytes(path, QByteArray()));
    } else if (kind == QLatin1String("nodd")) {
        QVERIFY(DdTestFiles::writeBytes(folder + QStringLiteral("/src/readme.txt"), "not a DD"));
        QVERIFY(DdTestFiles::zipDirectory(folder + QStringLiteral("/src"), path));
    }

    MainWindow w;
    QVERIFY(DdLibraryTest::importPackage(w, path));
    QVERIFY2(Access::status(w).startsWith(message), qPrintable(Access::status(w)));
    QVERIFY(Access::library(w).isEmpty());
    QVERIFY(!Access::emptyState(w)->isHidden());
    QVERIFY(!settingsFile().contains(QStringLiteral("ddLibrary/packagesV2")));
    QVERIFY(!QFileInfo::exists(managedDirectory()) || QDir(managedDirectory()).isEmpty());
}

// The slow steps of an import run off the GUI thread: the window goes on handling its events
// and shows how far the import is, and no second import starts meanwhile.
void TestDdLibraryImport::importKeepsWindowResponsive()
{
    const QString zip = largePackage();
    QVERIFY(!zip.isEmpty());
    QDir(ddCacheRoot()).removeRecursively();
    MainWindow w;
    QList<int> shown;
    connect(Access::importBar(w), &QProgressBar::valueChanged, this, [&shown](int value) { shown.append(value); });
    int ticksWhileRunning = 0;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (w.isDdImportRunning())
            ++ticksWhileRunning;
    });
    ticker.start();

    QSignalSpy finished(&w, &MainWindow::ddImportFinished);
    w.importDdPackage(zip);
    // The status line names the running import, not the outcome of the last one.
    QCOMPARE(Access::status(w), QStringLiteral("正在导入 DD 压缩包：Large Device.zip"));
    QVERIFY(w.isDdImportRunning());
    QVERIFY(!Access::importPanel(w)->isHidden());
    QVERIFY(Access::importLabel(w)->text().startsWith(QStringLiteral("正在导入 DD 压缩包…")));
    QVERIFY(!Access::addButton(w)->isEnabled());
    QVERIFY(Access::importCancel(w)->isEnabled());
    QCOMPARE(Access::importCancel(w)->text(), QStringLiteral("取消"));
    // A second import while one runs is not started.
    w.importDdPackage(package(QStringLiteral("second.zip"), 2, 4));
    QCOMPARE(finished.count(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, VELMORIX_HANG_GUARD_MS * 4);
    QVERIFY(ticksWhileRunning > 0);
    QVERIFY(!shown.isEmpty());
    QVERIFY2(*std::max_element(shown.cbegin(), shown.cend()) > 0, "no progress shown");
    QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
    QCOMPARE(Access::library(w).size(), 1);
    const DdLibraryRecord record = Access::library(w).first();
    QVERIFY(!record.displayName.isEmpty());
    QCOMPARE(Access::status(w), QStringLiteral("已添加专用设备：%1").arg(record.displayName));
    QCOMPARE(record.archiveSize, QFileInfo(zip).size());
    QCOMPARE(currentRoute(w), record.routeKey);
    QVERIFY(Access::importPanel(w)->isHidden());
    QVERIFY(Access::addButton(w)->isEnabled());
    QVERIFY(!w.isDdImportRunning());
    QDir(ddCacheRoot()).removeRecursively();
}

void TestDdLibraryImport::importStopped_data()
{
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<QString>("how");
    QTest::newRow("cancelled at once") << true << "cancel";
    QTest::newRow("cancelled while progress shows") << false << "cancel";
    QTest::newRow("window closed at once") << true << "close";
    QTest::newRow("window closed while progress shows") << false << "close";
    QTest::newRow("window destroyed at once") << true << "destroy";
    QTest::newRow("window destroyed while progress shows") << false << "destroy";
}

// Cancel, or a window closed or destroyed during an import, leaves nothing of it: the worker
// stops and what it wrote goes. A closed window has its worker stopped when close() returns, so
// the program can end at once.
void TestDdLibraryImport::importStopped()
{
    QFETCH(bool, atOnce);
    QFETCH(QString, how);
    const QString zip = largePackage();
    QVERIFY(!zip.isEmpty());
    QDir(ddCacheRoot()).removeRecursively();

    auto w = std::make_unique<MainWindow>();
    w->show();
    QSignalSpy finished(w.get(), &MainWindow::ddImportFinished);
    bool stopped = false;
    bool wasRunning = false;
    bool runningAfterClose = true;
    bool leftNothingAfterClose = false;
    qint64 closeMs = -1;
    const auto stop = [&] {
        stopped = true;
        wasRunning = w->isDdImportRunning();
        if (how == QLatin1String("destroy")) {
            w.reset();
        } else if (how == QLatin1String("close")) {
            QElapsedTimer clock;
            clock.start();
            w->close();
            closeMs = clock.elapsed();
            runningAfterClose = w->isDdImportRunning();
            leftNothingAfterClose = leavesNothingBehind();
        } else {
            Access::importCancel(*w)->click();
        }
    };
    if (!atOnce) {
        connect(Access::importBar(*w), &QProgressBar::valueChanged, this, [&](int value) {
            if (stopped || value <= 0)
                return;
            // The window cannot go inside its own progress update: right after it.
            if (how != QLatin1String("cancel"))
                QTimer::singleShot(0, this, stop);
            else
                stop();
        });
    }
    w->importDdPackage(zip);
    if (atOnce)
        stop();
    QTRY_VERIFY_WITH_TIMEOUT(stopped, VELMORIX_HANG_GUARD_MS * 4);
    QVERIFY(wasRunning);

    if (how == QLatin1String("close")) {
        QVERIFY(!runningAfterClose);
        QVERIFY(leftNothingAfterClose);
        // A hang guard only: a stage looks at the cancel after every block or file.
        QVERIFY2(closeMs < VELMORIX_HANG_GUARD_MS, qPrintable(QString::number(closeMs)));
    }
    if (how == QLatin1String("cancel")) {
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, VELMORIX_HANG_GUARD_MS * 4);
        QCOMPARE(Access::status(*w), QStringLiteral("已取消 DD 导入。"));
        // Shown as what it is: neither a success nor an error.
        const QList<FluentQt::InfoBar *> bars = w->findChildren<FluentQt::InfoBar *>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Info);
        QCOMPARE(bars.first()->content(), QStringLiteral("已取消 DD 导入。"));
        QVERIFY(Access::library(*w).isEmpty());
        QVERIFY(Access::importPanel(*w)->isHidden());
        QVERIFY(Access::addButton(*w)->isEnabled());
        QVERIFY(!Access::emptyState(*w)->isHidden());
        QCOMPARE(currentRoute(*w), QStringLiteral("home"));
    }
    QVERIFY(leavesNothingBehind());
    w.reset();
    QVERIFY(leavesNothingBehind());
    QDir(ddCacheRoot()).removeRecursively();
}

QTEST_MAIN(TestDdLibraryImport)
#include "tst_ddlibraryimport.moc"
