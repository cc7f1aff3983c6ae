/*
 * Checks the decoding of DD attribute bytes and enumeration tables. This covers attribute and type
 * names by code, and parseVariableAttributes turning element bytes built with the DdTestBytes
 * helpers into DdAttribute entries and DdVariable fields. It also covers applyFormatRef,
 * parseEnumerationTable with its long and short entries, and the choice of a literal text by
 * language, number and file. Small static helpers build DdLiteralString and DdEnumValue inputs and
 * flatten results into strings, so a whole list is checked with one QCOMPARE. Each test builds its
 * own inputs, and tests that seed an output list with stale entries show the parsers replace its
 * contents.
 */
#include "dd/ddattributereader.h"
#include "dd/ddbinaryfile.h"
#include "dd/ddliteraltextindex.h"
#include "tests/support/ddfiles/ddtestbytes.h"

#include <QtTest>

using namespace DdTestBytes;

class TestDdAttributeReader : public QObject
{
    Q_OBJECT

private slots:
    void attributeAndTypeNames_data();
    void attributeAndTypeNames();
    void units_data();
    void units();
    void unitsKeepAnEarlierCode();
    void typeFormatsAndLimits();
    void attributeRanges_data();
    void attributeRanges();
    void scanStopsAtBrokenElement();
    void nullPointersDoNothing();
    void formatReferenceText();
    void longEnumerations();
    void longEntryRules_data();
    void longEntryRules();
    void shortEnumerationTexts_data();
    void shortEnumerationTexts();
    void literalTextPreference_data();
    void literalTextPreference();

private:
    static DdLiteralString literal(const QString &language, int index, const QString &text, const QString &file)
    {
        DdLiteralString s;
        s.language = language;
        s.index = index;
        s.text = text;
        s.fileName = file;
        return s;
    }
    // The same shape serves as a unit in an index keyed by code, as a table row, and as a starting
    // enumeration value.
    static DdEnumValue unit(int code, const QString &name, const QString &en, const QString &zh = QString())
    {
        DdEnumValue u;
        u.value = code;
        u.name = name;
        u.textEn = en;
        u.textZh = zh;
        return u;
    }
    // One line per attribute as code, name and value, for instance 7 UNITS code=0x07.
    static QStringList describe(const QList<DdAttribute> &attributes)
    {
        QStringList out;
        for (const DdAttribute &a : attributes)
            out << QStringLiteral("%1 %2 %3").arg(a.code).arg(a.name, a.value);
        return out;
    }
    // One line per value as value|name|English|Chinese with empty fields kept, so 4||value 4| is
    // code 4 with no name and no Chinese text.
    static QStringList describe(const QList<DdEnumValue> &values)
    {
        QStringList out;
        for (const DdEnumValue &v : values)
            out << QStringLiteral("%1|%2|%3|%4").arg(v.value).arg(v.name, v.textEn, v.textZh);
        return out;
    }
};

void TestDdAttributeReader::attributeAndTypeNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("type");

    // Codes with no attribute name print as ATTR_0x and two lowercase hex digits: 11 as ATTR_0x0b
    // and 137 as ATTR_0x89. An empty type means ddTypeName has no name for the code.
    QTest::newRow("7") << 7 << "ATTR_0x07" << "";
    QTest::newRow("9") << 9 << "ATTR_0x09" << "ASCII";
    QTest::newRow("15") << 15 << "TYPE" << "";
    QTest::newRow("16") << 16 << "DISPLAY_FORMAT" << "";
    QTest::newRow("20") << 20 << "MAX_VALUE" << "TIME_VALUE";
    QTest::newRow("11") << 11 << "ATTR_0x0b" << "";
    QTest::newRow("0x84") << 0x84 << "ATTR_0x84" << "FLOAT";
    QTest::newRow("0x88") << 0x88 << "ATTR_0x88" << "INDEX";
    QTest::newRow("137") << 137 << "ATTR_0x89" << "";
}

void TestDdAttributeReader::attributeAndTypeNames()
{
    QFETCH(int, code);
    QFETCH(QString, attribute);
    QFETCH(QString, type);
    QCOMPARE(ddAttributeName(code), attribute);
    // All codes here fit in the quint8 that ddTypeName takes.
    QCOMPARE(ddTypeName(quint8(code)), type);
}

