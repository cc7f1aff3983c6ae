/*
 * Checks ddCommandDefinitions, which turns a DD catalogue's command objects, templates, variables
 * and METHODs into HART command definitions, along with its helpers layoutPayloadFields and
 * applyCurveCoordinateLabels. Each test builds a small catalogue through CatalogBuilder, which
 * appends variables and paired templates and command objects via DdCatalogTestAccess, then reads
 * the definitions back in the order the command objects were appended. Data-driven tests cover the
 * send verdict, the packing of bit-masked fields into bytes and the default request payloads. The
 * rest cover titles, labels and cautions drawn from field labels and from METHODs that send the
 * commands.
 */
#include "hart/dd/ddcommanddefinitions.h"
#include "hart/hartbytes.h"
#include "tests/hart/dd/ddtestcatalog.h"

#include <QtTest>

// Lets QTest carry the quint64 mask lists of layout_data as a column type.
Q_DECLARE_METATYPE(QList<quint64>)

class TestDdCommandDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void emptyCatalogue();
    void definitionMembers();
    void sendVerdict_data();
    void sendVerdict();
    void layout_data();
    void layout();
    void defaultRequests_data();
    void defaultRequests();
    void readSharesWriteBitLayout();
    void methodSemanticsGiveTitleAndCaution();
    void valveCurveRelabelsFields();
    void methodTextsFromMenusAndFirstSemantics();
    void curveCoordinateLabels();
    void titleFromFieldLabels();
};

namespace {

// A hand-built catalogue: variables and command objects of one source with their templates.
struct CatalogBuilder
{
    // Starts from the catalogue holding response_code and device_status under ids 1 and 2.
    DdCatalog catalog = ddTestCatalog();

    // Returns a reference to the appended record so a test can set defaults, labels or enum
    // values; the reference is only good until the next append, since the list may reallocate.
    DdObject &variable(quint32 id, const QString &name, const QString &type, int size)
    {
        DdCatalogTestAccess::objects(catalog).append(ddTestVariable(id, name, type, size));
        return DdCatalogTestAccess::objects(catalog).last();
    }

    // Appends the template first and then the command object with the same id and number; the mask
    // lists line up by position with the request and response id lists.
    DdObject &command(quint32 id, const QString &name, int number, const QString &access,
                      const QList<quint32> &request = {}, const QList<quint32> &response = {},
                      const QList<qint64> &requestMasks = {}, const QList<qint64> &responseMasks = {})
    {
        DdCommand command = ddTestTemplate(id, number, request, response);
        command.requestItemMasks = requestMasks;
        command.responseItemMasks = responseMasks;
        DdCatalogTestAccess::commands(catalog).append(command);
        DdCatalogTestAccess::objects(catalog).append(ddTestCommandObject(id, name, number, access));
        return DdCatalogTestAccess::objects(catalog).last();
    }

    // Gives a default-constructed definition unless exactly one came out, so an extra or missing
    // definition makes the first compare fail instead of indexing out of range.
    HartCommandDefinition only() const
    {
        const QList<HartCommandDefinition> definitions = ddCommandDefinitions(catalog);
        return definitions.size() == 1 ? definitions.first() : HartCommandDefinition();
    }
};

// Only mask and byte length are set; layout() also fills bitShift before laying the fields out.
HartPayloadField layoutField(quint64 mask, int length)
{
    HartPayloadField field;
    field.bitMask = mask;
    field.byteLength = length;
    return field;
}

} // namespace

void TestDdCommandDefinitions::emptyCatalogue()
{
    QVERIFY(ddCommandDefinitions(DdCatalog()).isEmpty());
    // Variables alone give no definitions.
    CatalogBuilder builder;
    builder.variable(10, QStringLiteral("pv"), QStringLiteral("FLOAT"), 4);
    QVERIFY(ddCommandDefinitions(builder.catalog).isEmpty());
    // Both helpers must accept a null field list; the test only needs these calls to return.
    layoutPayloadFields(nullptr);
    applyCurveCoordinateLabels(nullptr, DdCommandSemantics{QStringLiteral("t"), QStringLiteral("user_defined_method"), {}});
}

