#include "app/ddpackagefiles.h"
#include "tests/app/ddlibrarytestsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Package ids, the managed library folder and its copies, and the inside test that decides
// whether a delete may remove an archive.
class TestDdPackageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void packageId();
    void packageIdOfUnreadable();
    void displayNames_data();
    void displayNames();
    void insideDirectory_data();
    void insideDirectory();
    void managedCopyCreatedThenReused();
    void managedCopyReplacesOtherContent();
    void managedCopyFailures();
    void writeManagedCopyKeepsTarget();

private:
    // Returns the absolute path written, or an empty string if the write failed, so callers can
    // fold the write into a QVERIFY or a path comparison.
    QString write(const QString &relative, const QByteArray &bytes);

    // Handed to DdLibraryTest::isolate, so the application data location and the library folder
    // beneath it follow this folder.
    QTemporaryDir m_home;
    // Holds the source files the tests write through write(), relative paths such as "id/big.zip".
    QTemporaryDir m_work;
};

void TestDdPackageFiles::initTestCase()
{
    // Every test writes into one of these folders, so a folder that failed to create would make
    // each later result meaningless.
    QVERIFY(m_home.isValid() && m_work.isValid());
    // Has to run before any test calls ddLibraryDirectory, which managedCopyCreatedThenReused
    // expects under the application data location.
    DdLibraryTest::isolate(m_home);
}

QString TestDdPackageFiles::write(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_work.filePath(relative);
    return DdTestFiles::writeBytes(path, bytes) ? path : QString();
}

void TestDdPackageFiles::packageId()
{
    // Larger than one read chunk, so the hash runs over several reads.
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    // The pattern i*31 % 251 keeps neighbouring chunks from holding identical bytes (i = 9 gives
    // 279 % 251 = 28), so a chunk read twice or skipped at a boundary would change the digest.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 % 251);
    const QString path = write(QStringLiteral("id/big.zip"), bytes);
    QString error = QStringLiteral("stale");
    const QString id = ddPackageIdOfFile(path, &error);
    // The id must equal the lowercase hex of one SHA-256 over the whole content, even though the
    // helper reads the file in several pieces.
    QCOMPARE(id, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    // A null error pointer is accepted, and a zero-byte file still yields a full 64-digit digest
    // rather than an empty id.
    QCOMPARE(ddPackageIdOfFile(write(QStringLiteral("id/empty.zip"), QByteArray()), nullptr),
             QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

void TestDdPackageFiles::packageIdOfUnreadable()
{
    QString error;
    // A missing file gives an empty id plus an error with the read-failure prefix; the file's path
    // follows that prefix.
    QVERIFY(ddPackageIdOfFile(m_work.filePath(QStringLiteral("absent.zip")), &error).isEmpty());
    QVERIFY2(error.startsWith(QStringLiteral("无法读取 DD 压缩包: ")), qPrintable(error));
    error.clear();
    // A directory path fails in the same way as a missing file, with an empty id and the same
    // prefix.
    QVERIFY(ddPackageIdOfFile(m_work.path(), &error).isEmpty());
    QVERIFY2(error.startsWith(QStringLiteral("无法读取 DD 压缩包: ")), qPrintable(error));
}

void TestDdPackageFiles::displayNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/a/Pressure 3051.zip" << "Pressure 3051";
    // Only the last suffix is dropped, and it is matched regardless of letter case, so
    // "vendor.v2.ZIP" keeps its ".v2".
    QTest::newRow("last suffix only") << "/a/vendor.v2.ZIP" << "vendor.v2";
    QTest::newRow("blanks") << "/a/  pump  .zip" << "pump";
    // A name that is nothing but the suffix, or an empty path on the next row, falls back to the
    // default label.
    QTest::newRow("suffix only") << "/a/.zip" << "DD 设备";
    QTest::newRow("empty") << "" << "DD 设备";
}

void TestDdPackageFiles::displayNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(displayNameFromArchive(path), name);
}

void TestDdPackageFiles::insideDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("inside");
    // Together these rows fix the rules: only strict descendants count, the directory itself never
    // does, comparison is case-sensitive, ".." is resolved before comparing, a trailing slash on
    // either side is tolerated, the file need not exist, and an empty argument gives false.
    QTest::newRow("file in sub-directory") << "lib/dd-library/abc/p.zip" << "lib/dd-library" << true;
    QTest::newRow("directory itself") << "lib/dd-library" << "lib/dd-library" << false;
    QTest::newRow("directory with slash") << "lib/dd-library/" << "lib/dd-library" << false;
    // Guards against a plain prefix test: "dd-library2" starts with "dd-library" but is a sibling
    // folder.
    QTest::newRow("sibling with same start") << "lib/dd-library2/p.zip" << "lib/dd-library" << false;
    QTest::newRow("other letter case") << "lib/DD-library/abc/p.zip" << "lib/dd-library" << false;
    QTest::newRow("dot-dot out") << "lib/dd-library/../p.zip" << "lib/dd-library" << false;
    QTest::newRow("dot-dot within") << "lib/dd-library/x/../abc/p.zip" << "lib/dd-library/" << true;
    QTest::newRow("missing file inside") << "lib/dd-library/none/p.zip" << "lib/dd-library" << true;
    QTest::newRow("empty path") << "" << "lib/dd-library" << false;
    QTest::newRow("empty directory") << "lib/dd-library/abc/p.zip" << "" << false;
}