void TestDdAttributeReader::units_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");

    // A code of -1 with empty text means no unit was found; the rows differ in where the unit
    // bytes sit and in what follows them.
    QTest::newRow("code byte last") << QByteArray::fromHex("000387E88005") << -1 << "" << "";
    QTest::newRow("exactly five bytes") << QByteArray::fromHex("0387E88005") << -1 << "" << "";
    QTest::newRow("code not last") << QByteArray::fromHex("0387E8800500") << 5 << "" << "code=0x05";
    QTest::newRow("0x81 range") << QByteArray::fromHex("0387E8810500") << 133 << "" << "code=0x85";
    QTest::newRow("known unit") << QByteArray::fromHex("0387E8800700") << 7 << "bar" << "bar (bar) code=0x07";
    QTest::newRow("name when no text") << QByteArray::fromHex("0387E8802000") << 32 << "degC" << "degC (degC) code=0x20";
    QTest::newRow("other range byte") << QByteArray::fromHex("0387E8820500AA") << -1 << "" << "";
    QTest::newRow("first match decides") << QByteArray::fromHex("0387E880070387E8802000") << 7 << "bar"
                                         << "bar (bar) code=0x07";
}

void TestDdAttributeReader::units()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, value);

    // Unit 7's English text has a leading space and a trailing NUL, which the expected bar shows
    // are stripped. Unit 32 has no text, so its name stands in.
    const QHash<int, DdEnumValue> index{{7, unit(7, "bar", QStringLiteral(" bar\u0000"))}, {32, unit(32, "degC", {})}};
    QList<DdAttribute> attributes;
    DdVariable variable;
    parseVariableAttributes(bytes, index, &attributes, &variable);
    QCOMPARE(variable.unitsCode, code);
    QCOMPARE(variable.unitsText, text);
    // With no unit found nothing else is readable, since these bytes carry no TYPE element.
    if (code < 0) {
        QVERIFY(attributes.isEmpty());
        return;
    }
    QCOMPARE(attributes.size(), 1);
    QCOMPARE(attributes.first().code, 7);
    QCOMPARE(attributes.first().name, QStringLiteral("UNITS"));
    QCOMPARE(attributes.first().value, value);
}

void TestDdAttributeReader::unitsKeepAnEarlierCode()
{
    DdVariable variable;
    variable.unitsCode = 12;
    QList<DdAttribute> attributes{DdAttribute{1, "old", "x"}};
    // The existing unitsCode of 12 is not replaced by the 7 in the bytes, while the attribute list
    // is emptied first, stale entry included.
    parseVariableAttributes(QByteArray::fromHex("0387E8800700"), {}, &attributes, &variable);
    QCOMPARE(variable.unitsCode, 12);
    QVERIFY(attributes.isEmpty());
}

void TestDdAttributeReader::typeFormatsAndLimits()
{
    const QByteArray bytes = floatAttribute(18, -5.0f) // before the TYPE element: not read
        + typeElement(0x84, 4) + element(0x07, unitsPattern(7)) + floatAttribute(18, 0.1f)
        + floatAttribute(20, 1e10f, QByteArray(3, '\x01')) + floatAttribute(19, 250.5f)
        + formatReference(16, 0x003A, 0x12, 3, 4, 0x4100) + formatReference(17, 0x003A, 0x12, 3, 4, 0x4200)
        + element(0x30, "ignored") + element(0x11, QByteArray::fromHex("2282060000000000"));
    QList<DdAttribute> attributes;
    DdVariable variable;
    parseVariableAttributes(bytes, {}, &attributes, &variable);

    // UNITS leads the list although its element follows TYPE. The 0x30 element is dropped, and the
    // trailing 0x11 element, code 17 but not read as a format reference, is listed only with its
    // length.
    QCOMPARE(describe(attributes),
             QStringList({QStringLiteral("7 UNITS code=0x07"), QStringLiteral("15 TYPE typeCode=0x84 len=2"),
                          QStringLiteral("18 MIN_VALUE 0.1"), QStringLiteral("20 MAX_VALUE 1e+10"),
                          QStringLiteral("19 DEFAULT_VALUE 250.5"),
                          QStringLiteral("16 DISPLAY_FORMAT format-ref mfr=0x003a device=0x12 rev=3/4 id=16640"),
                          QStringLiteral("17 EDIT_FORMAT format-ref mfr=0x003a device=0x12 rev=3/4 id=16896"),
                          QStringLiteral("17 EDIT_FORMAT len=8")}));
    QVERIFY(variable.hasMin);
    // The minimum is the float 0.1 widened to double, about 0.10000000149, not the double 0.1; its
    // text still reads 0.1 because only eight significant digits are printed.
    QCOMPARE(variable.minValue, double(0.1f));
    QVERIFY(variable.hasMax);
    QCOMPARE(variable.maxValue, 1e10);
    QVERIFY(variable.hasDefault);
    QCOMPARE(variable.defaultValue, 250.5);
    // The ids are the last numbers of the references, which the attribute texts print in decimal:
    // 0x4100 is 16640 and 0x4200 is 16896.
    QCOMPARE(variable.displayFormatId, 0x4100);
    QCOMPARE(variable.editFormatId, 0x4200);
}

