#include "dd/ddcache.h"

#include "dd/ddarchivelimits.h"
#include "dd/ddcatalog.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddzipextraction.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <locale.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>

namespace {

const qint64 kMiB = 1024 * 1024;

bool writeFile(const QString &path, const QByteArray &content = QByteArray())
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        QDir().mkpath(info.absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Sparse file: the size is set without writing the bytes, so large limits stay fast to test.
bool writeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// One entry for writeZip. The name goes into the archive byte for byte.
struct ZipEntry
{
    ZipEntry(const QByteArray &name, const QByteArray &data = {}, qint64 zeros = 0, mode_t type = AE_IFREG,
             int permissions = 0644, const QByteArray &linkTarget = {})
        : name(name)
        , data(data)
        , zeros(zeros)
        , type(type)
        , permissions(permissions)
        , linkTarget(linkTarget)
    {
    }

    QByteArray name;
    QByteArray data;
    qint64 zeros = 0; // written after data: bombs compress to almost nothing
    mode_t type = AE_IFREG;
    int permissions = 0644;
    QByteArray linkTarget;
};

// Writes a zip with libarchive's writer, for entries bsdtar cannot take from a real tree (names
// in GBK, paths beyond PATH_MAX, special files, lying headers). Names are stored as given without
// the UTF-8 flag, or with it when utf8Flag is set; the thread's locale decides which, so it is
// chosen here and put back.
bool writeZip(const QString &path, const QList<ZipEntry> &entries, bool utf8Flag = false, bool store = false)
{
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, utf8Flag ? "C.UTF-8" : "C", locale_t(nullptr));
    if (!locale)
        return false;
    const locale_t previous = ::uselocale(locale);
    const auto restore = qScopeGuard([&] {
        ::uselocale(previous);
        ::freelocale(locale);
    });
    struct archive *writer = archive_write_new();
    const auto freeWriter = qScopeGuard([writer] { archive_write_free(writer); });
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK;
    if (utf8Flag)
        ok = ok && archive_write_set_options(writer, "hdrcharset=UTF-8") == ARCHIVE_OK;
    if (store)
        ok = ok && archive_write_set_options(writer, "compression=store") == ARCHIVE_OK;
    ok = ok && archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    const QByteArray zeros(1024 * 1024, '\0');
    for (const ZipEntry &item : entries) {
        if (!ok)
            break;
        struct archive_entry *entry = archive_entry_new();
        archive_entry_copy_pathname(entry, item.name.constData());
        archive_entry_set_filetype(entry, item.type);
        if (item.type == AE_IFLNK)
            archive_entry_copy_symlink(entry, item.linkTarget.constData());
        archive_entry_set_perm(entry, item.permissions);
        archive_entry_set_size(entry, item.type == AE_IFREG ? item.data.size() + item.zeros : 0);
        ok = archive_write_header(writer, entry) == ARCHIVE_OK;
        archive_entry_free(entry);
        if (ok && !item.data.isEmpty())
            ok = archive_write_data(writer, item.data.constData(), size_t(item.data.size())) == item.data.size();
        for (qint64 left = item.zeros; ok && left > 0; left -= zeros.size()) {
            const size_t chunk = size_t(qMin<qint64>(left, zeros.size()));
            ok = archive_write_data(writer, zeros.constData(), chunk) == qint64(chunk);
        }
    }
    if (!ok)
        qWarning() << "zip writer:" << archive_error_string(writer);
    return archive_write_close(writer) == ARCHIVE_OK && ok;
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

void setLe32(QByteArray *bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes->data() + at);
}

void setLe16(QByteArray *bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes->data() + at);
}

// Where the headers of each entry of a zip lie (no zip64, as the writer makes them here).
struct ZipHeaders
{
    qsizetype central = 0;
    qsizetype local = 0;
    qsizetype data = 0;
    qsizetype descriptor = -1; // the CRC field of the data descriptor, when the sizes follow the data
};

QList<ZipHeaders> zipHeaders(const QByteArray &zip)
{
    QList<ZipHeaders> headers;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return headers;
    qsizetype at = le32(zip, end + 16);
    for (int i = 0; i < le16(zip, end + 10); ++i) {
        ZipHeaders h;
        h.central = at;
        h.local = le32(zip, at + 42);
        h.data = h.local + 30 + le16(zip, h.local + 26) + le16(zip, h.local + 28);
        if (le16(zip, at + 8) & 0x08) {
            h.descriptor = h.data + le32(zip, at + 20);
            if (zip.mid(h.descriptor, 4) == QByteArray("PK\x07\x08", 4))
                h.descriptor += 4;
        }
        headers.append(h);
        at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return headers;
}

// Rewrites one entry of a zip in place: edit gets the bytes and the entry's headers.
template<typename Edit>
bool patchZip(const QString &path, int index, Edit edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray zip = file.readAll();
    const QList<ZipHeaders> headers = zipHeaders(zip);
    if (index >= headers.size())
        return false;
    edit(&zip, headers.at(index));
    return file.seek(0) && file.write(zip) == zip.size();
}

// Makes every header of the last entry claim size bytes, whatever its data inflates to.
bool claimUncompressedSize(const QString &path, int entries, quint32 size)
{
    return patchZip(path, entries - 1, [size](QByteArray *zip, const ZipHeaders &h) {
        setLe32(zip, h.central + 24, size);
        setLe32(zip, h.local + 22, size);
        if (h.descriptor >= 0)
            setLe32(zip, h.descriptor + 8, size);
    });
}

// The files below a folder: their number of bytes in all and of the largest.
struct WrittenBytes
{
    qint64 total = 0;
    qint64 largest = 0;
};

WrittenBytes writtenBytes(const QString &directory)
{
    WrittenBytes written;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        written.total += it.fileInfo().size();
        written.largest = qMax(written.largest, it.fileInfo().size());
    }
    return written;
}

