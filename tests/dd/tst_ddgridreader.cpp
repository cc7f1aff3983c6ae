/*
 * Tests for reading graphic objects out of DD binary files. These cover the lookup tables for type
 * codes, attribute names and reference roles, and the reading of a whole file built by
 * DdTestFileWriter into DdGraphicItem records through DdCatalog. They also cover the helpers
 * beneath that reading: finding object headers, cutting attribute spans, decoding attribute
 * values, and pulling out references and embedded strings. A fixed symbol list, put into the
 * catalog through DdCatalogTestAccess, supplies the ids, kinds and names that references resolve
 * to. index() gives the same symbols keyed by id for the free helpers.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddgridreader.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

class TestDdGridReader : public QObject
{
    Q_OBJECT

private slots:
    void tables();
    void graphicItemsFromFile();
    void headerOccurrences();
    void mergeKeepsLongerObject();
    void attributeParsing_data();
    void attributeParsing();
    void decodedValues_data();
    void decodedValues();
    void references_data();
    void references();
    void embeddedStrings_data();
    void embeddedStrings();
    void nextObject();

private:
    // Arguments are kind, name, id and revision tag. 0x5001 appears twice, under 01/03 and
    // 0001/0003, for the merge test. 0x5009 belongs to revision 02/03. Id 100 lets a one-byte id
    // resolve.
    static QList<DdSymbol> symbols()
    {
        return {makeDdSymbol("chart", "trend", 0x5001, "01/03"),   makeDdSymbol("source", "src", 0x5002, "01/03"),
                makeDdSymbol("axis", "yaxis", 0x5003, "01/03"),    makeDdSymbol("unit", "urel", 0x5004, "01/03"),
                makeDdSymbol("grid", "grd", 0x5005, "01/03"),      makeDdSymbol("image", "img", 0x5006, "01/03"),
                makeDdSymbol("graph", "gph", 0x5007, "01/03"),     makeDdSymbol("waveform", "wf", 0x5008, "01/03"),
                makeDdSymbol("variable", "pv", 0x4001, "01/03"),   makeDdSymbol("variable", "pv_unit", 0x4002, "01/03"),
                makeDdSymbol("member", "mbr", 0x4003, "01/03"),    makeDdSymbol("variable", "SEL", 0x4004, "01/03"),
                makeDdSymbol("chart", "trend", 0x5001, "0001/0003"), makeDdSymbol("chart", "far", 0x5009, "02/03"),
                makeDdSymbol("variable", "v100", 100, "01/03")};
    }
    // The first symbol of each id wins, so 0x5001 maps to its 01/03 entry.
    static QHash<quint32, DdSymbol> index()
    {
        QHash<quint32, DdSymbol> byId;
        for (const DdSymbol &symbol : symbols()) {
            if (!byId.contains(symbol.itemId))
                byId.insert(symbol.itemId, symbol);
        }
        return byId;
    }
    // Two entries under selector variable 0x4004 (SEL), plus three closing bytes. decodedValues
    // expects SEL: 0->resource-1, 1->resource-2, default->resource-0. Cutting the last three bytes
    // drops only the default part.
    static QByteArray selectionMap()
    {
        const QByteArray entry = QByteArray::fromHex("D60718") + varint(0x4004) + QByteArray::fromHex("16");
        return entry + varint(0) + QByteArray::fromHex("14820101") + entry + varint(1) + QByteArray::fromHex("14820102")
            + QByteArray::fromHex("820100");
    }
    // Formats each attribute as "tag name=value", which keeps the expected lists short.
    static QStringList attributesOf(const DdGraphicItem &item)
    {
        QStringList out;
        for (const DdGraphicAttribute &a : item.attributes)
            out << QStringLiteral("%1 %2=%3").arg(a.tag).arg(a.name, a.value);
        return out;
    }
    // Formats a reference as "roleCode@position role/detail id name", with the id in unpadded
    // lower-case hex, such as 4e20 for 20000.
    static QStringList referencesOf(const QList<DdGraphicReference> &references)
    {
        QStringList out;
        for (const DdGraphicReference &r : references)
            out << QStringLiteral("%1@%2 %3/%4 %5 %6").arg(r.roleCode).arg(r.position).arg(r.role, r.roleDetail)
                       .arg(r.itemId, 0, 16).arg(r.itemName);
        return out;
    }
    // Returns a default-built item when no name matches, so a lookup that fails shows up in the
    // field comparisons after it.
    static DdGraphicItem itemNamed(const QList<DdGraphicItem> &items, const QString &name)
    {
        for (const DdGraphicItem &item : items) {
            if (item.name == name)
                return item;
        }
        return {};
    }

    DdReaderTestFiles m_files;
};

// Type codes are case sensitive (Chart gives -1), and graph has no code. Unknown attribute codes
// give an empty name. Role 13 falls back to unknown. A non-empty second argument is returned in
// place of the table role, as menu for 12 shows. The detail depends on kind, attribute code and
// index: unit attribute 0 is the selector at index 0 and the affected object at index 1.
void TestDdGridReader::tables()
{
    QCOMPARE(graphicTypeCode("unit"), 7);
    QCOMPARE(graphicTypeCode("image"), 28);
    QCOMPARE(graphicTypeCode("graph"), -1);
    QCOMPARE(graphicTypeCode("Chart"), -1);
    QCOMPARE(graphicAttributeCodes("chart"), (QSet<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(graphicAttributeCodes("waveform"), QSet<int>{});
    QCOMPARE(graphicAttributeName("grid", 6), QStringLiteral("orientation-or-size"));
    QCOMPARE(graphicAttributeName("image", 0), QString());
    QCOMPARE(graphicReferenceRole(24, QString()), QStringLiteral("variable"));
    QCOMPARE(graphicReferenceRole(27, QString()), QStringLiteral("member"));
    QCOMPARE(graphicReferenceRole(13, QString()), QStringLiteral("unknown"));
    QCOMPARE(graphicReferenceRole(12, QStringLiteral("menu")), QStringLiteral("menu"));
    QCOMPARE(graphicReferenceDetail("axis", 6, 3), QStringLiteral("unit"));
    QCOMPARE(graphicReferenceDetail("unit", 0, 0), QStringLiteral("unit-selector"));
    QCOMPARE(graphicReferenceDetail("unit", 0, 1), QStringLiteral("affected-object"));
    QCOMPARE(graphicReferenceDetail("unit", 1, 0), QStringLiteral("reference"));
    QCOMPARE(graphicReferenceDetail("grid", 0, 0), QStringLiteral("reference"));
    QCOMPARE(graphicReferenceDetail("image", 4, 0), QStringLiteral("selector"));
}

// Writes eight items of types 21, 25, 23, 7, 27, 28, 22 and 24. The graph (22) and waveform (24)
// items are expected to be missing from the result, and the other six keep file order. Labels are
// read before graphic items, and the chart is expected to carry both labels.
void TestDdGridReader::graphicItemsFromFile()
{
    DdTestFileWriter writer;
    const auto add = [&](quint8 type, quint32 id, const QByteArray &elements) {
        DdTestItem item;
        item.typeCode = type;
        item.itemId = id;
        item.elements = elements;
        writer.addItem(item);
    };
    add(21, 0x5001, element(0, stringElement("Trend chart")) + element(3, QByteArray::fromHex("3405"))
            + element(5, QByteArray::fromHex("3302")) + element(7, QByteArray::fromHex("168148"))
            + element(8, reference(0x0C, 0x5002) + typedReference(3, 0x4003)) + element(9, nameElement("trend")));
    add(25, 0x5002, element(4, QByteArray::fromHex("0003")) + element(5, QByteArray::fromHex("1600"))
            + element(6, reference(23, 0x5003)) + element(8, nameElement("src")));
    add(23, 0x5003, element(3, QByteArray::fromHex("3405")) + element(4, reference(0x0C, 0x4001)) + element(7, nameElement("yaxis")));
    add(7, 0x5004, element(0, reference(0x0C, 0x4002) + reference(0x0C, 0x4001)) + element(1, nameElement("urel")));
    // The eight bytes after the grid's elements feed the extra data attribute checked further
    // down.
    add(27, 0x5005, element(0, stringElement("Grid")) + element(6, QByteArray::fromHex("0107")) + element(8, nameElement("grd"))
            + QByteArray::fromHex("0A0B0C0D0E0F1011"));
    add(28, 0x5006, element(1, stringElement("Picture")) + element(4, selectionMap()) + element(5, nameElement("img")));
    add(22, 0x5007, element(0, stringElement("Graph")));
    add(24, 0x5008, element(0, stringElement("Wave")));
    writer.addLabel("trend", QStringLiteral("Trend"), QStringLiteral("趋势"));
    QList<int> offsets;
    const QString path = m_files.write(QStringLiteral("0103.fm8"), writer.build(&offsets));

    DdCatalog catalog;
    Access::symbols(catalog) = symbols();
    catalog.readItemLabels(path, QStringLiteral("01/03"));
    catalog.readGraphicItems(path, QStringLiteral("01/03"));
    const QList<DdGraphicItem> items = Access::graphicItems(catalog);
    QStringList kinds;
    for (const DdGraphicItem &item : items)
        kinds << item.kind + QLatin1Char(' ') + item.name;
    QCOMPARE(kinds, QStringList({"chart trend", "source src", "axis yaxis", "unit urel", "grid grd", "image img"}));

    const DdGraphicItem chart = items.at(0);
    QCOMPARE(chart.itemId, 0x5001u);
    QCOMPARE(chart.source, QStringLiteral("01/03"));
    QCOMPARE(chart.fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(chart.objectOffset, offsets.at(0));
    // For the chart, the object spans its body plus four bytes.
    QCOMPARE(chart.objectLength, writer.items.at(0).bodyLength() + 4);
    QCOMPARE(attributesOf(chart), QStringList({"0 label=", "3 width=size-code=5", "5 type=chart-type-code=2",
                                               "7 cycle-time=200 ms", "8 members=", "9 identifier="}));
    // Offsets count from the object start. Fourteen bytes come before the first element, so the
    // width attribute starts at 14 plus the size of the label element.
    QCOMPARE(chart.attributes.at(1).offset, 14 + int(element(0, stringElement("Trend chart")).size()));
    QCOMPARE(chart.attributes.at(1).length, 2);
    QCOMPARE(chart.attributes.at(1).rawHex, QStringLiteral("34 05"));
    // The plain reference with code 0x0C to 0x5002 prints the target symbol's kind, source, as its
    // role. The typed reference of type 3 comes out as role code 27, member.
    QCOMPARE(referencesOf(chart.references), QStringList({"12@8 source/member 5002 src", "27@8 member/member 4003 mbr"}));
    QCOMPARE(chart.referencedItemIds, (QList<quint32>{0x5002, 0x4003}));
    QCOMPARE(chart.referencedItemNames, (QList<QString>{"src", "mbr"}));
    QCOMPARE(chart.embeddedStrings, QList<QString>{"Trend chart"});
    QCOMPARE(chart.labelEn, QStringLiteral("Trend"));
    QCOMPARE(chart.labelZh, QStringLiteral("趋势"));

    const DdGraphicItem source = items.at(1);
    QCOMPARE(attributesOf(source), QStringList({"4 line-type=line-type-code=3", "5 emphasis=false", "6 y-axis=", "8 identifier="}));
    QCOMPARE(referencesOf(source.references), QStringList{"23@6 axis/y-axis 5003 yaxis"});

    const DdGraphicItem axis = items.at(2);
    QCOMPARE(attributesOf(axis), QStringList({"3 minimum=", "4 maximum=", "7 identifier="}));
    QCOMPARE(referencesOf(axis.references), QStringList{"12@4 variable/maximum 4001 pv"});

    QCOMPARE(referencesOf(items.at(3).references),
             QStringList({"12@0 variable/unit-selector 4002 pv_unit", "12@0 variable/affected-object 4001 pv"}));

    const DdGraphicItem grid = items.at(4);
    QCOMPARE(attributesOf(grid), QStringList({"0 label=", "6 orientation-or-size=encoded-value=7", "8 identifier=", "1 data="}));
    // The data attribute runs from the attribute end to the length word's value only.
    const int length = writer.items.at(4).bodyLength();
    QCOMPARE(grid.attributes.last().offset, length + 4 - 8);
    QCOMPARE(grid.attributes.last().length, 4);
    QCOMPARE(grid.attributes.last().rawHex, QStringLiteral("0A 0B 0C 0D"));
    QCOMPARE(grid.objectLength, length);
    QCOMPARE(grid.embeddedStrings, QList<QString>{"Grid"});

    const DdGraphicItem image = items.at(5);
    // The selection map is decoded through SEL's name and also yields a reference with role code
    // 24, detail selector, at position 4.
    QCOMPARE(attributesOf(image), QStringList({"1 label=", "4 selection-map=SEL: 0->resource-1, 1->resource-2, default->resource-0",
                                               "5 identifier="}));
    QCOMPARE(referencesOf(image.references), QStringList{"24@4 variable/selector 4004 SEL"});
}

// Four copies of the chart's start pattern are written. Only the last is valid: its length word
// counts six plus the body size, and thirteen spare bytes follow it.
void TestDdGridReader::headerOccurrences()
{
    const QByteArray header = ddEntryStartPattern(21, 0x5001);
    const QByteArray body = QByteArray(4, '\0') + element(0, stringElement("Chart")) + element(9, nameElement("trend"));
    QByteArray bytes = header.left(6);                          // at offset 0: no room for a length word
    bytes += QByteArray::fromHex("00000009") + header + body;   // a length word below 10
    bytes += QByteArray::fromHex("0000FFFF") + header + body;   // more than the file holds
    const int good = int(bytes.size());
    bytes += be32(quint32(6 + body.size())) + header + body + QByteArray(13, '\0');

    DdCatalog catalog;
    Access::symbols(catalog) = symbols();
    catalog.readGraphicItems(m_files.write(QStringLiteral("occ.fm8"), bytes), QString());
    const DdGraphicItem chart = itemNamed(Access::graphicItems(catalog), "trend");
    // good was taken before the length word was appended, so objectOffset points at the length
    // word, not at the pattern.
    QCOMPARE(chart.objectOffset, good);
    // With an empty pass tag the symbol's own tag is kept.
    QCOMPARE(chart.source, QStringLiteral("01/03"));
    QCOMPARE(chart.embeddedStrings, QList<QString>{"Chart"});
    QCOMPARE(Access::graphicItems(catalog).size(), 1);
}

// The same chart id 0x5001 is read from several files. A 20-byte padding file beats a later
// 10-byte one. A later file of equal length and tag 0001/0003 replaces the stored item, including
// its file name and source, so equal lengths go to the later read.
void TestDdGridReader::mergeKeepsLongerObject()
{
    const auto chartFile = [](int padding) {
        DdTestFileWriter writer;
        DdTestItem item;
        item.typeCode = 21;
        item.itemId = 0x5001;
        item.elements = element(9, nameElement("trend")) + QByteArray(padding, '\x11');
        writer.addItem(item);
        return writer.build();
    };
    DdCatalog catalog;
    Access::symbols(catalog) = symbols();
    catalog.readGraphicItems(m_files.write(QStringLiteral("long.fm8"), chartFile(20)), QStringLiteral("01/03"));
    catalog.readGraphicItems(m_files.write(QStringLiteral("short.fm8"), chartFile(10)), QStringLiteral("01/03"));
    QCOMPARE(Access::graphicItems(catalog).first().fileName, QStringLiteral("long.fm8"));
    catalog.readGraphicItems(m_files.write(QStringLiteral("same.fm8"), chartFile(20)), QStringLiteral("0001/0003"));
    QCOMPARE(Access::graphicItems(catalog).size(), 1);
    QCOMPARE(Access::graphicItems(catalog).first().fileName, QStringLiteral("same.fm8"));
    QCOMPARE(Access::graphicItems(catalog).first().source, QStringLiteral("0001/0003"));
    // A pass of another revision does not read the chart's symbol at all.
    catalog.readGraphicItems(m_files.write(QStringLiteral("other.fm8"), chartFile(30)), QStringLiteral("02/03"));
    QCOMPARE(Access::graphicItems(catalog).first().fileName, QStringLiteral("same.fm8"));
}

// Rows give the kind, the object bytes, the attribute codes expected in order, and the expected
// attribute end. Each element adds two bytes to its value, so in the first row 14 + 3 + 4 = 21,
// and the repeated tag 0 ends the list. Tag 1 is not a chart code. A zero-length value, a lone
// byte, a value or length running past the end, and an open varint each stop parsing. An object
// shorter than 14 bytes ends at its own size.
void TestDdGridReader::attributeParsing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QList<int>>("tags");
    QTest::addColumn<int>("end");

    const QByteArray head(14, '\0');
    QTest::newRow("tags 0, 2, 0") << "chart" << head + element(0, "a") + element(2, "bb") + element(0, "c") + "zz"
                                  << QList<int>{0, 2} << 14 + 3 + 4;
    QTest::newRow("tag 1 in a chart") << "chart" << head + element(1, "x") + element(0, "y") << QList<int>{} << 14;
    QTest::newRow("length 0") << "axis" << head + element(0, "") + element(3, "y") << QList<int>{} << 14;
    QTest::newRow("fifteen bytes") << "chart" << head + QByteArray(1, '\0') << QList<int>{} << 14;
    QTest::newRow("short object") << "chart" << QByteArray(5, '\0') << QList<int>{} << 5;
    QTest::newRow("value past the end") << "grid" << head + element(3, "ab") + QByteArray::fromHex("0405AA") << QList<int>{3}
                                        << 14 + 4;
    QTest::newRow("one byte after a value") << "grid" << head + element(3, "ab") + "\x04" << QList<int>{3} << 14 + 4;
    QTest::newRow("varint open") << "unit" << head + element(0, "ab") + QByteArray::fromHex("01FFFF") << QList<int>{0} << 18;
    QTest::newRow("kind without attributes") << "graph" << head + element(0, "ab") + "zz" << QList<int>{} << 14;
}

// Checks that every span lies inside the object, that there is one attribute per span, and that
// null outputs give the same span count.
void TestDdGridReader::attributeParsing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, object);
    QFETCH(QList<int>, tags);
    QFETCH(int, end);
    QList<DdGraphicAttribute> attributes;
    // Starting at -1 also checks that the end is written, even when it equals 14.
    int attributeEnd = -1;
    const QList<DdAttributeSpan> spans = parseGraphicAttributes(object, kind, &attributes, &attributeEnd);
    QList<int> found;
    for (const DdAttributeSpan &span : spans) {
        found << span.code;
        QVERIFY(span.end <= object.size());
    }
    QCOMPARE(found, tags);
    QCOMPARE(attributes.size(), spans.size());
    QCOMPARE(attributeEnd, end);
    QCOMPARE(parseGraphicAttributes(object, kind, nullptr, nullptr).size(), tags.size());
}

// A chart width is decoded only from two bytes, and three give nothing. Cycle time needs 0x16
// followed by a complete varint. Emphasis shows false for 16 00 and nothing for 16 01. An unknown
// selector variable is printed as its decimal id, 777. An open selector, a map with only a
// default, and the unit attribute all give empty text.
void TestDdGridReader::decodedValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("grid height") << "grid" << 4 << QByteArray::fromHex("34FF") << "size-code=255";
    QTest::newRow("axis minimum") << "axis" << 3 << QByteArray::fromHex("3405") << "";
    QTest::newRow("chart width of 3 bytes") << "chart" << 3 << QByteArray::fromHex("340500") << "";
    QTest::newRow("chart type") << "chart" << 5 << QByteArray::fromHex("3307") << "chart-type-code=7";
    QTest::newRow("chart length") << "chart" << 6 << QByteArray::fromHex("0016820000") << "256 ms";
    QTest::newRow("cycle time without 0x16") << "chart" << 7 << QByteArray::fromHex("8148") << "";
    QTest::newRow("cycle time 0x16 last") << "chart" << 7 << QByteArray::fromHex("0016") << "";
    QTest::newRow("cycle time open varint") << "chart" << 7 << QByteArray::fromHex("1681") << "";
    QTest::newRow("line type") << "source" << 4 << QByteArray::fromHex("0102") << "line-type-code=2";
    QTest::newRow("line type empty") << "source" << 4 << QByteArray() << "";
    QTest::newRow("emphasis 16 01") << "source" << 5 << QByteArray::fromHex("1601") << "";
    QTest::newRow("emphasis 16 00") << "source" << 5 << QByteArray::fromHex("001600") << "false";
    QTest::newRow("grid orientation") << "grid" << 6 << QByteArray::fromHex("09") << "encoded-value=9";
    QTest::newRow("selection map") << "image" << 4 << selectionMap()
                                   << "SEL: 0->resource-1, 1->resource-2, default->resource-0";
    QTest::newRow("selection map without default") << "image" << 4 << selectionMap().chopped(3) + "xyz"
                                                    << "SEL: 0->resource-1, 1->resource-2";
    QTest::newRow("default only") << "image" << 4 << QByteArray::fromHex("0000000000000000820100") << "";
    QTest::newRow("unknown selection variable") << "image" << 4
            << QByteArray::fromHex("D60718") + varint(777) + QByteArray::fromHex("16051482010300") << "777: 5->resource-3";
    QTest::newRow("selector open") << "image" << 4 << QByteArray::fromHex("D60718") + varint(0x4004) + QByteArray::fromHex("16FFFFFF")
                                   << "";
    QTest::newRow("unit attribute") << "unit" << 0 << QByteArray::fromHex("3405") << "";
}

void TestDdGridReader::decodedValues()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    QCOMPARE(decodeGraphicAttributeValue(kind, code, value, index()), text);
}

// A one-byte id (0x64 = 100) resolves to v100. An unknown id of 20000 is kept with an empty name,
// while an unknown 500 is dropped. Bytes inside a string element are not read as references. A
// typed reference of type 0 yields nothing. A repeat is listed once, and a varint that runs past
// the span is dropped.
void TestDdGridReader::references_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("references");

    QTest::newRow("one byte varint counts") << "chart" << QByteArray::fromHex("0C64")
                                            << QStringList{"12@8 variable/member 64 v100"};
    QTest::newRow("id 20000 kept") << "chart" << reference(0x0F, 20000, 1) << QStringList{"15@8 method/member 4e20 "};
    QTest::newRow("id 500 dropped") << "chart" << reference(0x0C, 500, 1) << QStringList{};
    QTest::newRow("after 0x82") << "chart" << QByteArray::fromHex("11820C8100") + reference(0x0C, 0x4001)
                                << QStringList{"12@8 variable/member 4001 pv"};
    QTest::newRow("0x82 before the value start") << "chart" << QByteArray::fromHex("0C") + varint(0x4001)
                                                 << QStringList{"12@8 variable/member 4001 pv"};
    QTest::newRow("string skipped") << "chart" << stringElement(QByteArray::fromHex("0C8180")) + reference(0x0C, 0x4002)
                                    << QStringList{"12@8 variable/member 4002 pv_unit"};
    QTest::newRow("typed reference to a member") << "source" << typedReference(9, 0x4003)
                                                 << QStringList{"27@8 member/reference 4003 mbr"};
    QTest::newRow("typed reference to an axis") << "source" << typedReference(1, 0x5003)
                                                << QStringList{"23@8 axis/reference 5003 yaxis"};
    QTest::newRow("typed reference of type 0") << "source" << typedReference(0, 0x5003) << QStringList{};
    QTest::newRow("same reference twice") << "chart" << reference(0x0C, 0x4001) + reference(0x0C, 0x4001)
                                          << QStringList{"12@8 variable/member 4001 pv"};
    QTest::newRow("varint past the span") << "chart" << QByteArray::fromHex("0C81") << QStringList{};
}

// The object is 13 zero bytes, 0x82 at offset 13, then the value from offset 14, then three more
// bytes after the span. A reader that ran past the span end would pick those bytes up. The span's
// code, 8, is the position printed after @.
void TestDdGridReader::references()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, value);
    QFETCH(QStringList, references);
    // The value sits behind an 0x82 byte outside its span, with more bytes after the span.
    const QByteArray object = QByteArray(13, '\0') + char(0x82) + value + QByteArray::fromHex("0C8180");
    const QList<DdAttributeSpan> spans{DdAttributeSpan{8, 12, 14, 14 + int(value.size())}};
    QCOMPARE(referencesOf(extractGraphicReferences(object, index(), kind, spans)), references);
    // Spans that reach outside the object are bounded by it.
    extractGraphicReferences(object, index(), kind, {DdAttributeSpan{8, 0, -5, 1 << 30}});
}

// Strings of 3 to 79 printable characters are kept, once each, in order. Two characters, 80
// characters, non-printable bytes and the item's own name, trend, are left out. The last three
// rows hold cut-off string elements and give nothing.
void TestDdGridReader::embeddedStrings_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QList<QString>>("strings");

    QTest::newRow("two characters never") << stringElement("ab") + stringElement("abc") << QList<QString>{"abc"};
    QTest::newRow("own name never") << stringElement("trend") + stringElement("other") << QList<QString>{"other"};
    QTest::newRow("once each") << stringElement("abc") + stringElement("abc") << QList<QString>{"abc"};
    QTest::newRow("not printable") << stringElement("ab\x01") + stringElement("ab\xE9") << QList<QString>{};
    QTest::newRow("79 characters") << stringElement(QByteArray(79, 'x')) + stringElement(QByteArray(80, 'y'))
                                   << QList<QString>{QString(79, QLatin1Char('x'))};
    QTest::newRow("no terminator") << QByteArray::fromHex("3904616263") << QList<QString>{};
    QTest::newRow("count past the end") << QByteArray::fromHex("3950") << QList<QString>{};
    QTest::newRow("short") << QByteArray::fromHex("39") << QList<QString>{};
}

void TestDdGridReader::embeddedStrings()
{
    QFETCH(QByteArray, object);
    QFETCH(QList<QString>, strings);
    QCOMPARE(extractEmbeddedStrings(object, QStringLiteral("trend")), strings);
}

// Each object is a 4-byte length word, the start pattern and 16 zero bytes, 26 bytes in all. After
// 30 filler bytes, the unknown id 0x7777 and the graph item, which has no type code, are both
// skipped, so the source is found at 30 + 2 * 26 = 82.
void TestDdGridReader::nextObject()
{
    const QByteArray source = be32(20) + ddEntryStartPattern(25, 0x5002) + QByteArray(16, '\0');
    const QByteArray graph = be32(20) + ddEntryStartPattern(25, 0x5007) + QByteArray(16, '\0');
    const QByteArray unknown = be32(20) + ddEntryStartPattern(25, 0x7777) + QByteArray(16, '\0');
    const QByteArray bytes = QByteArray(30, '\x11') + unknown + graph + source;
    const QHash<quint32, DdSymbol> byId = index();
    QCOMPARE(findNextGraphicObject(bytes, 0, 20, byId), 30 + 2 * 26);
    QCOMPARE(findNextGraphicObject(bytes, 0, 4, byId), 30 + 2 * 26);
    // The search stops 4096 bytes past the length.
    QCOMPARE(findNextGraphicObject(QByteArray(5000, '\x11') + source, 0, 10, byId), -1);
    QCOMPARE(findNextGraphicObject(bytes, int(bytes.size()), 100, byId), -1);
    QCOMPARE(findNextGraphicObject(QByteArray(), 0, 0, byId), -1);
    // A length word larger than what follows is no object.
    QCOMPARE(findNextGraphicObject(QByteArray(30, '\x11') + be32(27) + source.mid(4), 0, 20, byId), -1);
}

QTEST_GUILESS_MAIN(TestDdGridReader)
#include "tst_ddgridreader.moc"
