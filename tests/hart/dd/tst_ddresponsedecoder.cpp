/*
 * Tests the response side of DD handling. formatDdValue renders a slice of answer bytes by type
 * name and reports through a flag whether it produced a real value or fell back to hex.
 * decodeResponseFields finds a command's response template in a catalogue, skips the two status
 * bytes and lays out each remaining item; decodedFieldValueText and formatDecodedResponse turn the
 * decoded fields into display text. ResponseCatalog builds small catalogues whose templates begin
 * with the status item ids, so each test adds its variables first and then the command. Expected
 * texts are compared exactly, including option names, translated labels and the fallback hex.
 */
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartpayloadencoder.h"
#include "tests/hart/dd/ddtestcatalog.h"

#include <QtTest>

class TestDdResponseDecoder : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void formatNeverReadsOutside();
    void cutTextAnswers_data();
    void cutTextAnswers();
    void typeDescriptions();
    void command1();
    void shortDataKeepsRunningPosition();
    void unknownLengthEndsDecoding();
    void floatOfEightBytes();
    void command0Expansion_data();
    void command0Expansion();
    void sourceAttribution();
    void templateChoice();
    void extendedCommandStart();
    void unresolvedItemsKeepFieldsAligned();
    void bitFieldsShareOneByte();
    void hostileSizes();
    void lines();
};

namespace {

// Builds the answer bytes for a test from a hex literal.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Options shared by the format rows; when the third member is set, as for 8, it is shown instead
// of the name.
QList<HartPayloadOption> testOptions()
{
    return {{1, QStringLiteral("A"), QString()},
            {4, QStringLiteral("B"), QString()},
            {0, QStringLiteral("None"), QString()},
            {3, QStringLiteral("Linear"), QString()},
            {8, QStringLiteral("Eight"), QStringLiteral("八")}};
}

// Catalogue with one command whose response template lists the status bytes and then the given
// variables (item ids 10, 11, ...).
struct ResponseCatalog
{
    DdCatalog catalog = ddTestCatalog();
    // The two status ids come first, so the variables added later are decoded after the response
    // code and device status bytes.
    QList<quint32> responseIds{kResponseCodeId, kDeviceStatusId};

    // The first variable gets id 10 and each later one the next id. Use the returned reference
    // before the next add, since appending may move the list's elements.
    DdObject &add(const QString &name, const QString &type, int size)
    {
        const quint32 id = 10 + quint32(responseIds.size()) - 2;
        responseIds.append(id);
        DdCatalogTestAccess::objects(catalog).append(ddTestVariable(id, name, type, size));
        return DdCatalogTestAccess::objects(catalog).last();
    }

    // Registers a template numbered 0x5000 plus the command number over the current response ids,
    // with one mask per item including the status positions, and a command object named cmd_N so
    // the catalogue holds a definition for it.
    DdCommand &command(int number, const QList<qint64> &masks = {})
    {
        DdCommand command = ddTestTemplate(0x5000 + quint32(number), number, {}, responseIds);
        command.responseItemMasks = masks;
        DdCatalogTestAccess::commands(catalog).append(command);
        DdCatalogTestAccess::objects(catalog).append(
            ddTestCommandObject(command.itemId, QStringLiteral("cmd_%1").arg(number), number, QStringLiteral("read")));
        return DdCatalogTestAccess::commands(catalog).last();
    }
};

} // namespace