int folderCount(const QString &directory)
{
    int folders = 0;
    QDirIterator it(directory, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++folders;
    }
    return folders;
}

// Each file alone in a path of depth folders: "p<i>/a/a/…/f.txt".
QList<ZipEntry> filesInOwnPaths(int files, int depth)
{
    QList<ZipEntry> entries;
    for (int i = 0; i < files; ++i)
        entries.append(ZipEntry("p" + QByteArray::number(i) + '/' + QByteArray("a/").repeated(depth - 1) + "f.txt", "x"));
    return entries;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &c : bytes)
        c = char(generator.generate() & 0xff);
    return bytes;
}

// Makes the directories of names below parent with *at calls, so the path may exceed PATH_MAX;
// returns a descriptor of the deepest one.
int makeDirectoryChain(const QString &parent, const QList<QByteArray> &names)
{
    int fd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY);
    for (const QByteArray &name : names) {
        if (fd < 0 || (::mkdirat(fd, name.constData(), 0700) != 0 && errno != EEXIST))
            return -1;
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool writeFileAt(int directoryFd, const QByteArray &name, const QByteArray &content)
{
    const int fd = ::openat(directoryFd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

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

class TestDdCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cacheRoot_data();
    void cacheRoot();
    void importPublishesOnceAndReuses();
    void staleCacheIsExtractedAgain();
    void linkAtTargetIsReplacedNotFollowed();
    void hostileArchivesAreRefused_data();
    void hostileArchivesAreRefused();
    void closedDirectoriesAreOpenedForTheChecks();
    void traversalEntriesStayInside_data();
    void traversalEntriesStayInside();
    void overLimitArchives_data();
    void overLimitArchives();
    void importFailures();
    void encryptedArchiveFailsWithoutWaiting();
    void extractionNeedsNoProgramAndTrustsNoMode();
    void zipBombsStopAtTheLimits_data();
    void zipBombsStopAtTheLimits();
    void pathLengthAndDepth_data();
    void pathLengthAndDepth();
    void entryNamesAreDecoded_data();
    void entryNamesAreDecoded();
    void decodeEntryName_data();
    void decodeEntryName();
    void packagesFromOtherSystemsImport_data();
    void packagesFromOtherSystemsImport();
    void foldersCount_data();
    void foldersCount();
    void refusedEntries_data();
    void refusedEntries();
    void importReportsProgressAndCancels_data();
    void importReportsProgressAndCancels();
    void staleStagingDirectoriesAreRemoved();
    void truncatedCachedPackageIsUnpackedAgain();
    void extractedTreeLimits();
    void extractedTreeCountsFolders();
    void extractedTreeRefusesLinksAndSpecialFiles();
    void inputLimits();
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
    QString makeZip(const QString &name, const QString &sourceDirectory, const QStringList &entries,
                    const QStringList &options = {});
    QStringList stagingLeftovers() const;
    static QStringList archiveEntries(const QString &zip);
    QString root() const { return m_work->filePath(QStringLiteral("cache")); }

    QScopedPointer<QTemporaryDir> m_work;
    QByteArray m_originalPath;
};

void TestDdCache::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_originalPath = qgetenv("PATH");
}

void TestDdCache::init()
{
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_work->isValid());
    // Never the user's real cache: every test gets its own root.
    qputenv("VELMORIX_DD_CACHE_ROOT", root().toUtf8());
}

