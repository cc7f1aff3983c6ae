/*
 * Unit tests for the free functions that sort the files of a DD package. They cover which names
 * count as object, device-marker, summary or binary files, and whether a path lies under a root.
 * They also cover which folders are leaves, how revision tags come from names and from binary
 * headers, how files are keyed and grouped, and the small checks for grid codes and language
 * markers. Most cases create real entries in a QTemporaryDir with touch or binaryHeader, because
 * the predicates are expected to look at the file on disk and not only at its name. Each
 * data-driven slot reads the rows of its _data partner through QFETCH.
 */
#include "dd/ddcatalog.h"
#include "dd/ddfileset.h"
#include "tests/dd/ddreadertesthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folders, then writes content. It returns true only when the open succeeds and
// every byte is written. WriteOnly on a QFile truncates, so calling it again on the same path
// replaces the file.
bool touch(const QString &path, const QByteArray &content = QByteArray("x"))
{
    // The mkpath result is ignored here, because a failed mkpath shows up as the open failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Builds a zero-filled buffer of length bytes that starts with the four magic bytes, clipped when
// length is below 4. It places the device and DD revision bytes at offsets 21 and 22 only when
// length is at least 23. So binaryHeader(22, 1, 1) has no revision bytes at all, which
// revisionTagFromHeader uses as its too-short file.
QByteArray binaryHeader(int length, quint8 deviceRevision, quint8 ddRevision)
{
    QByteArray bytes(length, '\0');
    const QByteArray magic = QByteArray::fromHex("7F3F5F77");
    // Both sides are clipped to qMin(length, 4), so a short buffer never grows past length.
    bytes.replace(0, qMin(length, 4), magic.left(qMin(length, 4)));
    // Writing index 22 needs at least 23 bytes, hence the strict comparison.
    if (length > 22) {
        bytes[21] = char(deviceRevision);
        bytes[22] = char(ddRevision);
    }
    return bytes;
}

} // namespace

class TestDdFileSet : public QObject
{
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void classificationFollowsFileLinksOnly();
    void insideRoot_data();
    void insideRoot();
    void leafDirectories();
    void resolveDeviceDirectory();
    void manyLeavesAreListed();
    void revisionTagFromName_data();
    void revisionTagFromName();
    void revisionTagFromHeader();
    void specialFiles();
    void baseAndGroupKeys();
    void preferredBinary();
    void gridPositionCode_data();
    void gridPositionCode();
    void languageMarker_data();
    void languageMarker();
};

void TestDdFileSet::classification_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("object");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("binary");
    QTest::newRow("symbols.txt") << "Symbols.TXT" << true << true << true << false;
    QTest::newRow("shapes.txt") << "shapes.txt" << true << true << true << false;
    QTest::newRow("sym") << "0103.SYM" << true << true << false << true;
    QTest::newRow("fm8") << "0103.fm8" << true << true << false << true;
    QTest::newRow("fm6") << "dev.Fm6" << true << true << false << true;
    QTest::newRow("fms") << "0103.fms" << true << false << false << false;
    QTest::newRow("aot") << "0103.aot" << true << false << false << false;
    QTest::newRow("imp") << "0103.imp" << true << false << false << false;
    QTest::newRow("im8") << "0103.IM8" << true << false << false << false;
    QTest::newRow("other text") << "readme.txt" << false << false << false << false;
    QTest::newRow("last suffix counts") << "x.fm8.bak" << false << false << false << false;
}

void TestDdFileSet::classification()
{
    QFETCH(QString, name);
    QFETCH(bool, object);
    QFETCH(bool, marker);
    QFETCH(bool, summary);
    QFETCH(bool, binary);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(touch(path));
    const QFileInfo file(path);
    QCOMPARE(isDdObjectFile(file), object);
    QCOMPARE(isDdDeviceMarkerFile(file), marker);
    QCOMPARE(isDdSummaryTextFile(file), summary);
    QCOMPARE(isDdBinaryOrSymbolFile(file), binary);

    // Only existing regular files qualify: a directory or a missing file of that name does not.
    const QFileInfo directory(dir.filePath(QStringLiteral("sub/") + name));
    // The folder carries the very same file name, so only the type check can reject it, not the
    // suffix.
    QVERIFY(QDir().mkpath(directory.absoluteFilePath()));
    QVERIFY(!isDdObjectFile(directory) && !isDdDeviceMarkerFile(directory));
    QVERIFY(!isDdObjectFile(QFileInfo(dir.filePath(QStringLiteral("missing/") + name))));
}

