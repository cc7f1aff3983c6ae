// What the unpacking of a DD zip refuses, and how it reads the names and modes of what it takes:
// links, special files, names that leave the folder, encrypted entries, names of other systems.

#include "dd/ddzipextraction.h"

#include "dd/ddarchivelimits.h"
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "tests/dd/ddziptestsupport.h"
#include "tests/support/ddfiles/ddtestdevice.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace DdZipTest;

// CacheFolder provides the per-test work folder m_work, the cache root() and stagingLeftovers(),
// which every test uses.
class TestDdZipExtraction : public QObject, public CacheFolder
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so every row starts from
    // what beginTest prepares.
    void init() { QVERIFY(beginTest()); }
    void cleanup() { endTest(); }

    void hostileArchivesAreRefused_data();
    void hostileArchivesAreRefused();
    void closedDirectoriesAreOpenedForTheChecks();
    void traversalEntriesStayInside_data();
    void traversalEntriesStayInside();
    void encryptedArchiveFailsWithoutWaiting();
    void extractionNeedsNoProgramAndTrustsNoMode();
    void entryNamesAreDecoded_data();
    void entryNamesAreDecoded();
    void decodeEntryName_data();
    void decodeEntryName();
    void packagesFromOtherSystemsImport_data();
    void packagesFromOtherSystemsImport();
    void refusedEntries_data();
    void refusedEntries();
};

void TestDdZipExtraction::hostileArchivesAreRefused_data()
{
    // kind picks the tree packed into the archive, and messageStart is compared as a prefix of the
    // error.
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
    // The garbage file starts with the zip local-header signature but holds no archive.
    QTest::newRow("not a zip") << "garbage" << "无法解压 DD zip。";
}

void TestDdZipExtraction::hostileArchivesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, messageStart);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QString zip;
    if (kind == QLatin1String("garbage")) {
        zip = m_work->filePath(QStringLiteral("bad.zip"));
        QVERIFY(writeFile(zip, "PK\x03\x04 this is no archive"));
    } else {
        // Every packed kind has a plain text file. All but text-only also get a .sym file, so the
        // DD-file check alone decides that row.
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
            // Clearing all permissions before packing makes the directory's entry carry none, so
            // the import must open it to find the link inside.
            QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::Permissions()));
        }
        if (kind == QLatin1String("through-link")) {
            QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("outside"))));
            // dev/out is a link to a real directory outside the source.
            QVERIFY(QFile::link(m_work->filePath(QStringLiteral("outside")), source + "/dev/out"));
            QVERIFY(writeFile(source + "/payload.sym", "variable X 2\n"));
            // The -s substitution stores payload.sym under dev/out/, so following the link on
            // extraction would put it in outside. entries lists it after dev, so the link comes
            // first.
            options = QStringList{QStringLiteral("-s"), QStringLiteral(",^payload.sym$,dev/out/payload.sym,")};
            entries.append(QStringLiteral("payload.sym"));
        }
        zip = makeZip(QStringLiteral("pkg.zip"), source, entries, options);
        // Owner permissions are restored after packing so the source tree can be removed; for
        // kinds without a closed folder the call has nothing to change.
        QFile::setPermissions(source + "/dev/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (kind == QLatin1String("through-link"))
            QVERIFY(archiveEntries(zip).contains(QStringLiteral("dev/out/payload.sym")));
    }
    QVERIFY(!zip.isEmpty());

    // A preset value proves the out-parameter is left alone when the import fails.
    QString directory = QStringLiteral("untouched");
    QString error;
    QVERIFY(!importDdZipToCache(zip, &directory, &error));
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    // libarchive's own reason follows the prefix.
    if (kind == QLatin1String("garbage"))
        QVERIFY2(error.size() > QStringLiteral("无法解压 DD zip。").size() + 10, qPrintable(error));
    QCOMPARE(directory, QStringLiteral("untouched"));
    // No staging folder is left behind, and no cache folder named by the archive's SHA-256 exists.
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(sha256Of(zip))));
    // The link's target folder stays empty.
    QVERIFY(QDir(m_work->filePath(QStringLiteral("outside"))).isEmpty());
}