void TestDdAttributeReader::attributeRanges_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("described");

    // An empty described means the element after TYPE is dropped: a MIN_VALUE of 3 or 49 bytes is
    // skipped, while one of 10 bytes is listed raw with its length.
    QTest::newRow("min of 3 bytes") << element(18, "abc") << "";
    QTest::newRow("min of 10 bytes without float") << element(18, QByteArray(10, '\x01')) << "18 MIN_VALUE len=10";
    QTest::newRow("min of 49 bytes") << element(18, QByteArray(49, '\x01')) << "";
    QTest::newRow("float marker needs 4 bytes after it") << element(18, QByteArray::fromHex("00D60517000000"))
                                                         << "18 MIN_VALUE len=7";
    // Overwriting the first byte makes the element code 17. Laid out as a display reference, it is
    // not read as an edit reference and is listed with its length of 10.
    QTest::newRow("edit format in display form") << formatReference(16, 1, 2, 3, 4, 500).replace(0, 1, "\x11")
                                                 << "17 EDIT_FORMAT len=10";
    QTest::newRow("type of 9 bytes") << element(15, QByteArray(9, '\x84')) << "";
    QTest::newRow("attribute 0x21") << element(0x21, "abcdef") << "";
    // Limits as the 'g' form with eight digits writes them.
    QTest::newRow("whole limit") << floatAttribute(20, 250.0f) << "20 MAX_VALUE 250";
    QTest::newRow("negative whole limit") << floatAttribute(19, -3.0f) << "19 DEFAULT_VALUE -3";
    QTest::newRow("seven digits") << floatAttribute(19, 9999999.0f) << "19 DEFAULT_VALUE 9999999";
    QTest::newRow("eight digits") << floatAttribute(20, 12345678.0f) << "20 MAX_VALUE 12345678";
    // 123456792 has nine digits, so eight significant digits round it to 1.2345679 and switch to
    // exponent form; 12345678 still fits and prints whole.
    QTest::newRow("nine digits") << floatAttribute(20, 123456792.0f) << "20 MAX_VALUE 1.2345679e+08";
    QTest::newRow("fraction") << floatAttribute(20, 0.5f) << "20 MAX_VALUE 0.5";
}

void TestDdAttributeReader::attributeRanges()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, described);
    QList<DdAttribute> attributes;
    DdVariable variable;
    // Each element follows a one-byte TYPE element of 0x82, so that attributes are read at all.
    parseVariableAttributes(typeElement(0x82) + element, {}, &attributes, &variable);
    QStringList expected{QStringLiteral("15 TYPE typeCode=0x82 len=1")};
    if (!described.isEmpty())
        expected << described;
    QCOMPARE(describe(attributes), expected);
    // Even an element listed raw sets no limit, and both format ids keep their default of -1.
    QVERIFY(!variable.hasMin);
    QCOMPARE(variable.displayFormatId, -1);
    QCOMPARE(variable.editFormatId, -1);
}