void TestDdResponseDecoder::format_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decoded");

    // HELLO packed into six bytes, that is eight 6-bit characters, the last three spaces.
    const QByteArray hello = packHartPackedAscii(QStringLiteral("HELLO"), 6);
    QTest::newRow("float") << "FLOAT" << hex("42480000") << 0 << 4 << "50" << true;
    QTest::newRow("float lower case, offset") << "float" << hex("ff3fc00000") << 1 << 4 << "1.5" << true;
    // FLOAT values are shown with seven significant digits; DOUBLE values, as in the pi row, with
    // twelve.
    QTest::newRow("float seven digits") << "FLOAT" << hex("3eaaaaab") << 0 << 4 << "0.3333333" << true;
    // A float declared with eight bytes is read from its first four.
    QTest::newRow("float of 8 bytes reads 4") << "FLOAT" << hex("4248000012345678") << 0 << 8 << "50" << true;
    // Two bytes cannot hold a float, so they are shown as hex and the flag is false.
    QTest::newRow("float of 2 bytes") << "FLOAT" << hex("4248") << 0 << 2 << "42 48" << false;
    QTest::newRow("double") << "DOUBLE" << hex("3ff8000000000000") << 0 << 8 << "1.5" << true;
    QTest::newRow("double twelve digits") << "DOUBLE" << hex("400921fb54442d18") << 0 << 8 << "3.14159265359" << true;
    QTest::newRow("double of 4 bytes") << "DOUBLE" << hex("3ff80000") << 0 << 4 << "3F F8 00 00" << false;
    QTest::newRow("integer 1 byte") << "INTEGER" << hex("ff") << 0 << 1 << "-1" << true;
    QTest::newRow("integer 2 bytes") << "INTEGER" << hex("7fff") << 0 << 2 << "32767" << true;
    // Three-byte integers are sign-extended: 0x800000 is -8388608.
    QTest::newRow("integer 3 bytes") << "INTEGER" << hex("800000") << 0 << 3 << "-8388608" << true;
    QTest::newRow("integer 4 bytes") << "INTEGER" << hex("fffe7960") << 0 << 4 << "-100000" << true;
    QTest::newRow("integer 8 bytes") << "INTEGER" << hex("fffffffffffffffe") << 0 << 8 << "-2" << true;
    // Past eight bytes only the last eight are read, which here give 1.
    QTest::newRow("integer 9 bytes keeps last 8") << "INTEGER" << hex("ff0000000000000001") << 0 << 9 << "1" << true;
    QTest::newRow("unsigned 1 byte") << "UNSIGNED" << hex("ff") << 0 << 1 << "255" << true;
    QTest::newRow("unsigned 3 bytes") << "UNSIGNED" << hex("010000") << 0 << 3 << "65536" << true;
    QTest::newRow("unsigned 8 bytes") << "UNSIGNED" << hex("ffffffffffffffff") << 0 << 8 << "18446744073709551615"
                                      << true;
    QTest::newRow("index") << "INDEX" << hex("0100") << 0 << 2 << "256" << true;
    // A matching option shows its text, then the number and hex padded to the byte width; without
    // a match only number and hex appear.
    QTest::newRow("enum without match") << "ENUMERATED" << hex("02") << 0 << 1 << "2 (0x02)" << true;
    QTest::newRow("enum translated") << "ENUMERATED" << hex("03") << 0 << 1 << "线性（Linear） (3, 0x03)" << true;
    QTest::newRow("enum Chinese text") << "ENUMERATED" << hex("0008") << 0 << 2 << "八 (8, 0x0008)" << true;
    // 0x0100000001 is 4294967297, but only its low 32 bits, 1, are matched, which selects A.
    QTest::newRow("enum compared as 32 bits") << "ENUMERATED" << hex("0100000001") << 0 << 5
                                              << "A (4294967297, 0x0100000001)" << true;
    // 0x05 contains the option values 1 and 4.
    QTest::newRow("bit enum two bits") << "BIT_ENUMERATED" << hex("05") << 0 << 1 << "A | B (5, 0x05)" << true;
    // Zero matches the option whose value is 0.
    QTest::newRow("bit enum zero") << "BIT_ENUMERATED" << hex("00") << 0 << 1 << "None (0, 0x00)" << true;
    // 0x0B is binary 1011: each nonzero option whose bits are all set is listed, so 1, 3 and 8
    // appear and 4 does not.
    QTest::newRow("bit enum untranslated names") << "BIT_ENUMERATED" << hex("0b") << 0 << 1
                                                 << "A | Linear | 八 (11, 0x0B)" << true;
    // 0x0002 contains none of the nonzero option values; 3 would also need bit 0.
    QTest::newRow("bit enum without match") << "BIT_ENUMERATED" << hex("0002") << 0 << 2 << "2 (0x0002)" << true;
    QTest::newRow("packed ascii") << "PACKED_ASCII" << hello << 0 << 6 << "HELLO" << true;
    // The seventh byte starts a partial three-byte group, which adds no character.
    QTest::newRow("packed ascii 7 bytes") << "PACKED_ASCII" << hello + hex("ff") << 0 << 7 << "HELLO" << true;
    // Asking for twelve bytes of six shows what arrived, but the flag is false.
    QTest::newRow("packed ascii past end") << "PACKED_ASCII" << hello << 0 << 12 << "HELLO" << false;
    QTest::newRow("ascii past end") << "ASCII" << hex("4142") << 0 << 3 << "AB" << false;
    // No bytes at all give an empty text that is not decoded.
    QTest::newRow("password of no bytes") << "PASSWORD" << QByteArray() << 0 << 2 << "" << false;
    // Six-bit codes below 32 are raised by 64, so code 0 becomes '@'.
    QTest::newRow("packed ascii codes below 32") << "PACKED_ASCII" << hex("000000") << 0 << 3 << "@@@@" << true;
    // 82 08 2F unpacks to three codes of 32 (space) and one of 47 ('/'); leading spaces stay.
    QTest::newRow("packed ascii codes from 32") << "PACKED_ASCII" << hex("82082f") << 0 << 3 << "   /" << true;
    // ASCII text ends at the first zero byte, so the C after it is dropped.
    QTest::newRow("ascii stops at zero") << "ASCII" << hex("41420043") << 0 << 4 << "AB" << true;
    QTest::newRow("password latin-1") << "PASSWORD" << hex("e9") << 0 << 1 << QString::fromUtf8("é") << true;
    QTest::newRow("ascii empty") << "ASCII" << hex("0000") << 0 << 2 << "" << true;
    // 1F 0C 7B is day 31, month 12 and year 123 + 1900.
    QTest::newRow("hart date") << "HART_DATE" << hex("1f0c7b") << 0 << 3 << "2023-12-31" << true;
    QTest::newRow("date") << "DATE" << hex("010100") << 0 << 3 << "1900-01-01" << true;
    QTest::newRow("date of 1 byte") << "DATE" << hex("1f") << 0 << 1 << "1F" << false;
    // Time counts are 1/32 ms: 0x40 = 64 gives 2, and one count in the next row gives 0.03125.
    QTest::newRow("time value") << "TIME_VALUE" << hex("00000040") << 0 << 4 << "2" << true;
    QTest::newRow("time") << "TIME" << hex("01") << 0 << 1 << "0.03125" << true;
    // Unknown types show the slice from start as hex and are not decoded.
    QTest::newRow("unknown type") << "BLOB" << hex("0a0b0c") << 1 << 2 << "0B 0C" << false;
    QTest::newRow("empty type") << "" << hex("ff") << 0 << 1 << "FF" << false;
}

