// The folder-count limit of a DD package, while unpacking and on an unpacked tree: ten thousand
// folders pass, one more is refused, and a folder named again counts once.

#include "dd/ddarchivelimits.h"

#include "dd/ddcache.h"
#include "dd/ddzipextraction.h"
#include "tests/dd/ddziptestsupport.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace DdZipTest;

class TestDdFolderCount : public QObject, public CacheFolder
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(beginTest()); }
    void cleanup() { endTest(); }

    void foldersCount_data();
    void foldersCount();
    void extractedTreeCountsFolders();
};

void TestDdFolderCount::foldersCount_data()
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

void TestDdFolderCount::foldersCount()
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

void TestDdFolderCount::extractedTreeCountsFolders()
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

QTEST_GUILESS_MAIN(TestDdFolderCount)
#include "tst_ddfoldercount.moc"