void TestDdCommandDefinitions::definitionMembers()
{
    CatalogBuilder builder;
    builder.variable(10, QStringLiteral("pv_damping"), QStringLiteral("FLOAT"), 4);
    // Item id 0x5000 is 20480 in decimal, which is how it appears in the definition id after the
    // source.
    DdObject &object = builder.command(0x5000, QStringLiteral("write_pv_damping"), 34, QStringLiteral("write"), {10}, {1, 2, 10});
    object.note = QStringLiteral("HART STD command");
    object.requestItems = QStringLiteral("pv_damping");
    object.responseItems = QStringLiteral("response_code, device_status, pv_damping");

    const HartCommandDefinition definition = builder.only();
    QCOMPARE(definition.id, QStringLiteral("dd:01/03:20480:write_pv_damping"));
    QCOMPARE(definition.ddName, QStringLiteral("write_pv_damping"));
    QCOMPARE(definition.title, QStringLiteral("写入主变量阻尼"));
    QCOMPARE(definition.sourceLabel, QStringLiteral("标准命令号"));
    QVERIFY(definition.titleInferred);
    QCOMPARE(definition.commandClass, QStringLiteral("DD Standard"));
    QCOMPARE(definition.kind, QStringLiteral("write"));
    QCOMPARE(definition.origin, 1);
    QCOMPARE(definition.commandNumber, 34);
    QCOMPARE(definition.ddItemId, 0x5000u);
    QCOMPARE(definition.ddRevision, QStringLiteral("01/03"));
    QCOMPARE(definition.ddRequestNames, QStringLiteral("pv_damping"));
    QCOMPARE(definition.ddResponseNames, QStringLiteral("response_code, device_status, pv_damping"));
    QCOMPARE(definition.requestFields.size(), 1);
    QCOMPARE(definition.responseFields.size(), 1); // status items left out
    QCOMPARE(definition.requestFields.first().byteOffset, 0);
    QVERIFY(definition.sendable);
    // A write is sendable but not pollable; titleFromFieldLabels shows a read with response fields
    // being pollable.
    QVERIFY(!definition.pollable);
    QCOMPARE(definition.description, QStringLiteral("来自 DD 模板解析的命令对象，可生成 HART CMD 34。"));
    QCOMPARE(definition.payloadHint, QStringLiteral("请求结构共 4 字节，已按字段默认值预填：pv_damping"));
    // A 4-byte FLOAT with no default is prefilled as four zero bytes, and the hint counts those 4
    // bytes.
    QCOMPARE(hexBytes(definition.defaultRequest), QStringLiteral("00 00 00 00"));

    // A vendor command whose DD name is its title; an empty access kind reads as an action.
    CatalogBuilder vendor;
    vendor.command(0x5001, QStringLiteral("驱动测试"), 140, QString());
    const HartCommandDefinition action = vendor.only();
    QCOMPARE(action.title, QStringLiteral("驱动测试"));
    QVERIFY(!action.titleInferred);
    QCOMPARE(action.sourceLabel, QStringLiteral("DD 原文"));
    QCOMPARE(action.commandClass, QStringLiteral("DD Vendor"));
    QCOMPARE(action.kind, QStringLiteral("Action"));
    QVERIFY(!action.pollable);
}