void TestDdResponseDecoder::format()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(bool, decoded);

    // The flag starts opposite to the expected value, so the check proves it is written; the call
    // with a null pointer must return the same text.
    bool wasDecoded = !decoded;
    QCOMPARE(formatDdValue(type, bytes, start, count, &wasDecoded, testOptions()), text);
    QCOMPARE(wasDecoded, decoded);
    QCOMPARE(formatDdValue(type, bytes, start, count, nullptr, testOptions()), text);
}

void TestDdResponseDecoder::formatNeverReadsOutside()
{
    const QByteArray two = hex("0102");
    const QStringList types = {"FLOAT", "DOUBLE", "INTEGER", "UNSIGNED", "ENUMERATED", "BIT_ENUMERATED",
                               "PACKED_ASCII", "ASCII", "DATE", "TIME_VALUE", "OTHER"};
    for (const QString &type : types) {
        // Starts and counts reach past the two bytes, and negative starts and counts appear too.
        for (const auto &[start, count] : {std::pair{0, 9}, {1, 4}, {2, 1}, {5, 3}, {-3, 2}, {1, -1}}) {
            bool decoded = true;
            const QString text = formatDdValue(type, two.mid(0, 2), start, count, &decoded, {});
            // A fallback text of at most five characters can hold no more than "01 02", so nothing
            // outside the buffer was shown.
            if (!decoded)
                QVERIFY2(text.size() <= 5, qPrintable(type + QLatin1Char(':') + text));
        }
    }
}

