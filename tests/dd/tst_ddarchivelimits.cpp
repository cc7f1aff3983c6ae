// The limits a DD package is held to: bytes per file and in all, files, path length and depth;
// checked while unpacking (zip bombs whose headers lie included), on an unpacked tree and on the
// input files. The folder count has a program of its own.

#include "dd/ddarchivelimits.h"

#include "dd/ddcache.h"
#include "dd/ddzipextraction.h"
#include "tests/dd/ddziptestsupport.h"

#include <QtTest>

#include <sys/stat.h>

using namespace DdZipTest;

class TestDdArchiveLimits : public QObject, public CacheFolder
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so every test starts only
    // once beginTest from CacheFolder succeeds, and ends with endTest.
    void init() { QVERIFY(beginTest()); }
    void cleanup() { endTest(); }

    void overLimitArchives_data();
    void overLimitArchives();
    void zipBombsStopAtTheLimits_data();
    void zipBombsStopAtTheLimits();
    void pathLengthAndDepth_data();
    void pathLengthAndDepth();
    void extractedTreeLimits();
    void extractedTreeRefusesLinksAndSpecialFiles();
    void inputLimits();
};

// Two rows. The first builds 10001 files: ten thousand text files plus dev/0103.sym. The second
// builds a single file one byte over the per-file limit. Only a prefix of the message is checked,
// because the size message goes on with the file's path.
void TestDdArchiveLimits::overLimitArchives_data()
{
    QTest::addColumn<bool>("manyFiles");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("10001 files") << true << "DD 压缩包文件数量超过限制（最多 10000 个）";
    QTest::newRow("64 MiB + 1") << false << "DD 解压文件超过 64 MiB 限制: ";
}

void TestDdArchiveLimits::overLimitArchives()
{
    QFETCH(bool, manyFiles);
    QFETCH(QString, messageStart);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    if (manyFiles) {
        // i / 1000 spreads the files over ten folders, d0 to d9, so i = 4321 lands in
        // dev/d4/f4321.txt.
        for (int i = 0; i < 10000; ++i)
            QVERIFY(writeFile(source + QStringLiteral("/dev/d%1/f%2.txt").arg(i / 1000).arg(i)));
    } else {
        QVERIFY(writeSparseFile(source + "/dev/big.fm8", 64 * kMiB + 1));
    }
    // Stored entries: deflating ten thousand empty files takes bsdtar many seconds.
    const QStringList options = manyFiles ? QStringList{QStringLiteral("--options"), QStringLiteral("zip:compression=store")}
                                          : QStringList();
    // Only the dev folder of source is packed; an empty path from makeZip fails the test at the
    // next check.
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")}, options);
    QVERIFY(!zip.isEmpty());

    QString error;
    // No output directory is asked for; the call must fail and fill error.
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    // A refused import leaves neither staging folders nor a cache entry named after the zip's
    // SHA-256.
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
}

// writtenAtMost bounds the bytes the plain extraction may leave on disk, and an empty message
// means the archive must unpack. The extra 64 bytes leave room for the 14-byte dev/0103.sym entry.
void TestDdArchiveLimits::zipBombsStopAtTheLimits_data()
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