void TestDdZipExtraction::closedDirectoriesAreOpenedForTheChecks()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/dev/0103.sym", "variable PV 1\n"));
    QVERIFY(writeFile(source + "/dev/closed/inner.txt", "x"));
    // The folder has no permissions while it is packed and is restored right after.
    QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::Permissions()));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("dev")});
    QVERIFY(QFile::setPermissions(source + "/dev/closed", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(!zip.isEmpty());

    QString directory;
    QString error;
    QVERIFY2(importDdZipToCache(zip, &directory, &error), qPrintable(error));
    const QFileDevice::Permissions opened = QFileInfo(directory + "/dev/closed").permissions();
    // After import the folder is readable, writable and searchable by its owner, and its file was
    // extracted.
    QVERIFY(opened.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFileInfo(directory + "/dev/closed/inner.txt").isFile());
}

void TestDdZipExtraction::traversalEntriesStayInside_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("dot-dot entry") << false;
    QTest::newRow("absolute entry") << true;
}

void TestDdZipExtraction::traversalEntriesStayInside()
{
    QFETCH(bool, absolute);
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/x.sym", "variable PV 1\n"));
    const QString escape = absolute ? m_work->filePath(QStringLiteral("escaped.sym"))
                                    : QDir(root()).absoluteFilePath(QStringLiteral("../escaped.sym"));
    // The -s substitution renames x.sym to the escaping name, and -P keeps the leading slash of
    // the absolute one.
    QStringList options{QStringLiteral("-s"), QStringLiteral(",^x.sym$,%1,").arg(absolute ? escape : QStringLiteral("../escaped.sym"))};
    if (absolute)
        options.prepend(QStringLiteral("-P"));
    const QString zip = makeZip(QStringLiteral("pkg.zip"), source, {QStringLiteral("x.sym")}, options);
    QVERIFY(!zip.isEmpty());
    // The archive holds exactly the one escaping entry.
    QCOMPARE(archiveEntries(zip), QStringList{absolute ? escape : QStringLiteral("../escaped.sym")});

    // Such an entry is refused before anything is written; nothing lands outside.
    QString directory;
    QString error;
    const bool imported = importDdZipToCache(zip, &directory, &error);
    QVERIFY(!QFileInfo::exists(escape));
    QVERIFY(!QFileInfo::exists(QDir(root()).absoluteFilePath(QStringLiteral("escaped.sym"))));
    QVERIFY(stagingLeftovers().isEmpty());
    QVERIFY(!imported);
    // The error is exactly the message DdArchiveLimits builds for the stored name.
    QCOMPARE(error, DdArchiveLimits::outsideTargetMessage(absolute ? escape : QStringLiteral("../escaped.sym")));
}

