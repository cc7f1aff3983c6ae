/*
 * Qt Test suite for the readers of a binary device-description format. It checks varint and
 * big-endian decoding, header summaries, language-tagged string runs, the object table scan, name
 * and item-id extraction, template splitting, format references, the name-pattern index and item
 * landmarks. Most tests build a file image with DdTestFileWriter, store it on disk through m_files
 * and read it back with a free reader function or a DdCatalog. DdCatalogTestAccess reaches catalog
 * internals that have no public accessor. Each slot ending in _data fills rows that QFETCH hands,
 * one row at a time, to the slot of the same name.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddnamepatternindex.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

// QTest runs every private slot as a test function and pairs each *_data slot with the slot it
// names.
class TestDdBinaryFile : public QObject
{
    Q_OBJECT

private slots:
    void varints_data();
    void varints();
    void varintRoundTrip();
    void bigEndianWordsAndHex();
    void writerLayout();
    void headerSummary_data();
    void headerSummary();
    void headerOfMissingFile();
    void languageRuns_data();
    void languageRuns();
    void literalStrings();
    void literalStringsOpenFailure();
    void objectTableFromWriter();
    void objectTableRefusesBadRegions_data();
    void objectTableRefusesBadRegions();
    void objectTableRegionStartBound();
    void objectTablePrefersHigherChainOnTie();
    void objectTableTieInsideFirstEntry_data();
    void objectTableTieInsideFirstEntry();
    void objectTableSkipsAmbiguousNamesAndBlocks();
    void kindNames_data();
    void kindNames();
    void objectNameScanStaysInsideBody();
    void itemIds_data();
    void itemIds();
    void templateLength();
    void templateElementsAndMasks();
    void commandSymbolName();
    void formatReferences_data();
    void formatReferences();
    void namePatternIndex();
    void lastIndexNear();
    void itemLandmarks();

private:
    // Stores the bytes as a file under the given name and returns its path, because every reader
    // opens files by path.
    QString write(const QString &name, const QByteArray &bytes) { return m_files.write(name, bytes); }

    // Besides writing files, m_files.path() yields a path with nothing written there, which the
    // missing-file tests rely on.
    DdReaderTestFiles m_files;
};

// Varints here put the high group first, and a set top bit means another byte follows: 81 00 gives
// (1 << 7) | 0 = 128 with end 2. A leading 80 adds a zero group, so 80 64 still gives 100. The end
// column matters only when ok is true.
void TestDdBinaryFile::varints_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("end");

    QTest::newRow("one byte") << QByteArray::fromHex("05") << true << 5u << 1;
    QTest::newRow("two bytes") << QByteArray::fromHex("8100") << true << 128u << 2;
    QTest::newRow("padded") << QByteArray::fromHex("8064") << true << 100u << 2;
    // Groups 07, 7F, 7F, 7F, 7F give 7 << 28 plus four full 7-bit groups, which is 0x7FFFFFFF.
    QTest::newRow("largest") << QByteArray::fromHex("87FFFFFF7F") << true << 0x7FFFFFFFu << 5;
    QTest::newRow("five zero groups") << QByteArray::fromHex("8080808000") << true << 0u << 5;
    // A varint may take at most five bytes, so a fifth byte that still asks for more fails.
    QTest::newRow("high bit after five") << QByteArray::fromHex("8080808080") << false << 0u << -1;
    // A first group of 8 would make 8 << 28 = 0x80000000, which is above the largest accepted
    // value of 0x7FFFFFFF, so the read fails.
    QTest::newRow("overflow") << QByteArray::fromHex("8880808000") << false << 0u << -1;
    QTest::newRow("runs off the end") << QByteArray::fromHex("8181") << false << 0u << -1;
    QTest::newRow("empty") << QByteArray() << false << 0u << -1;
}

void TestDdBinaryFile::varints()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    QFETCH(int, end);
    const DdVarint v = readDdVarint(bytes, 0);
    QCOMPARE(v.ok, ok);
    if (ok) {
        QCOMPARE(v.value, value);
        QCOMPARE(int(v.end), end);
    }
    // Starting before the bytes or exactly at their end fails whatever the bytes hold.
    QVERIFY(!readDdVarint(bytes, -1).ok);
    QVERIFY(!readDdVarint(bytes, bytes.size()).ok);
}

void TestDdBinaryFile::varintRoundTrip()
{
    // The fixture writes varints independently; both sides must agree on every width.
    for (quint32 value : {0u, 1u, 99u, 100u, 127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 0x7FFFFFFFu}) {
        for (int minBytes = 1; minBytes <= 5; ++minBytes) {
            // varint() pads to at least minBytes with leading zero groups. The trailing FF proves
            // the reader stops at the first byte without the top bit, so end must be size - 1 for
            // every padding.
            const QByteArray bytes = varint(value, minBytes) + QByteArray::fromHex("FF");
            const DdVarint v = readDdVarint(bytes, 0);
            QVERIFY2(v.ok, qPrintable(bytes.toHex()));
            QCOMPARE(v.value, value);
            QCOMPARE(v.end, bytes.size() - 1);
        }
    }
}

void TestDdBinaryFile::bigEndianWordsAndHex()
{
    const QByteArray bytes = QByteArray::fromHex("7F3F5F7701020304");
    // Offset 5 leaves only three bytes, so that read gives 0 instead of a partial word, and so
    // does a negative offset.
    QCOMPARE(readBe32(bytes, 4), 0x01020304u);
    QCOMPARE(readBe32(bytes, 5), 0u);
    QCOMPARE(readBe32(bytes, -1), 0u);
    QCOMPARE(be32Bytes(0x0A0B0C0D), QByteArray::fromHex("0A0B0C0D"));
    // -1 is written as its 32-bit two's complement.
    QCOMPARE(be32Bytes(-1), QByteArray::fromHex("FFFFFFFF"));
    QCOMPARE(hexBytesPrefix(bytes, 4), QStringLiteral("7F 3F 5F 77"));
    // The byte count is capped at the data size, and a negative count gives an empty string.
    QCOMPARE(hexBytesPrefix(bytes, 100), QStringLiteral("7F 3F 5F 77 01 02 03 04"));
    QCOMPARE(hexBytesPrefix(bytes, -3), QString());
    // A name pattern is 39, a length byte counting the name and its NUL, the name, then NUL: "ab"
    // gives 39 03 61 62 00. A 127-byte name, which with its NUL would need a length of 128, gets
    // no pattern.
    QCOMPARE(ddNamePattern(QByteArray(127, 'a')), QByteArray());
    QCOMPARE(ddNamePattern("ab"), QByteArray::fromHex("3903616200"));
}

void TestDdBinaryFile::writerLayout()
{
    // The fixture's bytes spelled out by hand: if the writer drifted from the file layout,
    // every reader test would check the readers against the wrong bytes.
    DdTestFileWriter writer;
    // The true flag places this string table before the object region, as the expected bytes below
    // show.
    writer.addStrings({{"en", "Hi"}}, true);
    writer.addVariable(0x4001, "pv", typeElement(0x84, 4));
    writer.addLabel("pv", QStringLiteral("Pressure"));
    QList<int> offsets;
    // build() reports each entry's start offset. The single entry starts at 32, right after the
    // header.
    const QByteArray bytes = writer.build(&offsets);

    // The body length of 23 counts type, flag, id and reserved bytes (10) plus 13 bytes of
    // elements.
    const QByteArray expected = QByteArray::fromHex(
        // magic, region start 32, region length 27 (the entry less its 13-byte trailer), word 12
        "7F3F5F77" "00000020" "0000001B" "00000000"
        // manufacturer, device type, device and DD revision, bytes 23 and 24
        "00003A" "1234" "01" "03" "02" "00"
        // string table before the region
        "7C656E7C486900"
        // entry: body length 23, type 1, flag 0, id, four reserved bytes
        "00000017" "01" "00" "00004001" "00000000"
        // TYPE FLOAT of 4 bytes, then the identifier element holding the name element
        "0F028404" "0107" "BA05" "3903707600"
        // trailer
        "00000000000000000000000000"
        // label block after the region: length byte, identifier, NUL, varint, runs
        "03707600" "0C" "7C656E7C5072657373757265");
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    QCOMPARE(offsets, QList<int>{32});

    // Reading the image back closes the loop, since the hand-spelled bytes must also parse as one
    // variable.
    const QList<DdSymbol> symbols = readDdObjectTable(write(QStringLiteral("layout.fm8"), bytes), QString());
    QCOMPARE(symbols.size(), 1);
    QCOMPARE(symbols.first().name, QStringLiteral("pv"));
    QCOMPARE(symbols.first().itemId, 0x4001u);
}

void TestDdBinaryFile::headerSummary_data()
{
    // Each header field gets a distinct value, so a field read from the wrong offset shows up as a
    // mismatch.
    DdTestFileWriter writer;
    writer.manufacturer = 0x00A1B2;
    writer.deviceType = 0xC3D4;
    writer.deviceRevision = 0x0A;
    writer.ddRevision = 0x03;
    writer.headerByte23 = 0x07;
    writer.headerByte24 = 0x55;
    writer.headerWord12 = 0x11223344;
    writer.addVariable(0x4001, "pv", typeElement(0x84, 4));
    const QByteArray full = writer.build();

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("magicOk");
    QTest::addColumn<int>("byte24");

    QTest::newRow("whole file") << full << true << 0x55;
    // Twenty-four bytes still count as a valid header, but byte 24 (zero-based) lies beyond them,
    // so it reads as 0. With one byte fewer the header is refused even though the magic is intact.
    QTest::newRow("24 bytes") << full.left(24) << true << 0;
    QTest::newRow("23 bytes") << full.left(23) << false << 0;
    QTest::newRow("wrong magic") << QByteArray("\x7F\x3F\x5F\x78", 4) + full.mid(4) << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestDdBinaryFile::headerSummary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, magicOk);
    QFETCH(int, byte24);

    DdCatalog catalog;
    catalog.readFileHeader(write(QStringLiteral("0A03.fm8"), bytes));
    // Empty and wrong-magic files still produce one header record. Only the checks below change.
    QCOMPARE(catalog.fileHeaders().size(), 1);
    const DdFileHeader header = catalog.fileHeaders().first();
    QCOMPARE(header.fileName, QStringLiteral("0A03.fm8"));
    QCOMPARE(header.fileSize, qint64(bytes.size()));
    QCOMPARE(header.magicOk, magicOk);
    // The preview covers at most the first 40 bytes, and the magic text covers the first 4.
    QCOMPARE(header.previewHex, hexBytesPrefix(bytes, 40));
    QCOMPARE(header.magicHex, hexBytesPrefix(bytes, 4));
    QCOMPARE(int(header.headerByte24), byte24);
    if (magicOk) {
        // With a valid header the region offset is the writer's header size, because the writer
        // puts the first entry right after the header.
        QCOMPARE(header.objectRegionOffset, quint32(DdTestFileWriter::kHeaderSize));
        QCOMPARE(header.headerWord12, 0x11223344u);
        QCOMPARE(header.manufacturerId, 0x00A1B2u);
        QCOMPARE(header.deviceType, 0xC3D4u);
        QCOMPARE(int(header.deviceRevision), 0x0A);
        QCOMPARE(int(header.ddRevision), 0x03);
        QCOMPARE(int(header.headerByte23), 0x07);
    } else {
        // When the header is refused, the decoded fields stay at zero while size and hex previews
        // are still filled.
        QCOMPARE(header.objectRegionOffset, 0u);
        QCOMPARE(header.manufacturerId, 0u);
        QCOMPARE(int(header.deviceRevision), 0);
    }
}

// Unlike an empty file, a file that cannot be opened adds no header record at all.
void TestDdBinaryFile::headerOfMissingFile()
{
    DdCatalog catalog;
    catalog.readFileHeader(m_files.path(QStringLiteral("missing.fm8")));
    QVERIFY(catalog.fileHeaders().isEmpty());
}

using Runs = QList<QPair<QString, QString>>;

// A marker is |, two to eight letters, then |. Its text runs to the next valid marker or a control
// byte, is trimmed, and is dropped when empty. Text longer than 512 bytes is cut at 512.
void TestDdBinaryFile::languageRuns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Runs>("runs");

    QTest::newRow("en then zh") << QByteArray("|en|Pressure|zh|") + QStringLiteral("压力").toUtf8()
                                << Runs{{"en", "Pressure"}, {"zh", QStringLiteral("压力")}};
    QTest::newRow("one letter") << QByteArray("|e|Text") << Runs{};
    QTest::newRow("nine letters") << QByteArray("|abcdefghi|Text") << Runs{};
    QTest::newRow("eight letters") << QByteArray("|abcdefgh|Text") << Runs{{"abcdefgh", "Text"}};
    QTest::newRow("control byte ends") << QByteArray("|en| Flow \x01|zh|x") << Runs{{"en", "Flow"}, {"zh", "x"}};
    // The |b| in the text is a one-letter marker and is refused, so the bars stay part of the
    // English text.
    QTest::newRow("bar inside text") << QByteArray("|en|a|b|c") << Runs{{"en", "a|b|c"}};
    // A marker with no closing bar starts no run.
    QTest::newRow("marker at end") << QByteArray("xx|zh") << Runs{};
    QTest::newRow("empty text skipped") << QByteArray("|en||de|Druck") << Runs{{"de", "Druck"}};
    QTest::newRow("capped at 512 bytes") << QByteArray("|en|") + QByteArray(600, 'a')
                                         << Runs{{"en", QString(512, QLatin1Char('a'))}};
    QTest::newRow("case kept") << QByteArray("|EN|Upper") << Runs{{"EN", "Upper"}};
    // The same language may appear again, and runs come back in file order without merging.
    QTest::newRow("languages taking turns")
        << QByteArray("|de|Druck|fr|Pression|de|Tief|en|Low|zh|Di|en|High|fr|Haute")
        << Runs{{"de", "Druck"}, {"fr", "Pression"}, {"de", "Tief"}, {"en", "Low"},
                {"zh", "Di"},    {"en", "High"},     {"fr", "Haute"}};
}

void TestDdBinaryFile::languageRuns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Runs, runs);
    QCOMPARE(parseLanguageRuns(bytes), runs);
}

void TestDdBinaryFile::literalStrings()
{
    DdTestFileWriter writer;
    // The true flag puts the first table before the region. The second call adds strings
    // elsewhere, and its repeated en/Pressure pair is kept only once, which leaves three strings.
    writer.addStrings({{"en", "Pressure"}, {"zh", QStringLiteral("压力")}}, true);
    writer.addStrings({{"en", "Pressure"}, {"en", "Flow"}});
    const QString path = write(QStringLiteral("strings.fms"), writer.build());

    DdCatalog catalog;
    QString error = QStringLiteral("untouched");
    QVERIFY(catalog.readLiteralStrings(path, QStringLiteral("0a/03"), &error));
    // On success the error string is left as the caller set it.
    QCOMPARE(error, QStringLiteral("untouched"));
    const QList<DdLiteralString> strings = Access::literalStrings(catalog);
    QCOMPARE(strings.size(), 3);
    QCOMPARE(strings.at(0).text, QStringLiteral("Pressure"));
    QCOMPARE(strings.at(1).language, QStringLiteral("zh"));
    QCOMPARE(strings.at(1).text, QStringLiteral("压力"));
    QCOMPARE(strings.at(2).text, QStringLiteral("Flow"));
    for (int i = 0; i < strings.size(); ++i) {
        // Indexes count from 0 within each file, and every string carries its file name and the
        // source passed in.
        QCOMPARE(strings.at(i).index, i);
        QCOMPARE(strings.at(i).fileName, QStringLiteral("strings.fms"));
        QCOMPARE(strings.at(i).source, QStringLiteral("0a/03"));
    }

    // A second file numbers its strings from 0 again.
    QVERIFY(catalog.readLiteralStrings(write(QStringLiteral("other.aot"), "|en|Flow"), QString(), nullptr));
    // A file without the writer's layout still yields its language runs.
    QCOMPARE(Access::literalStrings(catalog).last().index, 0);
}

void TestDdBinaryFile::literalStringsOpenFailure()
{
    DdCatalog catalog;
    QString error = QStringLiteral("untouched");
    QVERIFY(!catalog.readLiteralStrings(m_files.path(QStringLiteral("missing.fms")), QString(), &error));
    // A file that cannot be found returns false without writing an error message.
    QCOMPARE(error, QStringLiteral("untouched"));

    // A directory exists but cannot be read as a file.
    QDir().mkpath(m_files.path(QStringLiteral("folder.fms")));
    // A path that exists but cannot be read as a file returns false and does set the message. A
    // null error pointer is accepted.
    QVERIFY(!catalog.readLiteralStrings(m_files.path(QStringLiteral("folder.fms")), QString(), &error));
    QVERIFY(error != QStringLiteral("untouched"));
    QVERIFY(!catalog.readLiteralStrings(m_files.path(QStringLiteral("folder.fms")), QString(), nullptr));
    // Failed reads add no strings to the catalog.
    QVERIFY(Access::literalStrings(catalog).isEmpty());
}

void TestDdBinaryFile::objectTableFromWriter()
{
    DdTestFileWriter writer;
    writer.addStrings({{"en", "Label"}}, true);
    writer.addVariable(0x4001, "pressure_value", typeElement(0x84, 4));
    writer.addCommand(0x4002, "read_pressure", templateElement(reference(0x0C, 0x4001)));
    writer.addMenu(0x4003, "root_menu", {0x4001});
    // The last argument is the flag byte. Collections need flag 1 and arrays need flag 10 to get a
    // kind name, as kindNames shows.
    writer.addNamedItem(10, 0x4004, "dyn_vars", {}, {}, 0x01, 1);
    writer.addNamedItem(9, 0x4005, "table", {}, {}, 0x01, 10);
    // Type code 12 has no kind name, so the_block is missing from the expected list.
    writer.addNamedItem(12, 0x4006, "the_block");
    writer.addNamedItem(27, 0x4007, "the_grid");
    // Bytes after the region hold a string run that must not be read as an entry.
    writer.trailing = "|en|After";
    const QString path = write(QStringLiteral("0103.fm8"), writer.build());

    const QList<DdSymbol> symbols = readDdObjectTable(path, QStringLiteral("01/03"));
    QStringList seen;
    for (const DdSymbol &symbol : symbols) {
        seen << QStringLiteral("%1 %2 %3").arg(symbol.kind, symbol.name).arg(symbol.itemId, 0, 16);
        QCOMPARE(symbol.fileName, QStringLiteral("0103.fm8"));
        QCOMPARE(symbol.source, QStringLiteral("01/03"));
        // The object table fills only kind, name, id, file and source. Type and note stay empty.
        QVERIFY(symbol.type.isEmpty());
        QVERIFY(symbol.note.isEmpty());
    }
    QCOMPARE(seen, QStringList({QStringLiteral("variable pressure_value 4001"), QStringLiteral("command read_pressure 4002"),
                                QStringLiteral("menu root_menu 4003"), QStringLiteral("collection dyn_vars 4004"),
                                QStringLiteral("array table 4005"), QStringLiteral("grid the_grid 4007")}));
    QVERIFY(readDdObjectTable(m_files.path(QStringLiteral("missing.fm8")), QString()).isEmpty());
}

// Each row breaks exactly one bound of an otherwise valid image, and every row must give an empty
// table.
void TestDdBinaryFile::objectTableRefusesBadRegions_data()
{
    QTest::addColumn<QByteArray>("bytes");

    DdTestFileWriter writer;
    writer.addVariable(0x4001, "pv", typeElement(0x84, 4));
    const QByteArray good = writer.build();


    DdTestFileWriter past = writer;
    // A region length equal to the whole file size makes start + length run past the end of the
    // file.
    past.regionLengthOverride = good.size();
    QTest::newRow("region end past file") << past.build();

    DdTestFileWriter huge = writer;
    // Here start + length exceeds 32 bits and has to be refused rather than wrap around to a small
    // end.
    huge.regionLengthOverride = 0xFFFFFFFF;
    QTest::newRow("region length overflows 32 bits") << huge.build();

    DdTestFileWriter startPast = writer;
    startPast.regionOffsetOverride = 0xFFFFFFF0;
    QTest::newRow("region start past file") << startPast.build();

    // Correct magic followed by 34 filler bytes gives no table.
    QTest::newRow("38 bytes") << QByteArray::fromHex("7F3F5F77") + QByteArray(34, '\x01');
    QTest::newRow("truncated header") << good.left(20);
    QTest::newRow("wrong magic") << QByteArray(good).replace(0, 1, "\x7E");
    // Dropping the final trailer byte is enough to make the table empty.
    QTest::newRow("truncated entry") << good.left(good.size() - 1);
}

void TestDdBinaryFile::objectTableRefusesBadRegions()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(readDdObjectTable(write(QStringLiteral("bad.fm8"), bytes), QString()).isEmpty());
}

void TestDdBinaryFile::objectTableRegionStartBound()
{
    DdTestFileWriter writer;
    writer.addVariable(0x4001, "pv", typeElement(0x84, 4));
    const int size = int(writer.build().size());
    // The same region end, reached from a start of 9 (refused) or 10 (accepted).
    writer.regionOffsetOverride = 9;
    // 13 is the trailer length, so in both cases start + length + 13 equals the file size and only
    // the start differs.
    writer.regionLengthOverride = size - 9 - 13;
    QVERIFY(readDdObjectTable(write(QStringLiteral("start9.fm8"), writer.build()), QString()).isEmpty());
    writer.regionOffsetOverride = 10;
    writer.regionLengthOverride = size - 10 - 13;
    QCOMPARE(readDdObjectTable(write(QStringLiteral("start10.fm8"), writer.build()), QString()).size(), 1);
}

void TestDdBinaryFile::objectTablePrefersHigherChainOnTie()
{
    // Entry A hides a complete entry B at its end: both A->Y->end and B->Y->end are chains
    // of length two, and the one starting at the higher offset (B) wins.
    DdTestItem hidden;
    hidden.typeCode = 1;
    hidden.itemId = 0x5002;
    hidden.elements = identifierElement(0x01, "hidden_var");
    // The hidden entry is laid out like a writer entry without its trailer: body length, type,
    // flag, id, reserved bytes, elements.
    const QByteArray hiddenEntry = be32(quint32(hidden.bodyLength())) + char(1) + char(0) + be32(hidden.itemId)
        + hidden.reserved + hidden.elements;

    DdTestFileWriter writer;
    DdTestItem outer;
    outer.typeCode = 1;
    outer.itemId = 0x5001;
    // Appending the hidden entry to outer's elements makes both entries end at the same byte.
    outer.elements = identifierElement(0x01, "outer_var") + hiddenEntry;
    writer.addItem(outer);
    writer.addVariable(0x5003, "last_var", typeElement(0x84, 4));

    QStringList names;
    for (const DdSymbol &symbol : readDdObjectTable(write(QStringLiteral("tie.fm8"), writer.build()), QString()))
        names << symbol.name;
    // outer_var is absent because the tie went to the chain that starts inside it.
    QCOMPARE(names, QStringList({QStringLiteral("hidden_var"), QStringLiteral("last_var")}));
}

void TestDdBinaryFile::objectTableTieInsideFirstEntry_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("listed");
    QTest::newRow("four letters") << QByteArray("int8") << true;
    QTest::newRow("five letters") << QByteArray("int_8") << false;
    // Four and six letters give bodies of 25 and 27 bytes, which the length-15 candidate does not
    // line up with, so the real first entry is listed.
    QTest::newRow("six letters") << QByteArray("int_16") << true;
}

void TestDdBinaryFile::objectTableTieInsideFirstEntry()
{
    // With a zero reserved field and a 0F type tag the first entry reads 00 00 00 0F from
    // offset 11: a candidate of length 15. For a body of 26 bytes (a type attribute with its
    // size byte and a five-letter name) that candidate ends where the real entry ends, so its
    // chain is as long as the real one and, starting higher, is taken: the first entry is
    // walked over unlisted. Its variable is still read once its symbol is known.
    QFETCH(QByteArray, name);
    QFETCH(bool, listed);
    DdTestFileWriter writer;
    writer.addVariable(0x4001, name, typeElement(0x82, 1));
    writer.addVariable(0x4002, "second", typeElement(0x84, 4));
    const QString path = write(QStringLiteral("tie.fm8"), writer.build());

    QStringList names;
    for (const DdSymbol &symbol : readDdObjectTable(path, QStringLiteral("01/03")))
        names << symbol.name;
    QCOMPARE(names, listed ? QStringList({QString::fromLatin1(name), QStringLiteral("second")})
                           : QStringList{QStringLiteral("second")});

    DdCatalog catalog;
    // Seeding the symbol by hand stands in for the table scan that skipped it, so readVariables
    // can still locate the item by name.
    Access::symbols(catalog).append(makeDdSymbol(QStringLiteral("variable"), QString::fromLatin1(name), 0x4001,
                                                 QStringLiteral("01/03")));
    catalog.readVariables(path, QStringLiteral("01/03"));
    QCOMPARE(catalog.variables().size(), 1);
    // The type element built from 0x82 and size 1 is reported as a one-byte INTEGER.
    QCOMPARE(catalog.variables().first().typeName, QStringLiteral("INTEGER"));
    QCOMPARE(catalog.variables().first().sizeBytes, 1);
}

void TestDdBinaryFile::objectTableSkipsAmbiguousNamesAndBlocks()
{
    DdTestFileWriter writer;
    // Two identifier elements with the same name make the item ambiguous, so it is left out.
    writer.addNamedItem(1, 0x4001, "twice", {}, identifierElement(0x02, "twice"));
    // Type codes 14 and 11 have no kind name, so these items are skipped even though their names
    // are valid.
    writer.addNamedItem(14, 0x4002, "a_record");
    writer.addNamedItem(11, 0x4003, "unknown_kind");
    // A name starting with a digit is not accepted as an identifier.
    writer.addNamedItem(1, 0x4004, "9starts_with_digit");
    // The extra element spelling "bad-name" is not a valid identifier, so it does not make "bad"
    // ambiguous.
    writer.addNamedItem(1, 0x4005, "bad", identifierElement(0x02, "bad-name"));
    writer.addVariable(0x4006, "kept", typeElement(0x84, 4));

    QStringList names;
    for (const DdSymbol &symbol : readDdObjectTable(write(QStringLiteral("amb.fm8"), writer.build()), QString()))
        names << symbol.name;
    QCOMPARE(names, QStringList({QStringLiteral("bad"), QStringLiteral("kept")}));
}

// An empty kind means no kind name. Code 10 needs flag 1 and code 9 needs flag 10, while any
// nonzero flag on another code gives no name.
void TestDdBinaryFile::kindNames_data()
{
    QTest::addColumn<int>("typeCode");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("kind");

    QTest::newRow("variable") << 1 << 0 << "variable";
    QTest::newRow("edit display") << 4 << 0 << "edit-display";
    QTest::newRow("write as one") << 8 << 0 << "write-as-one";
    QTest::newRow("value array") << 15 << 0 << "value-array";
    QTest::newRow("image") << 28 << 0 << "image";
    QTest::newRow("collection flag 1") << 10 << 1 << "collection";
    QTest::newRow("array flag 10") << 9 << 10 << "array";
    QTest::newRow("collection without flag") << 10 << 0 << "";
    QTest::newRow("11") << 11 << 0 << "";
    QTest::newRow("13") << 13 << 0 << "";
    QTest::newRow("26") << 26 << 0 << "";
    QTest::newRow("flag 1 other code") << 1 << 1 << "";
    QTest::newRow("flag 2") << 1 << 2 << "";
    QTest::newRow("255") << 255 << 0 << "";
}

void TestDdBinaryFile::kindNames()
{
    QFETCH(int, typeCode);
    QFETCH(int, flag);
    QFETCH(QString, kind);
    QCOMPARE(ddObjectKindName(quint8(typeCode), quint8(flag)), kind);
}

void TestDdBinaryFile::objectNameScanStaysInsideBody()
{
    DdTestItem item;
    item.typeCode = 1;
    item.itemId = 7;
    item.elements = identifierElement(0x01, "inside");
    // Hand-built entry body: length word, type 1, flag 0, id 7, reserved bytes, then the
    // identifier element.
    const QByteArray entry = be32(quint32(item.bodyLength())) + char(1) + char(0) + be32(7) + item.reserved + item.elements;
    QCOMPARE(extractDdObjectName(entry, 0, int(entry.size())), QStringLiteral("inside"));
    // A body end short of the name, or far past the bytes, never reads outside them.
    QCOMPARE(extractDdObjectName(entry, 0, int(entry.size()) - 1), QString());
    // A body end far past the data is clipped to the data size. A start past the end or before 0
    // gives no name.
    QCOMPARE(extractDdObjectName(entry, 0, 1 << 30), QStringLiteral("inside"));
    QCOMPARE(extractDdObjectName(entry, int(entry.size()) + 10, 1 << 30), QString());
    QCOMPARE(extractDdObjectName(entry, -100, 1 << 30), QString());
    // A string length that claims more than the name element holds is no name.
    QByteArray broken = entry;
    // The byte right before the name text is its length. Setting it to 0x7F claims more bytes than
    // the element holds.
    broken[broken.indexOf("inside") - 1] = char(0x7F);
    QCOMPARE(extractDdObjectName(broken, 0, int(broken.size())), QString());
}

// An id is a 0x0C tag followed by a varint of at least 100. A tag directly after 0x82 is not a
// reference. Truncated varints give nothing, and duplicates are all kept.
void TestDdBinaryFile::itemIds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("after 0x82") << QByteArray::fromHex("820C64") << QList<int>{};
    QTest::newRow("below 100") << QByteArray::fromHex("0C63") << QList<int>{};
    QTest::newRow("two bytes") << QByteArray::fromHex("0C8100") << QList<int>{128};
    QTest::newRow("at start") << QByteArray::fromHex("0C64") << QList<int>{100};
    QTest::newRow("duplicates kept") << QByteArray::fromHex("0C640C64") << QList<int>{100, 100};
    QTest::newRow("truncated varint") << QByteArray::fromHex("0C81") << QList<int>{};
    QTest::newRow("lone tag") << QByteArray::fromHex("0C") << QList<int>{};
    // 0C 81 0C reads as the varint 81 0C = (1 << 7) | 0x0C = 140. The following 64 has no tag of
    // its own, because the second 0C was taken as varint data.
    QTest::newRow("consumes varint") << QByteArray::fromHex("0C810C64") << QList<int>{140};
}

void TestDdBinaryFile::itemIds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, ids);
    QCOMPARE(extractItemIds(bytes), ids);
}

void TestDdBinaryFile::templateLength()
{
    // Window of 4 bytes; the 0xCE element at 2 runs to 9, which lets the one at 6 run to 13.
    const QByteArray bytes = QByteArray::fromHex("0000CE05AAAACE05BBBBBBBBBBFF");
    QCOMPARE(extendTemplateLength(bytes, 0, 4), 13);
    // A window of 2 ends before the CE at offset 2, so nothing extends it.
    QCOMPARE(extendTemplateLength(bytes, 0, 2), 2);
    // A negative start or an empty window returns the given length unchanged.
    QCOMPARE(extendTemplateLength(bytes, -1, 4), 4);
    QCOMPARE(extendTemplateLength(bytes, 0, 0), 0);
    // A window that already reaches past the data is returned as it is.
    QCOMPARE(extendTemplateLength(bytes, 10, 100), 100);
    // An element that would end beyond the bytes does not extend the window.
    QCOMPARE(extendTemplateLength(QByteArray::fromHex("CE7F0000"), 0, 2), 2);
    // A length of zero or an unreadable varint is no element.
    QCOMPARE(extendTemplateLength(QByteArray::fromHex("CE00CE8F"), 0, 3), 3);
}

void TestDdBinaryFile::templateElementsAndMasks()
{
    const QByteArray request = templateElement(reference(0x0C, 150, 1) + maskedReference(200, 0x0F)
                                               + maskedReference(300, 0x3FFF, 0x03));
    const QByteArray response = templateElement(reference(0x0C, 400, 1) + maskedReference(500, 0x7F));
    // The leading 0C 81 00 (id 128) lies outside every template and is not listed. The template
    // holding "none" has no references and adds no list.
    const QByteArray bytes = QByteArray::fromHex("0C8100") + request + templateElement("none") + response;

    // The masks list is filled in advance to show that the call replaces what was there.
    QList<QList<qint64>> masks{{99}};
    const QList<QList<int>> lists = splitTemplateElements(bytes, 0, &masks);
    QCOMPARE(lists, (QList<QList<int>>{{150, 200, 300}, {400, 500}}));
    // A plain reference gets mask 0. A masked reference gets the mask written after its id.
    QCOMPARE(masks, (QList<QList<qint64>>{{0, 0x0F, 0x3FFF}, {0, 0x7F}}));

    // From a later start only the later segments count.
    QCOMPARE(splitTemplateElements(bytes, int(bytes.indexOf(response)), nullptr), (QList<QList<int>>{{400, 500}}));
    // A negative start counts from 0, so both templates are found.
    QCOMPARE(splitTemplateElements(bytes, -5, nullptr).size(), 2);
    QCOMPARE(splitTemplateElements(bytes, 1 << 30, &masks), QList<QList<int>>{});
    // A start past the data gives no lists and also empties the masks output.
    QVERIFY(masks.isEmpty());

    // A gap of four bytes after an id is no mask; the first occurrence of an id decides.
    const QByteArray wide = templateElement(QByteArray::fromHex("010C81000102030A") + maskedReference(128, 5));
    // The four bytes 01 02 03 0A after id 128 are not read as a mask. The later masked 128 keeps
    // mask 0, because the first occurrence decides.
    QCOMPARE(splitTemplateElements(wide, 0, &masks), (QList<QList<int>>{{128, 128}}));
    QCOMPARE(masks, (QList<QList<qint64>>{{0, 0}}));
}

void TestDdBinaryFile::commandSymbolName()
{
    const QByteArray tail = templateElement(reference(0x0C, 150)) + stringElement("abc") + stringElement("other_cmd")
        + stringElement("later_cmd");
    const QByteArray bytes = stringElement("before_cmd") + tail;
    // The search starts after the first template and returns the first string element ending in
    // "_cmd", so before_cmd and later_cmd are not chosen.
    QCOMPARE(findCommandSymbolName(bytes, 0), QStringLiteral("other_cmd"));
    // With no template in the bytes, no name is returned.
    QCOMPARE(findCommandSymbolName(stringElement("before_cmd"), 0), QString());
    QCOMPARE(findCommandSymbolName(bytes, int(bytes.size())), QString());
    // A length byte that runs past the bytes is passed over.
    QCOMPARE(findCommandSymbolName(QByteArray::fromHex("CE0000") + QByteArray::fromHex("3950") + "x_cmd", 0), QString());
    // Case matters.
    QCOMPARE(findCommandSymbolName(templateElement("a") + stringElement("x_CMD"), 0), QString());
}

// Only an exact display (16) or edit (17) form with a matching tag is valid. A trailing byte, a
// short content, a length below 6, an open id varint or a byte other than 0x82 in that position
// each make it invalid.
void TestDdBinaryFile::formatReferences_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("itemId");

    const auto content = [](quint8 tag, quint32 id) {
        const QByteArray element = formatReference(tag, 0x003A, 0x12, 3, 4, id);
        // formatReference builds a whole attribute element, while decodeFormatRef expects only its
        // content.
        return element.mid(2); // drop tag and length of the attribute element
    };
    QTest::newRow("display") << content(16, 0x4100) << 16 << true << 0x4100;
    QTest::newRow("edit") << content(17, 200) << 17 << true << 200;
    QTest::newRow("edit tag with display form") << content(16, 200) << 17 << false << -1;
    QTest::newRow("trailing byte") << content(16, 200) + '\0' << 16 << false << -1;
    QTest::newRow("short") << content(16, 200).left(8) << 16 << false << -1;
    QTest::newRow("length below 6") << QByteArray::fromHex("228205003A12030401") << 16 << false << -1;
    QTest::newRow("id varint open") << QByteArray::fromHex("228206003A120304FF") << 16 << false << -1;
    QTest::newRow("no 0x82") << QByteArray::fromHex("228306003A12030401") << 16 << false << -1;
}

void TestDdBinaryFile::formatReferences()
{
    QFETCH(QByteArray, content);
    QFETCH(int, tag);
    QFETCH(bool, valid);
    QFETCH(int, itemId);
    const DdFormatRef ref = decodeFormatRef(content, tag);
    QCOMPARE(ref.valid, valid);
    // An invalid reference reports an item id of -1.
    QCOMPARE(ref.itemId, itemId);
    if (valid) {
        QCOMPARE(ref.manufacturer, quint16(0x003A));
        QCOMPARE(ref.deviceType, quint8(0x12));
        QCOMPARE(ref.deviceRevision, quint8(3));
        QCOMPARE(ref.ddRevision, quint8(4));
    }
}

void TestDdBinaryFile::namePatternIndex()
{
    // "ab" first appears inside the longer pattern's name bytes; "x" has no terminating NUL at first.
    const QByteArray bytes = QByteArray::fromHex("3906") + QByteArray::fromHex("3903616200") + QByteArray::fromHex("39027841")
        + namePattern("x") + namePattern("ab") + namePattern("unlisted");
    const QList<DdSymbol> symbols{makeDdSymbol("variable", "ab", 1, ""), makeDdSymbol("variable", "x", 2, ""),
                                  makeDdSymbol("variable", QString(127, QLatin1Char('n')), 3, ""),
                                  makeDdSymbol("variable", "", 4, "")};
    // Only symbol names get an index entry, so "unlisted" has no entry even though its pattern is
    // present. Names too long for a pattern and empty names have none either.
    const DdNamePatternIndex index(bytes, symbols);
    QCOMPARE(index.firstOf("ab"), 2);
    // The 39 02 78 41 at offset 7 lacks the terminating NUL, so the first "x" starts at 11 and
    // ends at 15.
    QCOMPARE(index.firstOf("x"), 11);
    QCOMPARE(index.firstOf("unlisted"), -1);
    QCOMPARE(index.firstOf(QString(127, QLatin1Char('n'))), -1);
    QCOMPARE(index.firstOf(QString()), -1);
    // A length byte with no name bytes after it is no match.
    QCOMPARE(DdNamePatternIndex(QByteArray::fromHex("3903"), symbols).firstOf("ab"), -1);
    QCOMPARE(index.endOf("ab"), 7);
    QCOMPARE(index.endOf("x"), 15);
    QCOMPARE(index.endOf("unlisted"), -1);

    // A pattern the filter refuses does not hide a later one of the same name.
    const DdNamePatternIndex filtered(bytes, symbols, [](qsizetype end) { return end != 7; });
    QCOMPARE(filtered.firstOf("ab"), 15);
    QCOMPARE(filtered.endOf("ab"), 20);
    QCOMPARE(filtered.firstOf("x"), 11);
}

void TestDdBinaryFile::lastIndexNear()
{
    // "ab" at 1 and 6; a pattern may start at `at` itself and run past it.
    const QByteArray bytes("xabxxxabx");
    // The result is the last start of the pattern from at - distance through at: from 5 back 4
    // reaches offset 1, but back 3 stops at 2 and finds nothing.
    QCOMPARE(ddLastIndexNear(bytes, "ab", 8, 8), 6);
    QCOMPARE(ddLastIndexNear(bytes, "ab", 6, 6), 6);
    QCOMPARE(ddLastIndexNear(bytes, "ab", 5, 4), 1);
    QCOMPARE(ddLastIndexNear(bytes, "ab", 5, 3), -1);
    QCOMPARE(ddLastIndexNear(bytes, "ab", 0, 5), -1);
    QCOMPARE(ddLastIndexNear(bytes, "ab", -1, 5), -1);
    // From 40 back 34 the window starts at 6 and includes the match there. Back 30 it starts at 10
    // and finds nothing.
    QCOMPARE(ddLastIndexNear(bytes, "ab", 40, 34), 6);
    QCOMPARE(ddLastIndexNear(bytes, "ab", 40, 30), -1);
}

void TestDdBinaryFile::itemLandmarks()
{
    // Two entry starts before the name: the later one counts, even when an earlier one is nearer the limit.
    const QByteArray entry = ddEntryStartPattern(0x01, 0x4001);
    // The entry pattern is 6 bytes long, so the second start is at 6 + 10 = 16 and the name is at
    // 16 + 6 + 20 = 42.
    const QByteArray bytes = entry + QByteArray(10, '\x11') + entry + QByteArray(20, '\x11') + namePattern("pv");
    const QList<DdSymbol> symbols{makeDdSymbol("variable", "pv", 0x4001, "")};
    const DdNamePatternIndex index(bytes, symbols);
    // The last argument bounds the distance from entry start to name: 42 - 16 = 26 passes, and 25
    // fails.
    DdItemLandmarks at = findDdItemLandmarks(bytes, index, "pv", 0x01, 0x4001, 26);
    QVERIFY(at.found);
    QCOMPARE(at.entryAt, 16);
    QCOMPARE(at.nameAt, 42);
    // The name pattern 39 03 70 76 00 is 5 bytes long, so it ends at 47.
    QCOMPARE(at.nameEnd, 47);
    QVERIFY(!findDdItemLandmarks(bytes, index, "pv", 0x01, 0x4001, 25).found);
    // An entry start with a different type code does not count.
    QVERIFY(!findDdItemLandmarks(bytes, index, "pv", 0x02, 0x4001, 100).found);
    // An entry start whose id bytes hold the start of the name is found; the readers reject the overlap.
    const QByteArray touching = QByteArray::fromHex("01000000") + namePattern("pv");
    at = findDdItemLandmarks(touching, DdNamePatternIndex(touching, {makeDdSymbol("variable", "pv", 0x3903, "")}), "pv",
                             0x01, 0x3903, 4);
    QVERIFY(at.found);
    QCOMPARE(at.entryAt, 0);
    QCOMPARE(at.nameAt, 4);
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestDdBinaryFile)
#include "tst_ddbinaryfile.moc"