void TestDdAttributeReader::scanStopsAtBrokenElement()
{
    // A length that runs past the end stops the scan, keeping what came before.
    const QByteArray bytes = typeElement(0x84, 4) + floatAttribute(18, 1.0f) + QByteArray::fromHex("14FF7F")
        + floatAttribute(20, 2.0f);
    QList<DdAttribute> attributes;
    DdVariable variable;
    parseVariableAttributes(bytes, {}, &attributes, &variable);
    // Two entries, TYPE and the first MIN_VALUE; the MAX_VALUE after the broken element is never
    // reached.
    QCOMPARE(attributes.size(), 2);
    QVERIFY(variable.hasMin);
    QVERIFY(!variable.hasMax);

    // Without a known TYPE element nothing but units is read.
    parseVariableAttributes(typeElement(0x0B, 4) + floatAttribute(18, 1.0f), {}, &attributes, &variable);
    QVERIFY(attributes.isEmpty());
    // A TYPE element claiming more bytes than there are is no start.
    parseVariableAttributes(QByteArray::fromHex("0F0884"), {}, &attributes, &variable);
    QVERIFY(attributes.isEmpty());
}

void TestDdAttributeReader::nullPointersDoNothing()
{
    DdVariable variable;
    QList<DdAttribute> attributes;
    parseVariableAttributes(QByteArray::fromHex("0387E8800700") + typeElement(0x84), {}, nullptr, &variable);
    // With no attribute list the variable is left alone, so unitsCode stays at its default of -1
    // though the bytes hold unit 7.
    QCOMPARE(variable.unitsCode, -1);
    parseVariableAttributes(QByteArray::fromHex("0387E8800700") + typeElement(0x84), {}, &attributes, nullptr);
    QVERIFY(attributes.isEmpty());
    // A null value list must simply be ignored, so the call has to return without touching
    // anything.
    parseEnumerationTable(enumEntryShort(1), {}, {}, {}, {}, {}, nullptr);
}

void TestDdAttributeReader::formatReferenceText()
{
    DdFormatRef ref;
    ref.manufacturer = 0x26;
    ref.deviceType = 0x0A;
    ref.deviceRevision = 7;
    ref.ddRevision = 1;
    ref.itemId = 300;
    ref.valid = true;
    DdVariable variable;
    DdAttribute attribute;
    // Code 17 fills editFormatId only. The text shows the manufacturer in four hex digits, the
    // device type in two, the revisions as device/DD, and the item id in decimal.
    applyFormatRef(17, ref, &variable, &attribute);
    QCOMPARE(variable.editFormatId, 300);
    QCOMPARE(variable.displayFormatId, -1);
    QCOMPARE(attribute.value, QStringLiteral("format-ref mfr=0x0026 device=0x0a rev=7/1 id=300"));

    // An item id of -1 sets nothing: the id stays -1 and the attribute text stays empty.
    ref.itemId = -1;
    DdVariable untouched;
    DdAttribute same;
    applyFormatRef(16, ref, &untouched, &same);
    QCOMPARE(untouched.displayFormatId, -1);
    QVERIFY(same.value.isEmpty());
    // With no variable, a valid reference writes no text either.
    applyFormatRef(16, DdFormatRef{1, 2, 3, 4, 5, true}, nullptr, &same);
    QVERIFY(same.value.isEmpty());
}

void TestDdAttributeReader::longEnumerations()
{
    const QList<DdLiteralString> strings{literal("en", 10, " Off ", "0A03.fm8"), literal("zh", 10, QStringLiteral("关"), "0A03.fm8"),
                                         literal("en", 11, "On", "0A03.fm8"), literal("en", 12, "Later on", "0A03.fm8"),
                                         literal("zh", 13, QStringLiteral("仅中文"), "0A03.fm8")};
    // In byte order the long entries give values 1, 0, 1, 2 and 3, with string numbers 11, 10, 12,
    // 99 and 13. A stray byte follows the first entry, and a short entry ends the data.
    const QByteArray bytes = enumEntryLong(1, 1, 11) + QByteArray::fromHex("AA") + enumEntryLong(0, 2, 10)
        + enumEntryLong(1, 4, 12) + enumEntryLong(2, 1, 99) + enumEntryLong(3, 1, 13) + enumEntryShort(9);
    QList<DdEnumValue> values{unit(1, "stale", "stale")};
    parseEnumerationTable(bytes, {}, {}, strings, QStringLiteral("0A03.fm8"), QStringLiteral("mode"), &values);
    // The stale value is replaced and values come out sorted. The second entry for 1 replaces On
    // with Later on, and 0's text is trimmed. 2 is dropped because string 99 has no text, 3 keeps
    // only its Chinese text, and the stray byte does not stop the scan.
    QCOMPARE(describe(values), QStringList({QStringLiteral("0||Off|关"), QStringLiteral("1||Later on|"),
                                            QStringLiteral("3|||仅中文")}));

    // When every long entry lacks texts, the short form decides.
    parseEnumerationTable(enumEntryLong(0, 1, 50) + enumEntryShort(9) + enumEntryShort(4) + QByteArray(2, '\0'), {}, {}, strings,
                          QStringLiteral("0A03.fm8"), QStringLiteral("mode"), &values);
    // Sorted again, 4 before 9, each with the generic value text and no name.
    QCOMPARE(describe(values), QStringList({QStringLiteral("4||value 4|"), QStringLiteral("9||value 9|")}));
}