void TestDdCommandDefinitions::sendVerdict_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<int>("templateNumber");
    QTest::addColumn<int>("inferredNumber");
    QTest::addColumn<QString>("parseStatus");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("sendable");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("hint");

    const QString parsed = QStringLiteral("fm8 template parsed");
    const QString guessed = QStringLiteral("命令号仅由 DD 名称推测，用于浏览检索，未启用发送。");
    const QString noRequest = QStringLiteral("无已知请求变量；可直接发送空载荷。");
    // A parsed read with no request variables is sendable, and its hint says an empty payload can
    // be sent.
    QTest::newRow("parsed read") << "read" << 130 << -1 << parsed << true << 130 << true << "DD 模板已解析"
                                 << "来自 DD 模板解析的命令对象，可生成 HART CMD 130。" << noRequest;
    // A status that starts with the parsed text but carries a suffix still counts as parsed.
    QTest::newRow("delegated template") << "read" << 130 << -1 << "fm8 template parsed (delegate chain)" << true
                                        << 130 << true << "DD 模板已解析"
                                        << "来自 DD 模板解析的命令对象，可生成 HART CMD 130。" << noRequest;
    // Without the DdCommand record the object's own number and status still make it sendable, but
    // sendVerdict expects no response fields then.
    QTest::newRow("no command record") << "read" << 131 << -1 << parsed << false << 131 << true << "DD 模板已解析"
                                       << "来自 DD 模板解析的命令对象，可生成 HART CMD 131。" << noRequest;
    // Access "Write" is a write despite its case; with no request items the command is refused
    // even though parsed, and its description falls back to the name-guess text.
    QTest::newRow("write without request") << "Write" << 132 << -1 << parsed << true << 132 << false
                                           << "写命令请求结构未解析，不可发送" << guessed
                                           << "写命令请求结构未解析，已禁止发送。";
    // Only a name-inferred number: 48 is reported but sending stays off.
    QTest::newRow("name only") << "read" << -1 << 48 << QString() << false << 48 << false << "仅名称推测，不可发送"
                               << guessed << noRequest;
    // With no number at all the definition reports -1 and a description asking for more template
    // parsing.
    QTest::newRow("no number") << "action" << -1 << -1 << QString() << false << -1 << false
                               << "模板未解析，不可发送"
                               << "来自 DD 的命令对象，暂未解析出 HART CMD，需要继续解析模板。" << noRequest;
    // Any status other than the parsed one blocks sending, even with a template and a number.
    QTest::newRow("partial template") << "read" << 133 << -1 << "fm8 partial" << true << 133 << false
                                      << "模板未解析，不可发送" << guessed << noRequest;
    // The upper-case FM8 status does not match, so the verdict falls back to the name-inferred
    // number although the template also says 134.
    QTest::newRow("status case matters") << "read" << 134 << 134 << "FM8 template parsed" << true << 134 << false
                                         << "仅名称推测，不可发送" << guessed << noRequest;
}

void TestDdCommandDefinitions::sendVerdict()
{
    QFETCH(QString, access);
    QFETCH(int, templateNumber);
    QFETCH(int, inferredNumber);
    QFETCH(QString, parseStatus);
    QFETCH(bool, withTemplate);
    QFETCH(int, number);
    QFETCH(bool, sendable);
    QFETCH(QString, status);
    QFETCH(QString, description);
    QFETCH(QString, hint);

    CatalogBuilder builder;
    builder.variable(10, QStringLiteral("value"), QStringLiteral("UNSIGNED"), 1);
    // No request items, responses {1, 2, 10}: the two status items are dropped, leaving one
    // response field when the template is present.
    DdObject &object = builder.command(0x5000, QStringLiteral("cmd"), templateNumber, access, {}, {1, 2, 10});
    object.inferredCommandNumber = inferredNumber;
    object.commandParseStatus = parseStatus;
    // Removes the only template, leaving the command object on its own.
    if (!withTemplate)
        DdCatalogTestAccess::commands(builder.catalog).clear();

    const HartCommandDefinition definition = builder.only();
    QCOMPARE(definition.commandNumber, number);
    QCOMPARE(definition.sendable, sendable);
    QCOMPARE(definition.sendStatus, status);
    QCOMPARE(definition.description, description);
    QCOMPARE(definition.payloadHint, hint);
    QCOMPARE(definition.responseFields.size(), withTemplate ? 1 : 0);
    QVERIFY(definition.requestFields.isEmpty());
    QVERIFY(definition.defaultRequest.isEmpty());
}