void TestDdResponseDecoder::cutTextAnswers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");

    // The message is packed into 24 bytes, the same count that is read back.
    const QByteArray message = packHartPackedAscii(QStringLiteral("CHECK LOOP AT 20MA SAFE"), 24);
    // Tag (6 bytes) and descriptor (12 bytes) are packed one after the other and followed by three
    // date bytes, so the descriptor slice starts at 6.
    const QByteArray tagAnswer = packHartPackedAscii(QStringLiteral("FT101"), 6)
                                 + packHartPackedAscii(QStringLiteral("FLOW INLET"), 12) + hex("0c0b7b");
    // The long tag is zero-padded to 32 bytes; ASCII decoding ends at the first zero.
    const QByteArray longTag = QByteArrayLiteral("FT-101 INLET FLOW").leftJustified(32, '\0');
    // Message, tag and descriptor, and long tag: read (12, 13, 20) and their write echoes (17, 18, 22).
    for (const int command : {12, 17}) {
        QTest::addRow("CMD %d message", command) << "PACKED_ASCII" << message << 0 << 24;
    }
    for (const int command : {13, 18}) {
        QTest::addRow("CMD %d tag", command) << "PACKED_ASCII" << tagAnswer << 0 << 6;
        QTest::addRow("CMD %d descriptor", command) << "PACKED_ASCII" << tagAnswer << 6 << 12;
    }
    for (const int command : {20, 22}) {
        QTest::addRow("CMD %d long tag", command) << "ASCII" << longTag << 0 << 32;
    }
}

// Every cut prefix of a text answer, down to a success code with no data, shows what arrived
// but never counts as a complete value.
void TestDdResponseDecoder::cutTextAnswers()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, answer);
    QFETCH(int, start);
    QFETCH(int, count);

    bool decoded = false;
    // The full answer must decode, so its text is the reference for every cut.
    const QString whole = formatDdValue(type, answer, start, count, &decoded, {});
    QVERIFY(decoded);
    // Each prefix shorter than the slice's end, down to zero bytes, must be reported as not
    // decoded while its text is a start of the full value.
    for (int length = 0; length < start + count; ++length) {
        const QByteArray cut = answer.left(length);
        decoded = true;
        const QString text = formatDdValue(type, cut, start, count, &decoded, {});
        QVERIFY2(!decoded, qPrintable(QStringLiteral("%1 bytes").arg(length)));
        QVERIFY2(whole.startsWith(text), qPrintable(text));
    }
}

void TestDdResponseDecoder::typeDescriptions()
{
    // Type names are trimmed and matched without regard to case.
    QCOMPARE(describeDdValueType(QStringLiteral(" float ")),
             QStringLiteral("IEEE-754 单精度，大端；工程值直接读取（缩放 ×1，偏移 0）"));
    QCOMPARE(describeDdValueType(QStringLiteral("INDEX")), QStringLiteral("无符号大端整数；数值直接读取（缩放 ×1，偏移 0）"));
    QCOMPARE(describeDdValueType(QStringLiteral("TIME")), QStringLiteral("无符号大端计数；工程值(ms) = 原始整数 ÷ 32"));
    QCOMPARE(describeDdValueType(QStringLiteral("HART_DATE")),
             QStringLiteral("3 字节日期：日、月、年减 1900；不做数值缩放"));
    QCOMPARE(describeDdValueType(QStringLiteral("password")), QStringLiteral("定长 Latin-1/ASCII 文本；不做数值缩放"));
    // An empty type gets the note for types that keep their raw bytes.
    QCOMPARE(describeDdValueType(QString()), QStringLiteral("DD 未给出可确认的数值换算；保留原始字节"));
}

void TestDdResponseDecoder::command1()
{
    ResponseCatalog c;
    DdObject &unit = c.add(QStringLiteral("pv_unit"), QStringLiteral("ENUMERATED"), 1);
    unit.labelZh = QStringLiteral("主变量单位");
    unit.enumValues = {{7, QStringLiteral("bar"), QStringLiteral("bar"), QString()}};
    DdObject &pv = c.add(QStringLiteral("pv"), QStringLiteral("FLOAT"), 4);
    pv.unitsText = QStringLiteral("bar");
    pv.hasMax = true;
    pv.maxValue = 100;
    c.command(1);

    // After response code 00 and device status 00, 07 is the unit and 42 48 00 00 is 50.0 for pv.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 1, hex("00000742480000"), QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).name, QStringLiteral("pv_unit"));
    QCOMPARE(fields.at(0).labelZh, QStringLiteral("主变量单位"));
    QCOMPARE(fields.at(0).valueText, QStringLiteral("bar (7, 0x07)"));
    // numericText holds only the number, without the option text.
    QCOMPARE(fields.at(0).numericText, QStringLiteral("7"));
    QCOMPARE(fields.at(0).rawHex, QStringLiteral("07"));
    QVERIFY(fields.at(0).decoded);
    QCOMPARE(fields.at(1).valueText, QStringLiteral("50"));
    QCOMPARE(fields.at(1).numericText, QStringLiteral("50"));
    QCOMPARE(fields.at(1).unitsText, QStringLiteral("bar"));
    QCOMPARE(fields.at(1).rawHex, QStringLiteral("42 48 00 00"));
    QVERIFY(fields.at(1).hasMax);
    QCOMPARE(fields.at(1).maxValue, 100.0);
    QCOMPARE(fields.at(1).typeDescription, describeDdValueType(QStringLiteral("FLOAT")));

    // A negative number, or one the catalogue has no template for, yields no fields.
    QVERIFY(decodeResponseFields(c.catalog, -1, hex("00000742480000"), QString()).isEmpty());
    QVERIFY(decodeResponseFields(c.catalog, 2, hex("00000742480000"), QString()).isEmpty());
}

