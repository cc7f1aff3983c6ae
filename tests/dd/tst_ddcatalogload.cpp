/*
 * Integration tests of DdCatalog::load and loadDirectory against device packages written into a
 * fresh temporary directory for each test. Tests write a generated fm8 binary through
 * DdTestDevice, text tables, zip archives, named pipes or symbolic links, load them, and check the
 * result through the public getters and DdCatalogTestAccess. init points the DD cache root at a
 * folder inside that directory before any load, so archive extraction lands there and is removed
 * with it in cleanup. The cases cover how the device leaf directory is chosen, which companion
 * files in ancestor directories are listed, which binary is preferred, what a failed load keeps or
 * clears, and the exact error text of each refusal.
 */
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QtTest>

using Access = DdCatalogTestAccess;

namespace {

// Both ids are derived from the generated device's first ids, and the symbol-table test writes
// them into its rows so the binary's method and menu are found by id.
constexpr quint32 kSetupMethodId = DdTestDevice::kFirstMethodId + 0x50;
constexpr quint32 kSetupMenuId = DdTestDevice::kFirstMenuId + 0x50;

// The generated device plus a method of realistic shape listed by a menu of its own.
DdTestDevice setupDevice(const QByteArray &extraSourceComment = QByteArray())
{
    DdTestDevice device;
    // The method numbers its strings from 300; the offset search maps them onto these two.
    device.writer.addStrings({{"en", QStringLiteral("Choose sensor mode")}, {"en", QStringLiteral("Normal;Simulated;Fixed")}});
    // The method refers to the first two variables and sends commands 128 and 129, which the zip
    // test reads back as variableNames and commandsSent.
    const QByteArray source = DdTestMethods::realisticSource(1, DdTestDevice::kFirstVariableId,
                                                             DdTestDevice::kFirstVariableId + 1, 128, 129, 300);
    DdTestMethods::addInlineMethod(device.writer, kSetupMethodId, "status_setup",
                                   source + extraSourceComment + QByteArray(1, '\0'));
    // A menu listing only this method, which gives the method its menuNames entry.
    device.writer.addMenu(kSetupMenuId, "setup_menu", {kSetupMethodId});
    return device;
}

bool writeText(const QString &path, const QByteArray &text)
{
    return DdTestFiles::writeBytes(path, text);
}

QStringList namesOf(const QList<DdMethod> &methods)
{
    // Sorted so comparisons do not depend on the order the catalogue stores methods in.
    QStringList out;
    for (const DdMethod &method : methods)
        out << method.name;
    out.sort();
    return out;
}

QStringList relativePaths(const DdCatalog &catalog)
{
    // Keeps the catalogue's order, since several tests check that order.
    QStringList out;
    for (const DdInputFile &file : catalog.inputFiles())
        out << file.relativePath;
    return out;
}

} // namespace

class TestDdCatalogLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void zipPackageLoadsLinkedCatalogue();
    void directoryAndSingleFile();
    void refusedInputs_data();
    void refusedInputs();
    void failedImportKeepsCatalogue();
    void ancestorCompanions();
    void inputFilesListed();
    void symbolTableTakesPlaceOfObjectTable();
    void shadowedFm6_data();
    void shadowedFm6();
    void shapesOnly();
    void emptySummaryFails();
    void linkedDdFileRefused();
    void severalLeaves();
    void pipesAmongDdFilesAreSkipped();
    void pipesInPlaceOfDdFiles_data();
    void pipesInPlaceOfDdFiles();
    void zipPackageFailures_data();
    void zipPackageFailures();

private:
    // Resolves a path inside this test's temporary directory.
    QString path(const QString &relative) const { return m_work->filePath(relative); }
    // A package directory holding the generated device as 0103.fm8.
    QString writeDevice(const QString &directory, const DdTestDevice &device = setupDevice())
    {
        // The file name 0103 gives the binary the source tag "01/03", which the loaded variables
        // carry. A write failure aborts the run, since every later check would be meaningless.
        const QString file = path(directory + QStringLiteral("/0103.fm8"));
        if (!device.writer.writeTo(file))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    QScopedPointer<QTemporaryDir> m_work;
};

