/*
 * Tests DdCatalog::readMethods and the free helpers extractMethodReferences and
 * findMethodSourceBlocks on small synthetic method files. Each test seeds a catalog's symbols,
 * menus, labels or methods through DdCatalogTestAccess, writes bytes through m_files, calls
 * readMethods with a source string, and checks the DdMethod entries that come out. Inline methods
 * keep their text right after a storage tag and length. External methods declare a length and a
 * sort key and take NUL-terminated text blocks from the file's tail. The anonymous-namespace
 * helpers build byte layouts that hold only the landmarks readMethods looks for: marker with item
 * id, name pattern and storage.
 */
#include "dd/ddcatalog.h"
#include "dd/ddmethodreader.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;
using namespace DdTestMethods;

namespace {

// Source string given both to readMethods and to the seeded symbols; symbols with "02/03" must not
// match it, while "1/3" and "0001/0003" count as the same revision.
const QString kSource = QStringLiteral("01/03");

// Definition marker, gap bytes, name pattern, then the storage: the landmarks alone.
QByteArray methodBytes(const QByteArray &name, quint32 itemId, int gap, const QByteArray &storage)
{
    // Layout: 16 filler bytes, the two marker bytes, the big-endian item id, gap filler, the name
    // pattern, then the storage. Marker plus id take 6 bytes, which gapFor relies on.
    return QByteArray(16, '\x11') + QByteArray::fromHex("0500") + be32(itemId) + QByteArray(gap, '\x22')
        + namePattern(name) + storage;
}

// Gap that puts the marker exactly distance bytes before the storage tag.
int gapFor(const QByteArray &name, int distance)
{
    // Distance from marker to storage is 6 + gap + pattern size, so for distance 400 and a pattern
    // of p bytes the gap is 394 - p.
    return distance - 6 - int(namePattern(name).size());
}

// Turns each pair into "command/transaction" text, e.g. {48, 2} gives "48/2", so a whole list can
// be compared as a QStringList.
QStringList transactionsOf(const QList<DdCommandTransaction> &pairs)
{
    QStringList out;
    for (const DdCommandTransaction &pair : pairs)
        out << QStringLiteral("%1/%2").arg(pair.commandNumber).arg(pair.transaction);
    return out;
}

} // namespace

class TestDdMethodReader : public QObject
{
    Q_OBJECT

private slots:
    void inlineMethodWithReferences();
    void trailingNul_data();
    void trailingNul();
    void landmarks_data();
    void landmarks();
    void noMethodSymbols();
    void externalMethods();
    void externalWithoutBlock();
    void mergeAcrossFiles_data();
    void mergeAcrossFiles();
    void labels_data();
    void labels();
    void references_data();
    void references();
    void sourceBlocks_data();
    void sourceBlocks();

private:
    // Replaces the symbol list directly instead of parsing a table, so each test controls exactly
    // which symbols readMethods can match.
    DdCatalog catalogWith(const QList<DdSymbol> &symbols)
    {
        DdCatalog catalog;
        Access::symbols(catalog) = symbols;
        return catalog;
    }

    // Writes named files and returns their paths; the name given here is what DdMethod::fileName
    // reports.
    DdReaderTestFiles m_files;
};