void TestDdCache::cleanup()
{
    qputenv("PATH", m_originalPath);
    // Some trees here lie beyond PATH_MAX, where QTemporaryDir's own removal stops.
    removePathRecursively(m_work->path());
    m_work.reset();
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

QString TestDdCache::makeZip(const QString &name, const QString &sourceDirectory, const QStringList &entries,
                             const QStringList &options)
{
    const QString zip = m_work->filePath(name);
    QProcess bsdtar;
    bsdtar.setWorkingDirectory(sourceDirectory);
    bsdtar.start(QStringLiteral("bsdtar"), options + QStringList{QStringLiteral("-a"), QStringLiteral("-cf"), zip} + entries);
    if (!bsdtar.waitForFinished(4 * VELMORIX_HANG_GUARD_MS) || bsdtar.exitCode() != 0) {
        qWarning() << "bsdtar failed:" << bsdtar.readAllStandardError();
        return QString();
    }
    return zip;
}

QStringList TestDdCache::archiveEntries(const QString &zip)
{
    QProcess bsdtar;
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), zip});
    if (!bsdtar.waitForFinished(4 * VELMORIX_HANG_GUARD_MS))
        return {};
    return QString::fromLocal8Bit(bsdtar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TestDdCache::stagingLeftovers() const
{
    return QDir(root()).entryList({QStringLiteral("*.staging-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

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

void TestDdCache::hostileArchivesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("link outside") << "link-outside" << "DD 压缩包包含符号链接或目录联接: ";
    QTest::newRow("link inside") << "link-inside" << "DD 压缩包包含符号链接或目录联接: ";
    // The directory comes out of the archive without any permission; its link must still be seen.
    QTest::newRow("link in closed directory") << "link-closed" << "DD 压缩包包含符号链接或目录联接: ";
    // The link entry is refused before the entry behind it; the outside directory stays empty.
    QTest::newRow("entry through a link") << "through-link" << "DD 压缩包包含符号链接或目录联接: dev/out";
    QTest::newRow("text only") << "text-only"
                               << "压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件";
    QTest::newRow("not a zip") << "garbage" << "无法解压 DD zip。";
}

void TestDdCache::hostileArchivesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, messageStart);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QString zip;
    if (kind == QLatin1String("garbage")) {
        zip = m_work->filePath(QStringLiteral("bad.zip"));
        QVERIFY(writeFile(zip, "PK\x03\x04 this is no archive"));
    } else {
        QVERIFY(writeFile(source + "/dev/readme.txt", "text"));
        if (kind != QLatin1String("text-only"))
            QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
        if (kind == QLatin1String("link-outside"))
            QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), source + "/dev/host.sym"));
        if (kind == QLatin1String("link-inside"))
            QVERIFY(QFile::link(QStringLiteral("0103.sym"), source + "/dev/alias.sym"));
        QStringList options;
        QStringList entries{QStringLiteral("dev")};
        if (kind == QLatin1String("link-closed")) {
            QVERIFY(writeFile(source + "/dev/closed/inner.txt", "x"));
            QVERIFY(QFile::link(QStringLiteral("../0103.sym"), source + "/dev/closed/alias.sym"));
            QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::Permissions()));
        }
        if (kind == QLatin1String("through-link")) {
            QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("outside"))));
            QVERIFY(QFile::link(m_work->filePath(QStringLiteral("outside")), source + "/dev/out"));
            QVERIFY(writeFile(source + "/payload.sym", "variable X 2\n"));
            options = QStringList{QStringLiteral("-s"), QStringLiteral(",^payload.sym$,dev/out/payload.sym,")};
            entries.append(QStringLiteral("payload.sym"));
        }
        zip = makeZip(QStringLiteral("pkg.zip"), source, entries, options);
        QFile::setPermissions(source + "/dev/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (kind == QLatin1String("through-link"))
            QVERIFY(archiveEntries(zip).contains(QStringLiteral("dev/out/payload.sym")));
    }
    QVERIFY(!zip.isEmpty());

    QString directory = QStringLiteral("untouched");
    QString error;
    QVERIFY(!importDdZipToCache(zip, &directory, &error));
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    // libarchive's own reason follows the prefix.
    if (kind == QLatin1String("garbage"))
        QVERIFY2(error.size() > QStringLiteral("无法解压 DD zip。").size() + 10, qPrintable(error));
    QCOMPARE(directory, QStringLiteral("untouched"));
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
    QVERIFY(QDir(m_work->filePath(QStringLiteral("outside"))).isEmpty());
}

void TestDdCache::closedDirectoriesAreOpenedForTheChecks()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    QVERIFY(writeFile(source + "/dev/closed/inner.txt", "x"));
    QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::Permissions()));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")});
    QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(!zip.isEmpty());

    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));
    const QFileDevice::Permissions opened = QFileInfo(directory + "/dev/closed").permissions();
    QVERIFY(opened.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFileInfo(directory + "/dev/closed/inner.txt").isFile());
}

void TestDdCache::traversalEntriesStayInside_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("dot-dot entry") << false;
    QTest::newRow("absolute entry") << true;
}

void TestDdCache::traversalEntriesStayInside()
{
    QFETCH(bool, absolute);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/x.sym", "variable PV 1\n"));
    const QString escape = absolute ? m_work->filePath(QStringLiteral("escaped.sym"))
                                    : QDir(root()).absoluteFilePath(QStringLiteral("../escaped.sym"));
    QStringList options{QStringLiteral("-s"), QStringLiteral(",^x.sym$,%1,").arg(absolute ? escape : QStringLiteral("../escaped.sym"))};
    if (absolute)
        options.prepend(QStringLiteral("-P"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("x.sym")}, options);
    QVERIFY(!zip.isEmpty());
    QCOMPARE(archiveEntries(zip), QStringList{absolute ? escape : QStringLiteral("../escaped.sym")});

    // Such an entry is refused before anything is written; nothing lands outside.
    QString directory;
    QString error;
    const bool imported = importDdZipToCache(zip, &directory, &error);
    QVERIFY(!QFileInfo::exists(escape));
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(QStringLiteral("escaped.sym"))));
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!imported);
    QCOMPARE(error, DdArchiveLimits::outsideTargetMessage(absolute ? escape : QStringLiteral("../escaped.sym")));
}

void TestDdCache::overLimitArchives_data()
{
    QTest::addColumn<bool>("manyFiles");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("10001 files") << true << "DD 压缩包文件数量超过限制（最多 10000 个）";
    QTest::newRow("64 MiB + 1") << false << "DD 解压文件超过 64 MiB 限制: ";
}