void TestDdCommandDefinitions::layout_data()
{
    QTest::addColumn<QList<quint64>>("masks");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("shifts");

    // 0x0F | 0xF0 = 0xFF, so both sit in byte 0, the second shifted by 4.
    QTest::newRow("nibbles share a byte") << QList<quint64>{0x0F, 0xF0} << QList<int>{1, 1} << QList<int>{0, 0}
                                          << QList<int>{0, 4};
    // 0x01 and 0x02 are disjoint but cover only 0x03 of the byte, so the second moves to byte 1.
    QTest::newRow("low bits never fill a byte") << QList<quint64>{0x01, 0x02} << QList<int>{1, 1}
                                                << QList<int>{0, 1} << QList<int>{0, 1};
    // A full 0xFF mask takes byte 0 alone, and the unmasked 4-byte field starts at byte 1.
    QTest::newRow("full mask alone") << QList<quint64>{0xFF, 0} << QList<int>{1, 4} << QList<int>{0, 1}
                                     << QList<int>{0, 0};
    // 0x01 overlaps 0x03 and starts byte 1; 0x01 | 0xFE = 0xFF, so 0xFE joins it in byte 1 with
    // shift 1.
    QTest::newRow("overlap restarts") << QList<quint64>{0x03, 0x01, 0xFE} << QList<int>{1, 1, 1}
                                      << QList<int>{0, 1, 1} << QList<int>{0, 0, 1};
    // 0x03 | 0x3C | 0xC0 = 0xFF fills byte 0, so the float starts at byte 1.
    QTest::newRow("three parts then a float") << QList<quint64>{0x03, 0x3C, 0xC0, 0} << QList<int>{1, 1, 1, 4}
                                              << QList<int>{0, 0, 0, 1} << QList<int>{0, 2, 6, 0};
    // The unmasked middle field takes byte 1, so 0x0F and 0xF0 never meet and 0xF0 lands in byte
    // 2.
    QTest::newRow("group broken by a whole byte") << QList<quint64>{0x0F, 0, 0xF0} << QList<int>{1, 1, 1}
                                                  << QList<int>{0, 1, 2} << QList<int>{0, 0, 4};
    // The 2-byte masked field keeps its shift of 8 and occupies bytes 0 and 1 like a whole field.
    QTest::newRow("masked field of two bytes is a whole field") << QList<quint64>{0x0F00, 0} << QList<int>{2, 1}
                                                                << QList<int>{0, 2} << QList<int>{8, 0};
    // Lengths 0 and -3 each take one byte, so the 2-byte field starts at offset 2.
    QTest::newRow("unknown lengths take one byte") << QList<quint64>{0, 0, 0} << QList<int>{0, -3, 2}
                                                   << QList<int>{0, 1, 2} << QList<int>{0, 0, 0};
}

void TestDdCommandDefinitions::layout()
{
    QFETCH(QList<quint64>, masks);
    QFETCH(QList<int>, lengths);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, shifts);

    QList<HartPayloadField> fields;
    for (qsizetype i = 0; i < masks.size(); ++i) {
        HartPayloadField field = layoutField(masks.at(i), lengths.at(i));
        // The shift starts as the mask's lowest set bit, e.g. 4 for 0xF0; every expected shift in
        // layout_data equals this starting value.
        field.bitShift = masks.at(i) ? std::countr_zero(masks.at(i)) : 0;
        fields.append(field);
    }
    layoutPayloadFields(&fields);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields.at(i).byteOffset, offsets.at(i));
        QCOMPARE(fields.at(i).bitShift, shifts.at(i));
    }
}

