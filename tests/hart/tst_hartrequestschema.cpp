#include "hart/hartdeviceprofile.h"
#include "hart/hartpayloadencoder.h"
#include "hart/hartrequestschema.h"

#include <QDate>
#include <QtTest>

using Kind = HartRequestFieldKind;

class TestHartRequestSchema : public QObject
{
    Q_OBJECT

private:
    static QStringList keys(const QList<HartRequestFieldSpec> &schema)
    {
        QStringList list;
        for (const HartRequestFieldSpec &field : schema)
            list.append(field.key);
        return list;
    }

    static HartDeviceProfile profileWith(int pollingAddress, int counter)
    {
        HartDeviceProfile profile;
        profile.pollingAddress = pollingAddress;
        profile.configurationChangeCounter = counter;
        return profile;
    }

private slots:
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

    void fieldOrder()
    {
        QFETCH(int, command);
        QFETCH(QStringList, keys);
        QCOMPARE(this->keys(builtinRequestFieldSchema(command, HartDeviceProfile())), keys);
        // The encoder takes exactly the commands that have a form.
        QCOMPARE(builtinCommandHasRequestFields(command), !keys.isEmpty());
    }

    void pollingAddressClamped_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("above") << 70 << "63";
        QTest::newRow("negative") << -1 << "0";
        QTest::newRow("inside") << 12 << "12";
    }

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

QTEST_GUILESS_MAIN(TestHartRequestSchema)
#include "tst_hartrequestschema.moc"