// A link to a regular file is classified like the file itself. A dangling link is rejected,
// because its target nowhere.fm8 is never created.
void TestDdFileSet::classificationFollowsFileLinksOnly()
{
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(QStringLiteral("real.fm8"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.fm8")), dir.filePath(QStringLiteral("alias.fm8"))));
    // QFile::link takes the target first and the link name second.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.fm8")), dir.filePath(QStringLiteral("dangling.fm8"))));
    QVERIFY(isDdObjectFile(QFileInfo(dir.filePath(QStringLiteral("alias.fm8")))));
    QVERIFY(!isDdObjectFile(QFileInfo(dir.filePath(QStringLiteral("dangling.fm8")))));
}

// The root is fixed to /r/pkg in insideRoot, and none of these paths exist. The rows show that the
// check works on path components and not on string prefixes: /r/pkg2/x starts with the root's text
// but is a sibling. The name ..data is a plain entry beginning with dots. A path that climbs out
// through two .. steps ends outside.
void TestDdFileSet::insideRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("root itself") << "/r/pkg" << true;
    QTest::newRow("child") << "/r/pkg/a/b.sym" << true;
    QTest::newRow("dot-dot name") << "/r/pkg/..data" << true;
    QTest::newRow("parent") << "/r" << false;
    QTest::newRow("sibling") << "/r/pkg2/x" << false;
    QTest::newRow("escapes by dot-dot") << "/r/pkg/a/../../other" << false;
}

void TestDdFileSet::insideRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QCOMPARE(isPathInsideRoot(QStringLiteral("/r/pkg"), path), inside);
}

// The root itself has no files and is not listed. A holds a summary text and a binary side by
// side. B has a summary with its binary one folder down, and only B is expected. C has a summary
// and two binary subfolders, and each subfolder is expected instead of C. D holds only fms and imp
// files and yields nothing. The expected list is in this sorted order.
void TestDdFileSet::leafDirectories()
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("root"));
    QVERIFY(touch(root + "/A/symbols.txt"));
    QVERIFY(touch(root + "/A/x.fm8"));
    QVERIFY(touch(root + "/B/symbols.txt"));
    QVERIFY(touch(root + "/B/r1/x.fm8"));
    QVERIFY(touch(root + "/C/shapes.txt"));
    QVERIFY(touch(root + "/C/r1/x.fm8"));
    QVERIFY(touch(root + "/C/r2/y.fm8"));
    QVERIFY(touch(root + "/D/only.fms"));
    QVERIFY(touch(root + "/D/only.imp"));
    const QList<QString> expected{root + "/A", root + "/B", root + "/C/r1", root + "/C/r2"};
    QCOMPARE(findDdLeafDirectories(root), expected);
}

// Every failure is expected to leave *leaf untouched and to set the exact error text shown. The
// first error lists the file types that can make a device folder.
void TestDdFileSet::resolveDeviceDirectory()
{
    QTemporaryDir tmp;
    QString leaf = QStringLiteral("untouched");
    QString error;

    // Fms, aot, imp and im8 files make no device directory.
    QVERIFY(touch(tmp.filePath(QStringLiteral("pkg/a/x.fms"))));
    QVERIFY(touch(tmp.filePath(QStringLiteral("pkg/a/x.aot"))));
    QVERIFY(touch(tmp.filePath(QStringLiteral("pkg/a/x.im8"))));
    QVERIFY(!DdCatalog::resolveDeviceDirectory(tmp.filePath(QStringLiteral("pkg")), &leaf, &error));
    QCOMPARE(error, QStringLiteral("未发现可建立设备目录的 DD 对象文件（.sym/.fm8/.fm6/symbols.txt/shapes.txt）"));
    QCOMPARE(leaf, QStringLiteral("untouched"));

    // One sym file at the top: the root itself is the leaf.
    QVERIFY(touch(tmp.filePath(QStringLiteral("pkg/x.sym"))));
    // The root is passed as pkg/../pkg, so the returned leaf must be the cleaned path of pkg.
    QVERIFY(DdCatalog::resolveDeviceDirectory(tmp.filePath(QStringLiteral("pkg/../pkg")), &leaf, &error));
    QCOMPARE(leaf, tmp.filePath(QStringLiteral("pkg")));
    QVERIFY(error.isEmpty());
    // Both output pointers may be null, and the call still reports success.
    QVERIFY(DdCatalog::resolveDeviceDirectory(tmp.filePath(QStringLiteral("pkg")), nullptr, nullptr));

    const QString file = tmp.filePath(QStringLiteral("pkg/x.sym"));
    // A path to a regular file fails with the same not-a-folder message as a missing path. A
    // relative missing path is echoed back as given.
    QVERIFY(!DdCatalog::resolveDeviceDirectory(file, &leaf, &error));
    QCOMPARE(error, QStringLiteral("DD 目录不存在: %1").arg(file));
    QVERIFY(!DdCatalog::resolveDeviceDirectory(QStringLiteral("relative/missing"), &leaf, &error));
    QCOMPARE(error, QStringLiteral("DD 目录不存在: relative/missing"));
}

