/*
 * Checks that a catalogue loaded from binary DD files written at test time carries enough to list,
 * encode and decode a device's commands. initTestCase writes two files into a temporary directory
 * and loads each into its own catalogue: one from DdTestDevice and one built by typedDeviceFile
 * that uses every DD data type. Every other test reads those two catalogues through
 * ddCommandDefinitions, encodeDdRequestPayload and decodeResponseFields. So initTestCase must run
 * first, and the cache environment variable it sets stays in place until cleanupTestCase removes
 * it.
 */
#include "dd/ddcatalog.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartcommontables.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestdevice.h"

#include <QtTest>

// The command model on a catalogue loaded from a generated binary DD file: what the readers
// produce must be enough to list, encode and decode the device's commands.
class TestDdCommandsFromFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void definitions();
    void encodeAndDecode();
    void identity();
    void typedDefinitions();
    void typedValues_data();
    void typedValues();
    void typedRefusals_data();
    void typedRefusals();
    void typedTruncatedResponses();
    void typedSharedBitLayout();

private:
    // Holds both generated DD sets and the cache root; it is removed with the test object at the
    // end of the run.
    QTemporaryDir m_work;
    // Catalogue of the DdTestDevice file, read by definitions, encodeAndDecode and identity.
    DdCatalog m_catalog;
    // Catalogue of the typedDeviceFile output, read by all the typed* tests.
    DdCatalog m_typed;
};

