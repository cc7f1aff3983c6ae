#include "dd/ddcache.h"

#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddzipextraction.h"
#include "tests/dd/ddziptestsupport.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QDateTime>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <limits>

using namespace DdZipTest;

namespace {

// Cancels the unpacking once it has read past a given number of archive bytes, from the progress
// report itself, so the point does not depend on timing; keeps every report of the unpacking.
class CancelAfterBytes : public DdImportControl
{
public:
    explicit CancelAfterBytes(qint64 bytes)
        : m_bytes(bytes)
    {
    }
    void setProgress(qint64 done, qint64 total) override
    {
        DdImportControl::setProgress(done, total);
        if (stage() != Stage::Unpacking)
            return;
        reports.append(done);
        if (done >= m_bytes)
            requestCancel();
    }
    QList<qint64> reports;

private:
    qint64 m_bytes;
};

// Watches an import through its own reports: what it does there may change the import's course
// (cancel it, replace its file) at a point that depends on no timing. Counts what the import
// still reports once the cancel is asked for.
class WatchingControl : public DdImportControl
{
public:
    void enterStage(Stage stage) override
    {
        DdImportControl::enterStage(stage);
        if (isCancelRequested())
            ++afterCancel;
        else if (onStage)
            onStage(stage);
    }
    void setProgress(qint64 done, qint64 total) override
    {
        DdImportControl::setProgress(done, total);
        if (isCancelRequested())
            ++afterCancel;
        else if (onReport)
            onReport(done);
    }

    std::function<void(Stage)> onStage;
    std::function<void(qint64)> onReport;
    int afterCancel = 0;
};

} // namespace

Q_DECLARE_METATYPE(DdImportControl::Stage)

class TestDdCache : public QObject, public CacheFolder
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(beginTest()); }
    void cleanup() { endTest(); }

    void cacheRoot_data();
    void cacheRoot();
    void importPublishesOnceAndReuses();
    void staleCacheIsExtractedAgain();
    void linkAtTargetIsReplacedNotFollowed();
    void importFailures();
    void importReportsProgressAndCancels_data();
    void importReportsProgressAndCancels();
    void staleStagingDirectoriesAreRemoved();
    void truncatedCachedPackageIsUnpackedAgain();
    void removePathRemovesLinksNotTargets();
    void removePathOpensClosedDirectories();
    void hashOfFile();

    // What an import leaves in the cache when it is stopped or its package does not load.
    void cancelStopsEveryStage_data();
    void cancelStopsEveryStage();
    void packageHoldsTheBytesOfItsKey();
    void rewriteInPlaceIsRefused_data();
    void rewriteInPlaceIsRefused();
    void extractionReadsTheOpenFile();
    void unusedPackagesAreRemoved();

private:
    QString devicePackage(const QString &name);
};

void TestDdCache::cacheRoot_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "rel/cache" << QDir::current().absoluteFilePath(QStringLiteral("rel/cache"));
    QTest::newRow("trimmed absolute") << "  /srv/dd cache  " << "/srv/dd cache";
    QTest::newRow("blanks only") << "   " << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestDdCache::cacheRoot()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    qputenv("VELMORIX_DD_CACHE_ROOT", setting.toUtf8());
    const QString cacheRoot = ddCacheRoot();
    if (expected.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!base.isEmpty());
        QCOMPARE(cacheRoot, QDir(base).absoluteFilePath(QStringLiteral("dd-packages")));
    } else {
        QCOMPARE(cacheRoot, expected);
    }
}