// Twelve leaves make the call fail. The message gives the count, names the first eight leaves, and
// ends with …(+4) for the other 12 - 8 = 4.
void TestDdFileSet::manyLeavesAreListed()
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("pkg"));
    for (int i = 0; i < 12; ++i)
        QVERIFY(touch(root + QStringLiteral("/dev%1/x.fm8").arg(i, 2, 10, QLatin1Char('0'))));
    QString error;
    QVERIFY(!DdCatalog::resolveDeviceDirectory(root, nullptr, &error));
    QCOMPARE(error, QStringLiteral("发现 12 个 DD 叶子目录，请指定一个具体设备目录: "
                                   "dev00, dev01, dev02, dev03, dev04, dev05, dev06, dev07, …(+4)"));
}

// A tag comes only from a name whose base, without the last suffix, is exactly four hex digits.
// Those digits are split into two pairs joined by a slash, with their case kept, and any folder
// part is ignored. 0103.x.fm8 fails because its base is 0103.x. Every failure gives an empty
// string.
void TestDdFileSet::revisionTagFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::newRow("hex pair") << "0A03.fm8" << "0A/03";
    QTest::newRow("case kept") << "ab0c.sym" << "ab/0c";
    QTest::newRow("directory ignored") << "/some/dir/0103.fm6" << "01/03";
    QTest::newRow("not hex") << "01G3.sym" << "";
    QTest::newRow("three characters") << "103.sym" << "";
    QTest::newRow("five characters") << "01030.sym" << "";
    QTest::newRow("complete base name") << "0103.x.fm8" << "";
}

void TestDdFileSet::revisionTagFromName()
{
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QCOMPARE(ddRevisionTagFromName(name), tag);
}

// Header tags are lowercase two-digit hex of bytes 21 and 22: 0x0A and 0x03 give 0a/03, unlike
// name tags, which keep the case. 23 bytes is the shortest file that works, and 22 bytes gives
// nothing.
void TestDdFileSet::revisionTagFromHeader()
{
    QTemporaryDir tmp;
    const QString good = tmp.filePath(QStringLiteral("good.fm8"));
    QVERIFY(touch(good, binaryHeader(40, 0x0A, 0x03)));
    QCOMPARE(ddRevisionTagFromHeader(good), QStringLiteral("0a/03"));

    const QString exact = tmp.filePath(QStringLiteral("exact.fm8"));
    QVERIFY(touch(exact, binaryHeader(23, 0xFF, 0x00)));
    QCOMPARE(ddRevisionTagFromHeader(exact), QStringLiteral("ff/00"));

    const QString shortFile = tmp.filePath(QStringLiteral("short.fm8"));
    QVERIFY(touch(shortFile, binaryHeader(22, 1, 1)));
    QVERIFY(ddRevisionTagFromHeader(shortFile).isEmpty());

    QByteArray wrongMagic = binaryHeader(40, 1, 3);
    // Only the fourth magic byte differs, so all four bytes must match.
    wrongMagic[3] = 0x78;
    const QString wrong = tmp.filePath(QStringLiteral("wrong.fm8"));
    QVERIFY(touch(wrong, wrongMagic));
    QVERIFY(ddRevisionTagFromHeader(wrong).isEmpty());
    // A missing file gives an empty tag, not a failure report.
    QVERIFY(ddRevisionTagFromHeader(tmp.filePath(QStringLiteral("missing.fm8"))).isEmpty());
}

