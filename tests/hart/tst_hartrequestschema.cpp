/*
 * Checks the request forms that builtinRequestFieldSchema describes for each HART command. That
 * covers which fields a command asks for and in what order, and each field's label, kind, default
 * text, hint, bounds, count limit and choice options. Most slots pass a default HartDeviceProfile.
 * pollingAddressClamped and counterHint change the polling address and counter to show how profile
 * values shape defaults and hints. fieldOrder also ties builtinCommandHasRequestFields to whether
 * a schema is empty. The last slot checks the defaults left by makeRealRequestField,
 * makeUnitRequestField and makeCodeListRequestField.
 */
#include "hart/hartdeviceprofile.h"
#include "hart/hartpayloadencoder.h"
#include "hart/hartrequestschema.h"

#include <QDate>
#include <QtTest>

using Kind = HartRequestFieldKind;
// Registers the enum so it can be a QTest column type and be read back by QFETCH in everyField.
Q_DECLARE_METATYPE(HartRequestFieldKind)

class TestHartRequestSchema : public QObject
{
    Q_OBJECT

private:
    // Collects field keys in schema order, so a whole form's order can be checked in one
    // comparison.
    static QStringList keys(const QList<HartRequestFieldSpec> &schema)
    {
        QStringList list;
        for (const HartRequestFieldSpec &field : schema)
            list.append(field.key);
        return list;
    }