void TestDdAttributeReader::longEntryRules_data()
{
    QTest::addColumn<QByteArray>("entry");
    // A usable entry resolves to string 10, which has an English text, so it yields exactly one
    // value.
    QTest::addColumn<bool>("usable");

    // wrap puts a hand-written body into an element with code 0xCD.
    const auto wrap = [](const QByteArray &body) { return element(0xCD, body); };
    QTest::newRow("one value byte") << enumEntryLong(5, 1, 10) << true;
    QTest::newRow("four value bytes") << enumEntryLong(0x7FFFFFFF, 4, 10) << true;
    // 0x80000000 is one past the largest int, so four value bytes may go no higher than
    // 0x7FFFFFFF.
    QTest::newRow("value above int range") << enumEntryLong(0x80000000, 4, 10) << false;
    QTest::newRow("pair at 6") << wrap(QByteArray::fromHex("000000000001030000000000") + varint(10)) << false;
    QTest::newRow("first byte not zero") << wrap(QByteArray::fromHex("0105030000000000") + varint(10)) << false;
    QTest::newRow("string number short of the end") << wrap(QByteArray::fromHex("00050300000000000A00")) << false;
    QTest::newRow("string number open") << wrap(QByteArray::fromHex("0005030000000000") + QByteArray::fromHex("8A")) << false;
    QTest::newRow("entry of 7 bytes") << wrap(QByteArray::fromHex("00050300000000")) << false;
    QTest::newRow("length past the end") << QByteArray::fromHex("CD20000503000000000A") << false;
}

void TestDdAttributeReader::longEntryRules()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, usable);
    const QList<DdLiteralString> strings{literal("en", 10, "Ten", "a.fm8")};
    QList<DdEnumValue> values;
    parseEnumerationTable(entry, {}, {}, strings, QStringLiteral("a.fm8"), QStringLiteral("x"), &values);
    QCOMPARE(values.size(), usable ? 1 : 0);
}

void TestDdAttributeReader::shortEnumerationTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("described");

    // Output is sorted and duplicates merge: 3, 1, 3 gives 1 and 3, each with the generic text.
    QTest::newRow("plain") << "mode" << QList<int>{3, 1, 3} << QStringList{"1||value 1|", "3||value 3|"};
    // Codes 1 and 2 are in the unit index yet get only the generic text.
    QTest::newRow("unit below 16") << "pv_unit" << QList<int>{1, 2} << QStringList{"1||value 1|", "2||value 2|"};
    // PV_Units is read as a unit enumeration like pv_unit. Codes in the index take its names and
    // texts, and degC's empty English text falls back to its name.
    QTest::newRow("unit codes") << "PV_Units" << QList<int>{33, 32}
                                << QStringList{QStringLiteral("32|degC|degC|摄氏度"), "33|degF|Fahrenheit|"};
    // One code missing from the index sends every value to the generic text, the known 32
    // included.
    QTest::newRow("unit with unknown code") << "pv_unit" << QList<int>{32, 40}
                                            << QStringList{"32||value 32|", "40||value 40|"};
    // A single unit code is not enough either.
    QTest::newRow("single unit code") << "pv_unit" << QList<int>{32} << QStringList{"32||value 32|"};
    // transfer_function takes its texts from the table; eq has no English text, so its name stands
    // in.
    QTest::newRow("curve") << "transfer_function" << QList<int>{0, 1, 3}
                           << QStringList{"0|lin|Linear|", "1|sqrt|Square root|", QStringLiteral("3|eq|eq|等百分比")};
    // Code 4 is past the table, and again every value falls back, 0 included.
    QTest::newRow("curve past table") << "valve_characteristic" << QList<int>{0, 4} << QStringList{"0||value 0|", "4||value 4|"};
}