void TestDdMethodReader::inlineMethodWithReferences()
{
    DdTestFileWriter writer;
    const QByteArray source = "{\n  send(3);\n  _iassign(16385, 1);\n  _fvar_value(777);\n"
                              "  send_command_trans(48, 2);\n  _add_abort_method(26624);\n}";
    QList<int> offsets;
    // The text is stored with one trailing NUL, so the declared length is source.size() + 1 while
    // sourceText ends without the NUL.
    addInlineMethod(writer, 0x6800, "zero_trim", source + QByteArray(1, '\0'));
    const QString path = m_files.write(QStringLiteral("0103.fm8"), writer.build(&offsets));

    // The method symbol appears twice, yet only one method results; "elsewhere" has id 777 but
    // another source, so it cannot name that variable.
    DdCatalog catalog = catalogWith({makeDdSymbol("variable", "pv", 16385, kSource),
                                     makeDdSymbol("method", "zero_trim", 0x6800, kSource),
                                     makeDdSymbol("method", "zero_trim", 0x6800, kSource),
                                     makeDdSymbol("variable", "elsewhere", 777, "02/03")});
    DdMenu menu;
    menu.name = QStringLiteral("root_menu");
    menu.source = QStringLiteral("1/3");
    menu.items = {DdMenuItem{"method", 0x6800, "zero_trim"}, DdMenuItem{"method", 0x6800, "zero_trim"}};
    DdMenu foreign = menu;
    foreign.name = QStringLiteral("foreign_menu");
    foreign.source = QStringLiteral("02/03");
    // root_menu uses "1/3", which matches "01/03"; foreign_menu uses "02/03" and must contribute
    // no menu name.
    Access::menus(catalog) = {menu, foreign};

    catalog.readMethods(path, kSource);
    QCOMPARE(catalog.methods().size(), 1);
    const DdMethod method = catalog.methods().first();
    QCOMPARE(method.name, QStringLiteral("zero_trim"));
    QCOMPARE(method.itemId, 0x6800u);
    QCOMPARE(method.source, kSource);
    QCOMPARE(method.fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(method.note, QStringLiteral("inline"));
    QCOMPARE(method.externalIndex, -1);
    QCOMPARE(method.length, int(source.size()) + 1);
    QCOMPARE(method.sourceText, QString::fromLatin1(source));
    const QByteArray bytes = writer.build();
    // The writer is built again only to locate the text; sourceOffset points at the first byte of
    // the text, past the storage tag and length.
    QCOMPARE(method.sourceOffset, int(bytes.indexOf(source)));
    // Both send(3) and send_command_trans(48, 2) count as sent commands, in text order.
    QCOMPARE(method.commandsSent, QList<int>({3, 48}));
    QCOMPARE(transactionsOf(method.commandTransactions), QStringList{"48/2"});
    QCOMPARE(method.variablesTouched, QList<quint32>({16385, 777}));
    // The id index holds only symbols of the file's source.
    QCOMPARE(method.variableNames, QList<QString>({"pv", "777"}));
    QCOMPARE(method.abortMethods, QList<quint32>({26624}));
    // 26624 is 0x6800, the method's own id, so the abort id resolves to zero_trim.
    QCOMPARE(method.abortMethodNames, QList<QString>({"zero_trim"}));
    // root_menu lists the method twice and each entry adds its menu name.
    QCOMPARE(method.menuNames, QList<QString>({"root_menu", "root_menu"}));
}

// Rows cover how the declared length and trailing NULs shape sourceText; the text is fixed at 14
// bytes.
void TestDdMethodReader::trailingNul_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("declared");
    QTest::addColumn<QString>("expected");
    const QByteArray text = "{\n  send(1);\n}";
    QTest::newRow("no NUL") << text << int(text.size()) << QString::fromLatin1(text);
    QTest::newRow("one NUL removed") << text + '\0' << int(text.size()) + 1 << QString::fromLatin1(text);
    // Only one trailing NUL is dropped; the second stays as QChar(0).
    QTest::newRow("two NULs keep one") << text + QByteArray(2, '\0') << int(text.size()) + 2
                                       << QString::fromLatin1(text) + QChar(0);
    // Declared 514 for 14 stored bytes: the text is cut at the end of the data, but length still
    // reports 514.
    QTest::newRow("length past the end") << text << int(text.size()) + 500 << QString::fromLatin1(text);
    // Declared 9 is the full size of this text; the byte 0xB5 is read as Latin-1.
    QTest::newRow("Latin-1 text") << QByteArray("{\n  \xB5s;\n}") << 9 << QStringLiteral("{\n  µs;\n}");
}

void TestDdMethodReader::trailingNul()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, declared);
    QFETCH(QString, expected);
    const QString path = m_files.write(QStringLiteral("nul.fm8"), methodBytes("m", 0x6800, 4, inlineStorage(stored, declared)));
    DdCatalog catalog = catalogWith({makeDdSymbol("method", "m", 0x6800, kSource)});
    catalog.readMethods(path, kSource);
    QCOMPARE(catalog.methods().size(), 1);
    QCOMPARE(catalog.methods().first().sourceText, expected);
    // length is always the declared value, not the size of the text that was read.
    QCOMPARE(catalog.methods().first().length, declared);
}