void TestDdCatalogLoad::init()
{
    // init runs before each test function and each data row, so every case starts in an empty
    // directory.
    m_work.reset(new QTemporaryDir);
    QVERIFY(m_work->isValid());
    // Set before any load so ddCacheRoot() and every extraction point inside the temporary
    // directory; zipPackageFailures relies on the folder starting empty.
    qputenv("VELMORIX_DD_CACHE_ROOT", path(QStringLiteral("cache")).toUtf8());
}

void TestDdCatalogLoad::cleanup()
{
    m_work.reset();
    // Unset after the directory is gone so no later code writes into a removed path.
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

void TestDdCatalogLoad::zipPackageLoadsLinkedCatalogue()
{
    // The device sits two levels inside the package beside an unrelated text file, so the loader
    // must locate the leaf directory vendor/device itself.
    writeDevice(QStringLiteral("pkg/vendor/device"));
    QVERIFY(writeText(path("pkg/vendor/readme.txt"), "not a DD file"));
    QString error;
    // The upper-case ".ZIP" suffix shows the package is recognised ignoring case.
    QVERIFY2(DdTestFiles::zipDirectory(path("pkg"), path("device.ZIP"), &error), qPrintable(error));

    DdCatalog catalog;
    // Pre-filled so the test proves a successful load clears the error.
    error = QStringLiteral("stale");
    QVERIFY2(catalog.load(path("device.ZIP"), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    // A zip load records the archive's absolute path and sets directory to the extracted leaf
    // under the cache root.
    QCOMPARE(catalog.sourceArchivePath(), QFileInfo(path("device.ZIP")).absoluteFilePath());
    QVERIFY(catalog.directory().startsWith(ddCacheRoot() + QLatin1Char('/')));
    QVERIFY(catalog.directory().endsWith(QStringLiteral("/vendor/device")));
    // readme.txt lies above the leaf and is not a companion suffix, so only the binary is listed.
    QCOMPARE(relativePaths(catalog), QStringList{"0103.fm8"});
    QCOMPARE(catalog.fileHeaders().size(), 1);

    // Every reader ran on the binary, with the tag taken from its name.
    QCOMPARE(catalog.variables().size(), 8);
    // The tag "01/03" is taken from the file name 0103.fm8.
    QCOMPARE(catalog.variables().first().source, QStringLiteral("01/03"));
    QCOMPARE(catalog.commands().size(), 4);
    QCOMPARE(catalog.commands().first().commandNumber, 128);
    QVERIFY(catalog.menuByName(QStringLiteral("root_menu")).items.size() == 2);
    QCOMPARE(namesOf(catalog.methods()), QStringList({"method_0", "method_1", "status_setup"}));
    // menuNames comes from menus listing the method, and commandsSent and variableNames from its
    // source text.
    const DdMethod setup = catalog.methodByName(QStringLiteral("status_setup"));
    QCOMPARE(setup.menuNames, QList<QString>{"setup_menu"});
    QCOMPARE(setup.commandsSent, QList<int>({128, 129}));
    QCOMPARE(setup.variableNames, QList<QString>({"var_0", "var_1"}));
    QCOMPARE(catalog.editDisplay(QStringLiteral("edit_display")).variableNames.size(), 4);
    QCOMPARE(Access::graphicItems(catalog).isEmpty(), false);
    QCOMPARE(Access::units(catalog).isEmpty(), false);

    // Linked objects: one per symbol, with labels, commands and the bit fields of the method.
    QCOMPARE(catalog.objects().size(), Access::symbols(catalog).size());
    // One linked object exists per symbol and carries labels in both languages plus the bit fields
    // declared by the method.
    const DdObject status = catalog.objectByName(QStringLiteral("var_0"));
    QCOMPARE(status.labelEn, QStringLiteral("Variable 0"));
    QCOMPARE(status.labelZh, QStringLiteral("变量 0"));
    QStringList fields;
    for (const DdBitField &field : status.bitFields)
        fields << QStringLiteral("%1/%2").arg(field.name).arg(field.mask, 0, 16);
    QCOMPARE(fields, QStringList({"mode_1/30", "mask_c/c"}));
    QCOMPARE(status.bitFields.first().optionTexts.value(0), QStringLiteral("normal"));
    QCOMPARE(status.bitFields.first().optionTexts.value(1), QStringLiteral("simulated"));
    QCOMPARE(status.bitFields.first().optionTexts.value(2), QStringLiteral("Choose sensor mode"));
    // Command objects carry their command number, here the first one, 128.
    QCOMPARE(catalog.objectByName(QStringLiteral("read_cmd_0")).commandNumber, 128);
    QCOMPARE(catalog.objectByName(QStringLiteral("var_2")).enumValues.size(), 2);

    // The same bytes under another name reuse the extracted package.
    QVERIFY(QFile::copy(path("device.ZIP"), path("copy.zip")));
    // A copy with another name and the same bytes loads into the same extracted directory, so the
    // extraction location follows the archive's content, not its path.
    DdCatalog again;
    QVERIFY2(again.load(path("copy.zip"), &error), qPrintable(error));
    QCOMPARE(again.directory(), catalog.directory());
    QCOMPARE(again.objects().size(), catalog.objects().size());
}

void TestDdCatalogLoad::directoryAndSingleFile()
{
    const QString file = writeDevice(QStringLiteral("set/dev"));
    DdCatalog catalog;
    Access::sourceArchivePath(catalog) = QStringLiteral("/old.zip");
    QString error;
    // Loading a parent directory finds the single leaf set/dev; a non-archive load clears any
    // earlier archive path.
    QVERIFY2(catalog.load(path("set"), &error), qPrintable(error));
    QCOMPARE(catalog.directory(), path("set/dev"));
    QVERIFY(catalog.sourceArchivePath().isEmpty());
    const int objects = int(catalog.objects().size());
    QVERIFY(objects > 20);

    Access::sourceArchivePath(catalog) = QStringLiteral("/old.zip");
    // Loading a file inside the leaf yields the same directory and the same counts, so a reload
    // replaces rather than appends.
    QVERIFY2(catalog.load(file, &error), qPrintable(error));
    QCOMPARE(catalog.directory(), path("set/dev"));
    QVERIFY(catalog.sourceArchivePath().isEmpty());
    // A second load replaces everything: nothing is doubled.
    QCOMPARE(int(catalog.objects().size()), objects);
    QCOMPARE(catalog.methods().size(), 3);
}

void TestDdCatalogLoad::refusedInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The missing path, an unsupported or absent suffix, and a text file named .Zip each give
    // their own message; startsWith allows further text after it, and %1 is replaced by the full
    // path.
    QTest::newRow("missing") << "nothing/here.fm8" << QStringLiteral("路径不存在: %1");
    QTest::newRow("text file") << "readme.txt" << QStringLiteral("暂不支持该 DD 输入类型: txt");
    QTest::newRow("no suffix") << "README" << QStringLiteral("暂不支持该 DD 输入类型: ");
    QTest::newRow("not a zip") << "broken.Zip" << QStringLiteral("无法解压 DD zip。");
}

void TestDdCatalogLoad::refusedInputs()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The "missing" row writes nothing, so its path does not exist.
    if (!name.startsWith(QLatin1String("nothing")))
        QVERIFY(writeText(path(name), "plain text"));
    DdCatalog catalog;
    QString error;
    QVERIFY(!catalog.load(path(name), &error));
    QVERIFY2(error.startsWith(message.contains(QLatin1String("%1")) ? message.arg(path(name)) : message),
             qPrintable(error));
    // A refused input leaves no directory, and a null error pointer is accepted.
    QVERIFY(catalog.directory().isEmpty());
    QVERIFY(!catalog.load(path(name), nullptr));
}

void TestDdCatalogLoad::failedImportKeepsCatalogue()
{
    writeDevice(QStringLiteral("set/dev"));
    QVERIFY(writeText(path("broken.zip"), "no archive"));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(path("set"), &error), qPrintable(error));
    Access::sourceArchivePath(catalog) = QStringLiteral("/kept.zip");
    const int objects = int(catalog.objects().size());
    // A failed extraction leaves the earlier catalogue whole, directory, archive path and objects
    // included, unlike failures after a leaf is chosen, which clear it.
    QVERIFY(!catalog.load(path("broken.zip"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(catalog.directory(), path("set/dev"));
    QCOMPARE(catalog.sourceArchivePath(), QStringLiteral("/kept.zip"));
    QCOMPARE(int(catalog.objects().size()), objects);
}

void TestDdCatalogLoad::ancestorCompanions()
{
    writeDevice(QStringLiteral("root/a/leaf"));
    // Files under the leaf are all listed; in its ancestors, up to the directory passed in, only
    // companion suffixes (imp, AOT in any case, fms, im8) are taken, not notes.txt, and nothing
    // above that directory.
    for (const char *name : {"root/x.imp", "root/y.AOT", "root/z.fms", "root/notes.txt", "root/a/w.im8",
                             "root/a/v.fms", "root/a/leaf/sub/deep.bin", "outside.imp"})
        QVERIFY(writeText(path(name), "x"));
    // Device markers in an ancestor would make it a leaf of its own; only companions are taken.
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.loadDirectory(path("root"), &error), qPrintable(error));
    QCOMPARE(catalog.directory(), path("root/a/leaf"));
    // Paths are relative to the leaf: the leaf's own files come first, then each ancestor level
    // going up, sorted by name within a level.
    QCOMPARE(relativePaths(catalog), QStringList({"0103.fm8", "sub/deep.bin", "../v.fms", "../w.im8", "../../x.imp",
                                                  "../../y.AOT", "../../z.fms"}));

    // Loading from a lower directory narrows how far up companions are gathered.
    QVERIFY2(catalog.loadDirectory(path("root/a"), &error), qPrintable(error));
    QCOMPARE(relativePaths(catalog), QStringList({"0103.fm8", "sub/deep.bin", "../v.fms", "../w.im8"}));
    QVERIFY2(catalog.loadDirectory(path("root/a/leaf"), &error), qPrintable(error));
    QCOMPARE(relativePaths(catalog), QStringList({"0103.fm8", "sub/deep.bin"}));
}

void TestDdCatalogLoad::inputFilesListed()
{
    writeDevice(QStringLiteral("set"));
    // The upper-case suffix still loads, and inputFiles reports the suffix in lower case.
    QVERIFY(QFile::rename(path("set/0103.fm8"), path("set/0103.FM8")));
    QVERIFY(writeText(path("set/B.txt"), "12345"));
    QVERIFY(writeText(path("set/a/.hidden"), "x"));
    QVERIFY(writeText(path("set/C/d.dat"), "x"));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(path("set/0103.FM8"), &error), qPrintable(error));
    // Listing is sorted ignoring case, so "a/.hidden" comes before "B.txt" and "C/d.dat"; hidden
    // files are included.
    QCOMPARE(relativePaths(catalog), QStringList({"0103.FM8", "a/.hidden", "B.txt", "C/d.dat"}));
    const DdInputFile first = catalog.inputFiles().first();
    QCOMPARE(first.suffix, QStringLiteral("fm8"));
    QCOMPARE(first.size, QFileInfo(path("set/0103.FM8")).size());
    QCOMPARE(first.lastModified, QFileInfo(path("set/0103.FM8")).lastModified());
    // Position 2 is B.txt, written with 5 bytes.
    QCOMPARE(catalog.inputFiles().at(2).size, 5);
    QCOMPARE(catalog.variables().size(), 8);
}

void TestDdCatalogLoad::symbolTableTakesPlaceOfObjectTable()
{
    writeDevice(QStringLiteral("set"));
    // Three rows give kind, name, optional type, item id, and a trailing parenthesised note that
    // ends up in the object's note. With a .sym present it replaces the binary's own symbol list.
    const QString rows = QStringLiteral("variable var_0 FLOAT %1\nmethod status_setup %2\nmenu setup_menu %3 (from_sym)\n")
                             .arg(DdTestDevice::kFirstVariableId)
                             .arg(kSetupMethodId)
                             .arg(kSetupMenuId);
    QVERIFY(writeText(path("set/0103.sym"), rows.toUtf8()));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(path("set"), &error), qPrintable(error));
    QCOMPARE(Access::symbols(catalog).size(), 3);
    for (const DdSymbol &symbol : Access::symbols(catalog))
        QCOMPARE(symbol.fileName, QStringLiteral("0103.sym"));
    // The binary still supplies everything else, for the symbols the table names.
    QCOMPARE(catalog.variables().size(), 1);
    QCOMPARE(namesOf(catalog.methods()), QStringList{"status_setup"});
    QCOMPARE(catalog.methods().first().menuNames, QList<QString>{"setup_menu"});
    QCOMPARE(catalog.objectByName(QStringLiteral("setup_menu")).note, QStringLiteral("from_sym"));
}

