// The free helpers of the DD workspace: command merging and matching, classification, DD revision
// binding and the field texts.
#include "tests/dd/ddcatalogtestaccess.h"
#include "workspace/ddcommandcategory.h"
#include "workspace/ddcommandlist.h"
#include "workspace/ddrequestfieldtext.h"
#include "workspace/ddrevisionbinding.h"
#include "workspace/requestframepreview.h"

#include "hart/hartrequestframe.h"

#include <QHeaderView>
#include <QTableWidget>

#include <QtTest>

// Lets QList<HartCommandDefinition> serve as a data column in mergeKeepsOnePerCommand_data.
Q_DECLARE_METATYPE(HartCommandDefinition)

namespace {

// The title falls back to the id. withRequestFields adds one request field of byte length 1, which
// is what the merge rules below compare.
HartCommandDefinition command(const QString &id, int number, bool sendable, const QString &title = QString(),
                              bool withRequestFields = false)
{
    HartCommandDefinition definition;
    definition.id = id;
    definition.commandNumber = number;
    definition.sendable = sendable;
    definition.title = title.isEmpty() ? id : title;
    if (withRequestFields) {
        HartPayloadField field;
        field.name = QStringLiteral("value");
        field.byteLength = 1;
        definition.requestFields.append(field);
    }
    return definition;
}

QStringList ids(const QList<HartCommandDefinition> &definitions)
{
    QStringList result;
    for (const HartCommandDefinition &definition : definitions)
        result.append(definition.id);
    return result;
}

// Defaults match onlineIdentity's manufacturer and device type, so only the revisions, the two
// header bytes and the magic flag vary between headers.
DdFileHeader header(quint8 deviceRevision, quint8 ddRevision, quint8 byte23 = 0, quint8 byte24 = 0, bool magic = true,
                    quint32 manufacturer = 0x6042, quint32 deviceType = 0xE2A7)
{
    DdFileHeader h;
    h.manufacturerId = manufacturer;
    h.deviceType = deviceType;
    h.deviceRevision = deviceRevision;
    h.ddRevision = ddRevision;
    h.headerByte23 = byte23;
    h.headerByte24 = byte24;
    h.magicOk = magic;
    return h;
}

// A valid identity in which only the device revision varies, for matching against header().
HartOnlineDeviceIdentity onlineIdentity(quint8 deviceRevision)
{
    HartOnlineDeviceIdentity identity;
    identity.valid = true;
    identity.manufacturerKnown = true;
    identity.hasManufacturerIdField = true;
    identity.manufacturerId = 0x6042;
    identity.expandedDeviceType = 0xE2A7;
    identity.deviceRevision = deviceRevision;
    identity.deviceId = 0x0C1D2E;
    identity.longAddress = QByteArray::fromHex("A2A70C1D2E");
    return identity;
}

} // namespace