void TestDdResponseDecoder::shortDataKeepsRunningPosition()
{
    ResponseCatalog c;
    c.add(QStringLiteral("wide"), QStringLiteral("UNSIGNED"), 4);
    c.add(QStringLiteral("narrow"), QStringLiteral("UNSIGNED"), 1);
    c.command(130);

    // With a command definition every field has its laid-out offset: the narrow field sits behind
    // the wide one and is missing too.
    QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 130, hex("0000aabb"), QString());
    QCOMPARE(fields.size(), 2);
    // wide needs four bytes after the status, but only AA BB arrived.
    QCOMPARE(fields.at(0).valueText, QStringLiteral("(数据不足)"));
    QVERIFY(fields.at(0).rawHex.isEmpty());
    QCOMPARE(fields.at(1).valueText, QStringLiteral("(数据不足)"));
    // With four bytes for wide, narrow reads AA = 170.
    QCOMPARE(decodeResponseFields(c.catalog, 130, hex("000011223344aa"), QString()).at(1).valueText,
             QStringLiteral("170"));

    // Without a command object there is no definition: a missing field leaves the running
    // position where it was, and the next field is read there.
    DdCatalogTestAccess::objects(c.catalog).removeLast();
    // The last object is the command object added by c.command, so this run has no definition.
    fields = decodeResponseFields(c.catalog, 130, hex("0000aabb"), QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).valueText, QStringLiteral("(数据不足)"));
    // wide fails, and narrow reads AA at the first data byte.
    QCOMPARE(fields.at(1).valueText, QStringLiteral("170"));

    // Only the status bytes, or not even those.
    QCOMPARE(decodeResponseFields(c.catalog, 130, hex("00"), QString()).at(1).valueText, QStringLiteral("(数据不足)"));
    // Empty data still gives one entry per template item.
    QCOMPARE(decodeResponseFields(c.catalog, 130, QByteArray(), QString()).size(), 2);
}

void TestDdResponseDecoder::unknownLengthEndsDecoding()
{
    ResponseCatalog c;
    c.add(QStringLiteral("first"), QStringLiteral("UNSIGNED"), 1);
    c.add(QStringLiteral("blob"), QStringLiteral("BLOB"), 0);
    c.add(QStringLiteral("later"), QStringLiteral("UNSIGNED"), 1);
    c.command(131);

    // first reads 01; blob has length 0, so it shows an unknown length and ends the list, leaving
    // later out.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 131, hex("0000010203"), QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).valueText, QStringLiteral("1"));
    QCOMPARE(fields.at(1).valueText, QStringLiteral("(未知长度)"));
}

void TestDdResponseDecoder::floatOfEightBytes()
{
    ResponseCatalog c;
    c.add(QStringLiteral("odd_float"), QStringLiteral("FLOAT"), 8);
    c.add(QStringLiteral("short_float"), QStringLiteral("FLOAT"), 2);
    c.add(QStringLiteral("tail"), QStringLiteral("UNSIGNED"), 1);
    c.command(132);

    // After the status come eight bytes for odd_float, two for short_float and then 09.
    const QList<DdDecodedField> fields =
        decodeResponseFields(c.catalog, 132, hex("0000" "4248000011223344" "3f80" "09"), QString());
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0).valueText, QStringLiteral("50"));
    // The raw hex covers all eight declared bytes, although only four are read.
    QCOMPARE(fields.at(0).rawHex, QStringLiteral("42 48 00 00 11 22 33 44"));
    // A float declared with two bytes cannot be read from them: shown as bytes, nothing beyond read.
    QCOMPARE(fields.at(1).valueText, QStringLiteral("3F 80"));
    QVERIFY(!fields.at(1).decoded);
    // tail is read after the two declared bytes of short_float, at the eleventh data byte.
    QCOMPARE(fields.at(2).valueText, QStringLiteral("9"));
}

