#include "app/ddpackagefiles.h"
#include "app/ddpackageimport.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "tests/app/ddlibrarytestsupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Asks the step to stop once it has reported its first bytes: a stop half-way, on any machine.
class StopAfterFirstBlock : public DdImportControl
{
public:
    void setProgress(qint64 done, qint64 total) override
    {
        DdImportControl::setProgress(done, total);
        reports.append({done, total});
        if (done > 0)
            requestCancel();
    }
    QList<QPair<qint64, qint64>> reports;
};

// Asks the import to stop on its first report of one stage with progress in it (or, for the
// checks, which report none, as they begin).
class StopInStage : public DdImportControl
{
public:
    explicit StopInStage(Stage stage)
        : m_stage(stage)
    {
    }
    void enterStage(Stage stage) override
    {
        DdImportControl::enterStage(stage);
        if (stage == m_stage && stage == Stage::Checking)
            requestCancel();
    }
    void setProgress(qint64 done, qint64 total) override
    {
        DdImportControl::setProgress(done, total);
        if (stage() == m_stage && done > 0)
            requestCancel();
    }

private:
    const Stage m_stage;
};

// Runs a hook as the import enters one stage, once: what it does there happens at a point of the
// import that depends on no timing.
class HookInStage : public DdImportControl
{
public:
    HookInStage(Stage stage, std::function<void()> hook)
        : m_stage(stage)
        , m_hook(std::move(hook))
    {
    }
    void enterStage(Stage stage) override
    {
        DdImportControl::enterStage(stage);
        if (stage == m_stage && m_hook)
            std::exchange(m_hook, nullptr)();
    }

private:
    const Stage m_stage;
    std::function<void()> m_hook;
};

// Truncates the file and writes bytes into it: the same inode, as cp over it or a save in place.
bool rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(DdImportControl::Stage)

// The steps of one DD import off the GUI thread, and the file steps they stop inside.
class TestDdPackageImport : public QObject, private DdLibraryTest::Fixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void checkThenCopy();
    void reusedCopyStays();
    void checkRefused();
    void fileStepStopsHalfWay_data();
    void fileStepStopsHalfWay();
    void destroyedWhileRunning();
    void stoppedInEveryStage_data();
    void stoppedInEveryStage();
    void rewrittenInPlaceIsRefused_data();
    void rewrittenInPlaceIsRefused();

private:
    static bool runStep(DdPackageImport &import, DdPackageImport::Step step);
};

void TestDdPackageImport::initTestCase()
{
    QVERIFY(isolateHome());
}

void TestDdPackageImport::init()
{
    DdLibraryTest::resetProgramFiles();
}

bool TestDdPackageImport::runStep(DdPackageImport &import, DdPackageImport::Step step)
{
    QSignalSpy finished(&import, &DdPackageImport::finished);
    if (step == DdPackageImport::Step::Check)
        import.startCheck();
    else
        import.startCopy();
    if (!import.isRunning())
        return false;
    return finished.wait(VELMORIX_HANG_GUARD_MS * 4) && !import.isRunning() && import.step() == step;
}

void TestDdPackageImport::checkThenCopy()
{
    const QString zip = package(QStringLiteral("steps/Flow.zip"));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(zip, &error), qPrintable(error));

    DdPackageImport import(zip);
    QCOMPARE(import.percent(), 0);
    QVERIFY(runStep(import, DdPackageImport::Step::Check));
    QCOMPARE(import.error(), QString());
    QCOMPARE(import.id(), ddPackageIdOfFile(zip, nullptr));
    // The package id names the unpacked package: the zip is hashed once for both.
    QCOMPARE(QDir(ddCacheRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{import.id()});
    QCOMPARE(import.displayName(), formatDeviceIdentityShort(catalog).trimmed());
    QCOMPARE(import.identitySummary(), formatDeviceIdentitySummary(catalog));
    QCOMPARE(import.percent(), 66); // unpacked and hashed, not copied
    QVERIFY(!QFileInfo::exists(managedDirectory()));

    QVERIFY(runStep(import, DdPackageImport::Step::Copy));
    QCOMPARE(import.error(), QString());
    const QString managed = QDir(managedDirectory()).filePath(import.id() + QStringLiteral("/Flow.zip"));
    QCOMPARE(import.managedPath(), managed);
    QCOMPARE(import.archiveSize(), QFileInfo(zip).size());
    QCOMPARE(ddPackageIdOfFile(managed, nullptr), import.id());
    QCOMPARE(import.percent(), 100);

    // What an import wrote and did not attach goes, with its folder.
    import.discardCreatedFiles();
    QVERIFY(!QFileInfo::exists(managed));
    QVERIFY(!QFileInfo::exists(QFileInfo(managed).absolutePath()));
}