void TestDdCommandDefinitions::defaultRequests_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<bool>("overflowingBitDefault");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("hint");

    const QString names = QStringLiteral("a, b");
    // 2.5 as a big-endian IEEE float is 40 20 00 00, followed by b's enum value 3.
    QTest::newRow("write encodes defaults") << "write" << QList<int>{4, 1} << false << "40 20 00 00 03"
                                            << "请求结构共 5 字节，已按字段默认值预填：a, b";
    // Access is compared without case, and actions also get a prefilled request.
    QTest::newRow("action too") << "ACTION" << QList<int>{4, 1} << false << "40 20 00 00 03"
                                << "请求结构共 5 字节，已按字段默认值预填：a, b";
    // A read gets no default request, yet the hint still counts the bytes.
    QTest::newRow("read gets none") << "read" << QList<int>{4, 1} << false << ""
                                    << "请求结构共 5 字节，已按字段默认值预填：a, b";
    // b of length 0 adds nothing to the 4-byte total, and no request is built.
    QTest::newRow("unknown length") << "write" << QList<int>{4, 0} << false << ""
                                    << "请求结构共 4 字节，已按字段默认值预填：a, b";
    // 254 + 1 = 255 bytes is still built; defaultRequests checks b's 3 in the last byte.
    QTest::newRow("255 bytes") << "write" << QList<int>{254, 1} << false << "full"
                               << "请求结构共 255 字节，已按字段默认值预填：a, b";
    // 255 + 1 = 256 bytes gives no request, though the hint still states the size.
    QTest::newRow("256 bytes") << "write" << QList<int>{255, 1} << false << ""
                               << "请求结构共 256 字节，已按字段默认值预填：a, b";
    // b becomes a one-bit field with default 3, which does not fit, so every byte is zero, a's 2.5
    // included.
    QTest::newRow("refused defaults give zeros") << "write" << QList<int>{4, 1} << true << "00 00 00 00 00"
                                                 << "请求结构共 5 字节，已按字段默认值预填：a, b";
}

void TestDdCommandDefinitions::defaultRequests()
{
    QFETCH(QString, access);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, overflowingBitDefault);
    QFETCH(QString, request);
    QFETCH(QString, hint);

    CatalogBuilder builder;
    // A 4-byte a is a FLOAT; any other length makes it an ASCII field of that length.
    DdObject &a = builder.variable(10, QStringLiteral("a"), lengths.at(0) == 4 ? QStringLiteral("FLOAT")
                                                                                : QStringLiteral("ASCII"),
                                   lengths.at(0));
    a.hasDefault = true;
    a.defaultValue = 2.5;
    DdObject &b = builder.variable(11, QStringLiteral("b"), QStringLiteral("ENUMERATED"), lengths.at(1));
    b.enumValues = {{3, QStringLiteral("three"), QStringLiteral("Three"), QString()}};
    if (overflowingBitDefault) {
        // Default 3 does not fit the one-bit field: the encoder refuses, zeros are sent instead.
        b.enumValues.clear();
        b.hasDefault = true;
        b.defaultValue = 3;
    }
    // b's mask is 0x01 only in the overflow row; otherwise both masks are 0 and the fields are
    // whole.
    DdObject &object = builder.command(0x5000, QStringLiteral("cmd"), 130, access, {10, 11}, {},
                                       {0, overflowingBitDefault ? 0x01 : 0});
    // The hint quotes this text after its colon.
    object.requestItems = QStringLiteral("a, b");

    const HartCommandDefinition definition = builder.only();
    QCOMPARE(definition.payloadHint, hint);
    // The 255-byte case is checked by size and last byte instead of a long hex string.
    if (request == QLatin1String("full")) {
        QCOMPARE(definition.defaultRequest.size(), 255);
        QCOMPARE(quint8(definition.defaultRequest.at(254)), quint8(3));
    } else {
        QCOMPARE(hexBytes(definition.defaultRequest), request);
    }
}