namespace {

using namespace DdTestBytes;

// One variable per DD data type, in template order.
struct TypedVariable
{
    const char *name;
    quint8 typeCode;
    int sizeByte;
};

// The order here is the byte order of the write request and the read response. typedDefinitions
// expects the type names and lengths at the same positions. The tag is written with size 8 but is
// expected as a 6-byte field.
constexpr TypedVariable kTypedVariables[] = {
    {"small_int", 0x82, 1},     {"int_16", 0x82, 2},   {"int_32", 0x82, 4},     {"int_64", 0x82, 8},
    {"uint_8", 0x83, 1},    {"uint_24", 0x83, 3},  {"index_16", 0x88, 2},   {"float_value", 0x84, 4},
    {"double_value", 0x85, 8}, {"mode", 0x86, 1}, {"flags", 0x87, 1},      {"tag", 0x0A, 8},
    {"text", 0x09, 4},      {"secret", 0x0C, 4},   {"hart_date", 0x0E, 3},  {"plain_date", 0x0D, 3},
    {"elapsed", 0x14, 4},
};
// Number of typed variables (17); it fixes how many request and response fields the all-types
// commands must produce.
constexpr int kTypedCount = int(std::size(kTypedVariables));
// Item ids are assigned in table order from here, so entry i has id 0x10000 + i.
constexpr quint32 kTypedFirstId = 0x10000;
// The two nibble variables sit outside the typed id range, so they never collide with the ids from
// the loop.
constexpr quint32 kLowNibbleId = 0x10100;
constexpr quint32 kHighNibbleId = 0x10101;
// The command numbers double as lookup keys for definitionOf.
constexpr int kWriteAll = 140;
constexpr int kReadAll = 141;
constexpr int kWriteBits = 142;
constexpr int kReadBits = 143;

// A binary DD file (revisions 1/4) whose write and read commands carry every DD data type, and a
// pair of commands that pack two nibbles into one byte.
DdTestFileWriter typedDeviceFile()
{
    DdTestFileWriter writer;
    // Together with the file name 0104.fm8, this gives the definitions their DD revision "01/04".
    writer.ddRevision = 0x04;
    // String numbers: 0 title, 1/2 the options of "mode", 3/4 the bits of "flags".
    writer.addStrings({{"en", QStringLiteral("Typed device")},
                       {"en", QStringLiteral("Manual")},
                       {"en", QStringLiteral("Automatic")},
                       {"en", QStringLiteral("Bit A")},
                       {"en", QStringLiteral("Bit B")}},
                      true);
    // Defines unit 7 as "bar". The float variable refers to this unit, so its field is expected to
    // carry unitsText "bar".
    writer.leading += unitTableEntry(7, "bar", QStringLiteral("|en|bar|zh|巴"))
        + unitIndexEntry(7, "bar", QStringLiteral("|en|bar|zh|巴"));

    QByteArray request;
    // The response template opens with two references, 150 and 151, that name no variable. The
    // tests prepend two zero bytes to every response to cover them, and no decoded field comes
    // from them.
    QByteArray response = reference(0x0C, 150) + reference(0x0C, 151);
    for (int i = 0; i < kTypedCount; ++i) {
        const TypedVariable &v = kTypedVariables[i];
        const quint32 id = kTypedFirstId + quint32(i);
        // The size comes from the table, so each field's byteLength follows the table, apart from
        // the packed-ASCII tag.
        QByteArray attributes = typeElement(v.typeCode, v.sizeByte);
        QByteArray afterName;
        if (v.typeCode == 0x84)
            attributes += element(0x07, unitsPattern(7));
        // Enumeration entries use string numbers 1 and 2, so values 0 and 1 read as "Manual" and
        // "Automatic".
        if (v.typeCode == 0x86)
            afterName = enumerationElement(enumEntryLong(0, 1, 1) + enumEntryLong(1, 1, 2));
        // Bit values 1 and 4 take strings 3 and 4, so value 5 decodes as "Bit A | Bit B".
        if (v.typeCode == 0x87)
            afterName = enumerationElement(enumEntryLong(1, 1, 3) + enumEntryLong(4, 1, 4));
        writer.addVariable(id, v.name, attributes, afterName);
        // The Chinese label "类型 i" is what typedDefinitions and typedValues expect as labelZh, and
        // what builds the command titles.
        writer.addLabel(v.name, QString::fromLatin1(v.name), QStringLiteral("类型 %1").arg(i));
        // The request and the response list the same variables in the same order, so the field
        // offsets of write and read agree.
        request += reference(0x0C, id);
        response += reference(0x0C, id);
    }
    // Both nibbles are declared as one-byte variables. Only the masks in the write templates make
    // them share a byte.
    writer.addVariable(kLowNibbleId, "low_nibble", typeElement(0x86, 1));
    writer.addVariable(kHighNibbleId, "high_nibble", typeElement(0x86, 1));

    const QByteArray statusOnly = reference(0x0C, 150);
    // statusOnly serves as the request of each read command, and status opens each response,
    // before the fields.
    const QByteArray status = reference(0x0C, 150) + reference(0x0C, 151);
    writer.addCommand(0x20000, "write_all_types",
                      commandNumber(kWriteAll) + operation(2) + templateElement(request) + templateElement(response));
    writer.addCommand(0x20001, "read_all_types",
                      commandNumber(kReadAll) + operation(1) + templateElement(statusOnly) + templateElement(response));
    // The write names the nibbles with masks; the read lists the same items without them.
    const QByteArray maskedNibbles = maskedReference(kLowNibbleId, 0x0F) + maskedReference(kHighNibbleId, 0xF0);
    const QByteArray plainNibbles = reference(0x0C, kLowNibbleId) + reference(0x0C, kHighNibbleId);
    writer.addCommand(0x20002, "write_nibbles",
                      commandNumber(kWriteBits) + operation(2) + templateElement(maskedNibbles)
                          + templateElement(status + maskedNibbles));
    writer.addCommand(0x20003, "read_nibbles",
                      commandNumber(kReadBits) + operation(1) + templateElement(statusOnly)
                          + templateElement(status + plainNibbles));
    return writer;
}

// Linear search by command number. When no definition matches, it returns a default-constructed
// definition rather than failing.
HartCommandDefinition definitionOf(const QList<HartCommandDefinition> &definitions, int number)
{
    for (const HartCommandDefinition &definition : definitions) {
        if (definition.commandNumber == number)
            return definition;
    }
    return {};
}

} // namespace

void TestDdCommandsFromFiles::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Points the DD cache into the temporary directory before any load, so loading never touches a
    // cache outside it.
    qputenv("VELMORIX_DD_CACHE_ROOT", m_work.filePath(QStringLiteral("cache")).toUtf8());
    const DdTestDevice device;
    // Each DD set is its own directory, and each catalogue loads one directory, so the two devices
    // never mix.
    QVERIFY(device.writer.writeTo(m_work.filePath(QStringLiteral("set/0103.fm8"))));
    QString error;
    // On failure, error carries the loader's message into the test report.
    QVERIFY2(m_catalog.load(m_work.filePath(QStringLiteral("set")), &error), qPrintable(error));

    QVERIFY(typedDeviceFile().writeTo(m_work.filePath(QStringLiteral("typed/0104.fm8"))));
    QVERIFY2(m_typed.load(m_work.filePath(QStringLiteral("typed")), &error), qPrintable(error));
}