class TestDdCommandHelpers : public QObject
{
    Q_OBJECT

private slots:
    // The kind is matched without regard to case; an empty or unknown kind falls back to "操作".
    void directionText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("read") << "Read" << "读取";
        QTest::newRow("write upper") << "WRITE" << "写入";
        QTest::newRow("action") << "Action" << "操作";
        QTest::newRow("empty") << "" << "操作";
    }
    void directionText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QCOMPARE(commandDirectionText(kind), text);
    }

    // Definitions with one command number collapse to one entry. A sendable one beats a
    // browse-only one. At equal sendability, one with request fields beats one without. Otherwise
    // the first one stays.
    void mergeKeepsOnePerCommand_data()
    {
        QTest::addColumn<QList<HartCommandDefinition>>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sendable replaces browse-only")
            << QList<HartCommandDefinition>{command("a", 48, false), command("b", 48, true)} << QStringList{"b"};
        QTest::newRow("request fields replace none at equal sendability")
            << QList<HartCommandDefinition>{command("a", 48, true), command("b", 48, true, {}, true)}
            << QStringList{"b"};
        QTest::newRow("first stays among equals")
            << QList<HartCommandDefinition>{command("a", 48, true, {}, true), command("b", 48, true, {}, true)}
            << QStringList{"a"};
        // The sort puts sendable entries first, then orders by number with -1 before 1, then by
        // title. That gives n2 ("A") and n1 ("B") before z (1) and y (9), and the browse-only x
        // last.
        QTest::newRow("sorted sendable first, then number, then title")
            << QList<HartCommandDefinition>{command("x", 3, false), command("y", 9, true), command("z", 1, true),
                                            command("n1", -1, true, "B"), command("n2", -1, true, "A")}
            << QStringList{"n2", "n1", "z", "y", "x"};
        // Without a number, entries with the same id merge, and the first one stays even when a
        // later one has request fields.
        QTest::newRow("no number keyed by id; fields do not replace")
            << QList<HartCommandDefinition>{command("v", -1, true), command("v", -1, true, "other", true)}
            << QStringList{"v"};
    }
    void mergeKeepsOnePerCommand()
    {
        QFETCH(QList<HartCommandDefinition>, input);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(mergeCommandDefinitions(input)), expected);
    }

    // A variable counts as mentioned when it equals a whole token of ddRequestNames, ignoring
    // case, or a response field name in any case. Commas, slashes and bars separate tokens, and a
    // longer name that only starts with it does not count.
    void mentionsVariable_data()
    {
        QTest::addColumn<QString>("requestNames");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("mentions");
        QTest::newRow("whole token other case") << "upper_range, LOWER_RANGE" << "" << "lower_range" << true;
        QTest::newRow("prefix of a token") << "upper_range_value, x" << "" << "upper_range" << false;
        QTest::newRow("field name any case") << "" << "Upper_Range" << "upper_range" << true;
        QTest::newRow("slash and bar separate") << "a/b|damping" << "" << "damping" << true;
        QTest::newRow("not there") << "a, b" << "" << "c" << false;
    }
    void mentionsVariable()
    {
        QFETCH(QString, requestNames);
        QFETCH(QString, fieldName);
        QFETCH(QString, variable);
        QFETCH(bool, mentions);
        HartCommandDefinition definition = command("c", 35, true);
        definition.ddRequestNames = requestNames;
        if (!fieldName.isEmpty()) {
            HartPayloadField field;
            field.name = fieldName;
            definition.responseFields.append(field);
        }
        QCOMPARE(commandMentionsVariable(variable, definition), mentions);
    }

    // The rows trace the rules. Vendor command 48 is sorted like a standard one; vendor 49 goes
    // under 厂商功能 with its DD revision as subgroup. A missing number also goes under 厂商功能. Writes
    // split on "range" in the title. Titles with "trim", "reset" or "status" win over the number.
    // Actions go under 设备服务. Command 3, or "PV" anywhere in a title, gives 过程变量.
    void category_data()
    {
        QTest::addColumn<QString>("commandClass");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("subgroup");
        QTest::newRow("vendor 48 is not vendor") << "DD Vendor" << "Read" << 48 << "info" << "" << "在线参数" << "设备信息";
        QTest::newRow("vendor 49") << "DD Vendor" << "Read" << 49 << "info" << "03/01" << "厂商功能" << "03/01";
        QTest::newRow("no number") << "DD Standard" << "Read" << -1 << "info" << "" << "厂商功能" << "设备专用命令";
        QTest::newRow("write range") << "DD Standard" << "Write" << 35 << "Write RANGE values" << "" << "设备设置"
                                     << "量程与输出";
        QTest::newRow("write other") << "DD Standard" << "write" << 44 << "units" << "" << "设备设置" << "基本组态";
        QTest::newRow("read trim") << "DD Standard" << "Read" << 140 << "read TRIM point" << "" << "诊断与服务"
                                   << "校准与微调";
        QTest::newRow("reset before number") << "DD Standard" << "Read" << 9 << "reset flags" << "" << "诊断与服务"
                                             << "设备服务";
        QTest::newRow("action") << "DD Standard" << "Action" << 42 << "device" << "" << "诊断与服务" << "设备服务";
        QTest::newRow("cmd 3 without words") << "DD Standard" << "Read" << 3 << "read" << "" << "在线参数" << "过程变量";
        QTest::newRow("pv substring") << "DD Standard" << "Read" << 130 << "Read PV info" << "" << "在线参数"
                                      << "过程变量";
        QTest::newRow("status") << "DD Standard" << "Read" << 48 << "read status" << "" << "诊断与服务" << "设备状态";
    }
    void category()
    {
        QFETCH(QString, commandClass);
        QFETCH(QString, kind);
        QFETCH(int, number);
        QFETCH(QString, title);
        QFETCH(QString, revision);
        QFETCH(QString, group);
        QFETCH(QString, subgroup);
        HartCommandDefinition definition = command("c", number, true, title);
        definition.commandClass = commandClass;
        definition.kind = kind;
        definition.ddRevision = revision;
        const DdCommandCategory result = commandCategory(definition);
        QCOMPARE(result.group, group);
        QCOMPARE(result.subgroup, subgroup);
    }

    void revisionKeyAndIdentity()
    {
        // Both revisions are written as two lowercase hex digits: 5 and 10 give "05/0a".
        QCOMPARE(ddRevisionKey(header(5, 10)), QStringLiteral("05/0a"));
        const DdDeviceIdentity known = ddIdentityFromHeader(header(5, 10, 7, 8));
        QVERIFY(known.known);
        QCOMPARE(known.label, QStringLiteral("05/0a"));
        QCOMPARE(known.headerByte23, quint8(7));
        // An identity is known only when the header magic checks. Then the label is the revision
        // key and the header bytes are carried over; otherwise the label stays empty.
        const DdDeviceIdentity unknown = ddIdentityFromHeader(header(5, 10, 0, 0, false));
        QVERIFY(!unknown.known);
        QVERIFY(unknown.label.isEmpty());
    }

    // The key "0003/0002" matches revision 3/2, so leading zeros in the key are accepted. Among
    // the four 3/2 headers, the one with the largest header bytes 23 and 24 wins, and of the two
    // equal ones the first is taken.
    void headerForRevision()
    {
        DdCatalog catalog;
        DdCatalogTestAccess::fileHeaders(catalog) = {header(3, 1, 2, 0), header(3, 2, 1, 0), header(3, 2, 4, 1),
                                                     header(3, 2, 4, 1), header(3, 2, 4, 0), header(3, 3, 9, 9, false)};
        DdCatalogTestAccess::fileHeaders(catalog)[3].fileName = QStringLiteral("second-equal");
        DdCatalogTestAccess::fileHeaders(catalog)[2].fileName = QStringLiteral("first-equal");
        const DdFileHeader chosen = ddFileHeaderForRevision(catalog, QStringLiteral("0003/0002"));
        QVERIFY(chosen.magicOk);
        QCOMPARE(chosen.fileName, QStringLiteral("first-equal"));
        // 03/03 exists only with a failed magic check, so it counts as absent, like 07/01.
        QVERIFY(!ddFileHeaderForRevision(catalog, QStringLiteral("03/03")).magicOk);
        QVERIFY(!ddFileHeaderForRevision(catalog, QStringLiteral("07/01")).magicOk);
        // A blank key does not fail; it yields a header whose magic checks, here one of revision
        // 3/2.
        const DdFileHeader primary = ddFileHeaderForRevision(catalog, QStringLiteral("  "));
        QVERIFY(primary.magicOk);
        QCOMPARE(primary.ddRevision, quint8(2));
    }

    // Device revision 3 matches the headers 3/1, 3/4 and 3/2; 3/9 is skipped for its failed magic
    // check. The newest valid DD revision, 04, is bound. No header has device revision 5, and an
    // invalid identity binds nothing.
    void bindingPrefersNewestDdRevision()
    {
        DdCatalog catalog;
        DdCatalogTestAccess::fileHeaders(catalog) = {header(3, 1), header(3, 4), header(2, 9), header(3, 2),
                                                     header(3, 9, 0, 0, false)};
        const DdDeviceIdentity bound = boundDdIdentity(catalog, onlineIdentity(3));
        QVERIFY(bound.known);
        QCOMPARE(bound.label, QStringLiteral("03/04"));
        QVERIFY(!boundDdIdentity(catalog, onlineIdentity(5)).known);
        QVERIFY(!boundDdIdentity(catalog, HartOnlineDeviceIdentity()).known);
    }

    // The type name is matched without regard to case. Float and double show the bounds as "min ~
    // max", with "?" for a missing one and the unit after. Without bounds they show "0.0" plus the
    // unit. Other types ignore bounds and unit.
    void fieldHint_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hasMin");
        QTest::addColumn<bool>("hasMax");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("hint");
        QTest::newRow("float only max") << "FLOAT" << false << true << "" << "? ~ 100";
        QTest::newRow("float unit no bounds") << "float" << false << false << "mA" << "0.0 mA";
        QTest::newRow("double both with unit") << "DOUBLE" << true << true << "kPa" << "-5 ~ 100 kPa";
        QTest::newRow("enum") << "BIT_ENUMERATED" << false << false << "" << "0 或 0x00";
        QTest::newRow("packed") << "PACKED_ASCII" << false << false << "" << "大写/数字（小写会自动转大写）";
        QTest::newRow("ascii") << "ASCII" << false << false << "" << "文本";
        QTest::newRow("other") << "UNSIGNED" << true << true << "" << "0";
    }
    void fieldHint()
    {
        QFETCH(QString, type);
        QFETCH(bool, hasMin);
        QFETCH(bool, hasMax);
        QFETCH(QString, unit);
        QFETCH(QString, hint);
        HartPayloadField field;
        field.typeName = type;
        field.hasMin = hasMin;
        field.minValue = -5;
        field.hasMax = hasMax;
        field.maxValue = 100;
        field.unitsText = unit;
        QCOMPARE(requestFieldHint(field), hint);
    }

    // True only for a non-empty list in which every field has a byte length. A default field has
    // none, so one such field makes the whole list unstructured.
    void structuredFields()
    {
        HartPayloadField one;
        one.byteLength = 1;
        HartPayloadField unknown;
        QVERIFY(!hasStructuredRequestFields({}));
        QVERIFY(hasStructuredRequestFields({one, one}));
        QVERIFY(!hasStructuredRequestFields({one, unknown}));
    }

    // Groups are joined by "；". Mask 0x30 with shift 4 reads "bit5:4" followed by the option
    // texts. A one-bit mask 0x08 reads "bit3". A group with no mask covers the whole value, "整值".
    void packingText()
    {
        DdBitField wide;
        wide.name = QStringLiteral("loop_mode");
        wide.mask = 0x30;
        wide.shift = 4;
        wide.options = {0, 1};
        wide.optionTexts = {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}};
        DdBitField single;
        single.name = QStringLiteral("alarm");
        single.mask = 0x08;
        single.shift = 3;
        DdBitField whole;
        whole.name = QStringLiteral("raw");
        const QString text = fieldPackingText({wide, single, whole});
        const QStringList parts = text.split(QStringLiteral("；"));
        QCOMPARE(parts.size(), 3);
        QVERIFY2(parts[0].contains(QStringLiteral(" bit5:4 {")), qPrintable(parts[0]));
        QVERIFY2(parts[1].endsWith(QStringLiteral(" bit3")), qPrintable(parts[1]));
        QVERIFY2(parts[2].endsWith(QStringLiteral(" 整值")), qPrintable(parts[2]));
        QVERIFY(fieldPackingText({}).isEmpty());
    }

    // The preview shows its texts in upper case, so "0x82" appears as "0X82". The last row is the
    // frame's own last byte in hex.
    void framePreview_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("values");
        HartDeviceProfile profile;
        profile.longAddress = QByteArray::fromHex("A2A70C1D2E");
        const QByteArray cmd3 = buildHartRequestFrame(profile, 3, {}, nullptr).bytes;
        const QByteArray cmd512 = buildHartRequestFrame(profile, 512, QByteArray::fromHex("01"), nullptr).bytes;
        QTest::newRow("cmd 3 long") << 3 << cmd3 << QString()
                                    << QStringList{"FF ×5", "0X82", "A2 A7 0C 1D 2E", "0X03 (CMD 3)", "0", "无",
                                                   QStringLiteral("0X%1").arg(quint8(cmd3.back()), 2, 16, QLatin1Char('0')).toUpper()};
        // Command 512 goes out as command 31 with three data bytes: 0x0200 (512) in two bytes,
        // then the 0x01 payload.
        QTest::newRow("cmd 512 goes as 31") << 512 << cmd512 << QString()
                                            << QStringList{"FF ×5", "0X82", "A2 A7 0C 1D 2E", "0X1F (CMD 31)", "3",
                                                           "02 00 01",
                                                           QStringLiteral("0X%1").arg(quint8(cmd512.back()), 2, 16, QLatin1Char('0')).toUpper()};
        // A non-empty error replaces the whole preview with one row holding the error. Bytes that
        // do not parse as a frame are shown raw in one row, and an empty frame shows "无".
        QTest::newRow("error wins") << 3 << cmd3 << "载荷无效" << QStringList{"载荷无效"};
        QTest::newRow("no frame") << 3 << QByteArray::fromHex("0102") << QString() << QStringList{"01 02"};
        QTest::newRow("empty") << 3 << QByteArray() << QString() << QStringList{"无"};
    }
    void framePreview()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, error);
        QFETCH(QStringList, values);
        QTableWidget table;
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.setRowCount(3);
        // The table starts with three rows, so the preview must set its own row count, to one row
        // or to the full breakdown.
        showRequestFramePreview(&table, frame, error);
        QStringList shown;
        // The table height must equal the sum of the row heights plus 6, so the table fits its
        // rows exactly.
        int height = 6;
        for (int row = 0; row < table.rowCount(); ++row) {
            shown.append(table.item(row, 1)->text());
            // Label cells are enabled only, neither selectable nor editable.
            QCOMPARE(table.item(row, 0)->flags(), Qt::ItemIsEnabled);
            height += table.rowHeight(row);
        }
        QCOMPARE(shown, values);
        QCOMPARE(table.height(), height);
        if (values.size() == 1)
            QCOMPARE(table.item(0, 0)->text(), error.isEmpty() ? QStringLiteral("原始帧") : QStringLiteral("预览"));
        else
            QCOMPARE(table.item(2, 0)->text(), QStringLiteral("地址"));
        // The call with no table must simply return.
        showRequestFramePreview(nullptr, frame, error);
    }

    void commandList()
    {
        // A method that sends nothing gives an empty string. Otherwise the numbers keep their
        // order and repeats, joined by ", ".
        DdMethod method;
        QCOMPARE(formatCommandList(method), QString());
        method.commandsSent = {130, 3, 130};
        QCOMPARE(formatCommandList(method), QStringLiteral("130, 3, 130"));
    }
};

QTEST_MAIN(TestDdCommandHelpers)
#include "tst_ddcommandhelpers.moc"