void TestDdMethodReader::landmarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("read");
    const QByteArray text = "{\n  send(1);\n}";
    const QByteArray storage = inlineStorage(text);
    // 400 bytes is the largest accepted distance; the next row shows 401 is refused.
    QTest::newRow("marker 400 bytes before") << methodBytes("m", 0x6800, gapFor("m", 400), storage) << QByteArray("m") << true;
    QTest::newRow("marker 401 bytes before") << methodBytes("m", 0x6800, gapFor("m", 401), storage) << QByteArray("m") << false;
    // The marker carries 0x6801 while the symbol asks for 0x6800, so the name alone does not
    // qualify.
    QTest::newRow("marker of another id") << methodBytes("m", 0x6801, 4, storage) << QByteArray("m") << false;
    // An earlier occurrence followed by another byte is passed over for the one with a storage tag.
    QTest::newRow("later occurrence with tag")
        << namePattern("m") + QByteArray("\x07xxxx") + methodBytes("m", 0x6800, 4, storage) << QByteArray("m") << true;
    // The name pattern is the last thing in the file, with no storage after it.
    QTest::newRow("occurrence at the end of the file") << methodBytes("m", 0x6800, 4, QByteArray()) << QByteArray("m") << false;
    // A storage byte other than the one inlineStorage writes is refused even though a length and
    // text follow.
    QTest::newRow("other storage byte") << methodBytes("m", 0x6800, 4, QByteArray("\x05") + varint(14) + text)
                                        << QByteArray("m") << false;
    // A declared length of 0 is refused.
    QTest::newRow("declared length 0") << methodBytes("m", 0x6800, 4, inlineStorage(text, 0)) << QByteArray("m") << false;
    // The length varint runs into the end of the file before it finishes.
    QTest::newRow("unfinished varint") << methodBytes("m", 0x6800, 4, QByteArray::fromHex("038181")) << QByteArray("m")
                                       << false;
    const QByteArray longest(126, 'n');
    QTest::newRow("name of 126 bytes") << methodBytes(longest, 0x6800, 4, storage) << longest << true;
    const QByteArray tooLong(127, 'n');
    // Built by hand rather than with methodBytes; a 127-byte name is refused where 126 bytes were
    // accepted.
    QByteArray manual = QByteArray::fromHex("05000000680000") + QByteArray(1, '\x39') + char(128) + tooLong
        + QByteArray(1, '\0') + storage;
    QTest::newRow("name of 127 bytes") << manual << tooLong << false;
}

void TestDdMethodReader::landmarks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, name);
    QFETCH(bool, read);
    const QString path = m_files.write(QStringLiteral("landmarks.fm8"), bytes);
    // The symbol takes the row's name, so only the landmarks decide whether a method is read.
    DdCatalog catalog = catalogWith({makeDdSymbol("method", QString::fromLatin1(name), 0x6800, kSource)});
    catalog.readMethods(path, kSource);
    QCOMPARE(catalog.methods().size(), read ? 1 : 0);
    if (read)
        QCOMPARE(catalog.methods().first().sourceText, QStringLiteral("{\n  send(1);\n}"));
}

void TestDdMethodReader::noMethodSymbols()
{
    DdTestFileWriter writer;
    addExternalMethod(writer, 0x6800, "ext", "{\n  ACKNOWLEDGE(\"free standing text\");\n}", 1);
    const QString path = m_files.write(QStringLiteral("free.fm8"), writer.build());
    // Neither symbol is a method symbol of kSource: one is a method from "02/03", the other a
    // variable.
    DdCatalog catalog = catalogWith({makeDdSymbol("method", "ext", 0x6800, "02/03"),
                                     makeDdSymbol("variable", "ext", 0x6800, kSource)});
    DdMethod kept;
    kept.name = QStringLiteral("kept");
    Access::methods(catalog) = {kept};
    catalog.readMethods(path, kSource);
    // Reading adds nothing and keeps the method already in the catalog instead of clearing the
    // list.
    QCOMPARE(catalog.methods().size(), 1);
    QCOMPARE(catalog.methods().first().name, QStringLiteral("kept"));
}

