/*
 * Tests how DdCatalog turns DD object files into variables, item labels and cross-references. Each
 * test seeds the catalog's symbols through DdCatalogTestAccess, either by hand with makeDdSymbol
 * or from readDdObjectTable, writes bytes to a temporary file and calls one reader with a source
 * string. The variable and cross-reference readers only take entries matching a symbol of the
 * right kind and source, so symbols must be in place first. Source strings match across forms:
 * "0001/0003" finds what "01/03" stored, and "0a/03" matches "0A/03". Repeated reads show the
 * merge rules: a later file fills in a variable without duplicating it, and labels and
 * cross-references are indexed both by bare name and by ddSourceNameKey.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

class TestDdVariableReader : public QObject
{
    Q_OBJECT

private slots:
    void variablesFromFile();
    void entryDistance_data();
    void entryDistance();
    void otherSourceNeverMatches();
    void secondReadCompletes();
    void packedAsciiAlwaysReplaces();
    void entryStartRunningIntoName();
    void labels();
    void labelBlockRules_data();
    void labelBlockRules();
    void labelsPerSource();
    void crossReferences_data();
    void crossReferences();
    void crossReferencesPerKindAndSource();

private:
    // Writes bytes to a file of the given name through m_files and returns its path for the
    // readers.
    QString write(const QString &name, const QByteArray &bytes) { return m_files.write(name, bytes); }
    static DdVariable variableNamed(const DdCatalog &catalog, const QString &name)
    {
        for (const DdVariable &v : catalog.variables()) {
            if (v.name == name)
                return v;
        }
        return {};
    }
    // A variable entry whose name lies exactly distance bytes after its entry start.
    static QByteArray variableAtDistance(int distance)
    {
        // The head holds four lead bytes, the entry start, four zero bytes and a FLOAT type
        // element of size 4.
        const QByteArray head = QByteArray::fromHex("00000040") + ddEntryStartPattern(0x01, 0x4001) + QByteArray(4, '\0')
            + typeElement(0x84, 4);
        QByteArray bytes = QByteArray(30, '\x11') + head;
        // The distance is measured from the entry start, which lies four bytes into the head. With
        // 30 filler bytes the entry start sits at 34, and the name at 30 + head.size() + distance
        // - (head.size() - 4), which is 34 + distance.
        bytes += QByteArray(distance - (head.size() - 4), '\x01');
        return bytes + namePattern("pv") + QByteArray(8, '\x11');
    }

    DdReaderTestFiles m_files;
};

void TestDdVariableReader::variablesFromFile()
{
    DdTestFileWriter writer;
    writer.addStrings({{"en", "Low"}, {"en", "High"}}, true);
    // Type 0x84 with size 4 reads as FLOAT, the units element names code 7, and float attribute 18
    // sets the minimum of -1.5.
    writer.addVariable(0x4001, "pressure", typeElement(0x84, 4) + element(0x07, unitsPattern(7)) + floatAttribute(18, -1.5f));
    writer.addVariable(0x4002, "tag_text", typeElement(0x0A, 8));
    writer.addVariable(0x4003, "counter", typeElement(0x82));
    writer.addVariable(0x4004, "install_date", typeElement(0x0D, 9));
    // Enumeration entries 0 and 1 take their texts from the literal strings added above, Low and
    // High.
    writer.addVariable(0x4005, "alarm_mode", typeElement(0x86, 1),
                       enumerationElement(enumEntryLong(0, 1, 0) + enumEntryLong(1, 1, 1)));
    // A variable with no type element is left out of the catalog.
    writer.addVariable(0x4006, "no_type", element(0x30, "x"));
    const QString path = write(QStringLiteral("0103.fm8"), writer.build());

    DdCatalog catalog;
    // Symbols come from the file's object table first, because readVariables only takes entries it
    // can match to them.
    Access::symbols(catalog) = readDdObjectTable(path, QStringLiteral("01/03"));
    QCOMPARE(Access::symbols(catalog).size(), 6);
    // Unit code 7 is seeded so the units text of pressure resolves to bar.
    Access::unitIndex(catalog).insert(7, DdEnumValue{7, "bar", "bar", QStringLiteral("巴")});
    // Literal strings are read before the variables so the enumeration texts can be filled in.
    QVERIFY(catalog.readLiteralStrings(path, "01/03", nullptr));
    catalog.readVariables(path, QStringLiteral("01/03"));

    // Six symbols give five variables, because no_type is dropped.
    QCOMPARE(catalog.variables().size(), 5);
    const DdVariable pressure = variableNamed(catalog, "pressure");
    QCOMPARE(pressure.itemId, 0x4001u);
    QCOMPARE(pressure.typeName, QStringLiteral("FLOAT"));
    QCOMPARE(pressure.sizeBytes, 4);
    // The source 01/03 splits into device revision 01 and DD revision 03.
    QCOMPARE(pressure.deviceRevision, QStringLiteral("01"));
    QCOMPARE(pressure.ddRevision, QStringLiteral("03"));
    QCOMPARE(pressure.source, QStringLiteral("01/03"));
    QCOMPARE(pressure.unitsCode, 7);
    QCOMPARE(pressure.unitsText, QStringLiteral("bar"));
    QVERIFY(pressure.hasMin);
    QCOMPARE(pressure.minValue, -1.5);
    QCOMPARE(pressure.attributes.size(), 3);
    // The attribute bytes run from the four reserved bytes up to the name element's header.
    QVERIFY(pressure.attributeHex.startsWith(QStringLiteral("00 00 00 00 0F 02 84 04 07 05 03 87 E8 80 07")));

    QCOMPARE(variableNamed(catalog, "tag_text").typeName, QStringLiteral("PACKED_ASCII"));
    // A PACKED_ASCII size of 8 comes out as 6 bytes, three quarters of it;
    // packedAsciiAlwaysReplaces shows 32 giving 24.
    QCOMPARE(variableNamed(catalog, "tag_text").sizeBytes, 6);
    // A type element without a size gives 0.
    QCOMPARE(variableNamed(catalog, "counter").sizeBytes, 0);
    QCOMPARE(variableNamed(catalog, "install_date").sizeBytes, 3);

    const DdVariable mode = variableNamed(catalog, "alarm_mode");
    QCOMPARE(mode.typeName, QStringLiteral("ENUMERATED"));
    QCOMPARE(mode.enumValues.size(), 2);
    QCOMPARE(mode.enumValues.at(1).textEn, QStringLiteral("High"));
    const auto byVariable = Access::enumValuesByVariable(catalog);
    // Enumeration values are also filed per variable. The long source form 0001/0003 finds the key
    // stored under 01/03, and pressure, which is not enumerated, has no entry.
    QCOMPARE(byVariable.value(ddSourceNameKey("0001/0003", "alarm_mode")).size(), 2);
    QVERIFY(!byVariable.contains(ddSourceNameKey("01/03", "pressure")));
    QVERIFY(variableNamed(catalog, "no_type").name.isEmpty());
}

void TestDdVariableReader::entryDistance_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("read");
    // A name 250 bytes after its entry start is still read; at 251 bytes the entry is not taken.
    QTest::newRow("250") << 250 << true;
    QTest::newRow("251") << 251 << false;
}

void TestDdVariableReader::entryDistance()
{
    QFETCH(int, distance);
    QFETCH(bool, read);
    const QByteArray bytes = variableAtDistance(distance);
    // Confirms the builder placed the name at exactly the intended distance before the reader is
    // judged.
    QCOMPARE(int(bytes.indexOf(namePattern("pv")) - bytes.indexOf(ddEntryStartPattern(0x01, 0x4001))), distance);

    DdCatalog catalog;
    // The symbol's source 0a/03 and the read's 0A/03 differ only in case and still match.
    Access::symbols(catalog).append(makeDdSymbol("variable", "pv", 0x4001, "0a/03"));
    catalog.readVariables(write(QStringLiteral("dist.fm8"), bytes), QStringLiteral("0A/03"));
    QCOMPARE(catalog.variables().size(), read ? 1 : 0);
}

void TestDdVariableReader::otherSourceNeverMatches()
{
    DdCatalog catalog;
    // Neither symbol fits: the variable belongs to 0a/04, and the symbol of source 0a/03 is a
    // command.
    Access::symbols(catalog).append(makeDdSymbol("variable", "pv", 0x4001, "0a/04"));
    Access::symbols(catalog).append(makeDdSymbol("command", "pv", 0x4001, "0a/03"));
    catalog.readVariables(write(QStringLiteral("src.fm8"), variableAtDistance(40)), QStringLiteral("0a/03"));
    QVERIFY(catalog.variables().isEmpty());
}

void TestDdVariableReader::secondReadCompletes()
{
    DdTestFileWriter first;
    first.addVariable(0x4001, "pv", typeElement(0x82));
    DdTestFileWriter second;
    // Float attribute 20 sets the maximum checked below.
    second.addVariable(0x4001, "pv", typeElement(0x83, 2) + element(0x07, unitsPattern(32)) + floatAttribute(20, 9.0f));

    DdCatalog catalog;
    Access::symbols(catalog).append(makeDdSymbol("variable", "pv", 0x4001, "01/03"));
    // The first file's type element has no size, so pv starts with size 0.
    catalog.readVariables(write(QStringLiteral("0103.fm8"), first.build()), QStringLiteral("01/03"));
    QCOMPARE(catalog.variables().size(), 1);
    QCOMPARE(catalog.variables().first().sizeBytes, 0);

    // The second read comes from another file under the long source form. It fills in type, size,
    // units, maximum and attributes without adding a second pv, and the source stays as first
    // stored.
    catalog.readVariables(write(QStringLiteral("dev.fm6"), second.build()), QStringLiteral("0001/0003"));
    QCOMPARE(catalog.variables().size(), 1);
    const DdVariable pv = catalog.variables().first();
    QCOMPARE(pv.typeName, QStringLiteral("UNSIGNED"));
    QCOMPARE(pv.sizeBytes, 2);
    QCOMPARE(pv.unitsCode, 32);
    QVERIFY(pv.hasMax);
    QCOMPARE(pv.attributes.size(), 3);
    QCOMPARE(pv.source, QStringLiteral("01/03"));

    // A third read with a smaller size and other units changes neither.
    DdTestFileWriter third;
    third.addVariable(0x4001, "pv", typeElement(0x82, 1) + element(0x07, unitsPattern(40)));
    catalog.readVariables(write(QStringLiteral("third.fm8"), third.build()), QStringLiteral("01/03"));
    QCOMPARE(catalog.variables().first().sizeBytes, 2);
    QCOMPARE(catalog.variables().first().unitsCode, 32);
}

void TestDdVariableReader::packedAsciiAlwaysReplaces()
{
    DdTestFileWriter first;
    first.addVariable(0x4001, "tag", typeElement(0x09, 12));
    DdTestFileWriter second;
    second.addVariable(0x4001, "tag", typeElement(0x0A, 32));
    DdCatalog catalog;
    Access::symbols(catalog).append(makeDdSymbol("variable", "tag", 0x4001, "01/03"));
    catalog.readVariables(write(QStringLiteral("a.fm8"), first.build()), QStringLiteral("01/03"));
    // The second read's PACKED_ASCII type replaces the first type, and its declared 32 is kept as
    // 24 bytes.
    catalog.readVariables(write(QStringLiteral("b.fm8"), second.build()), QStringLiteral("01/03"));
    QCOMPARE(catalog.variables().first().typeName, QStringLiteral("PACKED_ASCII"));
    QCOMPARE(catalog.variables().first().sizeBytes, 24);
}

void TestDdVariableReader::entryStartRunningIntoName()
{
    // The id bytes of the entry start hold the start of the name pattern itself.
    const QByteArray bytes = QByteArray(20, '\x11') + QByteArray::fromHex("0100AABB3903") + "xy" + QByteArray(1, '\0')
        + typeElement(0x84, 4) + QByteArray(20, '\x11');
    DdCatalog catalog;
    Access::symbols(catalog).append(makeDdSymbol("variable", "xy", 0xAABB3903, ""));
    // Both sides have an empty source, so only the overlap of entry start and name decides.
    catalog.readVariables(write(QStringLiteral("overlap.fm8"), bytes), QString());
    QVERIFY(catalog.variables().isEmpty());
}

void TestDdVariableReader::labels()
{
    DdTestFileWriter writer;
    writer.addLabel("pv_label", QStringLiteral("Pressure"), QStringLiteral("压力"));
    // The trailing block repeats en, and also uses EN, under one identifier.
    writer.trailing += labelBlock("twice", {{"en", "First"}, {"EN", "Upper"}, {"en", "Second"}});
    const QString path = write(QStringLiteral("0103.fm8"), writer.build());

    DdCatalog catalog;
    catalog.readItemLabels(path, QStringLiteral("01/03"));
    const QList<DdItemLabel> labels = Access::itemLabels(catalog);
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels.at(0).identifier, QStringLiteral("pv_label"));
    QCOMPARE(labels.at(0).texts.value("en"), QStringLiteral("Pressure"));
    QCOMPARE(labels.at(0).texts.value("zh"), QStringLiteral("压力"));
    // Only the file name is kept, not the full path.
    QCOMPARE(labels.at(0).fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(labels.at(0).source, QStringLiteral("01/03"));
    // The first en text wins over the later one, and EN is kept as its own key. parseLanguageTexts
    // differs: there a repeated tag replaces the earlier one and tags are lowercased.
    QCOMPARE(labels.at(1).texts.value("en"), QStringLiteral("First"));
    QCOMPARE(labels.at(1).texts.value("EN"), QStringLiteral("Upper"));
    const QHash<QString, int> index = Access::itemLabelIndex(catalog);
    // Each label is indexed both under its source key and under its bare identifier, and both
    // point to position 0 in the label list.
    QCOMPARE(index.value(ddSourceNameKey("01/03", "pv_label"), -1), 0);
    QCOMPARE(index.value("pv_label", -1), 0);
    QCOMPARE(index.value("twice", -1), 1);

    // The same file again: every key is known, so nothing is added.
    catalog.readItemLabels(path, QStringLiteral("0001/0003"));
    QCOMPARE(Access::itemLabels(catalog).size(), 2);
}

void TestDdVariableReader::labelBlockRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    // Each row puts a 7F byte before the block and changes one thing.
    const QByteArray good = labelBlock("ab", {{"en", "Text"}});
    QTest::newRow("good") << QByteArray("\x7F") + good << 1;
    // The block's first byte is its length byte, and 04 does not fit identifier ab with its
    // terminator.
    QTest::newRow("wrong length byte") << QByteArray("\x7F") + QByteArray(good).replace(0, 1, "\x04") << 0;
    // Dropping that first byte leaves the identifier at offset 0, where no block is taken.
    QTest::newRow("identifier at file start") << good.mid(1) << 0;
    // A one-character identifier is refused.
    QTest::newRow("one character") << QByteArray("\x7F") + labelBlock("a", {{"en", "Text"}}) << 0;
    // Cutting the last byte leaves the block running past the end of the file.
    QTest::newRow("block past the end") << QByteArray("\x7F") + good.left(good.size() - 1) << 0;
    // Text length 4 holds |x|y, whose one-letter tag gives no language text.
    QTest::newRow("no language run") << QByteArray("\x7F\x03" "ab") + QByteArray(1, '\0') + varint(4) + "|x|y" << 0;
    // A text length of 2 is refused even though a language run follows.
    QTest::newRow("length 2") << QByteArray("\x7F\x03" "ab") + QByteArray(1, '\0') + varint(2) + "|en|Te" << 0;
    // 8001 is refused although 8004 text bytes follow (4 for |en| plus 8000), so the limit
    // decides, not the end of data. 8000 with exactly 4 + 7996 bytes is accepted.
    QTest::newRow("length 8001") << QByteArray("\x7F\x03" "ab") + QByteArray(1, '\0') + varint(8001) + "|en|"
            + QByteArray(8000, 'a') << 0;
    QTest::newRow("length 8000") << QByteArray("\x7F\x03" "ab") + QByteArray(1, '\0') + varint(8000) + "|en|"
            + QByteArray(7996, 'a') << 1;
    // 0x81 has its top bit set, so the varint waits for a byte that never comes.
    QTest::newRow("varint open at end") << QByteArray("\x7F\x03" "ab") + QByteArray(1, '\0') + QByteArray("\x81") << 0;
}

void TestDdVariableReader::labelBlockRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    DdCatalog catalog;
    catalog.readItemLabels(write(QStringLiteral("labels.fm8"), bytes), QString());
    QCOMPARE(Access::itemLabels(catalog).size(), count);
}

void TestDdVariableReader::labelsPerSource()
{
    const QString first = write(QStringLiteral("a.fm8"), QByteArray("\x7F") + labelBlock("pv", {{"en", "One"}}));
    const QString second = write(QStringLiteral("b.fm8"), QByteArray("\x7F") + labelBlock("pv", {{"en", "Two"}}));
    DdCatalog catalog;
    catalog.readItemLabels(first, QStringLiteral("01/03"));
    catalog.readItemLabels(second, QStringLiteral("01/04"));
    QCOMPARE(Access::itemLabels(catalog).size(), 2);
    const QHash<QString, int> index = Access::itemLabelIndex(catalog);
    // Both files use identifier pv. The bare name points to the label read last, while each source
    // key keeps its own.
    QCOMPARE(index.value("pv"), 1);
    QCOMPARE(index.value(ddSourceNameKey("01/03", "pv")), 0);
    QCOMPARE(index.value(ddSourceNameKey("01/04", "pv")), 1);
}

void TestDdVariableReader::crossReferences_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");

    // The nine fixed bytes start at offset 10, and the name starts markerDistance bytes after
    // them: 10 + 9 + marker value size + filler = 10 + markerDistance.
    const auto file = [](int markerDistance, const QByteArray &markerValue, const QByteArray &afterName) {
        QByteArray bytes = QByteArray(10, '\x11') + QByteArray::fromHex("030982070036110101") + markerValue;
        bytes += QByteArray(markerDistance - 9 - markerValue.size(), '\x22');
        return bytes + namePattern("pv") + afterName;
    };
    // Within 219 bytes the marker's value counts: 41 gives 42, one more.
    QTest::newRow("marker 219 before") << file(219, varint(41, 2), QByteArray::fromHex("008501")) << 42;
    // At 220 bytes the marker is too far, and the varint after the name's zero byte counts
    // instead: 85 01 gives 5 + 1 × 128 = 133.
    QTest::newRow("marker 220 before") << file(220, varint(41, 2), QByteArray::fromHex("008501")) << 133;
    // A marker value that never ends, or one at the int limit that cannot be raised by one, falls
    // back to the varint after the name, giving 5 here and 7 below.
    QTest::newRow("marker value open") << file(60, QByteArray::fromHex("FFFFFFFFFF"), QByteArray::fromHex("0005")) << 5;
    QTest::newRow("marker value at int limit") << file(60, varint(0x7FFFFFFF), QByteArray::fromHex("0007")) << 7;
    // An unfinished varint after the name gives no number.
    QTest::newRow("fallback open") << file(220, varint(1), QByteArray::fromHex("0085")) << -1;
    // Five groups ending in 7F exceed an int. FF FF FF FF 07 gives four groups of seven one-bits
    // with 7 on top, 0x7FFFFFFF.
    QTest::newRow("fallback too long") << file(220, varint(1), QByteArray::fromHex("00FFFFFFFF7F")) << -1;
    QTest::newRow("fallback largest") << file(220, varint(1), QByteArray::fromHex("00FFFFFFFF07")) << 0x7FFFFFFF;
    // Zero bytes after the name are padding, not string 0 (the DD's title).
    QTest::newRow("fallback zero") << file(220, varint(1), QByteArray::fromHex("0000")) << -1;
    // 80 00 is zero spread over two groups and counts as padding too.
    QTest::newRow("fallback zero in two groups") << file(220, varint(1), QByteArray::fromHex("008000")) << -1;
    // The byte right after the name must be zero; 01 here gives no number.
    QTest::newRow("no nul after name") << file(220, varint(1), QByteArray::fromHex("0105")) << -1;
    // With nothing after the name there is nothing to read.
    QTest::newRow("name at the end") << file(220, varint(1), QByteArray()) << -1;
}

void TestDdVariableReader::crossReferences()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, number);
    DdCatalog catalog;
    Access::symbols(catalog).append(makeDdSymbol("variable", "pv", 0x4001, "01/03"));
    catalog.readCrossReferences(write(QStringLiteral("xref.fm8"), bytes), QStringLiteral("01/03"));
    const QHash<QString, int> index = Access::crossReferenceIndex(catalog);
    QCOMPARE(index.value(ddSourceNameKey("01/03", "pv"), -1), number);
    // The number is also filed under the bare name.
    QCOMPARE(index.value("pv", -1), number);
}

void TestDdVariableReader::crossReferencesPerKindAndSource()
{
    // Each name is followed by a zero and a one-byte number: 3, 4 and 6.
    const QByteArray bytes = namePattern("cmd") + QByteArray::fromHex("0003") + namePattern("menu") + QByteArray::fromHex("0004")
        + namePattern("other") + QByteArray::fromHex("0006");
    DdCatalog catalog;
    Access::symbols(catalog) = {makeDdSymbol("command", "cmd", 1, "01/03"), makeDdSymbol("menu", "menu", 2, "01/03"),
                                makeDdSymbol("variable", "other", 3, "02/03")};
    catalog.readCrossReferences(write(QStringLiteral("kinds.fm8"), bytes), QStringLiteral("01/03"));
    const QHash<QString, int> index = Access::crossReferenceIndex(catalog);
    // Only the command of the read source gets its number: the menu is not taken, and the variable
    // other belongs to source 02/03.
    QCOMPARE(index.value("cmd", -1), 3);
    QVERIFY(!index.contains("menu"));
    QVERIFY(!index.contains("other"));
}

QTEST_GUILESS_MAIN(TestDdVariableReader)
#include "tst_ddvariablereader.moc"