    // A default profile with only the polling address and counter changed. A counter of -1 stands
    // for one not yet read.
    static HartDeviceProfile profileWith(int pollingAddress, int counter)
    {
        HartDeviceProfile profile;
        profile.pollingAddress = pollingAddress;
        profile.configurationChangeCounter = counter;
        return profile;
    }

private slots:
    // The "none" rows cover commands with no form. These include fixed-size commands, 48, numbers
    // with no rule, -1 and extended 1024, and all must yield an empty field list.
    void fieldOrder_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("6") << 6 << QStringList{"polling_address", "loop_current_mode"};
        QTest::newRow("9") << 9 << QStringList{"device_variables"};
        QTest::newRow("11") << 11 << QStringList{"tag"};
        QTest::newRow("17") << 17 << QStringList{"message"};
        QTest::newRow("18") << 18 << QStringList{"tag", "descriptor", "date"};
        QTest::newRow("19") << 19 << QStringList{"final_assembly_number"};
        QTest::newRow("21") << 21 << QStringList{"long_tag"};
        QTest::newRow("22") << 22 << QStringList{"long_tag"};
        QTest::newRow("33") << 33 << QStringList{"device_variables"};
        QTest::newRow("34") << 34 << QStringList{"damping_seconds"};
        QTest::newRow("35") << 35 << QStringList{"unit_code", "upper_range", "lower_range"};
        QTest::newRow("38") << 38 << QStringList{"configuration_change_counter"};
        QTest::newRow("40") << 40 << QStringList{"fixed_current"};
        QTest::newRow("44") << 44 << QStringList{"unit_code"};
        QTest::newRow("45") << 45 << QStringList{"measured_current"};
        QTest::newRow("46") << 46 << QStringList{"measured_current"};
        QTest::newRow("47") << 47 << QStringList{"transfer_function"};
        QTest::newRow("81") << 81 << QStringList{"device_variable"};
        QTest::newRow("82") << 82 << QStringList{"device_variable", "trim_point", "unit_code", "trim_value"};
        QTest::newRow("105") << 105 << QStringList{"burst_message"};
        QTest::newRow("108") << 108 << QStringList{"burst_command", "burst_message"};
        QTest::newRow("109") << 109 << QStringList{"burst_control", "burst_message"};
        for (const int command : {0, 1, 2, 3, 7, 8, 12, 13, 14, 15, 16, 20, 43, 48, 50, 4, 31, 130, -1, 1024})
            QTest::addRow("none %d", command) << command << QStringList();
    }

    // Uses the default profile, so field order cannot depend on profile values.
    void fieldOrder()
    {
        QFETCH(int, command);
        QFETCH(QStringList, keys);
        QCOMPARE(this->keys(builtinRequestFieldSchema(command, HartDeviceProfile())), keys);
        // The encoder takes exactly the commands that have a form.
        QCOMPARE(builtinCommandHasRequestFields(command), !keys.isEmpty());
    }

    // Every field of every form with the default profile (polling address 0, counter unknown).
    void everyField_data()
    {
        // minimum, maximum and maxCount are 0 where a field has no such bound. options holds only
        // the number of choices; choiceOptions checks their texts.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("options");
        const QString unitHint = QStringLiteral("从 HART Common Table 2 选择工程单位");
        const QString engineering = QStringLiteral("按所选单位输入工程值");
        const QString analog = QStringLiteral("电流模式单位 mA；电压模式单位 V DC");
        const QString variable = QStringLiteral("设备定义的变量码（十进制）");
        const QString message = QStringLiteral("十进制消息号");
        // The trailing arguments default to 0, so each row spells out only the bounds its field
        // has. Row names join command and key, for example "82 trim_point".
        const auto row = [](int command, int index, const char *key, const QString &label, Kind kind, const QString &initial,
                            const QString &hint, qint64 minimum = 0, qint64 maximum = 0, int maxCount = 0, int options = 0) {
            QTest::addRow("%d %s", command, key) << command << index << QString::fromLatin1(key) << label << kind << initial
                                                 << hint << minimum << maximum << maxCount << options;
        };
        row(6, 0, "polling_address", "轮询地址", Kind::Integer, "0", "十进制 0-63", 0, 63);
        row(6, 1, "loop_current_mode", "回路电流模式", Kind::Choice, "1", "Common Table 16", 0, 0, 0, 2);
        row(9, 0, "device_variables", "设备变量码", Kind::CodeList, "246, 247, 248, 249", "输入 1-8 个十进制码，用逗号或空格分隔", 0, 255, 8);
        row(11, 0, "tag", "短 Tag", Kind::Text, "", "最多 8 个 HART Packed ASCII 字符", 0, 0, 8);
        row(17, 0, "message", "Message", Kind::Text, "", "最多 32 个 HART Packed ASCII 字符", 0, 0, 32);
        row(18, 0, "tag", "短 Tag", Kind::Text, "", "最多 8 个 HART Packed ASCII 字符", 0, 0, 8);
        row(18, 1, "descriptor", "描述符", Kind::Text, "", "最多 16 个 HART Packed ASCII 字符", 0, 0, 16);
        // The expected date default is today's date in the same yyyy-MM-dd format, computed when
        // the test runs.
        row(18, 2, "date", "日期", Kind::Date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            "格式 YYYY-MM-DD，可表示 1900-2155 年");
        row(19, 0, "final_assembly_number", "最终装配号", Kind::Integer, "0", "十进制 0-16777215", 0, 16777215);
        row(21, 0, "long_tag", "Long Tag", Kind::Text, "", "最多 32 个 ISO Latin-1 字符", 0, 0, 32);
        row(22, 0, "long_tag", "Long Tag", Kind::Text, "", "最多 32 个 ISO Latin-1 字符", 0, 0, 32);
        row(33, 0, "device_variables", "设备变量码", Kind::CodeList, "246, 247, 248, 249", "输入 1-4 个十进制码，用逗号或空格分隔", 0, 255, 4);
        row(34, 0, "damping_seconds", "PV 阻尼", Kind::Real, "1.0", "工程值，单位 s");
        row(35, 0, "unit_code", "PV 量程单位", Kind::UnitCode, "", unitHint);
        row(35, 1, "upper_range", "量程上限 URV", Kind::Real, "", engineering);
        row(35, 2, "lower_range", "量程下限 LRV", Kind::Real, "", engineering);
        // With the default profile the counter is unread, so the default text is empty and the
        // hint is the generic one; counterHint covers a known counter.
        row(38, 0, "configuration_change_counter", "组态变更计数器", Kind::Integer, "",
            "可留空；读取 CMD 0 后会自动使用设备计数器", 0, 65535);
        row(40, 0, "fixed_current", "固定模拟输出", Kind::Real, "0.0", "电流模式单位 mA；电压模式单位 V DC；0 表示退出固定模式");
        row(44, 0, "unit_code", "PV 单位", Kind::UnitCode, "", unitHint);
        row(45, 0, "measured_current", "外部实测模拟输出", Kind::Real, "4.0", analog);
        row(46, 0, "measured_current", "外部实测模拟输出", Kind::Real, "20.0", analog);
        row(47, 0, "transfer_function", "PV 传递函数", Kind::Choice, "0", "Common Table 3", 0, 0, 0, 36);
        row(81, 0, "device_variable", "设备变量码", Kind::Integer, "0", variable, 0, 255);
        row(82, 0, "device_variable", "设备变量码", Kind::Integer, "0", variable, 0, 255);
        row(82, 1, "trim_point", "校正点", Kind::Choice, "1", "Common Table 22", 0, 0, 0, 2);
        row(82, 2, "unit_code", "校正单位", Kind::UnitCode, "", unitHint);
        row(82, 3, "trim_value", "当前施加值", Kind::Real, "", engineering);
        row(105, 0, "burst_message", "Burst 消息号", Kind::Integer, "0", message, 0, 255);
        row(108, 0, "burst_command", "Burst 命令号", Kind::Integer, "1", "16 位十进制命令号", 0, 65535);
        row(108, 1, "burst_message", "Burst 消息号", Kind::Integer, "0", message, 0, 255);
        row(109, 0, "burst_control", "Burst 控制", Kind::Choice, "0", "Common Table 9", 0, 0, 0, 5);
        row(109, 1, "burst_message", "Burst 消息号", Kind::Integer, "0", message, 0, 255);
    }

    // Checks the index against the schema size first, so a missing field fails as a test failure
    // rather than in at().
    void everyField()
    {
        QFETCH(int, command);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, label);
        QFETCH(Kind, kind);
        QFETCH(QString, initial);
        QFETCH(QString, hint);
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(int, maxCount);
        QFETCH(int, options);
        const QList<HartRequestFieldSpec> schema = builtinRequestFieldSchema(command, HartDeviceProfile());
        // A form with fewer fields than the row's index fails here, before any field is read.
        QVERIFY(index < schema.size());
        const HartRequestFieldSpec &field = schema.at(index);
        QCOMPARE(field.key, key);
        QCOMPARE(field.label, label);
        QCOMPARE(field.kind, kind);
        QCOMPARE(field.defaultText, initial);
        QCOMPARE(field.hint, hint);
        QCOMPARE(field.minimum, minimum);
        QCOMPARE(field.maximum, maximum);
        QCOMPARE(field.maxCount, maxCount);
        QCOMPARE(field.options.size(), options);
        // The kinds are numbered for the form.
        QCOMPARE(int(field.kind), int(kind));
    }

    // Renders each option as "code=text", so both the codes and their wording are pinned in one
    // comparison.
    void choiceOptions()
    {
        const HartDeviceProfile profile;
        const auto texts = [](const HartRequestFieldSpec &field) {
            QStringList list;
            for (const HartRequestFieldOption &option : field.options)
                list.append(QStringLiteral("%1=%2").arg(option.code).arg(option.text));
            return list;
        };
        QCOMPARE(texts(builtinRequestFieldSchema(6, profile).at(1)), (QStringList{"0=禁用", "1=启用"}));
        QCOMPARE(texts(builtinRequestFieldSchema(82, profile).at(1)), (QStringList{"1=低点", "2=高点"}));
        QCOMPARE(texts(builtinRequestFieldSchema(109, profile).at(0)),
                 (QStringList{"0=关闭", "1=仅 Token-Passing 链路启用", "2=仅 TDMA 链路启用", "3=TDMA 与 Token-Passing 链路启用",
                              "4=HART-IP 连接启用"}));
        // Pins the enum's numbers at both ends (Integer 0, UnitCode 6), because the form relies on
        // them.
        QCOMPARE(int(Kind::Integer), 0);
        QCOMPARE(int(Kind::UnitCode), 6);
    }

    // Profile polling addresses outside 0..63 must clamp into the CMD 6 default: 70 gives "63" and
    // -1 gives "0".
    void pollingAddressClamped_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("above") << 70 << "63";
        QTest::newRow("negative") << -1 << "0";
        QTest::newRow("inside") << 12 << "12";
    }

    // Only the default text follows the profile; the 0..63 bounds and the two-option loop-current
    // choice, defaulting to 1, stay fixed.
    void pollingAddressClamped()
    {
        QFETCH(int, address);
        QFETCH(QString, text);
        const QList<HartRequestFieldSpec> schema = builtinRequestFieldSchema(6, profileWith(address, -1));
        QCOMPARE(schema.at(0).defaultText, text);
        QCOMPARE(schema.at(0).kind, Kind::Integer);
        QCOMPARE(schema.at(0).minimum, 0);
        QCOMPARE(schema.at(0).maximum, 63);
        QCOMPARE(schema.at(1).kind, Kind::Choice);
        QCOMPARE(schema.at(1).defaultText, QStringLiteral("1"));
        QCOMPARE(schema.at(1).options.size(), 2);
        QCOMPARE(schema.at(1).options.at(0).text, QStringLiteral("禁用"));
    }

    // An unread counter (-1) gets the generic hint, and a read value of 17 is named in the hint.
    // The default text stays empty in both cases, so a blank field means the builder fills in the
    // counter.
    void counterHint()
    {
        HartRequestFieldSpec unknown = builtinRequestFieldSchema(38, profileWith(0, -1)).first();
        QCOMPARE(unknown.hint, QStringLiteral("可留空；读取 CMD 0 后会自动使用设备计数器"));
        QVERIFY(unknown.defaultText.isEmpty());
        QVERIFY(unknown.optional);
        QCOMPARE(unknown.maximum, 65535);
        HartRequestFieldSpec known = builtinRequestFieldSchema(38, profileWith(0, 17)).first();
        QCOMPARE(known.hint, QStringLiteral("留空自动使用最近 CMD 0 读取值 17"));
        QVERIFY(known.defaultText.isEmpty());
        // No other field of any form is optional.
        for (int command = 0; command < 256; ++command) {
            for (const HartRequestFieldSpec &field : builtinRequestFieldSchema(command, HartDeviceProfile()))
                QCOMPARE(field.optional, field.key == QStringLiteral("configuration_change_counter"));
        }
    }

    // Spot checks across forms. CMD 9 and CMD 33 share label and default but allow 8 and 4 codes.
    // A UnitCode field carries no options of its own.
    void fieldDetails()
    {
        const HartDeviceProfile profile;
        const QList<HartRequestFieldSpec> tagDate = builtinRequestFieldSchema(18, profile);
        QCOMPARE(tagDate.at(0).maxCount, 8);
        QCOMPARE(tagDate.at(0).hint, QStringLiteral("最多 8 个 HART Packed ASCII 字符"));
        QCOMPARE(tagDate.at(1).maxCount, 16);
        QCOMPARE(tagDate.at(2).kind, Kind::Date);
        QCOMPARE(tagDate.at(2).defaultText, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(tagDate.at(2).hint, QStringLiteral("格式 YYYY-MM-DD，可表示 1900-2155 年"));

        const HartRequestFieldSpec nine = builtinRequestFieldSchema(9, profile).first();
        const HartRequestFieldSpec thirtyThree = builtinRequestFieldSchema(33, profile).first();
        QCOMPARE(nine.label, thirtyThree.label);
        QCOMPARE(nine.defaultText, QStringLiteral("246, 247, 248, 249"));
        QCOMPARE(thirtyThree.defaultText, nine.defaultText);
        QCOMPARE(nine.maxCount, 8);
        QCOMPARE(thirtyThree.maxCount, 4);
        QCOMPARE(nine.hint, QStringLiteral("输入 1-8 个十进制码，用逗号或空格分隔"));
        QCOMPARE(thirtyThree.hint, QStringLiteral("输入 1-4 个十进制码，用逗号或空格分隔"));
        QCOMPARE(nine.maximum, 255);

        const HartRequestFieldSpec unit = builtinRequestFieldSchema(44, profile).first();
        QCOMPARE(unit.kind, Kind::UnitCode);
        QCOMPARE(unit.hint, QStringLiteral("从 HART Common Table 2 选择工程单位"));
        QVERIFY(unit.options.isEmpty());
        QCOMPARE(builtinRequestFieldSchema(21, profile).first().hint, QStringLiteral("最多 32 个 ISO Latin-1 字符"));
        QCOMPARE(builtinRequestFieldSchema(45, profile).first().defaultText, QStringLiteral("4.0"));
        QCOMPARE(builtinRequestFieldSchema(46, profile).first().defaultText, QStringLiteral("20.0"));
        QCOMPARE(builtinRequestFieldSchema(19, profile).first().maximum, 16777215);
        QCOMPARE(builtinRequestFieldSchema(108, profile).first().maximum, 65535);
        QCOMPARE(builtinRequestFieldSchema(109, profile).first().options.last().text, QStringLiteral("HART-IP 连接启用"));
        QCOMPARE(builtinRequestFieldSchema(82, profile).at(1).options.size(), 2);
    }

    // The transfer-function choice must list exactly these 36 codes, in this ascending order.
    // Index 4 is code 4, and the last entry is code 233.
    void transferFunctionChoices()
    {
        const HartRequestFieldSpec field = builtinRequestFieldSchema(47, HartDeviceProfile()).first();
        QCOMPARE(field.options.size(), 36);
        QList<int> codes;
        for (const HartRequestFieldOption &option : field.options)
            codes.append(option.code);
        QCOMPARE(codes, (QList<int>{0,   1,   2,   3,   4,   5,   6,   10,  11,  12,  15,  16,
                                    17,  30,  31,  32,  34,  37,  40,  41,  42,  43,  44,  45,
                                    100, 101, 102, 103, 104, 105, 106, 107, 230, 231, 232, 233}));
        QCOMPARE(field.options.at(4).text, QStringLiteral("特殊曲线（仅旧设备兼容，不建议使用）"));
        QCOMPARE(field.options.last().text, QStringLiteral("平方根五次方 + 特殊曲线（仅旧设备兼容）"));
    }

    // Fields from these helpers keep unused bounds at 0 and optional false. The code-list helper
    // fixes the range to 0..255 and takes maxCount from its argument, here 3.
    void makersKeepDefaults()
    {
        const HartRequestFieldSpec real = makeRealRequestField("k", "l", "1", "h");
        QCOMPARE(real.kind, Kind::Real);
        QCOMPARE(real.minimum, 0);
        QCOMPARE(real.maximum, 0);
        QCOMPARE(real.maxCount, 0);
        QVERIFY(!real.optional);
        const HartRequestFieldSpec unit = makeUnitRequestField("k", "l");
        QVERIFY(unit.defaultText.isEmpty());
        const HartRequestFieldSpec codes = makeCodeListRequestField("k", "l", 3, "1");
        QCOMPARE(codes.minimum, 0);
        QCOMPARE(codes.maximum, 255);
        QCOMPARE(codes.maxCount, 3);
    }
};

// Runs without a GUI application. The moc include is needed because the Q_OBJECT test class lives
// in this .cpp.
QTEST_GUILESS_MAIN(TestHartRequestSchema)
#include "tst_hartrequestschema.moc"