void TestDdCatalogLoad::shadowedFm6_data()
{
    QTest::addColumn<bool>("withAot");
    QTest::newRow("no aot: fm6 read for variables and methods") << false;
    QTest::newRow("aot present: fm6 left alone") << true;
}

void TestDdCatalogLoad::shadowedFm6()
{
    QFETCH(bool, withAot);
    writeDevice(QStringLiteral("set"));
    // The fm6 of the same revision holds a longer text of the same method.
    const DdTestDevice longer = setupDevice("/* the fm6 carries a longer text of the same method */\n");
    QVERIFY(longer.writer.writeTo(path("set/0103.fm6")));
    if (withAot)
        QVERIFY(writeText(path("set/0103.aot"), "|en|companion text"));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(path("set"), &error), qPrintable(error));
    // Header and strings of every binary are read, whichever is preferred.
    QCOMPARE(catalog.fileHeaders().size(), withAot ? 3 : 2);
    const DdMethod setup = catalog.methodByName(QStringLiteral("status_setup"));
    QCOMPARE(setup.fileName, withAot ? QStringLiteral("0103.fm8") : QStringLiteral("0103.fm6"));
    QCOMPARE(catalog.methods().size(), 3);
    // Symbols come from the preferred fm8 only.
    for (const DdSymbol &symbol : Access::symbols(catalog))
        QCOMPARE(symbol.fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(catalog.variables().size(), 8);
}

