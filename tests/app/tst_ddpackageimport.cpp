#include "app/ddpackagefiles.h"
#include "app/ddpackageimport.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "tests/app/ddlibrarytestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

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

QTEST_MAIN(TestDdPackageImport)
#include "tst_ddpackageimport.moc"