void TestDdArchiveLimits::zipBombsStopAtTheLimits()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(qint64, writtenAtMost);
    // Every archive carries dev/0103.sym. An entry's third argument is the number of bytes it
    // unpacks to, as the final size check for the exact case shows.
    QList<ZipEntry> entries{{"dev/0103.sym", "variable PV 1\n"}};
    if (kind == QLatin1String("exact"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes));
    if (kind == QLatin1String("over"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes + 1));
    if (kind == QLatin1String("lying"))
        entries.append(ZipEntry("dev/big.fm8", {}, DdArchiveLimits::kMaxFileBytes + kMiB));
    // Only for lying-total: nine parts of 60 MiB each stay under the per-file limit. Eight of them
    // make 480 MiB, and the ninth takes the sum to 540 MiB, past the 512 MiB total.
    for (int i = 0; kind == QLatin1String("lying-total") && i < 9; ++i)
        entries.append(ZipEntry("dev/part" + QByteArray::number(i) + ".fm8", {}, 60 * kMiB));
    const QString zip = m_work->filePath(QStringLiteral("bomb.zip"));
    QVERIFY(writeZip(zip, entries));
    if (kind.startsWith(QLatin1String("lying")))
        QVERIFY(claimUncompressedSize(zip, int(entries.size()), 100));
    // The archive stays under 2 MiB while it unpacks to 64 MiB or more, which is what makes it a
    // bomb.
    QVERIFY(QFileInfo(zip).size() < 2 * kMiB);

    // Straight into a folder, which keeps what was written before the refusal.
    const QString out = m_work->filePath(QStringLiteral("out"));
    QString error;
    // extractZip must succeed exactly when no message is expected, and error must then be empty.
    QCOMPARE(extractZip(zip, out, &error), message.isEmpty());
    QCOMPARE(error, message);
    const WrittenBytes written = writtenBytes(out);
    // Even when the headers lie, no single file on disk grows past the per-file limit. For the
    // over row the total stays at most 64 bytes, because only 0103.sym is written.
    QVERIFY2(written.largest <= DdArchiveLimits::kMaxFileBytes, qPrintable(QString::number(written.largest)));
    QVERIFY2(written.total <= writtenAtMost, qPrintable(QString::number(written.total)));
    QVERIFY(removePathRecursively(out));

    // Through the cache the same refusal leaves nothing behind.
    QString directory;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), message.isEmpty());
    QCOMPARE(error, message);
    QVERIFY(stagingLeftovers().isEmpty());
    // The limit is inclusive: a file of exactly kMaxFileBytes is kept whole in the cache.
    if (message.isEmpty())
        QCOMPARE(QFileInfo(directory + "/dev/big.fm8").size(), DdArchiveLimits::kMaxFileBytes);
    else
        QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
}

void TestDdArchiveLimits::pathLengthAndDepth_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("refused");
    // Each repeat of level15 adds 16 bytes and one level. 63 repeats make 1008 bytes, and the
    // 16-byte aaaaaaaa0103.sym brings the path to exactly 1024 bytes in 64 levels; one more a
    // gives 1025. The first row is 25 × 201 + 7 = 5032 bytes, and 64 repeats of a/ plus the file
    // name make 65 levels.
    const QByteArray level15 = QByteArray(15, 'a') + '/';
    QTest::newRow("25 levels of 200 characters") << QByteArray(QByteArray(200, 'd') + '/').repeated(25) + "big.fm8" << true;
    QTest::newRow("64 levels in 1024 bytes") << level15.repeated(63) + "aaaaaaaa0103.sym" << false;
    QTest::newRow("1025 bytes") << level15.repeated(63) + "aaaaaaaaa0103.sym" << true;
    QTest::newRow("65 levels") << QByteArray("a/").repeated(64) + "0103.sym" << true;
    // Bytes of UTF-8 count, not characters: 83 Chinese characters are 249 bytes.
    const QByteArray chinese = QStringLiteral("中").repeated(83).toUtf8();
    // 249 bytes plus xx.sym make a last component of exactly 255 bytes; xxx.sym makes 256.
    QTest::newRow("a name of 255 bytes") << "dev/" + chinese + "xx.sym" << false;
    QTest::newRow("a name of 256 bytes") << "dev/" + chinese + "xxx.sym" << true;
}

void TestDdArchiveLimits::pathLengthAndDepth()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, refused);
    const QString zip = m_work->filePath(QStringLiteral("deep.zip"));
    // The second entry, named by the row, unpacks to kMiB bytes next to a 0103.sym at the top
    // level.
    QVERIFY(writeZip(zip, {{"0103.sym", "variable PV 1\n"}, {name, {}, kMiB}}));

    QString directory;
    QString error;
    QCOMPARE(importDdZipToCache(zip, &directory, &error), !refused);
    if (!refused) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(QFileInfo(directory + QLatin1Char('/') + QString::fromUtf8(name)).size(), kMiB);
        return;
    }
    // pathTooLongMessage with an empty path gives the message's fixed start, so any path after it
    // matches.
    QVERIFY2(error.startsWith(DdArchiveLimits::pathTooLongMessage(QString())), qPrintable(error));
    // A 5000-character path is shortened in the message.
    QVERIFY(error.size() < 300);
    // A refusal leaves the cache root wholly empty, hidden and system entries included.
    QVERIFY(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
}