void TestDdCache::importPublishesOnceAndReuses()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    QVERIFY(writeFile(source + "/dev/readme.txt", "notes"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")});
    QVERIFY(!zip.isEmpty());

    // No program on the path: the archive is read in this process.
    const QTemporaryDir noTools;
    qputenv("PATH", noTools.path().toUtf8());
    QString directory;
    QString error = QStringLiteral("stale");
    bool reused = true;
    QVERIFY2(importDdZipToCache(zip, &directory, &error, nullptr, &reused), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(!reused);
    QCOMPARE(directory, QDir(root()).absoluteFilePath(sha256Of(zip)));
    QVERIFY(QFileInfo(directory + "/dev/0103.sym").isFile());
    QVERIFY(stagingLeftovers().isEmpty());

    // The same bytes under another name come from the cache.
    const QString copy = m_work->filePath(QStringLiteral("renamed.ZIP"));
    QVERIFY(QFile::copy(zip, copy));
    for (const QString &archive : {zip, copy}) {
        QString again;
        reused = false;
        QVERIFY2(importDdZipToCache(archive, &again, &error, nullptr, &reused), qPrintable(error));
        QCOMPARE(again, directory);
        QVERIFY(reused);
    }
    QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    QVERIFY(importDdZipToCache(zip, nullptr, nullptr));
}

void TestDdCache::staleCacheIsExtractedAgain()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.fm8", "binary"));
    QVERIFY(writeFile(source + "/notes.txt", "text"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral(".")});
    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));

    // The package directory lost its DD files: it is removed and the archive extracted again.
    QVERIFY(QFile::remove(directory + "/0103.fm8"));
    QVERIFY(writeFile(directory + "/leftover.txt", "x"));
    QString again;
    QVERIFY2(importDdZipToCache(zip, &again, &error), qPrintable(error));
    QCOMPARE(again, directory);
    QVERIFY(QFileInfo(directory + "/0103.fm8").isFile());
    QVERIFY(!QFileInfo::exists(directory + "/leftover.txt"));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdCache::linkAtTargetIsReplacedNotFollowed()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.sym", "variable PV 1\n"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("0103.sym")});

    // Someone planted a link under the package id that points at a valid DD tree elsewhere.
    const QString elsewhere = m_work->filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(elsewhere + "/keep.sym", "variable X 2\n"));
    QVERIFY(QDir().mkpath(root()));
    const QString target = QDir(root()).absoluteFilePath(sha256Of(zip));
    QVERIFY(QFile::link(elsewhere, target));

    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));
    QCOMPARE(directory, target);
    QVERIFY(!QFileInfo(target).isSymLink());
    QVERIFY(QFileInfo(target + "/0103.sym").isFile());
    QVERIFY(QFileInfo(elsewhere + "/keep.sym").isFile());
}