void TestDdCommandsFromFiles::cleanupTestCase()
{
    // Removes the override so that later tests in the same process do not see the removed
    // temporary path.
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

void TestDdCommandsFromFiles::definitions()
{
    // definitions.at(i) is matched with objects.at(i), which assumes both lists come out in the
    // same order.
    const QList<DdObject> objects = m_catalog.commandObjects();
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_catalog);
    QCOMPARE(definitions.size(), 4);
    QCOMPARE(objects.size(), 4);

    const QStringList names = {"read_cmd_0", "write_cmd_1", "read_cmd_2", "write_cmd_3"};
    const QStringList titles = {"读取变量 0", "写入变量 1", "读取变量 2", "写入变量 3"};
    for (int i = 0; i < 4; ++i) {
        const HartCommandDefinition &definition = definitions.at(i);
        const bool write = i % 2 == 1;
        QCOMPARE(definition.ddName, names.at(i));
        // The id joins the normalised DD revision, the command's item id and its DD name.
        QCOMPARE(definition.id, QStringLiteral("dd:01/03:%1:%2").arg(objects.at(i).itemId).arg(names.at(i)));
        QCOMPARE(definition.commandNumber, 128 + i);
        QCOMPARE(definition.origin, 1);
        QCOMPARE(definition.kind, write ? QStringLiteral("write") : QStringLiteral("read"));
        QCOMPARE(definition.pollable, !write);
        QCOMPARE(definition.title, titles.at(i));
        QCOMPARE(definition.sourceLabel, QStringLiteral("DD 字段标签"));
        QVERIFY(definition.sendable);
        QCOMPARE(definition.sendStatus, QStringLiteral("DD 模板已解析"));
        // Read commands here take no request fields, so their defaultRequest is empty, as checked
        // for definitions.at(0) below.
        QCOMPARE(definition.requestFields.size(), write ? 1 : 0);
        // The status items of the template resolve to nothing and are left out.
        QCOMPARE(definition.responseFields.size(), 1);
        // Each response field keeps the 0x7F mask from its template at byte offset 0, counted from
        // the end of the status bytes.
        QCOMPARE(definition.responseFields.first().bitMask, quint64(0x7F));
        QCOMPARE(definition.responseFields.first().byteOffset, 0);
    }

    const HartPayloadField pv = definitions.at(1).requestFields.first();
    QCOMPARE(pv.name, QStringLiteral("var_1"));
    QCOMPARE(pv.typeName, QStringLiteral("FLOAT"));
    QCOMPARE(pv.byteLength, 4);
    QCOMPARE(pv.unitsText, QStringLiteral("bar"));
    QCOMPARE(pv.labelZh, QStringLiteral("变量 1"));
    // The hint opens with the total request size, 4 bytes for the single FLOAT.
    QVERIFY(definitions.at(1).payloadHint.startsWith(QStringLiteral("请求结构共 4 字节，已按字段默认值预填：")));
    // The default request is encoded from the field defaults. The FLOAT has none here, so it is
    // four zero bytes.
    QCOMPARE(hexBytes(definitions.at(1).defaultRequest), QStringLiteral("00 00 00 00"));

    const HartPayloadField tag = definitions.at(3).requestFields.first();
    QCOMPARE(tag.typeName, QStringLiteral("PACKED_ASCII"));
    // Whatever the packed-ASCII length is, the default request of the tag write covers exactly
    // that field.
    QCOMPARE(definitions.at(3).defaultRequest.size(), tag.byteLength);
    QVERIFY(definitions.at(0).defaultRequest.isEmpty());

    const HartPayloadField mode = definitions.at(2).responseFields.first();
    QCOMPARE(mode.typeName, QStringLiteral("ENUMERATED"));
    QCOMPARE(mode.options.size(), 2);
}