void TestDdCache::overLimitArchives()
{
    QFETCH(bool, manyFiles);
    QFETCH(QString, messageStart);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    if (manyFiles) {
        for (int i = 0; i < 10000; ++i)
            QVERIFY(writeFile(source + QStringLiteral("/dev/d%1/f%2.txt").arg(i / 1000).arg(i)));
    } else {
        QVERIFY(writeSparseFile(source + "/dev/big.fm8", 64 * kMiB + 1));
    }
    // Stored entries: deflating ten thousand empty files takes bsdtar many seconds.
    const QStringList options = manyFiles ? QStringList{QStringLiteral("--options"), QStringLiteral("zip:compression=store")}
                                          : QStringList();
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")}, options);
    QVERIFY(!zip.isEmpty());

    QString error;
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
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

void TestDdCache::encryptedArchiveFailsWithoutWaiting()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.sym", "variable PV 1\n"));
    const QString zip = makeZip(QStringLiteral("locked.zip"), source, {QStringLiteral("0103.sym")},
                                {QStringLiteral("--options"), QStringLiteral("zip:encryption=zipcrypt"),
                                 QStringLiteral("--passphrase"), QStringLiteral("secret")});
    QVERIFY(!zip.isEmpty());

    // No passphrase is ever asked for: the import refuses the archive at once, naming the entry.
    QElapsedTimer clock;
    clock.start();
    QString error;
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QVERIFY2(clock.elapsed() < VELMORIX_HANG_GUARD_MS, "the import waited for a passphrase");
    QVERIFY2(error.startsWith(QStringLiteral("无法解压 DD zip。条目已加密，DD 压缩包不能设密码: 0103.sym（")), qPrintable(error));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdCache::extractionNeedsNoProgramAndTrustsNoMode()
{
    // The archive asks for a world-writable folder, a closed one and a set-user-id file.
    const QString zip = m_work->filePath(QStringLiteral("modes.zip"));
    QVERIFY(writeZip(zip, {{"open/", {}, 0, AE_IFDIR, 0777},
                           {"closed/", {}, 0, AE_IFDIR, 0},
                           {"closed/0103.sym", "variable PV 1\n", 0, AE_IFREG, 04777},
                           {"open/readonly.txt", "x", 0, AE_IFREG, 0444}}));
    const QString bad = m_work->filePath(QStringLiteral("bad.zip"));
    QVERIFY(writeFile(bad, "no archive at all"));

    // No program on the path, a destination that does not exist yet.
    const QTemporaryDir noTools;
    qputenv("PATH", noTools.path().toUtf8());
    QString error = QStringLiteral("stale");
    const QString out = m_work->filePath(QStringLiteral("out/nested"));
    QVERIFY2(extractZip(zip, out, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QFile sym(out + "/closed/0103.sym");
    QVERIFY(sym.open(QIODevice::ReadOnly));
    QCOMPARE(sym.readAll(), QByteArray("variable PV 1\n"));
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    QCOMPARE(modeOf(out + "/open"), 0700);
    QCOMPARE(modeOf(out + "/closed"), 0700);
    QCOMPARE(modeOf(out + "/closed/0103.sym"), 0600);
    QCOMPARE(modeOf(out + "/open/readonly.txt"), 0600);

    QVERIFY(!extractZip(bad, m_work->filePath(QStringLiteral("out2")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法解压 DD zip。文件不是可读取的 zip 压缩包（")), qPrintable(error));
}

void TestDdCache::zipBombsStopAtTheLimits_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("writtenAtMost");
    const QString big = QStringLiteral("dev/big.fm8");
    QTest::newRow("exactly 64 MiB") << "exact" << QString() << DdArchiveLimits::kMaxFileBytes + 64;
    // The size in the headers refuses the entry before a byte of it is written.
    QTest::newRow("64 MiB + 1 declared") << "over" << DdArchiveLimits::fileTooLargeMessage(big) << qint64(64);
    // The headers claim 100 bytes: the bytes written count, and the file stops at the limit.
    QTest::newRow("65 MiB declared as 100 bytes") << "lying" << DdArchiveLimits::fileTooLargeMessage(big)
                                                  << DdArchiveLimits::kMaxFileBytes + 64;
    // libarchive finds a wrong size at the end of an entry; the last one is over the total before that.
    QTest::newRow("nine 60 MiB files, the last declared as 100 bytes") << "lying-total" << DdArchiveLimits::totalTooLargeMessage()
                                                             << DdArchiveLimits::kMaxTotalBytes;
}

void TestDdCache::zipBombsStopAtTheLimits()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(qint64, writtenAtMost);
    QList<ZipEntry> entries{{"dev/0103.sym", "variable PV 1\n"}};
    if (kind == QLatin1String("exact"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes));
    if (kind == QLatin1String("over"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes + 1));
    if (kind == QLatin1String("lying"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes + kMiB));
    for (int i = 0; kind == QLatin1String("lying-total") && i < 9; ++i)
        entries.append(ZipEntry("dev/part" + QByteArray::number(i) + ".fm8", {}, 60 * kMiB));
    const QString zip = m_work->filePath(QStringLiteral("bomb.zip"));
    QVERIFY(writeZip(zip, entries));
    if (kind.startsWith(QLatin1String("lying")))
        QVERIFY(claimUncompressedSize(zip, int(entries.size()), 100));
    QVERIFY(QFileInfo(zip).size() < 2 * kMiB);

    // Straight into a folder, which keeps what was written before the refusal.
    const QString out = m_work->filePath(QStringLiteral("out"));
    QString error;
    QCOMPARE(extractZip(zip, out, &error), message.isEmpty());
    QCOMPARE(error, message);
    const WrittenBytes written = writtenBytes(out);
    QVERIFY2(written.largest <= DdArchiveLimits::kMaxFileBytes, qPrintable(QString::number(written.largest)));
    QVERIFY2(written.total <= writtenAtMost, qPrintable(QString::number(written.total)));
    QVERIFY(removePathRecursively(out));

    // Through the cache the same refusal leaves nothing behind.
    QString directory;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), message.isEmpty());
    QCOMPARE(error, message);
    QVERIFY(stagingLeftovers().isEmpty());
    if (message.isEmpty())
        QCOMPARE(QFileInfo(directory + "/dev/big.fm8").size(), DdArchiveLimits::kMaxFileBytes);
    else
        QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
}

void TestDdCache::pathLengthAndDepth_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("refused");
    const QByteArray level15 = QByteArray(15, 'a') + '/';
    QTest::newRow("25 levels of 200 characters") << QByteArray(QByteArray(200, 'd') + '/').repeated(25) + "big.fm8" << true;
    QTest::newRow("64 levels in 1024 bytes") << level15.repeated(63) + "aaaaaaaa0103.sym" << false;
    QTest::newRow("1025 bytes") << level15.repeated(63) + "aaaaaaaaa0103.sym" << true;
    QTest::newRow("65 levels") << QByteArray("a/").repeated(64) + "0103.sym" << true;
    // Bytes of UTF-8 count, not characters: 83 Chinese characters are 249 bytes.
    const QByteArray chinese = QStringLiteral("中").repeated(83).toUtf8();
    QTest::newRow("a name of 255 bytes") << "dev/" + chinese + "xx.sym" << false;
    QTest::newRow("a name of 256 bytes") << "dev/" + chinese + "xxx.sym" << true;
}

void TestDdCache::pathLengthAndDepth()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, refused);
    const QString zip = m_work->filePath(QStringLiteral("deep.zip"));
    QVERIFY(writeZip(zip, {{"0103.sym", "variable PV 1\n"}, {name, {}, kMiB}}));

    QString directory;
    QString error;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), !refused);
    if (!refused) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(QFileInfo(directory + QLatin1Char('/') + QString::fromUtf8(name)).size(), kMiB);
        return;
    }
    QVERIFY2(error.startsWith(DdArchiveLimits::pathTooLongMessage(QString())), qPrintable(error));
    // A 5000-character path is shortened in the message.
    QVERIFY(error.size() < 300);
    QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
}