void TestDdCache::importFailures()
{
    QString error;
    const QString missing = m_work->filePath(QStringLiteral("missing.zip"));
    QVERIFY(!importDdZipToCache(missing, nullptr, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包不存在: %1").arg(missing));
    QVERIFY(!importDdZipToCache(m_work->path(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包不存在: %1").arg(m_work->path()));

    // A cache root below a regular file cannot be created.
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.sym", "variable PV 1\n"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("0103.sym")});
    const QString blocker = m_work->filePath(QStringLiteral("blocker"));
    QVERIFY(writeFile(blocker, "x"));
    qputenv("VELMORIX_DD_CACHE_ROOT", (blocker + "/cache").toUtf8());
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QCOMPARE(error, QStringLiteral("无法创建 DD 缓存目录: %1").arg(QDir::toNativeSeparators(blocker + "/cache")));
}

void TestDdCache::importReportsProgressAndCancels_data()
{
    QTest::addColumn<double>("cancelAt");
    QTest::newRow("not cancelled") << -1.0;
    QTest::newRow("cancelled half-way") << 0.5;
    QTest::newRow("cancelled before it starts") << 0.0;
}

void TestDdCache::importReportsProgressAndCancels()
{
    QFETCH(double, cancelAt);
    // Eight stored files of random bytes: the archive is read block by block, about 2 MiB.
    QList<ZipEntry> entries{{"dev/0103.sym", "variable PV 1\n"}};
    for (int i = 0; i < 8; ++i)
        entries.append(ZipEntry("dev/part" + QByteArray::number(i) + ".bin", randomBytes(256 * 1024)));
    const QString zip = m_work->filePath(QStringLiteral("package.zip"));
    QVERIFY(writeZip(zip, entries, false, true));
    const qint64 size = QFileInfo(zip).size();

    CancelAfterBytes control(cancelAt < 0 ? std::numeric_limits<qint64>::max() : qint64(cancelAt * double(size)));
    if (cancelAt == 0)
        control.requestCancel();
    // On a worker thread, as the program runs it.
    bool imported = false;
    QString directory;
    QString error;
    QScopedPointer<QThread> worker(
        QThread::create([&] { imported = importDdZipToCache(zip, &directory, &error, &control); }));
    worker->start();
    QVERIFY(worker->wait());

    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(std::is_sorted(control.reports.cbegin(), control.reports.cend()));
    if (cancelAt < 0) {
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(control.reports.last(), size);
        QVERIFY(control.reports.size() > 16);
        QVERIFY(QFileInfo(directory + "/dev/part7.bin").isFile());
        return;
    }
    QVERIFY(!imported);
    QCOMPARE(error, DdImportControl::cancelledMessage());
    QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    if (cancelAt > 0) {
        QCOMPARE(control.bytesTotal(), size);
        QVERIFY(control.bytesDone() >= size / 2);
        QVERIFY(control.bytesDone() < size);
    }
}

void TestDdCache::staleStagingDirectoriesAreRemoved()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")});
    QString published;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &published, &error), qPrintable(error));

    // Left by interrupted imports: a plain tree with a link to outside, and one deeper than
    // PATH_MAX with a closed folder and names that are no UTF-8.
    const QString outside = m_work->filePath(QStringLiteral("outside"));
    QVERIFY(writeFile(outside + "/keep.sym", "x"));
    const QString plain = QDir(root()).absoluteFilePath(QStringLiteral("aaaa.staging-1"));
    QVERIFY(writeFile(plain + "/dev/0103.sym", "x"));
    QVERIFY(QFile::link(outside, plain + "/dev/out"));
    const QString deep = QDir(root()).absoluteFilePath(QStringLiteral("bbbb.staging-2"));
    QVERIFY(QDir().mkpath(deep));
    const QList<QByteArray> levels(25, QByteArray(200, 'd'));
    QVERIFY(QFile::encodeName(deep).size() + 25 * 201 > PATH_MAX);
    const int bottom = makeDirectoryChain(deep, levels);
    QVERIFY(bottom >= 0);
    QVERIFY(writeFileAt(bottom, "\xc9\xe8\xb1\xb8.fm8", QByteArray(1000, 'x')));
    ::close(bottom);
    const int first = ::open(QFile::encodeName(deep).constData(), O_RDONLY | O_DIRECTORY);
    QCOMPARE(::fchmodat(first, levels.first().constData(), 0, 0), 0);
    ::close(first);
    // One an import still works in: its lock is held.
    const QString busy = QDir(root()).absoluteFilePath(QStringLiteral("cccc.staging-3"));
    QVERIFY(writeFile(busy + "/dev/0103.sym", "x"));
    const int lock = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_DIRECTORY);
    QCOMPARE(::flock(lock, LOCK_EX), 0);

    QCOMPARE(removeStaleDdStagingDirectories(), 2);
    QVERIFY(!QFileInfo::exists(plain));
    QVERIFY(!QFileInfo::exists(deep));
    QVERIFY(QFileInfo(busy + "/dev/0103.sym").isFile());
    QVERIFY(QFileInfo(published + "/dev/0103.sym").isFile());
    QVERIFY(QFileInfo(outside + "/keep.sym").isFile());

    ::close(lock);
    QCOMPARE(removeStaleDdStagingDirectories(), 1);
    QCOMPARE(removeStaleDdStagingDirectories(), 0);
    QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(published).fileName()});
    qputenv("VELMORIX_DD_CACHE_ROOT", m_work->filePath(QStringLiteral("no-cache-yet")).toUtf8());
    QCOMPARE(removeStaleDdStagingDirectories(), 0);
}

void TestDdCache::truncatedCachedPackageIsUnpackedAgain()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    const DdTestDevice device;
    QVERIFY(device.writer.writeTo(source + "/vendor/device/0103.fm8"));
    const QString zip = m_work->filePath(QStringLiteral("device.zip"));
    QString error;
    QVERIFY2(DdTestFiles::zipDirectory(source, zip, &error), qPrintable(error));
    DdCatalog catalog;
    QVERIFY2(catalog.load(zip, &error), qPrintable(error));
    const QString file = catalog.directory() + "/0103.fm8";
    const qint64 size = QFileInfo(file).size();
    QVERIFY(size > 0);

    // A power loss left the file empty: the package still passes the checks but cannot be read.
    QVERIFY(QFile::resize(file, 0));
    QVERIFY(!DdCatalog().loadDirectory(catalog.directory(), &error));
    DdCatalog again;
    QVERIFY2(again.load(zip, &error), qPrintable(error));
    QCOMPARE(again.directory(), catalog.directory());
    QCOMPARE(QFileInfo(file).size(), size);
    QCOMPARE(again.variables().size(), catalog.variables().size());
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdCache::removePathRemovesLinksNotTargets()
{
    const QString target = m_work->filePath(QStringLiteral("target"));
    QVERIFY(writeFile(target + "/keep.sym", "x"));
    const QString link = m_work->filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(removePathRecursively(link));
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(target + "/keep.sym").isFile());

    const QString dangling = m_work->filePath(QStringLiteral("dangling"));
    QVERIFY(QFile::link(m_work->filePath(QStringLiteral("nowhere")), dangling));
    QVERIFY(removePathRecursively(dangling));
    QVERIFY(!QFileInfo(dangling).isSymLink());

    // A tree holding a link to outside loses the link, the outside stays.
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    QVERIFY(writeFile(tree + "/a/b.txt", "x"));
    QVERIFY(QFile::link(target, tree + "/a/out"));
    QVERIFY(removePathRecursively(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFileInfo(target + "/keep.sym").isFile());

    QVERIFY(removePathRecursively(m_work->filePath(QStringLiteral("never-there"))));
    QVERIFY(removePathRecursively(target + "/keep.sym"));
    QVERIFY(!QFileInfo::exists(target + "/keep.sym"));
}