// Runs on Unix only, because makeNamedPipe is needed. A pipe and a link to it must be rejected by
// every predicate and by the header reader. refuseSpecialFile must flag them. A link to a regular
// file still reads as 01/03.
void TestDdFileSet::specialFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are a Unix test");
#endif
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath(QStringLiteral("0103.fm8"));
    const QString link = tmp.filePath(QStringLiteral("0104.fm8"));
    QVERIFY(makeNamedPipe(pipe));
    QVERIFY(QFile::link(pipe, link));
    const QString regular = tmp.filePath(QStringLiteral("good.fm8"));
    QVERIFY(touch(regular, binaryHeader(40, 1, 3)));
    QVERIFY(QFile::link(regular, tmp.filePath(QStringLiteral("alias.fm8"))));

    // Nobody writes to the pipe: opening it for the header would wait until the time-out.
    for (const QString &path : {pipe, link}) {
        const QFileInfo info(path);
        QVERIFY(!isDdObjectFile(info) && !isDdDeviceMarkerFile(info) && !isDdBinaryOrSymbolFile(info));
        QVERIFY(ddRevisionTagFromHeader(path).isEmpty());
        QString error;
        QVERIFY(refuseSpecialFile(path, &error));
        // The message uses the name the caller gave, so for the link it names 0104.fm8, not the
        // pipe.
        QCOMPARE(error, QStringLiteral("%1 不是普通文件").arg(info.fileName()));
        QVERIFY(refuseSpecialFile(path, nullptr));
    }
    QCOMPARE(ddRevisionTagFromHeader(tmp.filePath(QStringLiteral("alias.fm8"))), QStringLiteral("01/03"));

    // Regular files, links to them, directories and missing paths are left to the readers.
    QString error = QStringLiteral("kept");
    // The empty name stands for the temporary folder itself, which is the folder case. Each of
    // these returns false.
    for (const QString &name : {QStringLiteral("good.fm8"), QStringLiteral("alias.fm8"), QString(), QStringLiteral("missing.fm8")})
        QVERIFY(!refuseSpecialFile(tmp.filePath(name), &error));
    // A false return must leave the error string unchanged.
    QCOMPARE(error, QStringLiteral("kept"));
    // The pipe and its link are skipped, but good.fm8 and alias.fm8 still make the temporary
    // folder the only leaf, given as an absolute path.
    QCOMPARE(findDdLeafDirectories(tmp.path()), QList<QString>{QDir(tmp.path()).absolutePath()});
}

// The base key is the absolute path without its last suffix, in lower case. So /D/Pkg/0103.FM8 and
// /D/pkg/0103.fm6 both give /d/pkg/0103.
void TestDdFileSet::baseAndGroupKeys()
{
    const QFileInfo upper(QStringLiteral("/D/Pkg/0103.FM8"));
    const QFileInfo lower(QStringLiteral("/D/pkg/0103.fm6"));
    QCOMPARE(ddFileBaseKey(upper), QStringLiteral("/d/pkg/0103"));
    QCOMPARE(ddFileBaseKey(upper), ddFileBaseKey(lower));

    // A revision name ties files together wherever they lie; other names only within one directory.
    QCOMPARE(ddFileGroupKey(QFileInfo(QStringLiteral("/a/0A03.fm8"))), QStringLiteral("revision:0a/03"));
    QCOMPARE(ddFileGroupKey(QFileInfo(QStringLiteral("/a/0A03.fm8"))), ddFileGroupKey(QFileInfo(QStringLiteral("/b/c/0a03.sym"))));
    QCOMPARE(ddFileGroupKey(QFileInfo(QStringLiteral("/a/Dev.fm8"))), QStringLiteral("base:/a/dev"));
    QCOMPARE(ddFileGroupKey(QFileInfo(QStringLiteral("/a/dev.fm6"))), QStringLiteral("base:/a/dev"));
    QVERIFY(ddFileGroupKey(QFileInfo(QStringLiteral("/b/dev.fm6"))) != ddFileGroupKey(QFileInfo(QStringLiteral("/a/dev.fm8"))));
}