void TestDdResponseDecoder::command0Expansion_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("firstValue");

    // When the first item is not named as an expansion code, the FE byte is skipped, so
    // manufacturer reads 0x26 = 38.
    QTest::newRow("expansion skipped") << "manufacturer" << hex("0000fe2611") << "38";
    // The expansion-code name is trimmed and matched without regard to case, so FE itself is read
    // as 254.
    QTest::newRow("expansion named") << " Expansion_Code " << hex("0000fe2611") << "254";
    QTest::newRow("cmd0 expansion byte name") << "CMD0_EXPANSION_CODE" << hex("0000fe2611") << "254";
    // Without a leading FE nothing is skipped.
    QTest::newRow("no expansion code") << "manufacturer" << hex("00002611") << "38";
}

void TestDdResponseDecoder::command0Expansion()
{
    QFETCH(QString, firstName);
    QFETCH(QByteArray, data);
    QFETCH(QString, firstValue);

    ResponseCatalog c;
    c.add(firstName, QStringLiteral("UNSIGNED"), 1);
    c.add(QStringLiteral("device_type"), QStringLiteral("UNSIGNED"), 1);
    c.command(0);
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 0, data, QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).valueText, firstValue);

    // Status items from the standard DD that the catalogue does not hold change nothing.
    DdCommand &command = DdCatalogTestAccess::commands(c.catalog).first();
    // The two status ids are replaced by ids the catalogue does not hold.
    command.responseItemIds = QList<quint32>{150, 151} + command.responseItemIds.mid(2);
    const QList<DdDecodedField> unresolved = decodeResponseFields(c.catalog, 0, data, QString());
    QCOMPARE(unresolved.size(), 2);
    QCOMPARE(unresolved.at(0).valueText, firstValue);
}

void TestDdResponseDecoder::sourceAttribution()
{
    ResponseCatalog c;
    c.add(QStringLiteral("value"), QStringLiteral("UNSIGNED"), 1);
    c.command(140);
    // The same command in a second DD revision, answering with a two-byte value.
    const QString second = QStringLiteral("01/04");
    DdCatalogTestAccess::objects(c.catalog)
        << ddTestVariable(10, QStringLiteral("value"), QStringLiteral("UNSIGNED"), 2, second)
        << ddTestCommandObject(0x6000, QStringLiteral("cmd_140"), 140, QStringLiteral("read"), second);
    DdCatalogTestAccess::commands(c.catalog) << ddTestTemplate(0x6000, 140, {}, {10}, second);

    const QByteArray data = hex("00000102");
    // With no revision given and two definitions of the command, nothing is decoded.
    QVERIFY(decodeResponseFields(c.catalog, 140, data, QString()).isEmpty());
    // 01/03 picks the one-byte definition, which reads 01.
    QCOMPARE(decodeResponseFields(c.catalog, 140, data, QStringLiteral("01/03")).first().valueText,
             QStringLiteral("1"));
    // Revision parts are compared as numbers, so 0001/0004 matches 01/04, whose two-byte value 01
    // 02 is 258.
    QCOMPARE(decodeResponseFields(c.catalog, 140, data, QStringLiteral("0001/0004")).first().valueText,
             QStringLiteral("258"));
    // A revision that matches no definition decodes nothing.
    QVERIFY(decodeResponseFields(c.catalog, 140, data, QStringLiteral("02/01")).isEmpty());
}