void TestDdPackageFiles::insideDirectory()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QFETCH(bool, inside);
    // Creates the real files once, so the rows that resolve through existing entries see them; the
    // exists check lets later data rows skip the write.
    for (const QString &existing : {QStringLiteral("lib/dd-library/abc/p.zip"), QStringLiteral("lib/dd-library2/p.zip"),
                                    QStringLiteral("lib/DD-library/abc/p.zip"), QStringLiteral("lib/p.zip")}) {
        QVERIFY(QFileInfo::exists(m_work.filePath(existing)) || !write(existing, "x").isEmpty());
    }
    // Empty inputs stay empty instead of becoming m_work's own path, which would be a real
    // directory and test a different case.
    const QString absolutePath = path.isEmpty() ? path : m_work.filePath(path);
    const QString absoluteDirectory = directory.isEmpty() ? directory : m_work.filePath(directory);
    QCOMPARE(isPathInsideDirectory(absolutePath, absoluteDirectory), inside);
}

void TestDdPackageFiles::managedCopyCreatedThenReused()
{
    const QString source = write(QStringLiteral("copy/Device.zip"), "package bytes");
    const QString id = ddPackageIdOfFile(source, nullptr);
    QString managed;
    bool created = false;
    QString error;
    QVERIFY2(copyToManagedLibrary(source, id, &managed, &created, &error), qPrintable(error));
    // The first call has to report that it wrote the copy.
    QVERIFY(created);
    QCOMPARE(managed, QDir(ddLibraryDirectory()).filePath(id + QStringLiteral("/Device.zip")));
    // Pins the library location to "dd-library" under the isolated application data folder.
    QCOMPARE(ddLibraryDirectory(),
             QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("dd-library"));
    QCOMPARE(ddPackageIdOfFile(managed, nullptr), id);

    // The second call must find the identical copy and leave it alone: the modification time stays
    // the same and no temporary file remains beside it.
    const QDateTime written = QFileInfo(managed).lastModified();
    managed.clear();
    QVERIFY(copyToManagedLibrary(source, id, &managed, &created, &error));
    QVERIFY(!created);
    QCOMPARE(QFileInfo(managed).lastModified(), written);
    QCOMPARE(QDir(QFileInfo(managed).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("Device.zip")});
}

void TestDdPackageFiles::managedCopyReplacesOtherContent()
{
    const QString source = write(QStringLiteral("replace/Device.zip"), "the real package");
    const QString id = ddPackageIdOfFile(source, nullptr);
    const QString target = QDir(ddLibraryDirectory()).filePath(id + QStringLiteral("/Device.zip"));
    // Puts different bytes where the copy belongs; the call must overwrite them, report a new
    // copy, and leave content whose id matches again.
    QVERIFY(DdTestFiles::writeBytes(target, "damaged"));
    bool created = false;
    QString managed;
    QVERIFY(copyToManagedLibrary(source, id, &managed, &created, nullptr));
    QVERIFY(created);
    QCOMPARE(ddPackageIdOfFile(managed, nullptr), id);
}

void TestDdPackageFiles::managedCopyFailures()
{
    const QString source = write(QStringLiteral("fail/Device.zip"), "bytes");
    const QString id = ddPackageIdOfFile(source, nullptr);
    // The package folder's place is taken by a file.
    const QString blocked = QDir(ddLibraryDirectory()).filePath(id);
    // A plain file at the id path stops the package folder from being created.
    QVERIFY(DdTestFiles::writeBytes(blocked, "in the way"));
    QString error;
    bool created = true;
    QVERIFY(!copyToManagedLibrary(source, id, nullptr, &created, &error));
    // created is preset to true, so this checks that a failure resets it to false.
    QVERIFY(!created);
    // The error names the blocked path in native separators.
    QCOMPARE(error, QStringLiteral("无法创建 DD 库目录: %1").arg(QDir::toNativeSeparators(blocked)));
    // Removes the blocker so that the second case reaches the read of the source instead of
    // failing on the folder again.
    QVERIFY(QFile::remove(blocked));

    // A source that vanished between the checks and the copy.
    error.clear();
    QVERIFY(!copyToManagedLibrary(m_work.filePath(QStringLiteral("fail/gone.zip")), id, nullptr, &created, &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法读取 DD 压缩包: ")), qPrintable(error));
    // A read failure must leave no partial copy under the id folder.
    QVERIFY(!QFileInfo::exists(QDir(blocked).filePath(QStringLiteral("gone.zip"))));
}

void TestDdPackageFiles::writeManagedCopyKeepsTarget()
{
    const QString target = write(QStringLiteral("keep/target.zip"), "earlier content");
    QString error;
    // The source is missing, so the target has to keep its earlier bytes, and the folder must
    // still hold only target.zip with no leftover temporary file.
    QVERIFY(!writeManagedCopy(m_work.filePath(QStringLiteral("keep/none.zip")), target, &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法读取 DD 压缩包: ")), qPrintable(error));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier content"));
    QCOMPARE(QDir(m_work.filePath(QStringLiteral("keep"))).entryList(QDir::Files), QStringList{"target.zip"});

    // A target folder that does not exist.
    error.clear();
    // writeManagedCopy does not create missing parent folders and reports a create failure
    // instead.
    QVERIFY(!writeManagedCopy(target, m_work.filePath(QStringLiteral("keep/no/such/x.zip")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法创建受管 DD 压缩包: ")), qPrintable(error));

    // An empty source gives an empty target.
    const QString empty = write(QStringLiteral("keep/empty.zip"), QByteArray());
    // A zero-byte source is a valid copy, not an error.
    QVERIFY(writeManagedCopy(empty, m_work.filePath(QStringLiteral("keep/empty-copy.zip")), &error));
    QCOMPARE(QFileInfo(m_work.filePath(QStringLiteral("keep/empty-copy.zip"))).size(), 0);
}

QTEST_MAIN(TestDdPackageFiles)
#include "tst_ddpackagefiles.moc"