void TestDdCache::removePathOpensClosedDirectories()
{
    // Archives can carry directories without any permission; cleaning up must still succeed.
    const QString tree = m_work->filePath(QStringLiteral("closed"));
    QVERIFY(writeFile(tree + "/a/b/c.sym", "x"));
    QVERIFY(QFile::setPermissions(tree + "/a/b", QFileDevice::Permissions()));
    QVERIFY(QFile::setPermissions(tree + "/a", QFileDevice::ReadOwner));
    QVERIFY(removePathRecursively(tree));
    QVERIFY(!QFileInfo::exists(tree));
}

void TestDdCache::hashOfFile()
{
    const QString path = m_work->filePath(QStringLiteral("data.bin"));
    QVERIFY(writeSparseFile(path, 3 * kMiB + 5));
    QString error = QStringLiteral("stale");
    QCOMPARE(sha256HexOfFile(path, &error), sha256Of(path));
    QVERIFY(error.isEmpty());
    QCOMPARE(sha256HexOfFile(path, nullptr).size(), 64);

    QVERIFY(sha256HexOfFile(m_work->filePath(QStringLiteral("missing.zip")), &error).isEmpty());
    QVERIFY2(error.startsWith(QStringLiteral("无法读取 DD 压缩包并计算 SHA-256: ")), qPrintable(error));
    QVERIFY(error.size() > QStringLiteral("无法读取 DD 压缩包并计算 SHA-256: ").size());
}

// The generated device beside 3 MiB of notes, stored: the hash and the unpacking take several blocks.
QString TestDdCache::devicePackage(const QString &name)
{
    const QString zip = m_work->filePath(name);
    const QList<ZipEntry> entries{{"vendor/device/0103.fm8", DdTestDevice().bytes()},
                                  {"vendor/device/notes.bin", randomBytes(3 * kMiB)}};
    return writeZip(zip, entries, false, true) ? zip : QString();
}

void TestDdCache::cancelStopsEveryStage_data()
{
    QTest::addColumn<DdImportControl::Stage>("stage");
    QTest::addColumn<bool>("cachedBefore");
    QTest::newRow("hashing") << DdImportControl::Stage::Hashing << false;
    QTest::newRow("checks after unpacking") << DdImportControl::Stage::Checking << false;
    QTest::newRow("catalogue load") << DdImportControl::Stage::Loading << false;
    // Unpacked by an earlier load: other entries of the library may use it.
    QTest::newRow("catalogue load of a cached package") << DdImportControl::Stage::Loading << true;
}

// A cancel in any stage stops the load before its next block or file, and the cache keeps nothing
// the load made.
void TestDdCache::cancelStopsEveryStage()
{
    QFETCH(DdImportControl::Stage, stage);
    QFETCH(bool, cachedBefore);
    const QString zip = devicePackage(QStringLiteral("device.zip"));
    QVERIFY(!zip.isEmpty());
    const QString id = sha256Of(zip);
    QString error;
    if (cachedBefore)
        QVERIFY2(DdCatalog().load(zip, &error), qPrintable(error));

    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    QStringList cacheAtCancel{QStringLiteral("not cancelled")};
    WatchingControl control;
    const auto cancel = [&] {
        cacheAtCancel = QDir(root()).entryList(all);
        control.requestCancel();
    };
    // The checks report nothing: they are stopped as they begin.
    control.onStage = [&](DdImportControl::Stage entered) {
        if (entered == stage && stage == DdImportControl::Stage::Checking)
            cancel();
    };
    control.onReport = [&](qint64 done) {
        if (control.stage() == stage && done > 0)
            cancel();
    };
    DdCatalog catalog;
    QVERIFY(!catalog.load(zip, &error, &control));
    QCOMPARE(error, DdImportControl::cancelledMessage());
    QCOMPARE(control.afterCancel, 0);
    QVERIFY(catalog.directory().isEmpty());
    if (stage == DdImportControl::Stage::Hashing)
        QCOMPARE(cacheAtCancel, QStringList()); // hashed, with progress, before anything is unpacked
    QCOMPARE(QDir(root()).entryList(all), cachedBefore ? QStringList{id} : QStringList());
}