void TestDdCatalogLoad::shapesOnly()
{
    // A shapes table alone gives variables but no linked objects, and the directory is the table's
    // folder.
    QVERIFY(writeText(path("set/shapes.txt"), "Device Rev 1, DD Rev 3\n100 pv FLOAT 4\n101 sv INTEGER 2\n"));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(path("set/shapes.txt"), &error), qPrintable(error));
    QCOMPARE(catalog.variables().size(), 2);
    QVERIFY(catalog.objects().isEmpty());
    QCOMPARE(catalog.directory(), path("set"));
}

void TestDdCatalogLoad::emptySummaryFails()
{
    // A symbols.txt with only a comment makes the folder a leaf, but no table parses, so the load
    // fails while inputFiles still lists the file.
    QVERIFY(writeText(path("set/symbols.txt"), "# nothing\n"));
    DdCatalog catalog;
    QString error;
    QVERIFY(!catalog.load(path("set"), &error));
    QCOMPARE(error, QStringLiteral("未发现可解析的 .sym、symbols.txt 或 shapes.txt 符号/形状表"));
    QVERIFY(catalog.directory().isEmpty());
    QCOMPARE(relativePaths(catalog), QStringList{"symbols.txt"});
}

void TestDdCatalogLoad::linkedDdFileRefused()
{
    writeDevice(QStringLiteral("set"));
    // A symbolic link with a DD suffix refuses the whole load; the message shows the path with
    // native separators, and the pre-set directory and input list are cleared.
    QVERIFY(QFile::link(path("set/0103.fm8"), path("set/alias.fm6")));
    DdCatalog catalog;
    Access::directory(catalog) = QStringLiteral("/before");
    QString error;
    QVERIFY(!catalog.load(path("set"), &error));
    QCOMPARE(error, QStringLiteral("DD 输入文件不能是符号链接或目录联接: %1").arg(QDir::toNativeSeparators(path("set/alias.fm6"))));
    QVERIFY(catalog.directory().isEmpty());
    QVERIFY(catalog.inputFiles().isEmpty());
}