void TestDdCommandsFromFiles::encodeAndDecode()
{
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_catalog);
    QString error;
    // 1.5 as an IEEE single is 0x3FC00000, written most significant byte first.
    QCOMPARE(hexBytes(encodeDdRequestPayload(definitions.at(1).requestFields, {QStringLiteral("1.5")}, &error)),
             QStringLiteral("3F C0 00 00"));
    // A text that fails to parse gives an empty payload and a message naming the field, its type
    // and the input.
    QVERIFY(encodeDdRequestPayload(definitions.at(1).requestFields, {QStringLiteral("x")}, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("字段 var_1（FLOAT）的输入无法解析：x"));

    // The response template masks the enumeration with 0x7F.
    const QList<DdDecodedField> fields =
        decodeResponseFields(m_catalog, 130, QByteArray::fromHex("000081"), QString());
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().name, QStringLiteral("var_2"));
    QCOMPARE(fields.first().rawHex, QStringLiteral("81"));
    QCOMPARE(fields.first().numericText, QStringLiteral("1"));
    QCOMPARE(fields.first().valueText, QStringLiteral("Option 2 on (1, 0x01)"));
    // With only the two status bytes, the field is still listed but marked as lacking data. "1/3"
    // is accepted as the catalogue's own revision.
    QCOMPARE(decodeResponseFields(m_catalog, 130, QByteArray::fromHex("0000"), QStringLiteral("1/3")).first().valueText,
             QStringLiteral("(数据不足)"));
    // A revision that names another DD gives no fields at all.
    QVERIFY(decodeResponseFields(m_catalog, 130, QByteArray::fromHex("000081"), QStringLiteral("01/04")).isEmpty());
}

void TestDdCommandsFromFiles::identity()
{
    // The header comes from the single loaded file, and its revisions match the 0103 file name.
    const DdFileHeader header = primaryDdFileHeader(m_catalog);
    QVERIFY(header.magicOk);
    QCOMPARE(header.deviceRevision, quint8(1));
    QCOMPARE(header.ddRevision, quint8(3));
    // The short form is the manufacturer name plus the device type in four hex digits.
    QCOMPARE(formatDeviceIdentityShort(m_catalog), QStringLiteral("%1 · 设备 0x1234").arg(manufacturerName(0x3A)));
    QCOMPARE(formatDeviceIdentitySummary(m_catalog),
             QStringLiteral("厂商：%1 · 设备：%2 · Device Rev 1 · DD Rev 3")
                 .arg(manufacturerText(0x3A), deviceTypeText(0x3A, 0x1234)));
}

void TestDdCommandsFromFiles::typedDefinitions()
{
    // m_typed holds the four commands: all types written, all types read, and the two nibble
    // commands.
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_typed);
    QCOMPARE(definitions.size(), 4);
    const HartCommandDefinition write = definitionOf(definitions, kWriteAll);
    const HartCommandDefinition read = definitionOf(definitions, kReadAll);
    QCOMPARE(write.requestFields.size(), kTypedCount);
    QCOMPARE(read.responseFields.size(), kTypedCount); // the status items resolve to nothing
    QVERIFY(read.requestFields.isEmpty());

    const QStringList types = {"INTEGER", "INTEGER", "INTEGER", "INTEGER", "UNSIGNED", "UNSIGNED",
                               "INDEX", "FLOAT", "DOUBLE", "ENUMERATED", "BIT_ENUMERATED", "PACKED_ASCII",
                               "ASCII", "PASSWORD", "HART_DATE", "DATE", "TIME_VALUE"};
    // Offsets accumulate from these lengths: 0, 1, 3, 7, 15, 16, … up to a total of 59 bytes.
    const QList<int> lengths = {1, 2, 4, 8, 1, 3, 2, 4, 8, 1, 1, 6, 4, 4, 3, 3, 4};
    int offset = 0;
    for (int i = 0; i < kTypedCount; ++i) {
        const HartPayloadField &field = write.requestFields.at(i);
        QCOMPARE(field.name, QString::fromLatin1(kTypedVariables[i].name));
        QCOMPARE(field.typeName, types.at(i));
        QCOMPARE(field.byteLength, lengths.at(i));
        QCOMPARE(field.byteOffset, offset);
        QCOMPARE(field.labelZh, QStringLiteral("类型 %1").arg(i));
        // The read response uses the same layout as the write request, counted after the status
        // bytes.
        QCOMPARE(read.responseFields.at(i).byteOffset, offset);
        offset += lengths.at(i);
    }
    QCOMPARE(write.requestFields.at(7).unitsText, QStringLiteral("bar"));
    QCOMPARE(write.requestFields.at(9).options.size(), 2);
    QCOMPARE(write.requestFields.at(10).options.size(), 2);

    // Titles from the Chinese field labels, at most six of them.
    QCOMPARE(write.title, QStringLiteral("写入类型 0、类型 1、类型 2、类型 3、类型 4、类型 5"));
    QCOMPARE(write.sourceLabel, QStringLiteral("DD 字段标签"));
    QCOMPARE(read.title, QStringLiteral("读取类型 0、类型 1、类型 2、类型 3、类型 4、类型 5"));
    for (const HartCommandDefinition &definition : definitions) {
        QVERIFY(definition.sendable);
        QCOMPARE(definition.sendStatus, QStringLiteral("DD 模板已解析"));
        QCOMPARE(definition.ddRevision, QStringLiteral("01/04"));
        QVERIFY(definition.titleInferred);
    }

    // The default request encodes every field's default text into the whole structure.
    QVERIFY(write.payloadHint.startsWith(QStringLiteral("请求结构共 %1 字节，已按字段默认值预填：").arg(offset)));
    QCOMPARE(write.defaultRequest.size(), offset);
    QString error;
    QStringList defaults;
    for (const HartPayloadField &field : write.requestFields)
        defaults.append(payloadFieldDefaultText(field));
    // Encoding every field's default text yields exactly the prefilled default request.
    QCOMPARE(write.defaultRequest, encodeDdRequestPayload(write.requestFields, defaults, &error));
    QVERIFY(error.isEmpty());
    // A command without request variables gets an empty default and a hint that an empty payload
    // may be sent.
    QVERIFY(read.defaultRequest.isEmpty());
    QCOMPARE(read.payloadHint, QStringLiteral("无已知请求变量；可直接发送空载荷。"));
}