void TestDdCache::entryNamesAreDecoded_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("utf8Flag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const QString chinese = QStringLiteral("中文目录/设备.sym");
    // 中文目录/设备.sym in GBK, as Chinese Windows stores names without the UTF-8 flag.
    const QByteArray gbk("\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc/\xc9\xe8\xb1\xb8.sym");
    QTest::newRow("GBK without the flag") << gbk << false << chinese << QString();
    QTest::newRow("UTF-8 with the flag") << chinese.toUtf8() << true << chinese << QString();
    QTest::newRow("UTF-8 without the flag") << chinese.toUtf8() << false << chinese << QString();
    QTest::newRow("ASCII") << QByteArray("dev/0103.sym") << false << QStringLiteral("dev/0103.sym") << QString();
    // Written, then refused: the staging folder with its Chinese names must still go.
    QTest::newRow("GBK without a DD file") << QByteArray("\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc/\xcb\xb5\xc3\xf7.txt") << false
                                           << QString()
                                           << "压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件";
    // 0xff leads no GBK character: the name is read as code page 437.
    QTest::newRow("neither UTF-8 nor GBK") << QByteArray("\xff\xfe/0103.sym") << false
                                           << QStringLiteral("\u00a0\u25a0/0103.sym") << QString();
}

void TestDdCache::entryNamesAreDecoded()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, utf8Flag);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    const QString zip = m_work->filePath(QStringLiteral("names.zip"));
    QVERIFY(writeZip(zip, {{stored, "variable PV 1\n"}}, utf8Flag));

    QString directory;
    QString error;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), message.isEmpty());
    QVERIFY(stagingLeftovers().isEmpty());
    if (!message.isEmpty()) {
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QVERIFY(QDir(root()).isEmpty());
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile file(directory + QLatin1Char('/') + expected);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(file.readAll(), QByteArray("variable PV 1\n"));
}

