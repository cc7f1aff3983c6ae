/*
 * Feeds the DD binary readers the generated device's bytes, every truncation of them, damaged and
 * random copies, lying lengths, bad index entries, a pipe and a huge file, and checks that each
 * read degrades rather than fails. Each input is written to a scratch file through m_files and
 * read into a catalog that prepared seeded with the device's symbols and its one unit. readBytes
 * copies a shared base catalog for each input, so no damaged read leaves state for the next.
 * generatedDeviceReadsCompletely pins what the intact file yields, the baseline every damaged copy
 * falls short of.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestdevice.h"

#include <QRandomGenerator>
#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

// Every binary reader on the generated device, on every truncation of it and on damaged
// copies: a bad file contributes less, it never crashes (the sanitizer build checks reads).
class TestDdBinaryHostileBytes : public QObject
{
    Q_OBJECT

private slots:
    void generatedDeviceReadsCompletely();
    void everyTruncation();
    void damagedCopies();
    void randomBlobs();
    void oversizedCountsAndLengths();
    void indexesOutOfRange();
    void pipeIsNotRead();
    void oversizedFileIsRefused();

private:
    // Seeds a catalog with one symbol per device row, tagged with the device's source, and the
    // unit "bar" in both the unit list and the unit index under its value; variable 0's unitsText
    // resolves to it in generatedDeviceReadsCompletely.
    static DdCatalog prepared(const DdTestDevice &device)
    {
        DdCatalog catalog;
        for (const DdTestSymbolRow &row : device.symbols)
            Access::symbols(catalog).append(makeDdSymbol(row.kind, QString::fromLatin1(row.name), row.itemId, device.sourceTag()));
        const DdEnumValue bar{DdTestDevice::kUnitCode, QStringLiteral("bar"), QStringLiteral("bar"), QStringLiteral("巴")};
        Access::units(catalog) = {bar};
        Access::unitIndex(catalog).insert(bar.value, bar);
        return catalog;
    }
    // Runs every reader over one file in a fixed order. The object table's symbols are added to
    // the catalog before the readers after it run, and mapDelegatedCommands comes last. No return
    // value is checked, so a reader that fails just contributes nothing.
    static void readAll(DdCatalog &catalog, const QString &path, const QString &source)
    {
        catalog.readFileHeader(path);
        catalog.readLiteralStrings(path, source, nullptr);
        Access::symbols(catalog) += readDdObjectTable(path, source);
        catalog.readVariables(path, source);
        catalog.readItemLabels(path, source);
        catalog.readCrossReferences(path, source);
        catalog.parseCommandTemplates(path, source);
        catalog.readMenus(path, source);
        catalog.readEditDisplays(path, source);
        catalog.readBlocks(path, source);
        catalog.readGraphicItems(path, source);
        catalog.mapDelegatedCommands();
    }
    // Reads one input into its own copy of base. The only check is that exactly one header entry
    // results, which holds even for the zero-byte cut; everything else may shrink, and a crash or
    // a sanitizer report fails the run.
    void readBytes(const DdCatalog &base, const QByteArray &bytes, const QString &source)
    {
        DdCatalog catalog = base;
        readAll(catalog, m_files.write(QStringLiteral("hostile.fm8"), bytes), source);
        QVERIFY(catalog.fileHeaders().size() == 1);
    }

    DdReaderTestFiles m_files;
};

void TestDdBinaryHostileBytes::generatedDeviceReadsCompletely()
{
    const DdTestDevice device;
    const QString path = m_files.write(device.fileBaseName() + QStringLiteral(".fm8"), device.bytes());
    DdCatalog catalog = prepared(device);
    // Drops the symbols prepared added, so the count below measures only what readDdObjectTable
    // finds.
    Access::symbols(catalog).clear();
    Access::symbols(catalog) = readDdObjectTable(path, device.sourceTag());
    // The object table lists every named item but the block.
    QCOMPARE(Access::symbols(catalog).size(), device.symbols.size() - 1);
    // Puts back the block symbol the object table does not supply, so readBlocks finds
    // device_block.
    Access::symbols(catalog).append(makeDdSymbol("block", "device_block", DdTestDevice::kBlockId, device.sourceTag()));
    readAll(catalog, path, device.sourceTag());

    QCOMPARE(catalog.fileHeaders().first().deviceRevision, quint8(1));
    QCOMPARE(Access::literalStrings(catalog).first().text, QStringLiteral("Generated device"));
    QCOMPARE(catalog.variables().size(), 8);
    for (const DdVariable &variable : catalog.variables())
        QVERIFY2(!variable.typeName.isEmpty(), qPrintable(variable.name));
    const DdVariable enumerated = catalog.variables().at(2);
    QCOMPARE(enumerated.typeName, QStringLiteral("ENUMERATED"));
    QCOMPARE(enumerated.enumValues.size(), 2);
    QCOMPARE(enumerated.enumValues.at(1).textEn, QStringLiteral("Option 2 on"));
    QCOMPARE(catalog.variables().at(3).sizeBytes, 6);
    QCOMPARE(catalog.variables().at(0).unitsText, QStringLiteral("bar"));
    QCOMPARE(catalog.variables().at(0).maxValue, 100.0);
    QCOMPARE(Access::crossReferenceIndex(catalog).value(QStringLiteral("var_5")), 6);
    // Labels of the variables and menus, and "bar": a unit entry has the shape of a label block.
    QCOMPARE(Access::itemLabels(catalog).size(), 8 + 2 + 1);
    QCOMPARE(Access::itemLabels(catalog).at(0).identifier, QStringLiteral("bar"));

    QCOMPARE(catalog.commands().size(), 4);
    QCOMPARE(catalog.commands().at(1).accessKind, QStringLiteral("write"));
    QCOMPARE(catalog.commands().at(1).requestItemIds, QList<quint32>{DdTestDevice::kFirstVariableId + 1});
    QCOMPARE(catalog.commands().at(1).responseItemMasks, (QList<qint64>{0, 0, 0x7F}));
    QCOMPARE(catalog.commands().at(2).commandNumber, 130);

    QCOMPARE(catalog.menus().size(), 3);
    QCOMPARE(catalog.menus().at(0).items.size(), 4 + 2 + 1);
    QCOMPARE(catalog.menus().at(0).labelZh, QStringLiteral("菜单 0"));
    QCOMPARE(catalog.menus().at(2).items.size(), 2);
    QCOMPARE(catalog.editDisplays().size(), 1);
    QCOMPARE(catalog.editDisplays().first().variableNames.size(), 4);
    QCOMPARE(Access::blocks(catalog).size(), 1);
    QCOMPARE(Access::blocks(catalog).first().variableNames.size(), 8);
    QCOMPARE(Access::graphicItems(catalog).size(), 5);
    QCOMPARE(Access::graphicItems(catalog).at(1).references.size(), 2);
}

void TestDdBinaryHostileBytes::everyTruncation()
{
    // Every cut inside the header and around each entry start, and a sample in between.
    const DdTestDevice device;
    QList<int> offsets;
    // build fills offsets with each entry's start, and the cuts below cluster around those starts.
    const QByteArray bytes = device.writer.build(&offsets);
    QSet<int> cuts;
    for (int size = 0; size <= 48; ++size)
        cuts.insert(size);
    for (int offset : std::as_const(offsets)) {
        // Cuts each entry just before its start, on it, and at ten points within its first 17
        // bytes.
        for (int delta : {-1, 0, 1, 3, 4, 5, 6, 9, 10, 14, 15, 17})
            cuts.insert(offset + delta);
    }
    // A stride of 23 samples the stretches between entries (0, 23, 46, …); the QSet merges cuts
    // already taken.
    for (int size = 0; size <= bytes.size(); size += 23)
        cuts.insert(size);
    // The cut one byte short of the whole file, which the stride rarely lands on.
    cuts.insert(int(bytes.size()) - 1);
    const DdCatalog base = prepared(device);
    for (int size : std::as_const(cuts)) {
        // A delta can land below zero or past the end; such cuts are skipped.
        if (size >= 0 && size <= bytes.size())
            readBytes(base, bytes.left(size), device.sourceTag());
    }
}

void TestDdBinaryHostileBytes::damagedCopies()
{
    const DdTestDevice device;
    const QByteArray bytes = device.bytes();
    const DdCatalog base = prepared(device);
    // A fixed seed damages the same bytes on every run, so a failure reproduces.
    QRandomGenerator random(20261212);
    static const char interesting[] = {'\x00', '\x7F', '\x80', '\xFF', '\x0C', '\xCE', '\x39', '\x15', '\xCD', '|'};
    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = bytes;
        // One to six single-byte changes per round, since bounded(6) yields 0..5.
        const int changes = 1 + random.bounded(6);
        for (int c = 0; c < changes; ++c) {
            const int at = random.bounded(int(damaged.size()));
            // Half the changes take a byte from interesting, half take any of the 256 values.
            damaged[at] = random.bounded(2) ? interesting[random.bounded(int(sizeof interesting))] : char(random.bounded(256));
        }
        // Now and then a length word becomes huge.
        if (round % 7 == 0) {
            // Rounds 0, 7, …, 196 get this, which is 29 of the 200; the bound size - 4 keeps all
            // four replaced bytes inside the copy.
            const int at = random.bounded(int(damaged.size()) - 4);
            damaged.replace(at, 4, QByteArray::fromHex("7FFFFFFF"));
        }
        readBytes(base, damaged, device.sourceTag());
    }
}

void TestDdBinaryHostileBytes::randomBlobs()
{
    const DdTestDevice device;
    const DdCatalog base = prepared(device);
    QRandomGenerator random(7);
    for (int round = 0; round < 4; ++round) {
        QByteArray blob(16384, '\0');
        for (char &b : blob)
            b = char(random.bounded(256));
        // The first four bytes are set to a fixed value and the blob is read with an empty source;
        // the tag blob below uses the device's source.
        blob.replace(0, 4, QByteArray::fromHex("7F3F5F77"));
        readBytes(base, blob, QString());
        // A blob built only of markers and tags.
        QByteArray tags;
        while (tags.size() < 16384)
            tags += QByteArray::fromHex("0C80CE8139FF1500CD87E8800C00")
                        .mid(random.bounded(14), 1 + random.bounded(6));
        readBytes(base, tags, device.sourceTag());
    }
}

void TestDdBinaryHostileBytes::oversizedCountsAndLengths()
{
    const DdTestDevice device;
    const DdCatalog base = prepared(device);
    QList<QByteArray> files;
    // A region that claims the whole 32-bit range.
    DdTestFileWriter region = device.writer;
    // Each case copies the device's writer and alters only its own copy, so the other cases build
    // from the intact writer.
    region.regionLengthOverride = 0xFFFFFFF0;
    files << region.build();
    // Every object entry with a length word far past the end.
    DdTestFileWriter entries = device.writer;
    for (DdTestItem &item : entries.items)
        item.lengthOverride = 0xFFFFFFFF;
    files << entries.build();
    // Entries whose lengths are one byte short and one byte long.
    DdTestFileWriter shortBy = device.writer;
    DdTestFileWriter longBy = device.writer;
    for (int i = 0; i < shortBy.items.size(); ++i) {
        // Each length word is off by exactly one byte: a 20-byte body is declared as 19 in shortBy
        // and 21 in longBy.
        shortBy.items[i].lengthOverride = shortBy.items.at(i).bodyLength() - 1;
        longBy.items[i].lengthOverride = longBy.items.at(i).bodyLength() + 1;
    }
    files << shortBy.build() << longBy.build();
    // Varints of five high-bit bytes where lengths are expected, and tables that end mid-count.
    files << QByteArray::fromHex("7F3F5F77") + QByteArray(40, '\xFF');
    // The label block loses its last byte, so the file ends inside it.
    files << namePattern("var_0") + QByteArray::fromHex("15FFFFFFFF0F") + labelBlock("var_0", {{"en", "x"}}).chopped(1);
    files << QByteArray::fromHex("0000000A") + ddEntryStartPattern(2, DdTestDevice::kFirstCommandId) + namePattern("read_cmd_0")
            + QByteArray::fromHex("CEFFFFFFFF7F");
    files << QByteArray::fromHex("000FFFFF") + ddEntryStartPattern(3, DdTestDevice::kFirstMenuId) + namePattern("root_menu")
            + QByteArray::fromHex("0C8080808080");
    for (const QByteArray &bytes : std::as_const(files))
        readBytes(base, bytes, device.sourceTag());

    // Reads the second file again: with every entry length past the end, the object table gives no
    // symbols even for an empty source, and the full read yields no commands.
    DdCatalog catalog = base;
    readAll(catalog, m_files.write(QStringLiteral("entries.fm8"), files.at(1)), device.sourceTag());
    QVERIFY(readDdObjectTable(m_files.path(QStringLiteral("entries.fm8")), QString()).isEmpty());
    QVERIFY(catalog.commands().isEmpty());
}

void TestDdBinaryHostileBytes::indexesOutOfRange()
{
    const DdTestDevice device;
    const QString path = m_files.write(QStringLiteral("index.fm8"), device.bytes());
    DdCatalog catalog = prepared(device);
    // Index entries that point past their lists, and string numbers no string has.
    for (const DdTestSymbolRow &row : device.symbols) {
        // Every name gets a label index of 9999 under its source key, -7 under its bare name, and
        // a cross-reference of 123456; no list here is that long, and -7 lies below any index.
        Access::itemLabelIndex(catalog).insert(ddSourceNameKey(device.sourceTag(), QString::fromLatin1(row.name)), 9999);
        Access::itemLabelIndex(catalog).insert(QString::fromLatin1(row.name), -7);
        Access::crossReferenceIndex(catalog).insert(ddSourceNameKey(device.sourceTag(), QString::fromLatin1(row.name)), 123456);
    }
    // The root menu's index entry points past the three menus too.
    Access::menuIndex(catalog).insert(QStringLiteral("root_menu"), 42);
    // Labels were never read into this catalog, so each label index above points past an empty
    // list.
    catalog.readMenus(path, device.sourceTag());
    catalog.readEditDisplays(path, device.sourceTag());
    catalog.readGraphicItems(path, device.sourceTag());
    QCOMPARE(catalog.menus().size(), 3);
    for (const DdMenu &menu : catalog.menus()) {
        QVERIFY(menu.labelEn.isEmpty());
        QVERIFY(menu.labelZh.isEmpty());
    }
    QVERIFY(catalog.editDisplays().first().labelEn.isEmpty());
    // The root menu, indexed at 42, yields no grid variables.
    QVERIFY(catalog.menuGridVariables(QStringLiteral("root_menu"), QString()).isEmpty());

    // Enumeration entries naming strings that do not exist contribute nothing.
    QList<DdEnumValue> values;
    // With no literal strings, each enumeration entry names a string that is missing, so variable
    // 2, the enumerated one, ends up with no values.
    Access::literalStrings(catalog).clear();
    catalog.readVariables(path, device.sourceTag());
    QVERIFY(catalog.variables().at(2).enumValues.isEmpty());
}

void TestDdBinaryHostileBytes::pipeIsNotRead()
{
#ifdef Q_OS_UNIX
    // Opening a pipe for reading waits for a writer: a reader that tried would never return.
    const QString path = m_files.path(QStringLiteral("pipe.fm8"));
    QVERIFY(makeNamedPipe(path));
    const DdTestDevice device;
    DdCatalog catalog = prepared(device);
    readAll(catalog, path, device.sourceTag());
    // Unlike readBytes, where every input yields one header, a pipe leaves the header list empty.
    QVERIFY(catalog.fileHeaders().isEmpty());
    QVERIFY(catalog.variables().isEmpty());
    QString error;
    // The error starts with the bare file name, not the full path.
    QVERIFY(!catalog.readLiteralStrings(path, device.sourceTag(), &error));
    QCOMPARE(error, QStringLiteral("pipe.fm8 不是普通文件"));
    QVERIFY(readDdObjectTable(path, device.sourceTag()).isEmpty());
#else
    QSKIP("named pipes are a Unix test");
#endif
}

void TestDdBinaryHostileBytes::oversizedFileIsRefused()
{
    // A sparse file past 1 GiB: its offsets would not fit the records, so nothing is read
    // into memory at all.
    const QString path = m_files.path(QStringLiteral("huge.fm8"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray::fromHex("7F3F5F77")) == 4);
    // (1 << 30) | 16 is 1073741840 bytes; a file system that cannot resize to a sparse file of
    // this size skips the test rather than failing it.
    if (!file.resize(qint64(1) << 30 | 16))
        QSKIP("the scratch file system cannot hold a sparse file of 1 GiB");
    file.close();
    const DdTestDevice device;
    DdCatalog catalog = prepared(device);
    QString error;
    // The file is refused before it is read, and the message starts with the bare file name.
    QVERIFY(!catalog.readLiteralStrings(path, device.sourceTag(), &error));
    QCOMPARE(error, QStringLiteral("huge.fm8 过大，无法读取"));
    QVERIFY(readDdObjectTable(path, device.sourceTag()).isEmpty());
    // readAll runs every reader on the same file, and variables and menus stay empty as well.
    readAll(catalog, path, device.sourceTag());
    QVERIFY(catalog.variables().isEmpty());
    QVERIFY(catalog.menus().isEmpty());
}

QTEST_GUILESS_MAIN(TestDdBinaryHostileBytes)
#include "tst_ddbinaryhostilebytes.moc"