void TestDdArchiveLimits::extractedTreeLimits()
{
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    // error starts non-empty so that the passing check is seen to clear it.
    QString error = QStringLiteral("stale");
    QVERIFY(QDir().mkpath(tree));
    // An empty folder passes.
    QVERIFY(checkExtractedDdArchive(tree, &error));
    QVERIFY(error.isEmpty());

    // Exactly 64 MiB per file and exactly 512 MiB in total pass; one byte more fails.
    for (int i = 0; i < 8; ++i)
        QVERIFY(writeSparseFile(tree + QStringLiteral("/part%1.bin").arg(i), 64 * kMiB));
    QVERIFY2(checkExtractedDdArchive(tree, &error), qPrintable(error));
    // The one-byte file takes the total one byte past 512 MiB, which also shows that files below
    // the top level count.
    QVERIFY(writeFile(tree + "/sub/one.txt", "1"));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包解压总大小超过 512 MiB 限制"));
    QVERIFY(QDir(tree).removeRecursively());

    QVERIFY(writeSparseFile(tree + "/big.fm8", 64 * kMiB + 1));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    // The path in the message uses native separators.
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

void TestDdArchiveLimits::extractedTreeRefusesLinksAndSpecialFiles()
{
    const QString tree = m_work->filePath(QStringLiteral("tree"));
    QVERIFY(writeFile(tree + "/dev/0103.sym", "x"));
    QString error;

    // A missing path and a path to a regular file are both refused as an invalid extraction
    // folder.
    const QString missing = m_work->filePath(QStringLiteral("missing"));
    QVERIFY(!checkExtractedDdArchive(missing, &error));
    QCOMPARE(error, QStringLiteral("DD 解压目录无效: %1").arg(missing));
    QVERIFY(!checkExtractedDdArchive(tree + "/dev/0103.sym", &error));
    QVERIFY(error.startsWith(QStringLiteral("DD 解压目录无效: ")));

    const QString linkedTree = m_work->filePath(QStringLiteral("linked"));
    // The folder itself may not be a symbolic link, even one that points at a valid tree.
    QVERIFY(QFile::link(tree, linkedTree));
    QVERIFY(!checkExtractedDdArchive(linkedTree, &error));
    QCOMPARE(error, QStringLiteral("DD 解压目录不能是符号链接或目录联接: %1").arg(linkedTree));

    const QString dangling = tree + "/dev/dangling.sym";
    // The link points at a path that does not exist, so links are refused without being followed.
    QVERIFY(QFile::link(m_work->filePath(QStringLiteral("nowhere")), dangling));
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包包含符号链接或目录联接: %1").arg(dangling));
    // Removing the link lets the next check reach the FIFO instead of failing on the link again.
    QVERIFY(QFile::remove(dangling));

    const QString fifo = tree + "/dev/pipe";
    // mkfifo makes a named pipe, which is neither a regular file, a folder nor a link.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!checkExtractedDdArchive(tree, &error));
    QCOMPARE(error, QStringLiteral("DD 压缩包包含不支持的特殊文件: %1").arg(fifo));
}

void TestDdArchiveLimits::inputLimits()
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

    // The same QFileInfo ten thousand times counts as ten thousand files, so duplicates are not
    // merged. readme.txt adds nothing, and one more sym makes 10001.
    QList<QFileInfo> many(10000, sym);
    many.append(readme);
    QVERIFY(checkDdInputLimits(many, &error));
    many.append(sym);
    QVERIFY(!checkDdInputLimits(many, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件数量超过限制（最多 10000 个）"));

    // Eight files of exactly 64 MiB total exactly 512 MiB and pass; the one-byte 0103.sym then
    // takes the sum past the limit.
    QList<QFileInfo> large(8, exact);
    QVERIFY(checkDdInputLimits(large, &error));
    large.append(sym);
    QVERIFY(!checkDdInputLimits(large, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件总大小超过 512 MiB 限制"));

    // alias.sym is a symbolic link to a valid file and is still refused.
    QVERIFY(QFile::link(dir + "/0103.sym", dir + "/alias.sym"));
    QVERIFY(!checkDdInputLimits({sym, QFileInfo(dir + "/alias.sym")}, &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件不能是符号链接或目录联接: %1").arg(dir + "/alias.sym"));
}

QTEST_GUILESS_MAIN(TestDdArchiveLimits)
#include "tst_ddarchivelimits.moc"