void TestDdMethodReader::externalMethods()
{
    // Blocks in file order: a (20 bytes + padding), b (one byte longer), c (one shorter).
    const QByteArray blockA = "{\n  send(1); /* aaaaaaaaaaaaaaa */\n}";
    const QByteArray blockB = "{\n  send(2); /* bbbbbbbbbbbbbbbb */\n}";
    const QByteArray blockC = "{\n  send(3); /* cccccccccccccc */\n}";
    DdTestFileWriter writer;
    const int length = int(blockA.size());
    // Sort keys: the index byte 9 for first, 2 for second; third has none, so its marker offset.
    writer.addNamedItem(0x05, 0x6801, "first", {}, externalStorage(length, 9));
    writer.addNamedItem(0x05, 0x6802, "second", {}, externalStorage(length, 2));
    writer.addNamedItem(0x05, 0x6803, "third", {}, externalStorage(length, -1));
    // Blocks are NUL-terminated and separated by filler, so each block's offset can be found again
    // with indexOf.
    writer.trailing = blockA + '\0' + "pad!" + blockB + '\0' + "pad!" + blockC + '\0' + "tail";
    const QByteArray bytes = writer.build();
    const QString path = m_files.write(QStringLiteral("ext.fm8"), bytes);

    DdCatalog catalog = catalogWith({makeDdSymbol("method", "first", 0x6801, kSource),
                                     makeDdSymbol("method", "second", 0x6802, kSource),
                                     makeDdSymbol("method", "third", 0x6803, kSource)});
    catalog.readMethods(path, kSource);
    QStringList seen;
    for (const DdMethod &method : catalog.methods()) {
        QCOMPARE(method.note, QStringLiteral("external"));
        QCOMPARE(method.length, length);
        QCOMPARE(method.sourceOffset, int(bytes.indexOf(method.sourceText.toLatin1())));
        // Records name, sort key and first sent command; the send number shows which block a
        // method received.
        seen << QStringLiteral("%1:%2:%3").arg(method.name).arg(method.externalIndex).arg(method.commandsSent.value(0));
    }
    // The smaller sort key takes the first block; every block fits within one byte.
    QCOMPARE(seen, QStringList({"second:2:1", "first:9:2", "third:-1:3"}));

    // File order decides, not the closeness of the length: a block one byte longer that lies
    // first is taken before an exact one after it, which then goes to the next method.
    DdTestFileWriter reordered;
    // The keys now give first the first block, blockB, which is one byte too long, leaving the
    // exact blockA to second.
    reordered.addNamedItem(0x05, 0x6801, "first", {}, externalStorage(length, 1));
    reordered.addNamedItem(0x05, 0x6802, "second", {}, externalStorage(length, 2));
    reordered.trailing = blockB + '\0' + "pad!" + blockA + '\0' + "tail";
    DdCatalog again = catalogWith({makeDdSymbol("method", "first", 0x6801, kSource),
                                   makeDdSymbol("method", "second", 0x6802, kSource)});
    again.readMethods(m_files.write(QStringLiteral("reordered.fm8"), reordered.build()), kSource);
    QCOMPARE(again.methods().size(), 2);
    QCOMPARE(again.methods().at(0).commandsSent, QList<int>{2});
    QCOMPARE(again.methods().at(1).commandsSent, QList<int>{1});
}

void TestDdMethodReader::externalWithoutBlock()
{
    DdTestFileWriter writer;
    // Declares 300 bytes, but the only block is much shorter, so no block is assigned.
    writer.addNamedItem(0x05, 0x6801, "lonely", {}, externalStorage(300, 4));
    writer.trailing = "{\n  send(1); /* much shorter than declared */\n}" + QByteArray(1, '\0') + "tail";
    const QString path = m_files.write(QStringLiteral("lonely.fm8"), writer.build());
    DdCatalog catalog = catalogWith({makeDdSymbol("method", "lonely", 0x6801, kSource)});
    catalog.readMethods(path, kSource);
    QCOMPARE(catalog.methods().size(), 1);
    const DdMethod method = catalog.methods().first();
    // The method is still recorded with its index, but sourceOffset is -1 and it has no text and
    // no commands.
    QCOMPARE(method.externalIndex, 4);
    QCOMPARE(method.sourceOffset, -1);
    QVERIFY(method.sourceText.isEmpty());
    QVERIFY(method.commandsSent.isEmpty());
}