void TestDdCommandDefinitions::readSharesWriteBitLayout()
{
    CatalogBuilder builder;
    // A write of another DD revision comes first and must not lend its layout.
    const QString otherSource = QStringLiteral("01/04");
    DdCatalogTestAccess::objects(builder.catalog)
        << ddTestVariable(10, QStringLiteral("mode_low"), QStringLiteral("ENUMERATED"), 1, otherSource)
        << ddTestVariable(11, QStringLiteral("mode_high"), QStringLiteral("ENUMERATED"), 1, otherSource)
        << ddTestCommandObject(0x5000, QStringLiteral("write_modes_old"), 141, QStringLiteral("write"), otherSource);
    // These masks would fill a byte together; the expected 0x03/0x30 layout below shows this
    // other-revision template is not used.
    DdCommand old = ddTestTemplate(0x5000, 141, {10, 11}, {}, otherSource);
    old.requestItemMasks = {0x0F, 0xF0};
    DdCatalogTestAccess::commands(builder.catalog).append(old);

    // The read's items 12 and 13 differ only in case from the write's 10 and 11, so the shared
    // layout is found by names compared without case.
    builder.variable(10, QStringLiteral("Mode_Low"), QStringLiteral("ENUMERATED"), 1);
    builder.variable(11, QStringLiteral("mode_high"), QStringLiteral("ENUMERATED"), 1);
    builder.variable(12, QStringLiteral("MODE_LOW"), QStringLiteral("ENUMERATED"), 1);
    builder.variable(13, QStringLiteral("Mode_High"), QStringLiteral("ENUMERATED"), 1);
    // The first matching write has no masks and is passed over; the second gives the layout.
    builder.command(0x5001, QStringLiteral("write_modes_plain"), 140, QStringLiteral("write"), {10, 11});
    builder.command(0x5002, QStringLiteral("write_modes"), 141, QStringLiteral("WRITE"), {10, 11}, {}, {0x03, 0x30});
    builder.command(0x5003, QStringLiteral("read_modes"), 142, QStringLiteral("read"), {}, {1, 2, 12, 13});

    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(builder.catalog);
    // Definitions of both revisions come back in append order, putting the read last.
    QCOMPARE(definitions.size(), 4);
    const HartCommandDefinition &read = definitions.at(3);
    QCOMPARE(read.responseFields.size(), 2);
    QCOMPARE(read.responseFields.at(0).bitMask, quint64(0x03));
    QCOMPARE(read.responseFields.at(0).byteOffset, 0);
    QCOMPARE(read.responseFields.at(1).bitMask, quint64(0x30));
    QCOMPARE(read.responseFields.at(1).bitShift, 4);
    QCOMPARE(read.responseFields.at(1).byteOffset, 1); // 0x03 and 0x30 do not fill a byte

    // Without a write of the same names the read keeps its own layout.
    CatalogBuilder alone;
    alone.variable(10, QStringLiteral("mode_low"), QStringLiteral("ENUMERATED"), 1);
    alone.variable(12, QStringLiteral("other"), QStringLiteral("ENUMERATED"), 1);
    alone.command(0x5002, QStringLiteral("write_other"), 141, QStringLiteral("write"), {12}, {}, {0x03});
    alone.command(0x5003, QStringLiteral("read_mode"), 142, QStringLiteral("read"), {}, {10});
    // Index 1 is the read, after write_other.
    const HartCommandDefinition unchanged = ddCommandDefinitions(alone.catalog).at(1);
    QCOMPARE(unchanged.responseFields.first().bitMask, quint64(0));
    QCOMPARE(unchanged.responseFields.first().byteOffset, 0);
}

void TestDdCommandDefinitions::methodSemanticsGiveTitleAndCaution()
{
    CatalogBuilder builder;
    builder.command(0x5001, QStringLiteral("vendor_a"), 150, QStringLiteral("action"));
    builder.command(0x5002, QStringLiteral("vendor_b"), 151, QStringLiteral("Action"));
    builder.command(0x5003, QStringLiteral("read_state"), 152, QStringLiteral("read"));
    DdMethod method;
    method.name = QStringLiteral("autosetup_method");
    // The source is written differently from the commands' 01/03, yet the expected titles show its
    // commands still take this METHOD's semantics.
    method.source = QStringLiteral("0001/0003");
    // Command 150 appears twice and 152 is a read; each action's description still names the
    // METHOD once.
    method.commandsSent = {152, 150, 150, 151};
    DdCatalogTestAccess::methods(builder.catalog).append(method);

    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(builder.catalog);
    const QString caution =
        QStringLiteral("会驱动阀门完成自动整定，执行前应确保人员和工艺安全，并将仪表置于离线/停止服务模式。");
    for (int i : {0, 1}) {
        const HartCommandDefinition &definition = definitions.at(i);
        QCOMPARE(definition.title, QStringLiteral("执行自动设置"));
        QCOMPARE(definition.sourceLabel, QStringLiteral("DD METHOD autosetup_method"));
        // Template sentence, METHOD reference and caution are joined with single spaces.
        QCOMPARE(definition.description,
                 QStringLiteral("来自 DD 模板解析的命令对象，可生成 HART CMD %1。 语义依据：DD METHOD autosetup_method。 %2")
                     .arg(150 + i)
                     .arg(caution));
    }
    // The read command the METHOD also sends is not an action and keeps its own title.
    QVERIFY(!definitions.at(2).description.contains(caution));
    QCOMPARE(definitions.at(2).title, QStringLiteral("读取厂商参数"));
}