void TestDdCommandsFromFiles::typedValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("numeric");

    // Columns: field index, input text, expected field bytes (most significant first), the shown
    // value, and the numeric text.
    QTest::newRow("integer 1 byte") << 0 << "-1" << "FF" << "-1" << "-1";
    QTest::newRow("integer 2 bytes") << 1 << "-300" << "FE D4" << "-300" << "-300";
    QTest::newRow("integer 4 bytes") << 2 << "-100000" << "FF FE 79 60" << "-100000" << "-100000";
    QTest::newRow("integer 8 bytes") << 3 << "-2" << "FF FF FF FF FF FF FF FE" << "-2" << "-2";
    // A leading plus sign is accepted and dropped when shown.
    QTest::newRow("integer positive") << 2 << "+2147483647" << "7F FF FF FF" << "2147483647" << "2147483647";
    QTest::newRow("unsigned 1 byte") << 4 << "255" << "FF" << "255" << "255";
    QTest::newRow("unsigned 3 bytes hex") << 5 << "0x10000" << "01 00 00" << "65536" << "65536";
    // 257 is 0x0101, and only the low byte fits the one-byte field.
    QTest::newRow("unsigned keeps low bytes") << 4 << "257" << "01" << "1" << "1";
    QTest::newRow("index") << 6 << "7" << "00 07" << "7" << "7";
    QTest::newRow("float") << 7 << "1.5" << "3F C0 00 00" << "1.5 bar" << "1.5";
    // An empty input encodes as zero, and the shown value still carries the unit.
    QTest::newRow("float empty") << 7 << "" << "00 00 00 00" << "0 bar" << "0";
    QTest::newRow("double") << 8 << "-0.25" << "BF D0 00 00 00 00 00 00" << "-0.25" << "-0.25";
    QTest::newRow("enumeration") << 9 << "1" << "01" << "Automatic (1, 0x01)" << "1";
    // A value with no option is shown as the number and its hex form only.
    QTest::newRow("enumeration without option") << 9 << "9" << "09" << "9 (0x09)" << "9";
    QTest::newRow("bit enumeration") << 10 << "5" << "05" << "Bit A | Bit B (5, 0x05)" << "5";
    QTest::newRow("bit enumeration one bit") << 10 << "0x04" << "04" << "Bit B (4, 0x04)" << "4";
    QTest::newRow("bit enumeration zero") << 10 << "0" << "00" << "0 (0x00)" << "0";
    QTest::newRow("packed ascii") << 11 << "PT-101" << "41 4B 71 C3 18 20" << "\"PT-101\"" << "PT-101";
    // An empty tag is encoded as this fixed pattern, which the decoder shows as empty or all
    // spaces.
    QTest::newRow("packed ascii empty") << 11 << "" << "82 08 20 82 08 20" << "\"\"（空/全空格）" << "";
    QTest::newRow("ascii padded") << 12 << "AB" << "41 42 00 00" << "\"AB\"" << "AB";
    // The input is cut to the four bytes of the field.
    QTest::newRow("password cut") << 13 << "secret" << "73 65 63 72" << "\"secr\"" << "secr";
    // Day, month and year minus 1900: 5, 3 and 124 (0x7C).
    QTest::newRow("hart date") << 14 << "2024-03-05" << "05 03 7C" << "2024-03-05" << "2024-03-05";
    QTest::newRow("date") << 15 << "1999-12-31" << "1F 0C 63" << "1999-12-31" << "1999-12-31";
    // Text that cannot be read as a date encodes as three zero bytes, and those decode as year
    // 1900, month 0, day 0.
    QTest::newRow("date unreadable") << 15 << "2024-03" << "00 00 00" << "1900-00-00" << "1900-00-00";
    // Raw hex bytes are taken as they stand. 0x40 is 64 counts, shown as 2 ms.
    QTest::newRow("time value as bytes") << 16 << "00 00 00 40" << "00 00 00 40" << "2 ms" << "2";
}