void TestDdResponseDecoder::templateChoice()
{
    ResponseCatalog c;
    c.add(QStringLiteral("value"), QStringLiteral("UNSIGNED"), 1);
    DdObject &other = DdCatalogTestAccess::objects(c.catalog).emplaceBack(
        ddTestVariable(20, QStringLiteral("other"), QStringLiteral("UNSIGNED"), 2));
    other.unitsText = QStringLiteral("mm");
    // A partial template first, then the parsed one of the same number: the parsed one answers.
    DdCommand partial = ddTestTemplate(0x5100, 150, {}, {kResponseCodeId, kDeviceStatusId, 10});
    // The parse status marks this template as partial, so the other template of number 150 is
    // chosen over it.
    partial.parseStatus = QStringLiteral("fm8 partial");
    DdCatalogTestAccess::commands(c.catalog) << partial
                                             << ddTestTemplate(0x5101, 150, {}, {kResponseCodeId, kDeviceStatusId, 20});
    // Item 20 of the parsed template reads 01 02 as 258.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 150, hex("00000102"), QString());
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().name, QStringLiteral("other"));
    QCOMPARE(fields.first().valueText, QStringLiteral("258"));
    // No command object for the template: the catalogue's own sizes still decode it.
    QCOMPARE(decodedFieldValueText(fields.first()), QStringLiteral("258 mm"));

    // An item id no object has is named by its id and has no known length.
    DdCatalogTestAccess::commands(c.catalog) = {ddTestTemplate(0x5102, 151, {}, {99})};
    // After the status, item 99 is shown as var_99 with an unknown length.
    const QList<DdDecodedField> unknown = decodeResponseFields(c.catalog, 151, hex("000001"), QString());
    QCOMPARE(unknown.size(), 1);
    QCOMPARE(unknown.first().name, QStringLiteral("var_99"));
    QCOMPARE(unknown.first().valueText, QStringLiteral("(未知长度)"));
}

void TestDdResponseDecoder::extendedCommandStart()
{
    ResponseCatalog c;
    c.add(QStringLiteral("value"), QStringLiteral("UNSIGNED"), 1);
    c.command(1000);
    // After the status, 03 E8 (1000) is the extended command number and is skipped; 7F = 127 is
    // the value.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 1000, hex("000003e87f"), QString());
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().valueText, QStringLiteral("127"));
}

void TestDdResponseDecoder::unresolvedItemsKeepFieldsAligned()
{
    // Status items taken from the standard DD (ids 150 and 151 here) are not in the device's own
    // catalogue. The definition leaves them out, so the decoder must not hand their places the
    // definition's fields.
    ResponseCatalog c;
    DdObject &mode = c.add(QStringLiteral("mode"), QStringLiteral("ENUMERATED"), 1);
    mode.enumValues = {{1, QStringLiteral("on"), QStringLiteral("On"), QString()}};
    c.add(QStringLiteral("level"), QStringLiteral("UNSIGNED"), 2);
    // 150 and 151 take the places of the status items.
    c.responseIds = {150, 151, 10, 11};
    c.command(180);
    // The two status bytes fill the unresolved places; mode reads 01 and level reads 02 03 = 515.
    QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 180, hex("0000010203"), QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).name, QStringLiteral("mode"));
    QCOMPARE(fields.at(0).valueText, QStringLiteral("On (1, 0x01)"));
    QCOMPARE(fields.at(1).name, QStringLiteral("level"));
    QCOMPARE(fields.at(1).valueText, QStringLiteral("515"));

    // Without a definition the unresolved item is shown by its id, and its length is unknown.
    DdCatalogTestAccess::objects(c.catalog).removeLast();
    // This run has no definition, so the first unresolved item ends the list.
    fields = decodeResponseFields(c.catalog, 180, hex("0000010203"), QString());
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().name, QStringLiteral("var_150"));
    QCOMPARE(fields.first().valueText, QStringLiteral("(未知长度)"));
}

void TestDdResponseDecoder::bitFieldsShareOneByte()
{
    ResponseCatalog c;
    DdObject &low = c.add(QStringLiteral("low_mode"), QStringLiteral("ENUMERATED"), 1);
    low.enumValues = {{5, QStringLiteral("five"), QStringLiteral("Five"), QStringLiteral("五")}};
    DdObject &high = c.add(QStringLiteral("high_mode"), QStringLiteral("BIT_ENUMERATED"), 1);
    DdBitField bits;
    bits.name = QStringLiteral("upper_bit");
    bits.mask = 0x8;
    bits.shift = 3;
    bits.optionTexts.insert(1, QStringLiteral("DIRECT"));
    high.bitFields = {bits};
    DdObject &time = c.add(QStringLiteral("elapsed"), QStringLiteral("TIME_VALUE"), 2);
    Q_UNUSED(time);
    // Masks follow the response items: zero for both status items, 0x0F for low_mode, 0xF0 for
    // high_mode and zero for elapsed.
    c.command(160, {0, 0, 0x0F, 0xF0, 0});

    // A5 is shared by both modes, and 00 40 is elapsed.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 160, hex("0000a50040"), QString());
    QCOMPARE(fields.size(), 3);
    // 0xA5 & 0x0F = 5 selects option 5, shown by its third text.
    QCOMPARE(fields.at(0).valueText, QStringLiteral("五 (5, 0x05)"));
    QCOMPARE(fields.at(0).rawHex, QStringLiteral("A5"));
    QCOMPARE(fields.at(0).numericText, QStringLiteral("5"));
    // (0xA5 & 0xF0) >> 4 = 10, while the raw hex still shows the whole shared byte.
    QCOMPARE(fields.at(1).numericText, QStringLiteral("10"));
    QCOMPARE(fields.at(1).rawHex, QStringLiteral("A5"));
    // The bit field reads (10 & 0x8) >> 3 = 1; its name and the label of option 1 are shown.
    QCOMPARE(fields.at(1).bitFieldText, QStringLiteral("Upper Bit=1（正作用（DIRECT））"));
    QCOMPARE(decodedFieldValueText(fields.at(1)), QStringLiteral("10 (0x0A)（Upper Bit=1（正作用（DIRECT））") + QStringLiteral("）"));
    // The whole-byte field after the shared byte starts at the next byte.
    QCOMPARE(fields.at(2).valueText, QStringLiteral("2"));
    // 00 40 is 64 counts, 2 ms, and the ms unit comes from the TIME_VALUE type.
    QCOMPARE(fields.at(2).unitsText, QStringLiteral("ms"));
}