// fm8Groups holds the group keys of two fm8 files. The fm8 itself is preferred. An fm6 is
// preferred only when its group has no fm8: /elsewhere/0103.fm6 shares revision 01/03 and
// /a/dev.fm6 shares base:/a/dev, so both lose. /b/dev.fm6 and /a/0104.Fm6 have no fm8 beside them.
// A sym file is not preferred.
void TestDdFileSet::preferredBinary()
{
    const QSet<QString> fm8Groups{ddFileGroupKey(QFileInfo(QStringLiteral("/a/0103.fm8"))),
                                  ddFileGroupKey(QFileInfo(QStringLiteral("/a/dev.fm8")))};
    QVERIFY(isPreferredDdBinary(QFileInfo(QStringLiteral("/a/0103.FM8")), fm8Groups));
    QVERIFY(!isPreferredDdBinary(QFileInfo(QStringLiteral("/elsewhere/0103.fm6")), fm8Groups));
    QVERIFY(!isPreferredDdBinary(QFileInfo(QStringLiteral("/a/dev.fm6")), fm8Groups));
    QVERIFY(isPreferredDdBinary(QFileInfo(QStringLiteral("/b/dev.fm6")), fm8Groups));
    QVERIFY(isPreferredDdBinary(QFileInfo(QStringLiteral("/a/0104.Fm6")), fm8Groups));
    QVERIFY(!isPreferredDdBinary(QFileInfo(QStringLiteral("/a/0104.sym")), fm8Groups));
}

// The accepted form is one hex digit, a point and one hex digit, with blanks around it trimmed.
// Lower-case letters pass (a.0). Two digits before the point, G, a missing point or empty text
// fail.
void TestDdFileSet::gridPositionCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("code");
    QTest::newRow("blanks around") << "  3.F " << true;
    QTest::newRow("letter row") << "a.0" << true;
    QTest::newRow("two digits") << "10.1" << false;
    QTest::newRow("not hex column") << "3.G" << false;
    QTest::newRow("no point") << "3F" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDdFileSet::gridPositionCode()
{
    QFETCH(QString, text);
    QFETCH(bool, code);
    QCOMPARE(isGridPositionCode(text), code);
}

// A marker is the '|' at position, then 2 to 8 ASCII letters, then a closing '|'. The letter count
// goes to letters, for example 2 for x|en|Text at 1. A missing closing bar, a digit, a position
// that is not on a bar, and a position below 0 or at the end are all rejected with count 0.
void TestDdFileSet::languageMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("marker");
    QTest::addColumn<int>("letters");
    QTest::newRow("en") << QByteArray("x|en|Text") << 1 << true << 2;
    QTest::newRow("seven letters") << QByteArray("|abcdefg|") << 0 << true << 7;
    QTest::newRow("eight letters") << QByteArray("|abcdefgh|") << 0 << true << 8;
    QTest::newRow("one letter") << QByteArray("|a|") << 0 << false << 0;
    QTest::newRow("nine letters") << QByteArray("|abcdefghi|") << 0 << false << 0;
    QTest::newRow("zh at the end") << QByteArray("text|zh") << 4 << false << 0;
    QTest::newRow("no bar at position") << QByteArray("x|en|") << 0 << false << 0;
    QTest::newRow("digit in tag") << QByteArray("|e1|") << 0 << false << 0;
    QTest::newRow("negative position") << QByteArray("|en|") << -1 << false << 0;
    QTest::newRow("past the end") << QByteArray("|en|") << 4 << false << 0;
}

void TestDdFileSet::languageMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, position);
    QFETCH(bool, marker);
    QFETCH(int, letters);
    // count starts at 0, so a rejected row passes whether the function clears the count or leaves
    // it alone.
    int count = 0;
    QCOMPARE(isLanguageMarkerAt(bytes, position, &count), marker);
    QCOMPARE(count, letters);
    // A null count pointer must give the same verdict.
    QCOMPARE(isLanguageMarkerAt(bytes, position, nullptr), marker);
}

QTEST_APPLESS_MAIN(TestDdFileSet)
#include "tst_ddfileset.moc"