// Each value goes out through the write definition of the loaded DD and comes back through the
// read definition of the same DD.
void TestDdCommandsFromFiles::typedValues()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, numeric);

    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_typed);
    const HartCommandDefinition write = definitionOf(definitions, kWriteAll);
    // Every other text is empty, so the other fields encode their empty-text values around the one
    // under test.
    QStringList texts(kTypedCount);
    texts[index] = text;
    // The preset shows that a successful encode clears the error text.
    QString error = QStringLiteral("stale");
    const QByteArray payload = encodeDdRequestPayload(write.requestFields, texts, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const HartPayloadField &field = write.requestFields.at(index);
    QCOMPARE(hexBytes(payload.mid(field.byteOffset, field.byteLength)), bytes);

    // The two zero bytes stand for the status items ahead of the fields in the read response.
    const QList<DdDecodedField> decoded = decodeResponseFields(m_typed, kReadAll, QByteArray(2, '\0') + payload,
                                                               QStringLiteral("1/4"));
    QCOMPARE(decoded.size(), kTypedCount);
    const DdDecodedField &value = decoded.at(index);
    QCOMPARE(value.name, field.name);
    QCOMPARE(value.labelZh, QStringLiteral("类型 %1").arg(index));
    QCOMPARE(value.rawHex, bytes);
    QVERIFY(value.decoded);
    QCOMPARE(decodedFieldValueText(value), shown);
    QCOMPARE(value.numericText, numeric);
    // The type description must come from the same table that describes the write field's type.
    QCOMPARE(value.typeDescription, describeDdValueType(field.typeName));
}

void TestDdCommandsFromFiles::typedRefusals_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("integer") << 1 << "12abc" << "字段 int_16（INTEGER）的输入无法解析：12abc";
    QTest::newRow("unsigned negative") << 5 << "-1" << "字段 uint_24（UNSIGNED）的输入无法解析：-1";
    QTest::newRow("index hex") << 6 << "0xG" << "字段 index_16（INDEX）的输入无法解析：0xG";
    QTest::newRow("float comma") << 7 << "1,5" << "字段 float_value（FLOAT）的输入无法解析：1,5";
    QTest::newRow("double") << 8 << "abc" << "字段 double_value（DOUBLE）的输入无法解析：abc";
    QTest::newRow("enumeration") << 9 << "on" << "字段 mode（ENUMERATED）的输入无法解析：on";
    QTest::newRow("bit enumeration") << 10 << "1|4" << "字段 flags（BIT_ENUMERATED）的输入无法解析：1|4";
}