// A copy that was already in the library may belong to a device there: taking the import back
// leaves it alone.
void TestDdPackageImport::reusedCopyStays()
{
    const QString zip = package(QStringLiteral("reused/device.zip"));
    const QString id = ddPackageIdOfFile(zip, nullptr);
    QString managed;
    QVERIFY(copyToManagedLibrary(zip, id, &managed, nullptr, nullptr));

    DdPackageImport import(zip);
    QVERIFY(runStep(import, DdPackageImport::Step::Check));
    QVERIFY(runStep(import, DdPackageImport::Step::Copy));
    QCOMPARE(import.managedPath(), managed);
    import.discardCreatedFiles();
    QVERIFY(QFileInfo::exists(managed));
}

void TestDdPackageImport::checkRefused()
{
    QVERIFY(DdTestFiles::writeBytes(m_work.filePath(QStringLiteral("refused/src/readme.txt")), "not a DD"));
    const QString zip = m_work.filePath(QStringLiteral("refused/readme.zip"));
    QVERIFY(DdTestFiles::zipDirectory(m_work.filePath(QStringLiteral("refused/src")), zip));
    DdPackageImport import(zip);
    QVERIFY(runStep(import, DdPackageImport::Step::Check));
    QVERIFY(!import.error().isEmpty());
    QVERIFY(import.id().isEmpty());
}

void TestDdPackageImport::fileStepStopsHalfWay_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("hashing") << false;
    QTest::newRow("copying") << true;
}

// The file steps report the bytes read and stop between two blocks; a stopped copy leaves
// neither the file nor its folder.
void TestDdPackageImport::fileStepStopsHalfWay()
{
    QFETCH(bool, copy);
    QByteArray bytes(3 * 1024 * 1024 + 5, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 253);
    const QString source = m_work.filePath(QStringLiteral("halfway/device.zip"));
    QVERIFY(DdTestFiles::writeBytes(source, bytes));
    const QString id = ddPackageIdOfFile(source, nullptr);

    StopAfterFirstBlock control;
    QString error;
    if (copy) {
        QString managed;
        bool created = true;
        QVERIFY(!copyToManagedLibrary(source, id, &managed, &created, &error, &control));
        QVERIFY(!created);
        QVERIFY(!QFileInfo::exists(QDir(managedDirectory()).filePath(id)));
    } else {
        // The hash an import makes: the DD cache's, of the open archive.
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(sha256HexOfOpenFile(file.handle(), QStringLiteral("%1"), &error, &control).isEmpty());
    }
    QCOMPARE(error, DdImportControl::cancelledMessage());
    QCOMPARE(control.reports.size(), 2);
    QCOMPARE(control.reports.first(), qMakePair(qint64(0), qint64(bytes.size())));
    QCOMPARE(control.reports.last(), qMakePair(qint64(1024 * 1024), qint64(bytes.size())));
}

// A window closed during an import deletes it while its worker runs.
void TestDdPackageImport::destroyedWhileRunning()
{
    auto import = std::make_unique<DdPackageImport>(package(QStringLiteral("destroyed/device.zip")));
    import->startCheck();
    QVERIFY(import->isRunning());
    import.reset();
    // The worker's end, queued to an object that is gone, is dropped.
    QCoreApplication::processEvents();
}

void TestDdPackageImport::stoppedInEveryStage_data()
{
    QTest::addColumn<DdImportControl::Stage>("stage");
    QTest::newRow("hashing") << DdImportControl::Stage::Hashing;
    QTest::newRow("unpacking") << DdImportControl::Stage::Unpacking;
    QTest::newRow("checks after unpacking") << DdImportControl::Stage::Checking;
    QTest::newRow("catalogue load") << DdImportControl::Stage::Loading;
    QTest::newRow("copying") << DdImportControl::Stage::Copying;
}

// Stopped in any stage, an import ends as cancelled and leaves nothing: neither the package it
// unpacked nor a managed copy.
void TestDdPackageImport::stoppedInEveryStage()
{
    QFETCH(DdImportControl::Stage, stage);
    const QString zip = DdLibraryTest::makeLargePackage(m_work.path(), QStringLiteral("stages/Large.zip"), 3 * 1024 * 1024);
    QVERIFY(!zip.isEmpty());
    QDir(ddCacheRoot()).removeRecursively();

    DdPackageImport import(zip, nullptr, std::make_unique<StopInStage>(stage));
    QVERIFY(runStep(import, DdPackageImport::Step::Check));
    if (stage == DdImportControl::Stage::Copying) {
        QCOMPARE(import.error(), QString());
        QVERIFY(runStep(import, DdPackageImport::Step::Copy));
    }
    QCOMPARE(import.error(), DdImportControl::cancelledMessage());
    QVERIFY(import.isCancelRequested());
    // The worker took back what it wrote before it ended.
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    QCOMPARE(QDir(ddCacheRoot()).entryList(all), QStringList());
    QCOMPARE(QDir(managedDirectory()).entryList(all), QStringList());
}