void TestDdResponseDecoder::hostileSizes()
{
    ResponseCatalog c;
    // Every declared size is 0x7FFFFFFF, one of them masked.
    c.add(QStringLiteral("huge"), QStringLiteral("UNSIGNED"), 0x7FFFFFFF);
    c.add(QStringLiteral("next"), QStringLiteral("UNSIGNED"), 0x7FFFFFFF);
    c.add(QStringLiteral("masked"), QStringLiteral("ENUMERATED"), 0x7FFFFFFF);
    c.command(170, {0, 0, 0, 0, 0x0F});
    // With one data byte, each field reports insufficient data.
    const QList<DdDecodedField> fields = decodeResponseFields(c.catalog, 170, hex("0000ff"), QString());
    QCOMPARE(fields.size(), 3);
    for (const DdDecodedField &field : fields)
        QCOMPARE(field.valueText, QStringLiteral("(数据不足)"));
}

void TestDdResponseDecoder::lines()
{
    DdDecodedField text;
    text.name = QStringLiteral("tag");
    text.labelZh = QStringLiteral("位号");
    text.typeName = QStringLiteral("PACKED_ASCII");
    text.byteLength = 6;
    text.decoded = true;
    text.unitsText = QStringLiteral("ignored");
    text.rawHex = QStringLiteral("82 08 20 82 08 20");
    // A decoded packed-ASCII field with empty text gets the empty marker, and its units are not
    // appended to a text value.
    QCOMPARE(decodedFieldValueText(text), QStringLiteral("\"\"（空/全空格）"));
    text.valueText = QStringLiteral("PT-101");
    QCOMPARE(decodedFieldValueText(text), QStringLiteral("\"PT-101\""));

    DdDecodedField raw;
    raw.name = QStringLiteral("blob");
    raw.byteLength = 2;
    raw.valueText = QStringLiteral("0A 0B");
    raw.unitsText = QStringLiteral("mm"); // units only follow decoded values

    DdDecodedField time;
    time.name = QStringLiteral("elapsed");
    time.typeName = QStringLiteral("TIME_VALUE");
    time.byteLength = 4;
    time.valueText = QStringLiteral("2");
    time.decoded = true;
    time.unitsText = QStringLiteral("ms");
    time.rawHex = QStringLiteral("00 00 00 40");
    time.typeDescription = describeDdValueType(time.typeName);

    // Each line gives name, label in brackets, value, type ('?' when none), byte length and raw
    // hex when known; a type description adds a second indented line.
    QCOMPARE(formatDecodedResponse({text, raw, time}),
             QStringLiteral("· tag（位号）：\"PT-101\"  [PACKED_ASCII, 6B, raw=82 08 20 82 08 20]\n"
                            "· blob：0A 0B  [?, 2B]\n"
                            "· elapsed：2 ms  [TIME_VALUE, 4B, raw=00 00 00 40]\n"
                            "  换算：无符号大端计数；工程值(ms) = 原始整数 ÷ 32"));
    // No fields give an empty text.
    QVERIFY(formatDecodedResponse({}).isEmpty());
}

QTEST_GUILESS_MAIN(TestDdResponseDecoder)
#include "tst_ddresponsedecoder.moc"