void TestDdAttributeReader::shortEnumerationTexts()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, described);

    const QList<DdEnumValue> table{unit(0, "lin", "Linear"), unit(0, "sqrt", "Square root"), unit(0, "eq", {}, QStringLiteral("等百分比")),
                                   unit(0, "", "")};
    const QHash<int, DdEnumValue> index{{32, unit(32, "degC", {}, QStringLiteral("摄氏度"))}, {33, unit(33, "degF", "Fahrenheit")},
                                        {1, unit(1, "inH2O", "inH2O")}, {2, unit(2, "inHg", "inHg")}};
    QByteArray bytes;
    for (int code : codes)
        bytes += enumEntryShort(quint8(code), 300);
    bytes += '\0'; // a short entry needs one byte after it
    QList<DdEnumValue> values;
    parseEnumerationTable(bytes, table, index, {}, QStringLiteral("a.fm8"), name, &values);
    QCOMPARE(describe(values), described);
}

void TestDdAttributeReader::literalTextPreference_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");

    // The exact file wins over candidates earlier in the list, and 0103.fm8 matches 0103.FM8
    // without regard to case.
    QTest::newRow("same file, later in the list") << "en" << 3 << "0103.fm8" << "same file";
    // Language compares without case. With no exact file, the first candidate sharing the base
    // name wins, 0103.AOT ahead of 0103.FM8.
    QTest::newRow("same base name") << "En" << 3 << "0103.fm6" << "same base";
    // dev.1.fms and Dev.1.fm6 share the base dev.1, and the first in the list wins.
    QTest::newRow("first of two same-base candidates") << "en" << 5 << "dev.1.fm8" << "first dotted";
    // The base name runs up to the last dot and ignores case, so DEV.1 matches dev.1 while
    // dev.fms, base dev, does not.
    QTest::newRow("base name up to the last suffix") << "en" << 5 << "DEV.1.aot" << "first dotted";
    // No candidate shares the file or the base, so the first English entry for 3 is taken.
    QTest::newRow("no file relation: first candidate") << "en" << 3 << "9999.fm8" << "first";
    // Only candidates in the asked language count, so the one Chinese entry for 5 is taken.
    QTest::newRow("only the requested language") << "zh" << 5 << "dev.fm8" << QStringLiteral("中文");
    // No Chinese entry for 3 gives an empty text.
    QTest::newRow("language not present") << "zh" << 3 << "0103.fm8" << QString();
    QTest::newRow("number not present") << "en" << -1 << "0103.fm8" << QString();
    // With an empty file name, the single candidate for 4 is taken.
    QTest::newRow("empty file name") << "en" << 4 << QString() << "other";
}

// The one-off lookup and the index a reader keeps for a whole file follow one preference.
void TestDdAttributeReader::literalTextPreference()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    // List order matters: an exact file, then a shared base, rank above position, and ties go to
    // the earlier entry.
    const QList<DdLiteralString> strings{literal("en", 3, "first", "x.fms"),
                                         literal("EN", 3, "same base", "0103.AOT"),
                                         literal("en", 3, "same file", "0103.FM8"),
                                         literal("en", 4, "other", "0103.fm8"),
                                         literal("en", 5, "undotted", "dev.fms"),
                                         literal("zh", 5, QStringLiteral("中文"), "dev.1.fms"),
                                         literal("en", 5, "first dotted", "dev.1.fms"),
                                         literal("en", 5, "second dotted", "Dev.1.fm6")};
    QCOMPARE(literalTextFor(strings, language, index, fileName), text);
    QCOMPARE(DdLiteralTextIndex(strings).text(language, index, fileName), text);
}

QTEST_GUILESS_MAIN(TestDdAttributeReader)
#include "tst_ddattributereader.moc"