void TestDdCommandDefinitions::valveCurveRelabelsFields()
{
    CatalogBuilder builder;
    QList<quint32> ids;
    // Five FLOAT points with ids 21 to 25 serve as the write's request and the read's response.
    for (quint32 point = 1; point <= 5; ++point) {
        builder.variable(20 + point, QStringLiteral("curve_in%1").arg(point), QStringLiteral("FLOAT"), 4);
        ids.append(20 + point);
    }
    builder.variable(30, QStringLiteral("curve_select"), QStringLiteral("ENUMERATED"), 1);
    builder.command(0x5001, QStringLiteral("write_curve_in"), 160, QStringLiteral("write"), ids);
    builder.command(0x5002, QStringLiteral("read_curve_in"), 161, QStringLiteral("read"), {}, ids);
    DdMethod method;
    method.name = QStringLiteral("user_defined_method");
    method.labelEn = QStringLiteral("User Defined Valve Characterization");
    method.source = kTestSource;
    method.commandsSent = {160, 161};
    DdCatalogTestAccess::methods(builder.catalog).append(method);

    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(builder.catalog);
    const HartCommandDefinition &write = definitions.at(0);
    // The range IN1–IN5 follows the five point numbers in the field names.
    QCOMPARE(write.title, QStringLiteral("写入自定义阀门特性曲线输入坐标 IN1–IN5"));
    QCOMPARE(write.sourceLabel, QStringLiteral("DD METHOD user_defined_method / valve_characterization；点组 1–5"));
    QVERIFY(write.description.endsWith(
        QStringLiteral("会改变阀门的用户自定义响应曲线；仅在特性形式选择 User defined 时生效。")));
    // Index 2 is curve_in3, relabelled with its point number 3.
    QCOMPARE(write.requestFields.at(2).labelZh, QStringLiteral("曲线输入坐标 IN3"));
    const HartCommandDefinition &read = definitions.at(1);
    QCOMPARE(read.title, QStringLiteral("读取自定义阀门特性曲线输入坐标 IN1–IN5"));
    QCOMPARE(read.responseFields.at(4).labelZh, QStringLiteral("曲线输入坐标 IN5"));
}

void TestDdCommandDefinitions::methodTextsFromMenusAndFirstSemantics()
{
    CatalogBuilder builder;
    builder.variable(21, QStringLiteral("point_out1"), QStringLiteral("FLOAT"), 4);
    builder.variable(22, QStringLiteral("point_out2"), QStringLiteral("FLOAT"), 4);
    builder.command(0x5001, QStringLiteral("vendor_curve"), 160, QStringLiteral("read"), {}, {1, 2, 21, 22});
    builder.command(0x5002, QStringLiteral("vendor_action"), 161, QStringLiteral("action"));
    // The curve words come only from the menus the METHOD stands in.
    DdMethod curve;
    curve.name = QStringLiteral("curve_method");
    curve.source = kTestSource;
    // The expected reference reads user_defined_method / valve_characterization although the
    // METHOD is named curve_method, so it is built from these menu names.
    curve.menuNames = {QStringLiteral("user_defined_menu"), QStringLiteral("valve_characterization_menu")};
    curve.commandsSent = {160, 160};
    // Two METHODs name the same action: the first one's title is used.
    DdMethod first;
    first.name = QStringLiteral("first_method");
    first.labelEn = QStringLiteral("Zero Trim");
    first.source = kTestSource;
    first.commandsSent = {161};
    // A copy of first, so it sends 161 too and has the same source.
    DdMethod second = first;
    second.name = QStringLiteral("second_method");
    second.labelEn = QStringLiteral("Span Trim");
    DdCatalogTestAccess::methods(builder.catalog) << curve << first << second;

    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(builder.catalog);
    // point_out1 and point_out2 give the range OUT1–OUT2.
    QCOMPARE(definitions.at(0).title, QStringLiteral("读取自定义阀门特性曲线输出坐标 OUT1–OUT2"));
    QCOMPARE(definitions.at(0).responseFields.at(1).labelZh, QStringLiteral("曲线输出坐标 OUT2"));
    QVERIFY(definitions.at(0).description.endsWith(
        QStringLiteral(" 语义依据：DD METHOD user_defined_method / valve_characterization；点组 1–2。")));
    // The verb is joined to the first METHOD's English label with no space between.
    QCOMPARE(definitions.at(1).title, QStringLiteral("执行Zero Trim"));
    QCOMPARE(definitions.at(1).sourceLabel, QStringLiteral("DD METHOD first_method"));
}