void TestDdCache::decodeEntryName_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << QByteArray("dev/0103.sym") << QStringLiteral("dev/0103.sym");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QStringLiteral("中文目录/设备.sym").toUtf8() << QStringLiteral("中文目录/设备.sym");
    // Café in UTF-8 is also valid GBK (Caf茅) and code page 437: UTF-8 comes first.
    QTest::newRow("UTF-8 that GBK reads too") << QByteArray("Caf\xc3\xa9.txt") << QStringLiteral("Café.txt");
    QTest::newRow("GBK") << QByteArray("\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc/\xc9\xe8\xb1\xb8.sym")
                         << QStringLiteral("中文目录/设备.sym");
    // Übersicht.txt in code page 437 happens to be valid GBK, and GBK comes before code page 437.
    QTest::newRow("code page 437 that GBK reads") << QByteArray("\x9a" "bersicht.txt") << QStringLiteral("歜ersicht.txt");
    QTest::newRow("code page 437") << QByteArray("dev/Men\x81.txt") << QStringLiteral("dev/Menü.txt");
    // A GBK lead byte at the end has no second byte.
    QTest::newRow("GBK cut short") << QByteArray("abc\xd6") << QStringLiteral("abc╓");
    QTest::newRow("code page 437 upper half bounds") << QByteArray("\x80\x9e\xe0\xff")
                                                     << QStringLiteral("Ç₧α\u00a0");
}

void TestDdCache::decodeEntryName()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    QCOMPARE(DdZipExtraction::decodeEntryName(stored), expected);
}

void TestDdCache::packagesFromOtherSystemsImport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Windows in Western Europe stores names in code page 437 without the UTF-8 flag.
    QTest::newRow("readme named in code page 437") << "cp437" << QStringList{QStringLiteral("vendor/device/Menü.txt")}
                                                   << QStringList();
    // The Finder adds AppleDouble companions, one a second folder with a DD file, and .DS_Store.
    QTest::newRow("made by the Finder") << "finder" << QStringList{QStringLiteral("vendor/device/readme.txt")}
                                        << QStringList{QStringLiteral("__MACOSX"), QStringLiteral(".DS_Store"),
                                                       QStringLiteral("vendor/.DS_Store"),
                                                       QStringLiteral("vendor/device/.DS_Store")};
}

void TestDdCache::packagesFromOtherSystemsImport()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const DdTestDevice device;
    const QByteArray ddFile = "vendor/device/" + device.fileBaseName().toLatin1() + ".fm8";
    QList<ZipEntry> entries{{"vendor/", {}, 0, AE_IFDIR}, {"vendor/device/", {}, 0, AE_IFDIR}, {ddFile, device.bytes()}};
    if (kind == QLatin1String("cp437"))
        entries.append(ZipEntry("vendor/device/Men\x81.txt", "notes"));
    if (kind == QLatin1String("finder")) {
        const QByteArray appleDouble = QByteArray::fromHex("00051607000200") + QByteArray(75, '\0');
        entries = QList<ZipEntry>{{".DS_Store", "Bud1"}} + entries;
        entries.append(ZipEntry("vendor/device/readme.txt", "notes"));
        entries.append(ZipEntry("vendor/device/.DS_Store", "Bud1"));
        entries.append(ZipEntry("vendor/.DS_Store", "Bud1"));
        entries.append(ZipEntry("__MACOSX/", {}, 0, AE_IFDIR));
        entries.append(ZipEntry("__MACOSX/vendor/", {}, 0, AE_IFDIR));
        entries.append(ZipEntry("__MACOSX/vendor/._device", appleDouble));
        entries.append(ZipEntry("__MACOSX/vendor/device/._" + ddFile.mid(14), appleDouble));
        entries.append(ZipEntry("__MACOSX/vendor/device/._readme.txt", appleDouble));
        entries.append(ZipEntry("__MACOSX/vendor/device/._.DS_Store", appleDouble));
    }
    const QString zip = m_work->filePath(QStringLiteral("package.zip"));
    QVERIFY(writeZip(zip, entries));

    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));
    // The package loads as one device.
    DdCatalog catalog;
    QVERIFY2(catalog.loadDirectory(directory, &error), qPrintable(error));
    QCOMPARE(QFileInfo(catalog.directory()).fileName(), QStringLiteral("device"));
    for (const QString &name : present)
        QVERIFY2(QFileInfo(directory + QLatin1Char('/') + name).isFile(), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!QFileInfo::exists(directory + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdCache::foldersCount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString tooMany = QStringLiteral("DD 压缩包目录数量超过限制（最多 10000 个）");
    QTest::newRow("10001 folder entries") << "entries-10001" << tooMany;
    QTest::newRow("10000 folder entries") << "entries-10000" << QString();
    // 200 files, each in its own path of 50 folders, and one more in a new folder: every other
    // limit is kept (files, depth, path bytes, sizes).
    QTest::newRow("files needing 10001 folders") << "paths-10001" << tooMany;
    // Folders named again, by folder entries and by the paths of more files, count once.
    QTest::newRow("files needing 10000 folders, named again") << "paths-10000" << QString();
}

void TestDdCache::foldersCount()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QList<ZipEntry> entries{{"0103.sym", "variable PV 1\n"}};
    if (kind.startsWith(QLatin1String("entries"))) {
        const int folders = kind.endsWith(QLatin1String("10001")) ? 10001 : 10000;
        for (int i = 0; i < folders; ++i)
            entries.append(ZipEntry("d" + QByteArray::number(i) + '/', {}, 0, AE_IFDIR));
    } else {
        entries.append(filesInOwnPaths(200, 50));
        if (kind.endsWith(QLatin1String("10001"))) {
            entries.append(ZipEntry("extra/f.txt", "x"));
        } else {
            const QByteArray deepest = "p0/" + QByteArray("a/").repeated(49);
            for (qsizetype end = 0; (end = deepest.indexOf('/', end) + 1) > 0;)
                entries.append(ZipEntry(deepest.left(end), {}, 0, AE_IFDIR));
            entries.append(ZipEntry(deepest + "g.txt", "y"));
            entries.append(ZipEntry("p1/a/h.txt", "z"));
        }
    }
    const QString zip = m_work->filePath(QStringLiteral("folders.zip"));
    QVERIFY(writeZip(zip, entries, false, true));
    QVERIFY(QFileInfo(zip).size() < 2 * kMiB);

    QString error;
    if (!message.isEmpty()) {
        // Straight into a folder: the count is checked before each folder is made.
        const QString out = m_work->filePath(QStringLiteral("out"));
        QVERIFY(!extractZip(zip, out, &error));
        QCOMPARE(error, message);
        QCOMPARE(folderCount(out), DdArchiveLimits::kMaxDirectories);
    }

    // Through the cache a refusal leaves nothing behind.
    QString directory;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), message.isEmpty());
    QCOMPARE(error, message);
    QVERIFY(stagingLeftovers().isEmpty());
    if (message.isEmpty())
        QCOMPARE(folderCount(directory), DdArchiveLimits::kMaxDirectories);
    else
        QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
}