// Text sizes: 17 against 14 in the first row, 14 against 16 in the second, 14 and 14 in the third.
void TestDdMethodReader::mergeAcrossFiles_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("longer first stays") << QByteArray("{\n  send(1);   \n}") << QByteArray("{\n  send(2);\n}") << "0103.fm8";
    QTest::newRow("longer later replaces") << QByteArray("{\n  send(1);\n}") << QByteArray("{\n  send(2);  \n}") << "dev.fm6";
    QTest::newRow("equal length: later replaces") << QByteArray("{\n  send(1);\n}") << QByteArray("{\n  send(2);\n}")
                                                  << "dev.fm6";
}

// The same method is read from two files whose sources name the same revision, so they merge into
// one entry that keeps the longer text, or the later one on a tie.
void TestDdMethodReader::mergeAcrossFiles()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, expectedFile);
    const QString a = m_files.write(QStringLiteral("0103.fm8"), methodBytes("m", 0x6800, 4, inlineStorage(first)));
    const QString b = m_files.write(QStringLiteral("dev.fm6"), methodBytes("m", 0x6800, 4, inlineStorage(second)));
    DdCatalog catalog = catalogWith({makeDdSymbol("method", "m", 0x6800, kSource)});
    DdMethod other;
    other.name = QStringLiteral("m");
    other.source = QStringLiteral("02/03");
    // An unrelated "m" from "02/03" must stay a separate entry at index 0.
    Access::methods(catalog) = {other};
    catalog.readMethods(a, kSource);
    catalog.readMethods(b, QStringLiteral("0001/0003"));
    QCOMPARE(catalog.methods().size(), 2);
    QCOMPARE(catalog.methods().at(0).source, QStringLiteral("02/03"));
    QCOMPARE(catalog.methods().at(1).fileName, expectedFile);
}

// Columns: whether an item label exists, the English literal for string id 7, an extra symbol
// revision, and the expected English and Chinese labels.
void TestDdMethodReader::labels_data()
{
    QTest::addColumn<bool>("itemLabel");
    QTest::addColumn<QString>("crossText");
    QTest::addColumn<QString>("otherRevision");
    QTest::addColumn<QString>("expectedEn");
    QTest::addColumn<QString>("expectedZh");
    QTest::newRow("item label wins") << true << "Cross" << "" << "Zero trim" << "零点微调";
    QTest::newRow("cross reference fills") << false << "Cross" << "" << "Cross" << "交叉";
    // " 1.A " is refused as English text, but the Chinese text still fills.
    QTest::newRow("grid position code refused") << false << " 1.A " << "" << "" << "交叉";
    QTest::newRow("not a grid code") << false << "10.A" << "" << "10.A" << "交叉";
    // A symbol from another revision leaves both labels empty, while the "summary" menu symbol in
    // every row does not.
    QTest::newRow("several revisions") << false << "Cross" << "02/03" << "" << "";
    QTest::newRow("same revision written differently") << false << "Cross" << "1/3" << "Cross" << "交叉";
}

void TestDdMethodReader::labels()
{
    QFETCH(bool, itemLabel);
    QFETCH(QString, crossText);
    QFETCH(QString, otherRevision);
    QFETCH(QString, expectedEn);
    QFETCH(QString, expectedZh);
    const QString path = m_files.write(QStringLiteral("labels.fm8"),
                                       methodBytes("zero_trim", 0x6800, 4, inlineStorage("{\n  send(1);\n}")));
    QList<DdSymbol> symbols{makeDdSymbol("method", "zero_trim", 0x6800, kSource), makeDdSymbol("menu", "x", 1, "summary")};
    if (!otherRevision.isEmpty())
        symbols.append(makeDdSymbol("variable", "v", 2, otherRevision));
    DdCatalog catalog = catalogWith(symbols);
    // The same key, a prefix, the character 0x1F and the method name, feeds both the item-label
    // index and the cross-reference index.
    const QString key = QStringLiteral("10003") + QChar(0x1F) + QStringLiteral("zero_trim");
    if (itemLabel) {
        DdItemLabel label;
        label.identifier = QStringLiteral("zero_trim");
        label.texts = {{"en", "Zero trim"}, {"zh", "零点微调"}};
        Access::itemLabels(catalog) = {label};
        Access::itemLabelIndex(catalog).insert(key, 0);
    }
    Access::crossReferenceIndex(catalog).insert(key, 7);
    // All entries carry string id 7: "EN" in the wrong case is skipped, and of the two "en"
    // entries the first is taken, never "Later".
    Access::literalStrings(catalog) = {DdLiteralString{"EN", "Wrong case", "f", kSource, 7},
                                       DdLiteralString{"en", crossText, "f", kSource, 7},
                                       DdLiteralString{"zh", "交叉", "f", kSource, 7},
                                       DdLiteralString{"en", "Later", "f", kSource, 7}};
    catalog.readMethods(path, kSource);
    QCOMPARE(catalog.methods().size(), 1);
    QCOMPARE(catalog.methods().first().labelEn, expectedEn);
    QCOMPARE(catalog.methods().first().labelZh, expectedZh);
}