void TestDdCatalogLoad::severalLeaves()
{
    // Two leaves make the choice ambiguous; the error names both relative to the loaded directory,
    // and the variable placed beforehand is cleared.
    writeDevice(QStringLiteral("set/one"));
    writeDevice(QStringLiteral("set/two"));
    DdCatalog catalog;
    Access::variables(catalog).append(DdVariable());
    QString error;
    QVERIFY(!catalog.load(path("set"), &error));
    QCOMPARE(error, QStringLiteral("发现 2 个 DD 叶子目录，请指定一个具体设备目录: one, two"));
    QVERIFY(catalog.variables().isEmpty());
}

// Nobody ever writes to the pipes below: a reader that opened one would wait until the
// time-out, so these tests finish only when every pipe is passed over.
void TestDdCatalogLoad::pipesAmongDdFilesAreSkipped()
{
#ifndef Q_OS_UNIX
    // QSKIP ends the test here on other platforms, so nothing below runs there.
    QSKIP("named pipes are a Unix test");
#endif
    // A load of the same package without pipes gives the counts the piped load must match.
    writeDevice(QStringLiteral("pkg/set"));
    DdCatalog plain;
    QString error;
    QVERIFY2(plain.load(path("pkg/set"), &error), qPrintable(error));

    // One pipe serves as the target of every link; the pipe named x.fm8 in the leaf, one in a
    // subfolder and one in the ancestor pkg are reached directly by directory scanning.
    QVERIFY(makeNamedPipe(path("pipe")));
    for (const char *name : {"pkg/set/x.fm8", "pkg/set/sub/symbols.txt", "pkg/0104.imp"})
        QVERIFY(QDir().mkpath(QFileInfo(path(name)).absolutePath()) && makeNamedPipe(path(name)));
    // Links reach the readers by name; the suffixes cover every reader of the load.
    for (const char *name : {"pkg/set/0104.fm8", "pkg/set/0105.fm6", "pkg/set/0104.sym", "pkg/set/shapes.txt",
                             "pkg/set/0104.imp", "pkg/set/0104.im8", "pkg/set/0104.fms", "pkg/set/0104.aot",
                             "pkg/0105.aot"})
        QVERIFY(QFile::link(path("pipe"), path(name)));

    DdCatalog catalog;
    error = QStringLiteral("stale");
    // Every pipe is passed over, so the results equal the plain load, only the real fm8 gives a
    // header, and the pre-filled error is cleared.
    QVERIFY2(catalog.load(path("pkg"), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(catalog.directory(), path("pkg/set"));
    QCOMPARE(Access::symbols(catalog).size(), Access::symbols(plain).size());
    QCOMPARE(catalog.variables().size(), plain.variables().size());
    QCOMPARE(catalog.objects().size(), plain.objects().size());
    QCOMPARE(catalog.fileHeaders().size(), 1);
}

void TestDdCatalogLoad::pipesInPlaceOfDdFiles_data()
{
    QTest::addColumn<QStringList>("pipes");
    QTest::addColumn<QStringList>("linkedPipes");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    // A folder holding only pipes with DD names yields no leaf. A pipe given as the input file is
    // refused as an unsupported type, and a pipe given as the package is reported as a missing
    // archive.
    QTest::newRow("only pipes with DD names") << QStringList{"set/0103.fm8", "set/symbols.txt"} << QStringList{} << "set"
                                              << QStringLiteral("未发现可建立设备目录的 DD 对象文件（.sym/.fm8/.fm6/symbols.txt/shapes.txt）");
    // An empty symbols.txt makes the leaf; the refused table is the load's only reader error.
    QTest::newRow("linked pipe as symbol table") << QStringList{} << QStringList{"set/0103.sym"} << "set"
                                                 << QStringLiteral("0103.sym 不是普通文件");
    QTest::newRow("linked pipe as shapes.txt") << QStringList{} << QStringList{"set/shapes.txt"} << "set"
                                               << QStringLiteral("shapes.txt 不是普通文件");
    QTest::newRow("pipe as the input file") << QStringList{"set/0103.fm8"} << QStringList{} << "set/0103.fm8"
                                            << QStringLiteral("暂不支持该 DD 输入类型: fm8");
    QTest::newRow("pipe as the package") << QStringList{"device.zip"} << QStringList{} << "device.zip"
                                         << QStringLiteral("DD 压缩包不存在: %1");
}

void TestDdCatalogLoad::pipesInPlaceOfDdFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are a Unix test");
#endif
    QFETCH(QStringList, pipes);
    QFETCH(QStringList, linkedPipes);
    QFETCH(QString, input);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(path("set")));
    for (const QString &name : std::as_const(pipes))
        QVERIFY(makeNamedPipe(path(name)));
    if (!linkedPipes.isEmpty()) {
        QVERIFY(writeText(path("set/symbols.txt"), QByteArray()));
        // The single pipe that each linked name points to.
        QVERIFY(makeNamedPipe(path("pipe")));
    }
    for (const QString &name : std::as_const(linkedPipes))
        QVERIFY(QFile::link(path("pipe"), path(name)));

    DdCatalog catalog;
    QString error;
    QVERIFY(!catalog.load(path(input), &error));
    // Unlike refusedInputs, the whole message must match exactly.
    QCOMPARE(error, message.contains(QLatin1String("%1")) ? message.arg(path(input)) : message);
    QVERIFY(catalog.directory().isEmpty());
}