void TestDdCache::refusedEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("symbolic link") << "link" << DdArchiveLimits::linkMessage(QStringLiteral("dev/host.sym"));
    // libarchive reads a FIFO entry of a zip as a plain file; devices and sockets it passes on.
    QTest::newRow("block device") << "blk" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("character device") << "chr" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("socket") << "sock" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("dot-dot inside the name") << "dotdot"
                                             << DdArchiveLimits::outsideTargetMessage(QStringLiteral("dev/../../escaped.sym"));
    QTest::newRow("absolute name") << "absolute"
                                   << DdArchiveLimits::outsideTargetMessage(QStringLiteral("/velmorix-escaped.sym"));
    QTest::newRow("unsupported compression") << "method" << QStringLiteral("无法解压 DD zip。条目数据无法解压: dev/0103.sym（");
    QTest::newRow("corrupt data") << "corrupt" << QStringLiteral("无法解压 DD zip。条目数据无法解压: dev/0103.sym（");
}

void TestDdCache::refusedEntries()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QList<ZipEntry> entries{{"dev/0103.sym", "variable PV 1\n"}};
    if (kind == QLatin1String("link"))
        entries.append(ZipEntry("dev/host.sym", {}, 0, AE_IFLNK, 0777, "/etc/hostname"));
    if (kind == QLatin1String("blk") || kind == QLatin1String("chr") || kind == QLatin1String("sock"))
        entries.append(ZipEntry("dev/special", {}));
    if (kind == QLatin1String("dotdot"))
        entries.append(ZipEntry("dev/../../escaped.sym", "variable X 2\n"));
    if (kind == QLatin1String("absolute"))
        entries.append(ZipEntry("/velmorix-escaped.sym", "variable X 2\n"));
    const QString zip = m_work->filePath(QStringLiteral("refused.zip"));
    QVERIFY(writeZip(zip, entries, false, kind == QLatin1String("corrupt")));
    const QHash<QString, quint32> types{{QStringLiteral("blk"), S_IFBLK}, {QStringLiteral("chr"), S_IFCHR},
                                        {QStringLiteral("sock"), S_IFSOCK}};
    if (types.contains(kind)) {
        // The writer makes no special files; the Unix mode in the central directory says it is one.
        QVERIFY(patchZip(zip, 1, [&](QByteArray *bytes, const ZipHeaders &h) {
            setLe32(bytes, h.central + 38, (types.value(kind) | 0644) << 16);
        }));
    }
    if (kind == QLatin1String("method")) {
        QVERIFY(patchZip(zip, 0, [](QByteArray *bytes, const ZipHeaders &h) {
            setLe16(bytes, h.central + 10, 18);
            setLe16(bytes, h.local + 8, 18);
        }));
    }
    if (kind == QLatin1String("corrupt")) {
        QVERIFY(patchZip(zip, 0, [](QByteArray *bytes, const ZipHeaders &h) { (*bytes)[h.data + 3] ^= 0x20; }));
    }

    QString directory = QStringLiteral("untouched");
    QString error;
    QVERIFY(!importDdZipToCache(zip, &directory, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // libarchive's reason follows the entry.
    if (message.endsWith(QStringLiteral("（")))
        QVERIFY2(error.endsWith(QStringLiteral("）")) && error.size() > message.size() + 5, qPrintable(error));
    QCOMPARE(directory, QStringLiteral("untouched"));
    QVERIFY(QDir(root()).isEmpty());
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("escaped.sym"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/velmorix-escaped.sym")));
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

void TestDdCache::extractedTreeLimits()
{
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    QString error = QStringLiteral("stale");
    QVERIFY(QDir().mkpath(tree));
    QVERIFY(checkExtractedDdArchive(tree, &error));
    QVERIFY(error.isEmpty());

    // Exactly 64 MiB per file and exactly 512 MiB in total pass; one byte more fails.
    for (int i = 0; i < 8; ++i)
        QVERIFY(writeSparseFile(tree + QStringLiteral("/part%1.bin").arg(i), 64 * kMiB));
    QVERIFY2(checkExtractedDdArchive(tree, &error), qPrintable(error));
    QVERIFY(writeFile(tree + "/sub/one.txt", "1"));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包解压总大小超过 512 MiB 限制"));
    QVERIFY(QDir(tree).removeRecursively());

    QVERIFY(writeSparseFile(tree + "/big.fm8", 64 * kMiB + 1));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 解压文件超过 64 MiB 限制: %1").arg(QDir::toNativeSeparators(tree + "/big.fm8")));
    QVERIFY(QDir(tree).removeRecursively());

    // Hidden files count as well: 10000 pass, the 10001st fails.
    for (int i = 0; i < 10000; ++i)
        QVERIFY(writeFile(tree + QStringLiteral("/d%1/.f%2").arg(i / 1000).arg(i)));
    QVERIFY2(checkExtractedDdArchive(tree, &error), qPrintable(error));
    QVERIFY(writeFile(tree + "/last.txt"));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包文件数量超过限制（最多 10000 个）"));
}

void TestDdCache::extractedTreeCountsFolders()
{
    // 100 folders of 99 each: 10000 pass; one more, hidden and empty, is refused.
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree));
    for (int i = 0; i < 100; ++i) {
        const int bottom = makeDirectoryChain(tree, {"d" + QByteArray::number(i)});
        QVERIFY(bottom >= 0);
        for (int j = 0; j < 99; ++j)
            QCOMPARE(::mkdirat(bottom, QByteArray("e" + QByteArray::number(j)).constData(), 0700), 0);
        ::close(bottom);
    }
    QVERIFY(writeFile(tree + "/d0/0103.sym", "x"));
    QString error;
    QVERIFY2(checkExtractedDdArchive(tree, &error), qPrintable(error));
    QVERIFY(QDir().mkpath(tree + "/d99/e98/.more"));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包目录数量超过限制（最多 10000 个）"));
}

void TestDdCache::extractedTreeRefusesLinksAndSpecialFiles()
{
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    QVERIFY(writeFile(tree + "/dev/0103.sym", "x"));
    QString error;

    const QString missing = m_work->filePath(QStringLiteral("missing"));
    QVERIFY(!checkExtractedDdArchive(missing, &error));
    QCOMPARE(error, QStringLiteral("DD 解压目录无效: %1").arg(missing));
    QVERIFY(!checkExtractedDdArchive(tree + "/dev/0103.sym", &error));
    QVERIFY(error.startsWith(QStringLiteral("DD 解压目录无效: ")));

    const QString linkedTree = m_work->filePath(QStringLiteral("linked"));
    QVERIFY(QFile::link(tree, linkedTree));
    QVERIFY(!checkExtractedDdArchive(linkedTree, &error));
    QCOMPARE(error, QStringLiteral("DD 解压目录不能是符号链接或目录联接: %1").arg(linkedTree));

    const QString dangling = tree + "/dev/dangling.sym";
    QVERIFY(QFile::link(m_work->filePath(QStringLiteral("nowhere")), dangling));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包包含符号链接或目录联接: %1").arg(dangling));
    QVERIFY(QFile::remove(dangling));

    const QString fifo = tree + "/dev/pipe";
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包包含不支持的特殊文件: %1").arg(fifo));
}

void TestDdCache::inputLimits()
{
    const QString dir = m_work->filePath(QStringLiteral("set"));
    QVERIFY(writeFile(dir + "/0103.sym", "x"));
    QVERIFY(writeSparseFile(dir + "/readme.txt", 100 * kMiB));
    QVERIFY(writeSparseFile(dir + "/exact.fm8", 64 * kMiB));
    QVERIFY(writeSparseFile(dir + "/over.fm6", 64 * kMiB + 1));
    const QFileInfo sym(dir + "/0103.sym");
    const QFileInfo readme(dir + "/readme.txt");
    const QFileInfo exact(dir + "/exact.fm8");
    QString error = QStringLiteral("stale");

    // Files that are no DD object files are neither counted nor checked.
    QVERIFY(checkDdInputLimits({sym, readme, exact}, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(!checkDdInputLimits({sym, QFileInfo(dir + "/over.fm6")}, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件超过 64 MiB 限制: %1").arg(dir + "/over.fm6"));

    QList<QFileInfo> many(10000, sym);
    many.append(readme);
    QVERIFY(checkDdInputLimits(many, &error));
    many.append(sym);
    QVERIFY(!checkDdInputLimits(many, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件数量超过限制（最多 10000 个）"));

    QList<QFileInfo> large(8, exact);
    QVERIFY(checkDdInputLimits(large, &error));
    large.append(sym);
    QVERIFY(!checkDdInputLimits(large, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件总大小超过 512 MiB 限制"));

    QVERIFY(QFile::link(dir + "/0103.sym", dir + "/alias.sym"));
    QVERIFY(!checkDdInputLimits({sym, QFileInfo(dir + "/alias.sym")}, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件不能是符号链接或目录联接: %1").arg(dir + "/alias.sym"));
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

// ---- What the cache keeps ------------------------------------------------------------------------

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