void TestDdMethodReader::references_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QStringList>("transactions");
    QTest::addColumn<QList<quint32>>("variables");
    QTest::addColumn<QList<quint32>>("aborts");
    // 0x1F gives transaction 31.
    QTest::newRow("transaction in hex") << "send_command_trans(5, 0x1F);" << QList<int>{5} << QStringList{"5/31"}
                                        << QList<quint32>{} << QList<quint32>{};
    // The command is still sent, but a transaction above 255 makes no pair.
    QTest::newRow("transaction above 255") << "send_command_trans(5, 300);" << QList<int>{5} << QStringList{}
                                           << QList<quint32>{} << QList<quint32>{};
    // "010" reads as octal 8; "08" is no valid octal number, so only command 6 is kept.
    QTest::newRow("octal transaction") << "send_command_trans(5,010); send_command_trans(6, 08);" << QList<int>{5, 6}
                                       << QStringList{"5/8"} << QList<quint32>{} << QList<quint32>{};
    // send, send_command and a repeated pair each appear once.
    QTest::newRow("repeats once") << "send(3); send_command(3); send_command_trans(3, 1); send_command_trans(3, 1);"
                                  << QList<int>{3} << QStringList{"3/1"} << QList<quint32>{} << QList<quint32>{};
    // resend and xsend lack a word edge and send_commands is another name; a space before "(" is
    // allowed.
    QTest::newRow("word boundary") << "resend(4); xsend(5); send (6); send_commands(7);" << QList<int>{6}
                                   << QStringList{} << QList<quint32>{} << QList<quint32>{};
    // 200 is listed once, and 4294967296 exceeds 32 bits, so it is left out.
    QTest::newRow("variables") << "_iassign(200, 1); _fassign( 201 ,2); _vassign(202); _ivar_value(200); "
                                  "_fvar_value(203); _ivar_value(4294967296);"
                               << QList<int>{} << QStringList{} << QList<quint32>{200, 201, 202, 203} << QList<quint32>{};
    // Adding and removing both record an abort id, and 9 appears once.
    QTest::newRow("abort methods") << "_add_abort_method(9); _remove_abort_method(9); _remove_abort_method(10);"
                                   << QList<int>{} << QStringList{} << QList<quint32>{} << QList<quint32>{9, 10};
    // Spaces, word edges and numbers as the patterns read them (\s the six ASCII spaces, \w
    // ASCII letters, digits and the underscore).
    QTest::newRow("spaces and other calls")
        << "send\t(\n10); send_trans(6); _send(8); send(x); send( 11 ); send(send(3)); send(7send(8);"
        << QList<int>{10, 11, 3, 7} << QStringList{} << QList<quint32>{} << QList<quint32>{};
    QTest::newRow("edges of the names")
        << QString::fromUtf8("\u00E9send(1); send\u00A0(2); x_iassign(6); _iassign2(7); (_fvar_value(9));"
                             " a_add_abort_method(13); _add_abort_method(_add_abort_method(14))")
        << QList<int>{1} << QStringList{} << QList<quint32>{9} << QList<quint32>{14};
    QTest::newRow("transaction numbers")
        << "send_command_trans(5,0x); send_command_trans(6, 0X3); send_command_trans(11, 0x1G);"
           " send_command_trans(12 ,0xFF)send_command_trans(13,0x100)"
        << QList<int>{5, 6, 11, 12, 13} << QStringList{"5/0", "6/0", "11/1", "12/255"} << QList<quint32>{}
        << QList<quint32>{};
    // An unpaired surrogate at the end makes the whole text yield nothing, not even the send(1)
    // before it.
    QTest::newRow("lone surrogate") << QStringView(u"send(1); _ivar_value(2); \xD800").toString() << QList<int>{}
                                    << QStringList{} << QList<quint32>{} << QList<quint32>{};
}