void TestDdPackageImport::rewrittenInPlaceIsRefused_data()
{
    QTest::addColumn<DdImportControl::Stage>("stage");
    QTest::addColumn<bool>("cachedBefore");
    QTest::newRow("as it is unpacked") << DdImportControl::Stage::Unpacking << false;
    QTest::newRow("as it is copied") << DdImportControl::Stage::Copying << false;
    // The check finds the package unpacked already; the copy still reads the file.
    QTest::newRow("as it is copied, package cached before") << DdImportControl::Stage::Copying << true;
}

// Another writer puts a second DD zip into the imported file in place: the import is refused and
// keeps nothing it made, neither an unpacked package nor a managed copy, under either id. The
// genuine zip imports its own device afterwards.
void TestDdPackageImport::rewrittenInPlaceIsRefused()
{
    QFETCH(DdImportControl::Stage, stage);
    QFETCH(bool, cachedBefore);
    const QString genuine = package(QStringLiteral("inplace/genuine/device.zip"), 1, 3);
    const QString other = package(QStringLiteral("inplace/other/device.zip"), 2, 4);
    QVERIFY(!genuine.isEmpty() && !other.isEmpty());
    const QString zip = m_work.filePath(QStringLiteral("inplace/device.zip"));
    QFile::remove(zip);
    QVERIFY(QFile::copy(genuine, zip));
    // A file chosen for an import was written a while before: its rewrite shows in its times.
    {
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const QString id = ddPackageIdOfFile(genuine, nullptr);
    const QString otherId = ddPackageIdOfFile(other, nullptr);
    QVERIFY(id != otherId);
    DdCatalog genuineCatalog;
    DdCatalog otherCatalog;
    QString error;
    QVERIFY2(genuineCatalog.load(genuine, &error), qPrintable(error));
    QVERIFY2(otherCatalog.load(other, &error), qPrintable(error));
    QVERIFY(genuineCatalog.inputFiles().first().relativePath != otherCatalog.inputFiles().first().relativePath);
    const QString genuineFile = genuineCatalog.inputFiles().first().relativePath;
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    QDir(ddCacheRoot()).removeRecursively();
    if (cachedBefore)
        QVERIFY2(DdCatalog().load(genuine, &error), qPrintable(error));
    const QStringList cacheBefore = QDir(ddCacheRoot()).entryList(all);

    struct stat original {};
    QCOMPARE(::stat(QFile::encodeName(zip).constData(), &original), 0);
    const QByteArray otherBytes = bytesOf(other);
    bool rewritten = false;
    DdPackageImport import(zip, nullptr, std::make_unique<HookInStage>(stage, [&] {
        rewritten = rewriteInPlace(zip, otherBytes);
    }));
    QVERIFY(runStep(import, DdPackageImport::Step::Check));
    if (stage == DdImportControl::Stage::Copying) {
        QCOMPARE(import.error(), QString());
        QCOMPARE(import.id(), id);
        QVERIFY(runStep(import, DdPackageImport::Step::Copy));
    }
    QVERIFY(rewritten);
    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(zip).constData(), &now), 0);
    QCOMPARE(now.st_ino, original.st_ino);
    QCOMPARE(import.error(), QStringLiteral("DD 压缩包在导入期间被修改，请重新导入。"));
    import.discardCreatedFiles();
    QCOMPARE(QDir(ddCacheRoot()).entryList(all), cacheBefore);
    QVERIFY(!QFileInfo::exists(QDir(ddCacheRoot()).filePath(otherId)));
    QCOMPARE(QDir(managedDirectory()).entryList(all), QStringList());

    // The genuine zip again: its id names its own device, unpacked and copied.
    QVERIFY(rewriteInPlace(zip, bytesOf(genuine)));
    DdPackageImport again(zip);
    QVERIFY(runStep(again, DdPackageImport::Step::Check));
    QCOMPARE(again.error(), QString());
    QCOMPARE(again.id(), id);
    const QString unpacked = QDir(ddCacheRoot()).filePath(id);
    QDirIterator files(unpacked, QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (files.hasNext())
        names.append(QFileInfo(files.next()).fileName());
    QCOMPARE(names, QStringList{QFileInfo(genuineFile).fileName()});
    QVERIFY(runStep(again, DdPackageImport::Step::Copy));
    QCOMPARE(again.error(), QString());
    QCOMPARE(ddPackageIdOfFile(again.managedPath(), nullptr), id);
}

QTEST_MAIN(TestDdPackageImport)
#include "tst_ddpackageimport.moc"