// The package in the folder named by a zip's SHA-256 is of those very bytes, even when another
// file takes the zip's place once the import has opened it.
void TestDdCache::packageHoldsTheBytesOfItsKey()
{
    const QString zip = m_work->filePath(QStringLiteral("device.zip"));
    QVERIFY(writeZip(zip, {{"dev/0103.sym", "variable PV 1\n"}, {"dev/notes.bin", randomBytes(2 * kMiB)}}, false, true));
    const QString other = m_work->filePath(QStringLiteral("other.zip"));
    QVERIFY(writeZip(other, {{"dev/0104.sym", "variable QV 2\n"}}));
    const QString id = sha256Of(zip);

    WatchingControl control;
    bool replaced = false;
    control.onReport = [&](qint64) {
        if (!replaced)
            replaced = ::rename(QFile::encodeName(other).constData(), QFile::encodeName(zip).constData()) == 0;
    };
    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error, &control), qPrintable(error));
    QVERIFY(replaced);
    QCOMPARE(directory, QDir(root()).absoluteFilePath(id));
    QVERIFY(QFileInfo(directory + "/dev/0103.sym").isFile());
    QVERIFY(!QFileInfo::exists(directory + "/dev/0104.sym"));
}

void TestDdCache::rewriteInPlaceIsRefused_data()
{
    QTest::addColumn<bool>("sameSize");
    QTest::addColumn<bool>("timesKept");
    QTest::newRow("larger") << false << false;
    QTest::newRow("same size") << true << false;
    // As a sync client does: it sets the modification time to the one it got with the file.
    QTest::newRow("same size and modification time") << true << true;
}

// Another writer truncates the zip and writes another into the same file as the unpacking
// begins (as cp over it or a save in place do): the import is refused, and the cache keeps
// nothing of it under either id. The genuine file imports afterwards.
void TestDdCache::rewriteInPlaceIsRefused()
{
    QFETCH(bool, sameSize);
    QFETCH(bool, timesKept);
    const QString zip = m_work->filePath(QStringLiteral("device.zip"));
    const QString genuine = m_work->filePath(QStringLiteral("genuine.zip"));
    const QString other = m_work->filePath(QStringLiteral("other.zip"));
    // Stored entries of equal lengths make zips of equal sizes.
    QVERIFY(writeZip(genuine, {{"dev/0103.sym", "variable PV 1\n"}, {"dev/notes.bin", randomBytes(2 * kMiB)}}, false,
                     true));
    const qint64 otherNotes = sameSize ? 2 * kMiB : 3 * kMiB;
    QVERIFY(writeZip(other, {{"dev/0104.sym", "variable QV 2\n"}, {"dev/notes.bin", randomBytes(otherNotes)}}, false,
                     true));
    QCOMPARE(QFileInfo(other).size() == QFileInfo(genuine).size(), sameSize);
    QVERIFY(QFile::copy(genuine, zip));
    const QString id = sha256Of(genuine);
    const QString otherId = sha256Of(other);
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherBytes = otherFile.readAll();

    // A file chosen for an import was written a while before.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
    {
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
    }
    struct stat original {};
    QCOMPARE(::stat(QFile::encodeName(zip).constData(), &original), 0);
    // The rewrite changes the change time only once the clock the file system stamps with has
    // moved past the file's.
    const auto clockPassed = [&original] {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > original.st_ctim.tv_sec
            || (now.tv_sec == original.st_ctim.tv_sec && now.tv_nsec > original.st_ctim.tv_nsec);
    };
    QTRY_VERIFY(clockPassed());

    WatchingControl control;
    bool rewritten = false;
    control.onStage = [&](DdImportControl::Stage stage) {
        if (stage != DdImportControl::Stage::Unpacking || rewritten)
            return;
        // The same inode: opened with O_TRUNC and written anew.
        const int fd = ::open(QFile::encodeName(zip).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            return;
        rewritten = ::write(fd, otherBytes.constData(), size_t(otherBytes.size())) == otherBytes.size();
        if (timesKept) {
            const timespec times[2] = {original.st_atim, original.st_mtim};
            rewritten = ::futimens(fd, times) == 0 && rewritten;
        }
        ::close(fd);
    };
    QString directory;
    QString error;
    QVERIFY(!importDdZipToCache(zip, &directory, &error, &control));
    QVERIFY(rewritten);
    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(zip).constData(), &now), 0);
    QCOMPARE(now.st_ino, original.st_ino);
    if (timesKept) {
        // Only the change time tells.
        QCOMPARE(now.st_size, original.st_size);
        QCOMPARE(now.st_mtim.tv_sec, original.st_mtim.tv_sec);
        QCOMPARE(now.st_mtim.tv_nsec, original.st_mtim.tv_nsec);
    }
    QCOMPARE(error, QStringLiteral("DD 压缩包在导入期间被修改，请重新导入。"));
    QVERIFY(directory.isEmpty());
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    QCOMPARE(QDir(root()).entryList(all), QStringList());

    // Nothing poisoned stays: the genuine zip imports its own files.
    QVERIFY(QFile::remove(zip));
    QVERIFY(QFile::copy(genuine, zip));
    QString packageId;
    QVERIFY2(importDdZipToCache(zip, &directory, &error, nullptr, nullptr, &packageId), qPrintable(error));
    QCOMPARE(packageId, id);
    QCOMPARE(directory, QDir(root()).absoluteFilePath(id));
    QVERIFY(QFileInfo(directory + "/dev/0103.sym").isFile());
    QVERIFY(!QFileInfo::exists(directory + "/dev/0104.sym"));
    QCOMPARE(QDir(root()).entryList(all), QStringList{id});
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(otherId)));
}