void TestDdZipExtraction::encryptedArchiveFailsWithoutWaiting()
{
    const QString source = m_work->filePath(QStringLiteral("src"));
    QVERIFY(writeFile(source + "/0103.sym", "variable PV 1\n"));
    // The archive is packed with traditional zip encryption and a passphrase.
    const QString zip = makeZip(QStringLiteral("locked.zip"), source, {QStringLiteral("0103.sym")},
                                {QStringLiteral("--options"), QStringLiteral("zip:encryption=zipcrypt"),
                                 QStringLiteral("--passphrase"), QStringLiteral("secret")});
    QVERIFY(!zip.isEmpty());

    // No passphrase is ever asked for: the import refuses the archive at once, naming the entry.
    QElapsedTimer clock;
    // The timer catches an import that would stop to ask for a passphrase.
    clock.start();
    QString error;
    QVERIFY(!importDdZipToCache(zip, nullptr, &error));
    QVERIFY2(clock.elapsed() < VELMORIX_HANG_GUARD_MS, "the import waited for a passphrase");
    // The message names the entry 0103.sym and is followed by a reason in brackets.
    QVERIFY2(error.startsWith(QStringLiteral("无法解压 DD zip。条目已加密，DD 压缩包不能设密码: 0103.sym（")), qPrintable(error));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdZipExtraction::extractionNeedsNoProgramAndTrustsNoMode()
{
    // The archive asks for a world-writable folder, a closed one and a set-user-id file.
    const QString zip = m_work->filePath(QStringLiteral("modes.zip"));
    // Each entry lists name, data, a zero, a type and a mode. The modes ask for 0777, 0, 04777 and
    // 0444.
    QVERIFY(writeZip(zip, {{"open/", {}, 0, AE_IFDIR, 0777},
                           {"closed/", {}, 0, AE_IFDIR, 0},
                           {"closed/0103.sym", "variable PV 1\n", 0, AE_IFREG, 04777},
                           {"open/readonly.txt", "x", 0, AE_IFREG, 0444}}));
    const QString bad = m_work->filePath(QStringLiteral("bad.zip"));
    QVERIFY(writeFile(bad, "no archive at all"));

    // No program on the path, a destination that does not exist yet.
    const QTemporaryDir noTools;
    // PATH points at an empty folder, so no external unpacking program could be found, and
    // extractZip must work without one.
    qputenv("PATH", noTools.path().toUtf8());
    // The stale text must be cleared on success.
    QString error = QStringLiteral("stale");
    // out/nested does not exist yet, so extraction has to create the destination.
    const QString out = m_work->filePath(QStringLiteral("out/nested"));
    QVERIFY2(extractZip(zip, out, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QFile sym(out + "/closed/0103.sym");
    QVERIFY(sym.open(QIODevice::ReadOnly));
    QCOMPARE(sym.readAll(), QByteArray("variable PV 1\n"));
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        // lstat does not follow links, and the low twelve bits hold the permission, set-user-id,
        // set-group-id and sticky bits.
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    // Every directory comes out as 0700 and every file as 0600, whatever the archive asked. 0777
    // and 0 both give 0700, 04777 loses set-user-id and the group and other bits, and 0444 becomes
    // writable by the owner.
    QCOMPARE(modeOf(out + "/open"), 0700);
    QCOMPARE(modeOf(out + "/closed"), 0700);
    QCOMPARE(modeOf(out + "/closed/0103.sym"), 0600);
    QCOMPARE(modeOf(out + "/open/readonly.txt"), 0600);

    // A file that is no archive fails with the fixed prefix followed by a reason.
    QVERIFY(!extractZip(bad, m_work->filePath(QStringLiteral("out2")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法解压 DD zip。文件不是可读取的 zip 压缩包（")), qPrintable(error));
}

void TestDdZipExtraction::entryNamesAreDecoded_data()
{
    QTest::addColumn<QByteArray>("stored");
    // utf8Flag sets the archive's UTF-8 name flag. An empty message means the import must succeed,
    // and expected is the decoded path of the file.
    QTest::addColumn<bool>("utf8Flag");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const QString chinese = QStringLiteral("中文目录/设备.sym");
    // 中文目录/设备.sym in GBK, as Chinese Windows stores names without the UTF-8 flag.
    const QByteArray gbk("\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc/\xc9\xe8\xb1\xb8.sym");
    QTest::newRow("GBK without the flag") << gbk << false << chinese << QString();
    QTest::newRow("UTF-8 with the flag") << chinese.toUtf8() << true << chinese << QString();
    // Valid UTF-8 is taken as UTF-8 even without the flag.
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

void TestDdZipExtraction::entryNamesAreDecoded()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, utf8Flag);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    const QString zip = m_work->filePath(QStringLiteral("names.zip"));
    // The one entry always carries the .sym text, so a .txt name yields no DD file.
    QVERIFY(writeZip(zip, {{stored, "variable PV 1\n"}}, utf8Flag));

    QString directory;
    QString error;
    // Success must match the row: an empty message means the import succeeds.
    QCOMPARE(importDdZipToCache(zip, &directory, &error), message.isEmpty());
    QVERIFY(stagingLeftovers().isEmpty());
    if (!message.isEmpty()) {
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // A refused import leaves nothing in the cache root, Chinese-named staging files included.
        QVERIFY(QDir(root()).isEmpty());
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The decoded name must be the name on disk inside the imported folder.
    QFile file(directory + QLatin1Char('/') + expected);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(file.readAll(), QByteArray("variable PV 1\n"));
}

void TestDdZipExtraction::decodeEntryName_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << QByteArray("dev/0103.sym") << QStringLiteral("dev/0103.sym");
    // An empty name decodes to an empty string.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QStringLiteral("中文目录/设备.sym").toUtf8() << QStringLiteral("中文目录/设备.sym");
    // Café in UTF-8 is also valid GBK (Caf茅) and code page 437: UTF-8 comes first.
    QTest::newRow("UTF-8 that GBK reads too") << QByteArray("Caf\xc3\xa9.txt") << QStringLiteral("Café.txt");
    // Bytes that are not UTF-8 but form GBK pairs decode as GBK.
    QTest::newRow("GBK") << QByteArray("\xd6\xd0\xce\xc4\xc4\xbf\xc2\xbc/\xc9\xe8\xb1\xb8.sym")
                         << QStringLiteral("中文目录/设备.sym");
    // Übersicht.txt in code page 437 happens to be valid GBK, and GBK comes before code page 437.
    QTest::newRow("code page 437 that GBK reads") << QByteArray("\x9a" "bersicht.txt") << QStringLiteral("歜ersicht.txt");
    // 0x81 is a GBK lead byte, but the '.' after it cannot be a GBK second byte. The whole name
    // therefore falls to code page 437, where 0x81 is ü.
    QTest::newRow("code page 437") << QByteArray("dev/Men\x81.txt") << QStringLiteral("dev/Menü.txt");
    // A GBK lead byte at the end has no second byte.
    QTest::newRow("GBK cut short") << QByteArray("abc\xd6") << QStringLiteral("abc╓");
    // The first and last bytes of the upper half and two inside it: 0x80 is Ç, 0x9E is ₧, 0xE0 is
    // α, and 0xFF is the no-break space.
    QTest::newRow("code page 437 upper half bounds") << QByteArray("\x80\x9e\xe0\xff")
                                                     << QStringLiteral("Ç₧α\u00a0");
}

void TestDdZipExtraction::decodeEntryName()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    // decodeEntryName is called directly, without an archive.
    QCOMPARE(DdZipExtraction::decodeEntryName(stored), expected);
}

void TestDdZipExtraction::packagesFromOtherSystemsImport_data()
{
    QTest::addColumn<QString>("kind");
    // present lists files that must exist in the imported folder, and absent lists names that must
    // not.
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

void TestDdZipExtraction::packagesFromOtherSystemsImport()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const DdTestDevice device;
    // The DD file takes the test device's base name with .fm8, inside vendor/device/.
    const QByteArray ddFile = "vendor/device/" + device.fileBaseName().toLatin1() + ".fm8";
    QList<ZipEntry> entries{{"vendor/", {}, 0, AE_IFDIR}, {"vendor/device/", {}, 0, AE_IFDIR}, {ddFile, device.bytes()}};
    if (kind == QLatin1String("cp437"))
        entries.append(ZipEntry("vendor/device/Men\x81.txt", "notes"));
    if (kind == QLatin1String("finder")) {
        // Each AppleDouble companion gets the same fixed header bytes followed by 75 zero bytes.
        const QByteArray appleDouble = QByteArray::fromHex("00051607000200") + QByteArray(75, '\0');
        // .DS_Store is placed before every other entry, at the archive's top level.
        entries = QList<ZipEntry>{{".DS_Store", "Bud1"}} + entries;
        entries.append(ZipEntry("vendor/device/readme.txt", "notes"));
        entries.append(ZipEntry("vendor/device/.DS_Store", "Bud1"));
        entries.append(ZipEntry("vendor/.DS_Store", "Bud1"));
        entries.append(ZipEntry("__MACOSX/", {}, 0, AE_IFDIR));
        entries.append(ZipEntry("__MACOSX/vendor/", {}, 0, AE_IFDIR));
        entries.append(ZipEntry("__MACOSX/vendor/._device", appleDouble));
        // mid(14) strips vendor/device/ (7 + 7 characters), so the companion is ._ plus the DD
        // file's name, inside the second folder.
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
    // Loading must settle on one device folder, vendor/device, so the __MACOSX copy was not taken
    // as another device.
    QVERIFY2(catalog.loadDirectory(directory, &error), qPrintable(error));
    QCOMPARE(QFileInfo(catalog.directory()).fileName(), QStringLiteral("device"));
    for (const QString &name : present)
        QVERIFY2(QFileInfo(directory + QLatin1Char('/') + name).isFile(), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!QFileInfo::exists(directory + QLatin1Char('/') + name), qPrintable(name));
    QVERIFY(stagingLeftovers().isEmpty());
}

void TestDdZipExtraction::refusedEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each message is the exact prefix expected for the entry the row adds.
    QTest::newRow("symbolic link") << "link" << DdArchiveLimits::linkMessage(QStringLiteral("dev/host.sym"));
    // libarchive reads a FIFO entry of a zip as a plain file; devices and sockets it passes on.
    QTest::newRow("block device") << "blk" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("character device") << "chr" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("socket") << "sock" << DdArchiveLimits::specialFileMessage(QStringLiteral("dev/special"));
    QTest::newRow("dot-dot inside the name") << "dotdot"
                                             << DdArchiveLimits::outsideTargetMessage(QStringLiteral("dev/../../escaped.sym"));
    QTest::newRow("absolute name") << "absolute"
                                   << DdArchiveLimits::outsideTargetMessage(QStringLiteral("/velmorix-escaped.sym"));
    // A decompression failure names the entry and then gives a reason in brackets.
    QTest::newRow("unsupported compression") << "method" << QStringLiteral("无法解压 DD zip。条目数据无法解压: dev/0103.sym（");
    QTest::newRow("corrupt data") << "corrupt" << QStringLiteral("无法解压 DD zip。条目数据无法解压: dev/0103.sym（");
}

void TestDdZipExtraction::refusedEntries()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Every archive holds a valid .sym entry first, so the refusal comes from the entry the row
    // adds.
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
    // S_IFBLK, S_IFCHR and S_IFSOCK are the file-type bits put into the patched mode.
    const QHash<QString, quint32> types{{QStringLiteral("blk"), S_IFBLK}, {QStringLiteral("chr"), S_IFCHR},
                                        {QStringLiteral("sock"), S_IFSOCK}};
    if (types.contains(kind)) {
        // The writer makes no special files; the Unix mode in the central directory says it is one.
        QVERIFY(patchZip(zip, 1, [&](QByteArray *bytes, const ZipHeaders &h) {
            // Offset 38 of a central-directory header is the four-byte external attribute field,
            // whose upper 16 bits hold the Unix mode. The type ORed with 0644 is therefore shifted
            // left by 16 on entry 1, dev/special.
            setLe32(bytes, h.central + 38, (types.value(kind) | 0644) << 16);
        }));
    }
    if (kind == QLatin1String("method")) {
        QVERIFY(patchZip(zip, 0, [](QByteArray *bytes, const ZipHeaders &h) {
            // Offset 10 of the central header and offset 8 of the local header hold the
            // compression method. Both are set to 18, which the extractor cannot unpack.
            setLe16(bytes, h.central + 10, 18);
            setLe16(bytes, h.local + 8, 18);
        }));
    }
    if (kind == QLatin1String("corrupt")) {
        // Flipping one bit in the fourth data byte of entry 0 breaks its compressed data.
        QVERIFY(patchZip(zip, 0, [](QByteArray *bytes, const ZipHeaders &h) { (*bytes)[h.data + 3] ^= 0x20; }));
    }

    // A preset value proves the out-parameter stays unchanged on refusal.
    QString directory = QStringLiteral("untouched");
    QString error;
    QVERIFY(!importDdZipToCache(zip, &directory, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // libarchive's reason follows the entry.
    if (message.endsWith(QStringLiteral("（")))
        QVERIFY2(error.endsWith(QStringLiteral("）")) && error.size() > message.size() + 5, qPrintable(error));
    QCOMPARE(directory, QStringLiteral("untouched"));
    // Nothing is left in the cache root, and neither escape target was written.
    QVERIFY(QDir(root()).isEmpty());
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("escaped.sym"))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/velmorix-escaped.sym")));
}

QTEST_GUILESS_MAIN(TestDdZipExtraction)
#include "tst_ddzipextraction.moc"