void TestDdCommandDefinitions::curveCoordinateLabels()
{
    // Three bare fields: a plain curve_in3, a capitalised Out12, and curve_input3, which already
    // has a label.
    QList<HartPayloadField> fields(3);
    fields[0].name = QStringLiteral("curve_in3");
    fields[1].name = QStringLiteral("Out12");
    fields[2].name = QStringLiteral("curve_input3");
    fields[2].labelZh = QStringLiteral("原标签");

    // Copy used to show that semantics not matching the curve METHOD leave labels untouched.
    QList<HartPayloadField> untouched = fields;
    applyCurveCoordinateLabels(&untouched, DdCommandSemantics{QStringLiteral("t"), QStringLiteral("DD METHOD x"), {}});
    QVERIFY(untouched.at(0).labelZh.isEmpty());
    applyCurveCoordinateLabels(&untouched, DdCommandSemantics{QString(), QStringLiteral("user_defined_method"), {}});
    QVERIFY(untouched.at(0).labelZh.isEmpty());

    applyCurveCoordinateLabels(&fields, DdCommandSemantics{QStringLiteral("t"),
                                                           QStringLiteral("DD METHOD user_defined_method / x"), {}});
    QCOMPARE(fields.at(0).labelZh, QStringLiteral("曲线输入坐标 IN3"));
    // Out12 is matched without case and keeps its number 12.
    QCOMPARE(fields.at(1).labelZh, QStringLiteral("曲线输出坐标 OUT12"));
    // curve_input3 keeps its own label.
    QCOMPARE(fields.at(2).labelZh, QStringLiteral("原标签"));
}

void TestDdCommandDefinitions::titleFromFieldLabels()
{
    CatalogBuilder builder;
    DdObject &damping = builder.variable(10, QStringLiteral("pv_damping"), QStringLiteral("FLOAT"), 4);
    // A field's labelZh is used in the title; pv_units, having none, appears title-cased as Pv
    // Units.
    damping.labelZh = QStringLiteral("阻尼时间");
    // spare1 appears nowhere in the expected title.
    builder.variable(11, QStringLiteral("spare1"), QStringLiteral("UNSIGNED"), 1);
    builder.variable(12, QStringLiteral("pv_units"), QStringLiteral("ENUMERATED"), 1);
    DdObject &object = builder.command(0x5001, QStringLiteral("vendor_damping"), 170, QStringLiteral("read"),
                                       {}, {1, 2, 10, 11, 12});
    // The object's English label is not what the title is built from; the field labels are.
    object.labelEn = QStringLiteral("Damping");

    const HartCommandDefinition definition = builder.only();
    QCOMPARE(definition.title, QStringLiteral("读取阻尼时间、Pv Units"));
    QCOMPARE(definition.sourceLabel, QStringLiteral("DD 字段标签"));
    QVERIFY(definition.pollable);
}

// No GUI is needed, so the tests run under a core application.
QTEST_GUILESS_MAIN(TestDdCommandDefinitions)
#include "tst_ddcommanddefinitions.moc"