// Given an open file, the unpacking reads it from its start, wherever its offset stands, and
// never the path.
void TestDdCache::extractionReadsTheOpenFile()
{
    const QString zip = m_work->filePath(QStringLiteral("device.zip"));
    QVERIFY(writeZip(zip, {{"dev/0104.sym", "variable QV 2\n"}}));
    const int fd = ::open(QFile::encodeName(zip).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeZip = qScopeGuard([fd] { ::close(fd); });
    QVERIFY(QFile::remove(zip));
    QCOMPARE(::lseek(fd, 7, SEEK_SET), off_t(7));
    const QString out = m_work->filePath(QStringLiteral("from-descriptor"));
    DdZipExtraction extraction(fd, out);
    QString error;
    QVERIFY2(extraction.run(&error), qPrintable(error));
    QVERIFY(QFileInfo(out + "/dev/0104.sym").isFile());

    // The cache import names the package it made.
    QVERIFY(writeZip(zip, {{"dev/0105.sym", "variable SV 3\n"}}));
    QString packageId;
    QString directory;
    QVERIFY2(importDdZipToCache(zip, &directory, &error, nullptr, nullptr, &packageId), qPrintable(error));
    QCOMPARE(packageId, sha256Of(zip));
    QCOMPARE(directory, QDir(root()).absoluteFilePath(packageId));
}

void TestDdCache::unusedPackagesAreRemoved()
{
    const QString kept = QString(64, QLatin1Char('a'));
    const QString keptUpper = QString(64, QLatin1Char('b'));
    const QString unused = QString(64, QLatin1Char('c'));
    const QStringList others{unused + QStringLiteral(".staging-1"), QStringLiteral("notes"),
                             QString(63, QLatin1Char('d')), QString(64, QLatin1Char('E'))};
    for (const QString &name : QStringList{kept, keptUpper, unused} + others)
        QVERIFY(writeFile(QDir(root()).absoluteFilePath(name + "/dev/0103.sym"), "x"));
    const QString outside = m_work->filePath(QStringLiteral("outside"));
    QVERIFY(writeFile(outside + "/keep.sym", "x"));
    const QString linked = QString(64, QLatin1Char('f'));
    QVERIFY(QFile::link(outside, QDir(root()).absoluteFilePath(linked)));

    QCOMPARE(removeUnusedDdPackages({kept, keptUpper.toUpper()}), 2);
    QStringList left = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList expected = QStringList{kept, keptUpper} + others;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    QVERIFY(QFileInfo(outside + "/keep.sym").isFile());
    QCOMPARE(removeUnusedDdPackages({kept, keptUpper}), 0);
}

QTEST_GUILESS_MAIN(TestDdCache)
#include "tst_ddcache.moc"
