#include "dd/ddcache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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

} // namespace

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
    void extractionFallbackAndCombinedMessage();
    void extractedTreeLimits();
    void extractedTreeRefusesLinksAndSpecialFiles();
    void inputLimits();
    void removePathRemovesLinksNotTargets();
    void removePathOpensClosedDirectories();
    void hashOfFile();

private:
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
    if (!bsdtar.waitForFinished(60000) || bsdtar.exitCode() != 0) {
        qWarning() << "bsdtar failed:" << bsdtar.readAllStandardError();
        return QString();
    }
    return zip;
}

QStringList TestDdCache::archiveEntries(const QString &zip)
{
    QProcess bsdtar;
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), zip});
    if (!bsdtar.waitForFinished(60000))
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

    QString directory;
    QString error = QStringLiteral("stale");
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(directory, QDir(root()).absoluteFilePath(sha256Of(zip)));
    QVERIFY(QFileInfo(directory + "/dev/0103.sym").isFile());
    QVERIFY(stagingLeftovers().isEmpty());

    // Without any extraction program on the path a second import can only succeed through the cache.
    const QTemporaryDir noTools;
    qputenv("PATH", noTools.path().toUtf8());
    const QString copy = m_work->filePath(QStringLiteral("renamed.ZIP"));
    QVERIFY(QFile::copy(zip, copy));
    for (const QString &archive : {zip, copy}) {
        QString again;
        QVERIFY2(importDdZipToCache(archive, &again, &error), qPrintable(error));
        QCOMPARE(again, directory);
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
    // Both tools refuse to write through the link; the outside directory stays empty.
    QTest::newRow("entry through a link") << "through-link" << "无法解压 DD zip。tar: ";
    QTest::newRow("text only") << "text-only"
                               << "压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件";
    QTest::newRow("not a zip") << "garbage" << "无法解压 DD zip。tar: ";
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
    if (kind == QLatin1String("garbage"))
        QVERIFY2(error.contains(QLatin1String(" powershell: ")), qPrintable(error));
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

    // bsdtar refuses such entries; the fallback strips them. Either way nothing lands outside.
    QString directory;
    QString error;
    const bool imported = importDdZipToCache(zip, &directory, &error);
    QVERIFY(!QFileInfo::exists(escape));
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(QStringLiteral("escaped.sym"))));
    QVERIFY(stagingLeftovers().isEmpty());
    if (imported) {
        QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).contains(QFileInfo(directory).fileName()));
        QVERIFY(directory.startsWith(root() + QLatin1Char('/')));
    } else {
        QVERIFY(!error.isEmpty());
    }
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

    // Both tools would ask for the passphrase; the import must refuse the archive, not wait out
    // the one- and two-minute time-outs for an answer nobody gives.
    QElapsedTimer clock;
    clock.start();
    QString error;
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QVERIFY2(clock.elapsed() < 30000, "the import waited for a passphrase");
    QVERIFY(error.startsWith(QStringLiteral("无法解压 DD zip。")));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdCache::extractionFallbackAndCombinedMessage()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.sym", "variable PV 1\n"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("0103.sym")});
    const QString bad = m_work->filePath(QStringLiteral("bad.zip"));
    QVERIFY(writeFile(bad, "no archive at all"));

    // Only the fallback program is found: it extracts alone.
    const QString tools = m_work->filePath(QStringLiteral("tools"));
    QVERIFY(QDir().mkpath(tools));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    QVERIFY(!unzip.isEmpty());
    QVERIFY(QFile::link(unzip, tools + "/unzip"));
    qputenv("PATH", tools.toUtf8());
    QString error;
    const QString out = m_work->filePath(QStringLiteral("out/nested"));
    QVERIFY2(extractZip(zip, out, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY(QFileInfo(out + "/0103.sym").isFile());

    // Neither program found: both outputs are empty in the message.
    const QTemporaryDir noTools;
    qputenv("PATH", noTools.path().toUtf8());
    QVERIFY(!extractZip(zip, m_work->filePath(QStringLiteral("out2")), &error));
    QCOMPARE(error, QStringLiteral("无法解压 DD zip。tar:  powershell: "));

    // Both run and fail: the message carries both error outputs.
    qputenv("PATH", m_originalPath);
    QVERIFY(!extractZip(bad, m_work->filePath(QStringLiteral("out3")), &error));
    const QStringList halves = error.split(QStringLiteral(" powershell: "));
    QCOMPARE(halves.size(), 2);
    QVERIFY2(halves.at(0).size() > QStringLiteral("无法解压 DD zip。tar: ").size(), qPrintable(error));
    QVERIFY2(!halves.at(1).isEmpty(), qPrintable(error));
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

QTEST_GUILESS_MAIN(TestDdCache)
#include "tst_ddcache.moc"