void TestDdCommandsFromFiles::typedRefusals()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, message);

    // This looks up the all-types write command in the typed catalogue.
    const HartCommandDefinition write = definitionOf(ddCommandDefinitions(m_typed), kWriteAll);
    QStringList texts(kTypedCount);
    texts[index] = text;
    // The last field also holds bad text, but the expected message names only the earlier field,
    // so the first refusal is the one reported.
    texts[kTypedCount - 1] = QStringLiteral("never examined");
    QString error;
    // Any refusal gives an empty payload, with no partial bytes.
    QVERIFY(encodeDdRequestPayload(write.requestFields, texts, &error).isEmpty());
    QCOMPARE(error, message);
}

void TestDdCommandsFromFiles::typedTruncatedResponses()
{
    // Every cut of a complete answer: a field is either read whole from inside the data or marked
    // as missing, never read past the end.
    const HartCommandDefinition write = definitionOf(ddCommandDefinitions(m_typed), kWriteAll);
    QString error;
    // An empty text list encodes every field from empty input, which gives the full 59-byte
    // request.
    const QByteArray payload = encodeDdRequestPayload(write.requestFields, {}, &error);
    QVERIFY(error.isEmpty());
    const QByteArray full = QByteArray(2, '\0') + payload;
    // Every prefix length from 0 to the full size is tried, including the status bytes alone.
    for (qsizetype size = 0; size <= full.size(); ++size) {
        const QByteArray data = full.left(size);
        const QList<DdDecodedField> fields = decodeResponseFields(m_typed, kReadAll, data, QString());
        // Fields are listed even when the data ends before them.
        QCOMPARE(fields.size(), kTypedCount);
        for (int i = 0; i < kTypedCount; ++i) {
            const HartPayloadField &field = write.requestFields.at(i);
            // A field counts as present only when its last byte, after the 2 status bytes, lies
            // within the cut.
            const bool inside = 2 + field.byteOffset + field.byteLength <= size;
            QCOMPARE(fields.at(i).valueText == QStringLiteral("(数据不足)"), !inside);
            QCOMPARE(fields.at(i).rawHex.isEmpty(), !inside);
        }
    }
}

void TestDdCommandsFromFiles::typedSharedBitLayout()
{
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_typed);
    const HartCommandDefinition write = definitionOf(definitions, kWriteBits);
    const HartCommandDefinition read = definitionOf(definitions, kReadBits);
    QCOMPARE(write.requestFields.size(), 2);
    // The 0x0F mask gives the low nibble shift 0. The 0xF0 mask gives the high nibble shift 4, at
    // the same byte offset 0.
    QCOMPARE(write.requestFields.at(0).bitMask, quint64(0x0F));
    QCOMPARE(write.requestFields.at(1).bitShift, 4);
    QCOMPARE(write.requestFields.at(1).byteOffset, 0);
    // The read template names the nibbles without masks; it takes over the write's packing.
    QCOMPARE(read.responseFields.size(), 2);
    // The unmasked read items take the masks and offsets from the write command with the same
    // items.
    QCOMPARE(read.responseFields.at(1).bitMask, quint64(0xF0));
    QCOMPARE(read.responseFields.at(1).byteOffset, 0);

    QString error;
    // Low 3, high 10: (10 << 4) | 3 = 0xA3.
    const QByteArray payload = encodeDdRequestPayload(write.requestFields, {"3", "10"}, &error);
    QCOMPARE(hexBytes(payload), QStringLiteral("A3"));
    // Both nibbles default to 0, which gives the single byte 00.
    QCOMPARE(hexBytes(write.defaultRequest), QStringLiteral("00"));
    // 16 does not fit the 0x0F mask, whose range is 0 to 15, so the encode is refused.
    QVERIFY(encodeDdRequestPayload(write.requestFields, {"16", "0"}, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("字段 low_nibble 值 16 超出位域范围 0~15"));

    const QList<DdDecodedField> fields = decodeResponseFields(m_typed, kReadBits, QByteArray(2, '\0') + payload,
                                                              QString());
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(0).numericText, QStringLiteral("3"));
    QCOMPARE(fields.at(1).numericText, QStringLiteral("10"));
    // rawHex shows the whole shared byte, not just the nibble.
    QCOMPARE(fields.at(1).rawHex, QStringLiteral("A3"));
    // The write's own answer carries the masks itself.
    QCOMPARE(decodeResponseFields(m_typed, kWriteBits, QByteArray(2, '\0') + payload, QString()).at(1).valueText,
             QStringLiteral("10 (0x0A)"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDdCommandsFromFiles)
#include "tst_ddcommandsfromfiles.moc"