void TestDdCatalogLoad::zipPackageFailures_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    // Text alone yields the no-DD-files message; a comment-only symbols.txt or an unreadable fm8
    // yields the no-table message; two devices are named relative to the extraction root, hence
    // the "pkg/" prefix.
    QTest::newRow("text only") << "text"
                               << "压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件";
    QTest::newRow("empty summary") << "summary" << "未发现可解析的 .sym、symbols.txt 或 shapes.txt 符号/形状表";
    QTest::newRow("two devices") << "two" << "发现 2 个 DD 叶子目录，请指定一个具体设备目录: pkg/one, pkg/two";
    QTest::newRow("junk DD file") << "junk" << "未发现可解析的 .sym、symbols.txt 或 shapes.txt 符号/形状表";
}

void TestDdCatalogLoad::zipPackageFailures()
{
    QFETCH(QString, content);
    QFETCH(QString, message);
    QVERIFY(writeText(path("src/pkg/readme.txt"), "notes"));
    if (content == QLatin1String("summary"))
        QVERIFY(writeText(path("src/pkg/symbols.txt"), "# no rows\n"));
    if (content == QLatin1String("two")) {
        writeDevice(QStringLiteral("src/pkg/one"));
        writeDevice(QStringLiteral("src/pkg/two"));
    }
    if (content == QLatin1String("junk")) {
        // Fills 256 KiB with a fixed byte pattern, so each run writes the same bytes, none of
        // which parse as a DD binary.
        QByteArray junk(256 * 1024, '\0');
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char(i * 131 % 251);
        QVERIFY(writeText(path("src/pkg/0103.fm8"), junk));
    }
    QString error;
    // The archive holds src's contents, so its top folder is pkg.
    QVERIFY2(DdTestFiles::zipDirectory(path("src"), path("package.zip"), &error), qPrintable(error));

    DdCatalog catalog;
    // Pre-set so the test shows a failed archive load keeps the earlier archive path.
    Access::sourceArchivePath(catalog) = QStringLiteral("/earlier.zip");
    QVERIFY(!catalog.load(path("package.zip"), &error));
    QCOMPARE(error, message);
    QVERIFY(catalog.directory().isEmpty());
    // Only a successful load names the archive.
    QCOMPARE(catalog.sourceArchivePath(), QStringLiteral("/earlier.zip"));
    // The cache keeps only packages that load: neither this one nor a staging directory.
    QCOMPARE(QDir(ddCacheRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Runs the tests without creating an application object; the moc include serves the Q_OBJECT class
// declared in this file.
QTEST_APPLESS_MAIN(TestDdCatalogLoad)
#include "tst_ddcatalogload.moc"
