/*
 * Tests reading menus and edit displays from DD binary files. Each test writes a file with
 * DdTestFileWriter, sets the catalog's symbols, runs readItemLabels, readMenus or
 * readEditDisplays, and checks the resulting DdMenu or DdEditDisplay records. References inside an
 * object become names only through those symbols, so symbols must be set before reading, and
 * labels come from a readItemLabels pass over the file that runs before the menu pass. Other cases
 * cover where an object's byte range ends, how reference bytes are read, merging one name across
 * files and sources, labels from cross-reference strings, and symbolsSpanSeveralRevisions.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "dd/ddmenureader.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

class TestDdMenuReader : public QObject
{
    Q_OBJECT

private slots:
    void menuItemsAndBounds();
    void searchedEnd_data();
    void searchedEnd();
    void referenceWidths();
    void nameFirstSeenElsewhere();
    void mergeAcrossFiles();
    void crossReferenceLabels_data();
    void crossReferenceLabels();
    void severalRevisions_data();
    void severalRevisions();
    void editDisplayReferences();
    void editDisplayMerge();

private:
    // Item ids map to kinds as menus reference them. The variable at 0x4009 has no name and
    // "refresh_pv" has kind "refresh"; neither shows up among read items.
    static QList<DdSymbol> menuSymbols(const QString &source)
    {
        return {makeDdSymbol("variable", "pv", 0x4001, source),       makeDdSymbol("menu", "sub_menu", 0x4002, source),
                makeDdSymbol("method", "zero_trim", 0x4003, source),  makeDdSymbol("command", "read_pv", 0x4004, source),
                makeDdSymbol("collection", "dyn", 0x4005, source),    makeDdSymbol("array", "table", 0x4006, source),
                makeDdSymbol("edit-display", "ed", 0x4007, source),   makeDdSymbol("refresh", "refresh_pv", 0x4008, source),
                makeDdSymbol("variable", "", 0x4009, source),          makeDdSymbol("menu", "root_menu", 0x4100, source)};
    }
    // Each item becomes "kind name id", with the id in lower-case hexadecimal without a prefix,
    // such as "variable pv 4001".
    static QStringList itemsOf(const DdMenu &menu)
    {
        QStringList out;
        for (const DdMenuItem &item : menu.items)
            out << QStringLiteral("%1 %2 %3").arg(item.kind, item.name).arg(item.itemId, 0, 16);
        return out;
    }

    DdReaderTestFiles m_files;
};

void TestDdMenuReader::menuItemsAndBounds()
{
    DdTestFileWriter writer;
    // The list mixes kept items with ones that must drop out: the menu's own id, a repeated
    // 0x4001, the "refresh" kind, the nameless symbol and 0x4999, whose symbol has another source.
    writer.addMenu(0x4100, "root_menu",
                   {0x4001, 0x4002, 0x4100, 0x4001, 0x4003, 0x4004, 0x4008, 0x4009, 0x4005, 0x4006, 0x4007, 0x4999});
    writer.addLabel("root_menu", QStringLiteral("Root"), QStringLiteral("根菜单"));
    // build fills offsets with each entry's start; the menu's offset and length are checked
    // against them.
    QList<int> offsets;
    const QString path = m_files.write(QStringLiteral("0103.fm8"), writer.build(&offsets));

    DdCatalog catalog;
    Access::symbols(catalog) = menuSymbols("01/03");
    // The last symbol is root_menu, and its note is copied onto the menu.
    Access::symbols(catalog).last().note = QStringLiteral("symbol note");
    Access::symbols(catalog).append(makeDdSymbol("variable", "other_source", 0x4999, "02/03"));
    // Labels are read first so that readMenus can attach them.
    catalog.readItemLabels(path, QStringLiteral("01/03"));
    catalog.readMenus(path, QStringLiteral("01/03"));

    QCOMPARE(catalog.menus().size(), 1);
    const DdMenu menu = catalog.menus().first();
    QCOMPARE(menu.name, QStringLiteral("root_menu"));
    QCOMPARE(menu.itemId, 0x4100u);
    QCOMPARE(menu.source, QStringLiteral("01/03"));
    QCOMPARE(menu.fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(menu.note, QStringLiteral("symbol note"));
    QCOMPARE(menu.objectOffset, offsets.first());
    // When the length word is used, the offset is the entry start and the length is the body plus
    // four bytes.
    QCOMPARE(menu.objectLength, writer.items.first().bodyLength() + 4);
    QCOMPARE(itemsOf(menu), QStringList({"variable pv 4001", "menu sub_menu 4002", "method zero_trim 4003",
                                         "command read_pv 4004", "collection dyn 4005", "array table 4006",
                                         "edit-display ed 4007"}));
    QCOMPARE(menu.labelEn, QStringLiteral("Root"));
    QCOMPARE(menu.labelZh, QStringLiteral("根菜单"));

    // Unreadable file: nothing changes.
    catalog.readMenus(m_files.path(QStringLiteral("missing.fm8")), QStringLiteral("01/03"));
    QCOMPARE(catalog.menus().size(), 1);
}

void TestDdMenuReader::searchedEnd_data()
{
    // No row's length word is taken as the object length; every row expects the same end, found by
    // searching.
    QTest::addColumn<qint64>("lengthWord");
    QTest::newRow("9") << qint64(9);
    QTest::newRow("1048577") << qint64(1048577);
    QTest::newRow("ends before the name") << qint64(12);
    QTest::newRow("past the file") << qint64(0x7FFFF);
}

void TestDdMenuReader::searchedEnd()
{
    QFETCH(qint64, lengthWord);
    DdTestFileWriter writer;
    DdTestItem menu;
    menu.typeCode = 3;
    menu.itemId = 0x4100;
    menu.elements = identifierElement(0x01, "root_menu") + element(0x06, reference(0x0C, 0x4001));
    menu.lengthOverride = lengthWord;
    writer.addItem(menu);
    // This entry after the menu provides the end that the search finds.
    writer.addNamedItem(0x05, 0x4003, "zero_trim");
    QList<int> offsets;
    const QByteArray bytes = writer.build(&offsets);

    DdCatalog catalog;
    Access::symbols(catalog) = menuSymbols("01/03");
    catalog.readMenus(m_files.write(QStringLiteral("end.fm8"), bytes), QStringLiteral("01/03"));
    QCOMPARE(catalog.menus().size(), 1);
    const DdMenu read = catalog.menus().first();
    // Here the object starts four bytes past the entry start, unlike menuItemsAndBounds, where the
    // length word is used.
    const int d = offsets.first() + 4;
    // The next entry's "05 00" ends the object: it lies within 64 bytes after the name.
    const int nameEnd = int(bytes.indexOf(namePattern("root_menu"))) + 12;
    const int next = offsets.at(1) + 4;
    // Guards the premise: the expected end holds only if the next entry lies within 64 bytes after
    // the name.
    QVERIFY(next <= nameEnd + 64);
    QCOMPARE(read.objectOffset, d);
    QCOMPARE(read.objectLength, next - d);
    // References are still read inside the searched range.
    QCOMPARE(itemsOf(read), QStringList{"variable pv 4001"});
}

void TestDdMenuReader::referenceWidths()
{
    // 0x0C 0x66 is one byte; 0x80 0x63 is below 100; 0x10 is no menu tag; a 0x80 after a varint is skipped.
    const QByteArray refs = QByteArray::fromHex("0C66" "0D8064" "0E8063" "0F8165" "80" "0C8065" "10C001");
    DdTestFileWriter writer;
    writer.addNamedItem(3, 0x4100, "root_menu", {}, element(0x06, refs + reference(0x0C, 0x4001)));
    DdCatalog catalog;
    // Symbols exist for numbers that other readings of the bytes would give; only v100, v229, v101
    // and pv may appear, so v99, v8193 and v102 must stay unread.
    Access::symbols(catalog) = menuSymbols("01/03")
        + QList<DdSymbol>{makeDdSymbol("variable", "v100", 100, "01/03"), makeDdSymbol("variable", "v99", 99, "01/03"),
                          makeDdSymbol("variable", "v229", 229, "01/03"), makeDdSymbol("variable", "v8193", 8193, "01/03"),
                          makeDdSymbol("variable", "v101", 101, "01/03"),
                          makeDdSymbol("variable", "v102", 102, "01/03")};
    catalog.readMenus(m_files.write(QStringLiteral("refs.fm8"), writer.build()), QStringLiteral("01/03"));
    QCOMPARE(itemsOf(catalog.menus().value(0)),
             QStringList({"variable v100 64", "variable v229 e5", "variable v101 65", "variable pv 4001"}));
}

void TestDdMenuReader::nameFirstSeenElsewhere()
{
    // The name occurs first as text inside another object, far from any menu entry start.
    DdTestFileWriter writer;
    // The 320 filler bytes put the real menu entry far after the first occurrence of the name.
    writer.addVariable(0x4001, "pv", typeElement(0x84, 4) + element(0x30, stringElement("root_menu")) + QByteArray(320, '\x11'));
    writer.addMenu(0x4100, "root_menu", {0x4001});
    DdCatalog catalog;
    Access::symbols(catalog) = menuSymbols("01/03");
    catalog.readMenus(m_files.write(QStringLiteral("first.fm8"), writer.build()), QStringLiteral("01/03"));
    // The reader does not go on to the later, real entry, so no menu is read.
    QVERIFY(catalog.menus().isEmpty());
}

void TestDdMenuReader::mergeAcrossFiles()
{
    DdTestFileWriter small;
    small.addMenu(0x4100, "root_menu", {0x4001});
    DdTestFileWriter large;
    large.addMenu(0x4100, "root_menu", {0x4001, 0x4002});
    DdTestFileWriter other;
    other.addMenu(0x4100, "root_menu", {0x4003, 0x4004});

    DdCatalog catalog;
    Access::symbols(catalog) = menuSymbols("01/03");
    // large is read first. small has the same source written with leading zeros and fewer items,
    // and it leaves the held menu as it was.
    catalog.readMenus(m_files.write(QStringLiteral("0103.fm8"), large.build()), QStringLiteral("01/03"));
    catalog.readMenus(m_files.write(QStringLiteral("dev.fm6"), small.build()), QStringLiteral("0001/0003"));
    QCOMPARE(catalog.menus().size(), 1);
    QCOMPARE(catalog.menus().first().items.size(), 2);
    QCOMPARE(catalog.menus().first().fileName, QStringLiteral("0103.fm8"));

    // other has as many items as the held menu and replaces it, taking its file name and the
    // source as spelled in this call.
    catalog.readMenus(m_files.write(QStringLiteral("later.fm8"), other.build()), QStringLiteral("1/3"));
    QCOMPARE(catalog.menus().size(), 1);
    QCOMPARE(catalog.menus().first().fileName, QStringLiteral("later.fm8"));
    QCOMPARE(catalog.menus().first().source, QStringLiteral("1/3"));
    QCOMPARE(catalog.menus().first().items.first().name, QStringLiteral("zero_trim"));
}

void TestDdMenuReader::crossReferenceLabels_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("existingLabel");
    QTest::addColumn<QString>("expected");

    // English text from the cross-reference string becomes the label unless it is a grid code such
    // as " 1.A ". "10.A" and "1.G" are not grid codes, so they stay. A label read from the file
    // takes priority.
    QTest::newRow("text") << "Root" << "" << "Root";
    QTest::newRow("grid code") << " 1.A " << "" << "";
    QTest::newRow("two row characters") << "10.A" << "" << "10.A";
    QTest::newRow("not hexadecimal") << "1.G" << "" << "1.G";
    QTest::newRow("label kept") << "Root" << "From label" << "From label";
}

void TestDdMenuReader::crossReferenceLabels()
{
    QFETCH(QString, english);
    QFETCH(QString, existingLabel);
    QFETCH(QString, expected);

    DdTestFileWriter writer;
    writer.addMenu(0x4100, "root_menu", {0x4001});
    if (!existingLabel.isEmpty())
        writer.addLabel("root_menu", existingLabel);
    const QString path = m_files.write(QStringLiteral("xref.fm8"), writer.build());

    DdCatalog catalog;
    // The "summary" symbol adds no revision, so cross-reference labels still apply.
    Access::symbols(catalog) = menuSymbols("01/03") + QList<DdSymbol>{makeDdSymbol("variable", "x", 1, "summary")};
    // The first string of exactly "en" and the number counts, whatever follows it.
    Access::literalStrings(catalog) = {DdLiteralString{"en", "wrong index", "xref.fm8", "01/03", 4},
                                       DdLiteralString{"EN", "wrong case", "xref.fm8", "01/03", 5},
                                       DdLiteralString{"en", english, "xref.fm8", "01/03", 5},
                                       DdLiteralString{"zh", QStringLiteral("根"), "xref.fm8", "01/03", 5},
                                       DdLiteralString{"en", "later", "other.fm8", "01/03", 5}};
    // Maps the menu's source and name to string number 5, the number that the matching strings
    // carry.
    Access::crossReferenceIndex(catalog).insert(ddSourceNameKey("01/03", "root_menu"), 5);
    catalog.readItemLabels(path, QStringLiteral("01/03"));
    catalog.readMenus(path, QStringLiteral("01/03"));
    QCOMPARE(catalog.menus().value(0).labelEn, expected);
    // The file holds only an English label, so the Chinese label comes from the cross-reference
    // string in every row.
    QCOMPARE(catalog.menus().value(0).labelZh, QStringLiteral("根"));

    // Symbols of two revisions: no cross-reference labels at all.
    Access::menus(catalog).clear();
    // readItemLabels is not run again, so Chinese text could come only from cross-reference
    // strings; with two revisions there is none.
    Access::symbols(catalog).append(makeDdSymbol("variable", "y", 2, "01/04"));
    catalog.readMenus(path, QStringLiteral("01/03"));
    QCOMPARE(catalog.menus().value(0).labelZh, QString());
}

void TestDdMenuReader::severalRevisions_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<bool>("several");
    QTest::newRow("empty") << QStringList{} << false;
    // Sources equal after normalising hexadecimal case and leading zeros count once; "summary",
    // empty, non-numeric and too-large sources are ignored.
    QTest::newRow("same after normalising") << QStringList{"0a/03", "0A/03", "000a/0003"} << false;
    QTest::newRow("two revisions") << QStringList{"0a/03", "0b/03"} << true;
    QTest::newRow("summary not counted") << QStringList{"summary", "0a/03", "", "x/y"} << false;
    QTest::newRow("too large not counted") << QStringList{"0a/03", "10000/03"} << false;
}

void TestDdMenuReader::severalRevisions()
{
    QFETCH(QStringList, sources);
    QFETCH(bool, several);
    QList<DdSymbol> symbols;
    for (const QString &source : sources)
        symbols.append(makeDdSymbol("variable", "v", 1, source));
    QCOMPARE(symbolsSpanSeveralRevisions(symbols), several);
}

void TestDdMenuReader::editDisplayReferences()
{
    const QByteArray refs = reference(0x04, 0x4005) + reference(0x02, 0x4001) + reference(0x0C, 0x400A)
        + reference(0x0C, 0x4006) + reference(0x0C, 0x4001) + reference(0x0C, 0x4003) + reference(0x0C, 0x4008)
        + reference(0x0C, 0x400B) + reference(0x02, 0x4007) + reference(0x0C, 0x4999);
    DdTestFileWriter writer;
    writer.addNamedItem(0x04, 0x4007, "ed", element(0x06, refs), element(0x06, reference(0x0C, 0x400B)));
    // beyond (0x400C) is referenced only in this next entry, so its absence from the display shows
    // where the display's object ends.
    writer.addNamedItem(0x05, 0x4003, "zero_trim", element(0x06, reference(0x0C, 0x400C)));
    writer.addLabel("ed", QStringLiteral("Edit"));
    QList<int> offsets;
    const QString path = m_files.write(QStringLiteral("ed.fm8"), writer.build(&offsets));

    DdCatalog catalog;
    Access::symbols(catalog) = menuSymbols("01/03")
        + QList<DdSymbol>{makeDdSymbol("member", "pv_member", 0x400A, "01/03"),
                          makeDdSymbol("variable", "later", 0x400B, "01/03"),
                          makeDdSymbol("variable", "beyond", 0x400C, "01/03"),
                          makeDdSymbol("variable", "foreign", 0x4999, "02/03")};
    // Labels are read under source "01/04", yet the display still gets "Edit", so this source does
    // not limit the label lookup.
    catalog.readItemLabels(path, QStringLiteral("01/04"));
    catalog.readEditDisplays(path, QStringLiteral("01/03"));
    QCOMPARE(catalog.editDisplays().size(), 1);
    const DdEditDisplay display = catalog.editDisplays().first();
    QCOMPARE(display.itemId, 0x4007u);
    // The display's offset is four bytes past its entry start.
    QCOMPARE(display.objectOffset, offsets.first() + 4);
    // Tag 0x04 makes a collection a variable, tag 0x02 a variable a collection; a method is consumed
    // silently; symbols of every source name references; the next entry ends the object.
    QCOMPARE(display.variableNames, (QList<QString>{"dyn", "pv_member", "later", "foreign"}));
    QCOMPARE(display.collectionNames, (QList<QString>{"pv", "table"}));
    QCOMPARE(display.labelEn, QStringLiteral("Edit"));
    QVERIFY(display.methodNames.isEmpty());
}

void TestDdMenuReader::editDisplayMerge()
{
    DdTestFileWriter first;
    first.addNamedItem(0x04, 0x4007, "ed", element(0x06, reference(0x0C, 0x4001) + reference(0x0C, 0x4005)));
    first.addLabel("ed", QStringLiteral("First"));
    DdTestFileWriter second;
    // An unrelated entry comes first, so the display is the second entry and its offset is checked
    // against offsets.at(1).
    second.addItem(DdTestItem{0x01, 0, 0x4010, QByteArray(4, '\0'), QByteArray(20, '\x11'), QByteArray(13, '\0'), -1});
    second.addNamedItem(0x04, 0x4008, "ed", element(0x06, reference(0x0C, 0x4006) + reference(0x0C, 0x4001)));

    DdCatalog catalog;
    // The second file's display has id 0x4008, which is named by the "ed" symbol of source 01/04.
    Access::symbols(catalog) = menuSymbols("01/03") + QList<DdSymbol>{makeDdSymbol("edit-display", "ed", 0x4008, "01/04")};
    const QString firstPath = m_files.write(QStringLiteral("a.fm8"), first.build());
    catalog.readItemLabels(firstPath, QStringLiteral("01/03"));
    catalog.readEditDisplays(firstPath, QStringLiteral("01/03"));
    // Set by hand to show that a later read keeps the method names.
    Access::editDisplays(catalog)[0].methodNames = {QStringLiteral("kept")};
    QList<int> offsets;
    const QString secondPath = m_files.write(QStringLiteral("b.fm8"), second.build(&offsets));
    catalog.readEditDisplays(secondPath, QStringLiteral("01/04"));

    // The merge takes id, source, file and offset from the later read. New names are added after
    // the held ones in each list, and the methods and English label stay.
    QCOMPARE(catalog.editDisplays().size(), 1);
    const DdEditDisplay display = catalog.editDisplays().first();
    QCOMPARE(display.itemId, 0x4008u);
    QCOMPARE(display.source, QStringLiteral("01/04"));
    QCOMPARE(display.fileName, QStringLiteral("b.fm8"));
    QCOMPARE(display.objectOffset, offsets.at(1) + 4);
    QCOMPARE(display.variableNames, QList<QString>{"pv"});
    QCOMPARE(display.collectionNames, (QList<QString>{"dyn", "table"}));
    QCOMPARE(display.methodNames, QList<QString>{"kept"});
    QCOMPARE(display.labelEn, QStringLiteral("First"));

    // With two displays of the name held, the first one is completed and the other left alone.
    DdEditDisplay spare;
    spare.name = QStringLiteral("ed");
    spare.itemId = 1;
    Access::editDisplays(catalog).append(spare);
    // Reads again with a spare display of the same name held.
    catalog.readEditDisplays(secondPath, QStringLiteral("01/04"));
    QCOMPARE(catalog.editDisplays().size(), 2);
    QCOMPARE(catalog.editDisplays().at(0).methodNames, QList<QString>{"kept"});
    QCOMPARE(catalog.editDisplays().at(1).itemId, 1u);
    QVERIFY(catalog.editDisplays().at(1).variableNames.isEmpty());
}

QTEST_GUILESS_MAIN(TestDdMenuReader)
#include "tst_ddmenureader.moc"