void TestDdMethodReader::references()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, commands);
    QFETCH(QStringList, transactions);
    QFETCH(QList<quint32>, variables);
    QFETCH(QList<quint32>, aborts);
    // The lists are appended to, never cleared.
    QList<int> sent{99};
    QList<DdCommandTransaction> pairs;
    QList<quint32> touched;
    QList<quint32> abortIds;
    extractMethodReferences(text, &sent, &pairs, &touched, &abortIds);
    QCOMPARE(sent, QList<int>{99} + commands);
    QCOMPARE(transactionsOf(pairs), transactions);
    QCOMPARE(touched, variables);
    QCOMPARE(abortIds, aborts);
    // A null list skips its family only.
    QList<quint32> onlyVariables;
    extractMethodReferences(text, nullptr, nullptr, &onlyVariables, nullptr);
    QCOMPARE(onlyVariables, variables);
}

// The method text is 27 bytes, so its one-byte varint puts it at offset 2 after the tag.
void TestDdMethodReader::sourceBlocks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("offsets");
    const QByteArray method = "{\n  ACKNOWLEDGE(\"hello\");\n}";
    // A free block after two filler bytes starts at offset 2.
    QTest::newRow("free block") << QByteArray("xx") + method + QByteArray(5, '\0') << QList<int>{2};
    // A tag whose length equals the text size, or the size + 1, marks inline storage, and that
    // block is not reported.
    QTest::newRow("inline by its length") << QByteArray("\x03") + varint(quint32(method.size())) + method
            + QByteArray(5, '\0')
                                          << QList<int>{};
    QTest::newRow("inline length + 1") << QByteArray("\x03") + varint(quint32(method.size() + 1)) + method
            + QByteArray(5, '\0')
                                       << QList<int>{};
    QTest::newRow("tag with another length") << QByteArray("\x03") + varint(quint32(method.size() + 2)) + method
            + QByteArray(5, '\0')
                                             << QList<int>{2};
    QTest::newRow("no method marker") << QByteArray("{\n  just some ordinary text here\n}") + QByteArray(5, '\0')
                                      << QList<int>{};
    // "char" with "status" is enough for a block to count, where ordinary text alone is not.
    QTest::newRow("char and status") << QByteArray("{\n  char status[3]; more text\n}") + QByteArray(5, '\0')
                                     << QList<int>{0};
    // This 11-byte block is too short to count.
    QTest::newRow("shorter than 20") << QByteArray("{\nsend(1);}") + QByteArray(5, '\0') << QList<int>{};
    QTest::newRow("no NUL") << QByteArray("{\n  ACKNOWLEDGE(\"hello\");\n}") << QList<int>{};
    QTest::newRow("two blocks") << method + QByteArray(5, '\0') + method + QByteArray(5, '\0')
                                << QList<int>{0, int(method.size()) + 5};
    QTest::newRow("tiny file") << QByteArray("{\n\0", 3) << QList<int>{};
}

void TestDdMethodReader::sourceBlocks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, offsets);
    QList<int> found;
    // Each block's bytes must equal the file slice at its offset and length, and a NUL must follow
    // it.
    for (const DdMethodSourceBlock &block : findMethodSourceBlocks(bytes)) {
        found << block.offset;
        QCOMPARE(block.bytes, bytes.mid(block.offset, block.length));
        QCOMPARE(bytes.at(block.offset + block.length), '\0');
    }
    QCOMPARE(found, offsets);
}

QTEST_APPLESS_MAIN(TestDdMethodReader)
#include "tst_ddmethodreader.moc"
