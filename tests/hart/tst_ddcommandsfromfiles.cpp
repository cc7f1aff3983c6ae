/*
 * Builds the command model from a catalogue read from one generated binary DD file and checks its
 * four commands end to end. initTestCase writes the test device's file as set/0103.fm8 in a
 * temporary directory and points VELMORIX_DD_CACHE_ROOT there. It then loads the set folder into
 * m_catalog, which every later slot reads; cleanupTestCase removes the variable. definitions
 * inspects each definition, encodeAndDecode sends request text and response bytes through the
 * encoder and decoder, and identity reads the header and the identity texts.
 */
#include "dd/ddcatalog.h"
#include "hart/ddcommanddefinitions.h"
#include "hart/dddeviceidentitytext.h"
#include "hart/ddrequestencoder.h"
#include "hart/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartcommontables.h"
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

private:
    // Holds both the written DD file and the cache folder; QTemporaryDir removes them when it is
    // destroyed.
    QTemporaryDir m_work;
    // Loaded once in initTestCase and only read by the other slots.
    DdCatalog m_catalog;
};

void TestDdCommandsFromFiles::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Set before the catalogue loads, so a cache placed under this variable lands in the temporary
    // directory.
    qputenv("VELMORIX_DD_CACHE_ROOT", m_work.filePath(QStringLiteral("cache")).toUtf8());
    const DdTestDevice device;
    QVERIFY(device.writer.writeTo(m_work.filePath(QStringLiteral("set/0103.fm8"))));
    QString error;
    QVERIFY2(m_catalog.load(m_work.filePath(QStringLiteral("set")), &error), qPrintable(error));
}

void TestDdCommandsFromFiles::cleanupTestCase()
{
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

void TestDdCommandsFromFiles::definitions()
{
    const QList<DdObject> objects = m_catalog.commandObjects();
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_catalog);
    QCOMPARE(definitions.size(), 4);
    QCOMPARE(objects.size(), 4);

    // Commands alternate read and write, so odd indexes are writes. For example, index 1 is
    // write_cmd_1, command 129, with one request field, and it is not pollable.
    const QStringList names = {"read_cmd_0", "write_cmd_1", "read_cmd_2", "write_cmd_3"};
    const QStringList titles = {"读取变量 0", "写入变量 1", "读取变量 2", "写入变量 3"};
    for (int i = 0; i < 4; ++i) {
        const HartCommandDefinition &definition = definitions.at(i);
        const bool write = i % 2 == 1;
        QCOMPARE(definition.ddName, names.at(i));
        // The id joins the revisions 01/03, the catalogue item id and the DD name.
        QCOMPARE(definition.id, QStringLiteral("dd:01/03:%1:%2").arg(objects.at(i).itemId).arg(names.at(i)));
        QCOMPARE(definition.commandNumber, 128 + i);
        QCOMPARE(definition.origin, 1);
        QCOMPARE(definition.kind, write ? QStringLiteral("write") : QStringLiteral("read"));
        QCOMPARE(definition.pollable, !write);
        QCOMPARE(definition.title, titles.at(i));
        QCOMPARE(definition.sourceLabel, QStringLiteral("DD 字段标签"));
        QVERIFY(definition.sendable);
        QCOMPARE(definition.sendStatus, QStringLiteral("DD 模板已解析"));
        QCOMPARE(definition.requestFields.size(), write ? 1 : 0);
        // The status items of the template resolve to nothing and are left out.
        QCOMPARE(definition.responseFields.size(), 1);
        QCOMPARE(definition.responseFields.first().bitMask, quint64(0x7F));
        QCOMPARE(definition.responseFields.first().byteOffset, 0);
    }

    const HartPayloadField pv = definitions.at(1).requestFields.first();
    QCOMPARE(pv.name, QStringLiteral("var_1"));
    QCOMPARE(pv.typeName, QStringLiteral("FLOAT"));
    QCOMPARE(pv.byteLength, 4);
    QCOMPARE(pv.unitsText, QStringLiteral("bar"));
    QCOMPARE(pv.labelZh, QStringLiteral("变量 1"));
    QVERIFY(definitions.at(1).payloadHint.startsWith(QStringLiteral("请求结构共 4 字节，已按字段默认值预填：")));
    // The single FLOAT request field prefills the request with four zero bytes.
    QCOMPARE(hexBytes(definitions.at(1).defaultRequest), QStringLiteral("00 00 00 00"));

    const HartPayloadField tag = definitions.at(3).requestFields.first();
    QCOMPARE(tag.typeName, QStringLiteral("PACKED_ASCII"));
    // The PACKED_ASCII default fills the field's whole byte length. The read command, which has no
    // request fields, gets an empty request.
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
    // 1.5 encodes as the IEEE 754 single 0x3FC00000, most significant byte first.
    QCOMPARE(hexBytes(encodeDdRequestPayload(definitions.at(1).requestFields, {QStringLiteral("1.5")}, &error)),
             QStringLiteral("3F C0 00 00"));
    // Input that cannot be parsed gives an empty payload and an error naming the field and its
    // type.
    QVERIFY(encodeDdRequestPayload(definitions.at(1).requestFields, {QStringLiteral("x")}, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("字段 var_1（FLOAT）的输入无法解析：x"));

    // The response template masks the enumeration with 0x7F.
    const QList<DdDecodedField> fields =
        decodeResponseFields(m_catalog, 130, QByteArray::fromHex("000081"), QString());
    // The two leading response bytes come before field offset 0, so var_2 reads 0x81, and 0x81 &
    // 0x7F = 1.
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.first().name, QStringLiteral("var_2"));
    QCOMPARE(fields.first().rawHex, QStringLiteral("81"));
    QCOMPARE(fields.first().numericText, QStringLiteral("1"));
    QCOMPARE(fields.first().valueText, QStringLiteral("Option 2 on (1, 0x01)"));
    // Only two bytes leaves var_2 without data. The key 1/3 matches the catalogue's 01/03 after
    // canonical padding.
    QCOMPARE(decodeResponseFields(m_catalog, 130, QByteArray::fromHex("0000"), QStringLiteral("1/3")).first().valueText,
             QStringLiteral("(数据不足)"));
    // A key for DD revision 4 does not match this catalogue, so nothing is decoded.
    QVERIFY(decodeResponseFields(m_catalog, 130, QByteArray::fromHex("000081"), QStringLiteral("01/04")).isEmpty());
}

void TestDdCommandsFromFiles::identity()
{
    const DdFileHeader header = primaryDdFileHeader(m_catalog);
    QVERIFY(header.magicOk);
    QCOMPARE(header.deviceRevision, quint8(1));
    QCOMPARE(header.ddRevision, quint8(3));
    // Manufacturer 0x3A and device type 0x1234 come from the generated file's header.
    QCOMPARE(formatDeviceIdentityShort(m_catalog), QStringLiteral("%1 · 设备 0x1234").arg(manufacturerName(0x3A)));
    QCOMPARE(formatDeviceIdentitySummary(m_catalog),
             QStringLiteral("厂商：%1 · 设备：%2 · Device Rev 1 · DD Rev 3")
                 .arg(manufacturerText(0x3A), deviceTypeText(0x3A, 0x1234)));
}

QTEST_GUILESS_MAIN(TestDdCommandsFromFiles)
#include "tst_ddcommandsfromfiles.moc"
