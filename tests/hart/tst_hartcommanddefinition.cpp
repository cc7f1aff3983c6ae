/*
 * Checks the command and payload-field model: default member values, the built-in constructor, and
 * the text helpers that turn DD names, options, defaults and labels into what is shown. Each
 * helper has its own data slot and fetching slot, so the rows read as pairs of input and output.
 * fieldLabel ties several helpers together. It chooses between the Chinese label, the DD label and
 * the humanized name, using the conflict test and whether units, limits or bit fields give the
 * field meaning.
 */
#include "hart/hartcommanddefinition.h"
#include "hart/dd/hartddtext.h"
#include "hart/hartdeviceprofile.h"

#include <QtTest>

#include <limits>

class TestHartCommandDefinition : public QObject
{
    Q_OBJECT

private slots:
    void modelDefaults();
    void builtinCommand();
    void humanize_data();
    void humanize();
    void optionText_data();
    void optionText();
    void translateLabelNeedsExactCode();
    void defaultText_data();
    void defaultText();
    void tokens_data();
    void tokens();
    void labelConflicts_data();
    void labelConflicts();
    void fieldLabel_data();
    void fieldLabel();
};

void TestHartCommandDefinition::modelDefaults()
{
    const HartCommandDefinition definition;
    QVERIFY(definition.id.isEmpty() && definition.title.isEmpty() && definition.kind.isEmpty());
    QCOMPARE(definition.origin, 0);
    // An unset definition has command number -1, since 0 is itself a valid command.
    QCOMPARE(definition.commandNumber, -1);
    QCOMPARE(definition.ddItemId, 0u);
    QVERIFY(definition.requestFields.isEmpty() && definition.responseFields.isEmpty());
    QVERIFY(definition.defaultRequest.isEmpty());
    QVERIFY(!definition.pollable && !definition.titleInferred && !definition.sendable);

    const HartPayloadField field;
    QCOMPARE(field.itemId, 0);
    QCOMPARE(field.byteLength, 0);
    QVERIFY(!field.hasMin && !field.hasMax && !field.hasDefault);
    QCOMPARE(field.minValue, 0.0);
    QCOMPARE(field.bitMask, quint64(0));
    QCOMPARE(field.bitShift, 0);
    // byteOffset starts at -1, so an unplaced field is told apart from one at offset 0.
    QCOMPARE(field.byteOffset, -1);
    QVERIFY(field.options.isEmpty() && field.bitFields.isEmpty());

    const HartPayloadOption option;
    QCOMPARE(option.value, 0);
    QVERIFY(option.name.isEmpty() && option.text.isEmpty());

    const HartDeviceProfile profile;
    QVERIFY(profile.id.isEmpty() && profile.title.isEmpty() && profile.portName.isEmpty());
    QCOMPARE(profile.pollingAddress, 0);
    QCOMPARE(profile.addressMode, 0);
    QVERIFY(profile.longAddress.isEmpty());
    // -1 keeps an unknown change counter apart from a counter of 0.
    QCOMPARE(profile.configurationChangeCounter, -1);
    QCOMPARE(profile.preambles, 5);
    QCOMPARE(profile.responseTimeoutMs, 1000);
    // The profile type is registered under its class name, so a lookup by that name finds the same
    // meta type.
    QVERIFY(QMetaType::fromName("HartDeviceProfile").isValid());
    QCOMPARE(QMetaType::fromName("HartDeviceProfile"), QMetaType::fromType<HartDeviceProfile>());
}

void TestHartCommandDefinition::builtinCommand()
{
    // makeBuiltinCommand sets the source label, sendable flag, send status and origin itself; the
    // caller supplies the rest.
    const HartCommandDefinition d = makeBuiltinCommand(QStringLiteral("builtin:38"), 38, QStringLiteral("复位"),
                                                       QStringLiteral("Common Practice"), QStringLiteral("Action"),
                                                       QStringLiteral("说明。"), false, QStringLiteral("提示"),
                                                       QByteArray());
    QCOMPARE(d.id, QStringLiteral("builtin:38"));
    QCOMPARE(d.commandNumber, 38);
    QCOMPARE(d.title, QStringLiteral("复位"));
    QCOMPARE(d.commandClass, QStringLiteral("Common Practice"));
    QCOMPARE(d.kind, QStringLiteral("Action"));
    QCOMPARE(d.description, QStringLiteral("说明。"));
    QVERIFY(!d.pollable);
    QCOMPARE(d.payloadHint, QStringLiteral("提示"));
    QVERIFY(d.defaultRequest.isEmpty());
    QCOMPARE(d.defaultRequest.size(), 0);
    QCOMPARE(d.sourceLabel, QStringLiteral("内置定义"));
    QVERIFY(d.sendable);
    QCOMPARE(d.sendStatus, QStringLiteral("内置命令"));
    QCOMPARE(d.origin, 0);
    QVERIFY(d.ddName.isEmpty() && d.ddRevision.isEmpty() && !d.titleInferred);

    // Empty texts are accepted, and the pollable flag and the two request bytes pass through
    // unchanged.
    const HartCommandDefinition polled = makeBuiltinCommand(QStringLiteral("builtin:1"), 1, QString(), QString(),
                                                            QString(), QString(), true, QString(),
                                                            QByteArray::fromHex("0102"));
    QVERIFY(polled.pollable && polled.sendable);
    QCOMPARE(polled.defaultRequest, QByteArray::fromHex("0102"));
}

void TestHartCommandDefinition::humanize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");

    // Underscores become single spaces, and each word's first letter is upper-cased while the rest
    // is left as is (PV, DAMPING, deviceVariable). A trailing _data followed by digits is dropped
    // in any case.
    QTest::newRow("plain") << QStringLiteral("upper_range_value") << QStringLiteral("Upper Range Value");
    QTest::newRow("short lower word") << QStringLiteral("pv_units") << QStringLiteral("Pv Units");
    QTest::newRow("data suffix") << QStringLiteral("loop_current_data2") << QStringLiteral("Loop Current");
    QTest::newRow("data suffix any case") << QStringLiteral("loop_current_DATA12") << QStringLiteral("Loop Current");
    QTest::newRow("data without digits stays") << QStringLiteral("loop_data") << QStringLiteral("Loop Data");
    QTest::newRow("abbreviation kept") << QStringLiteral("PV_upper") << QStringLiteral("PV Upper");
    QTest::newRow("long upper word kept") << QStringLiteral("DAMPING_value") << QStringLiteral("DAMPING Value");
    // mA becomes MA because only the first letter is touched.
    QTest::newRow("mixed short word") << QStringLiteral("mA_out") << QStringLiteral("MA Out");
    QTest::newRow("digits") << QStringLiteral("cal_2_point") << QStringLiteral("Cal 2 Point");
    QTest::newRow("rest of word unchanged") << QStringLiteral("deviceVariable_code") << QStringLiteral("DeviceVariable Code");
    QTest::newRow("collapsed blanks") << QStringLiteral("  a__b  ") << QStringLiteral("A B");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
    // When nothing would be left, the input comes back unchanged with its blanks, while an
    // all-blank input gives an empty string.
    QTest::newRow("only data suffix") << QStringLiteral("_data1") << QStringLiteral("_data1");
    QTest::newRow("only underscores") << QStringLiteral("___") << QStringLiteral("___");
    QTest::newRow("nothing left keeps untrimmed input") << QStringLiteral(" _data3 ") << QStringLiteral(" _data3 ");
}

void TestHartCommandDefinition::humanize()
{
    QFETCH(QString, name);
    QFETCH(QString, words);
    QCOMPARE(humanizeDdName(name), words);
}

void TestHartCommandDefinition::optionText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");

    // Text wins over name and is trimmed. A known word, matched case-insensitively on the whole
    // text, is shown translated with the English in full-width parentheses. The helper sets the
    // English case itself: DIRECT in upper case, Quick opening in sentence case.
    QTest::newRow("name replaced ignoring case") << 0 << QStringLiteral("direct") << QString()
                                                 << QStringLiteral("正作用（DIRECT）");
    QTest::newRow("text wins and is trimmed") << 1 << QStringLiteral("Reverse") << QStringLiteral("  Linear ")
                                              << QStringLiteral("线性（Linear）");
    QTest::newRow("EQ%") << 2 << QStringLiteral("eq%") << QString() << QStringLiteral("等百分比（EQ%）");
    QTest::newRow("quick opening") << 3 << QStringLiteral("QUICK OPENING") << QString()
                                   << QStringLiteral("快开（Quick opening）");
    QTest::newRow("user defined") << 4 << QStringLiteral("User Defined") << QString()
                                  << QStringLiteral("用户自定义（User defined）");
    // The option value plays no part in the text, so -1 works like any other.
    QTest::newRow("heavy negative value") << -1 << QStringLiteral("Heavy") << QString() << QStringLiteral("重（Heavy）");
    QTest::newRow("medium") << 5 << QStringLiteral("medium") << QString() << QStringLiteral("中（Medium）");
    QTest::newRow("light") << 6 << QStringLiteral("LIGHT") << QString() << QStringLiteral("轻（Light）");
    // Text that is not a known word is only trimmed.
    QTest::newRow("chinese text kept") << 7 << QStringLiteral("Direct") << QStringLiteral(" 中文 ")
                                       << QStringLiteral("中文");
    QTest::newRow("other trimmed") << 8 << QStringLiteral(" Other thing ") << QString()
                                   << QStringLiteral("Other thing");
    // A known word inside a longer word is not replaced.
    QTest::newRow("partial word not replaced") << 9 << QStringLiteral("Lightly") << QString()
                                               << QStringLiteral("Lightly");
    QTest::newRow("both empty") << 10 << QString() << QString() << QString();
}

void TestHartCommandDefinition::optionText()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, display);
    HartPayloadOption option;
    option.value = value;
    option.name = name;
    option.text = text;
    QCOMPARE(payloadFieldOptionText(option), display);
}

void TestHartCommandDefinition::translateLabelNeedsExactCode()
{
    DdBitField bitField;
    // Only an exact code in optionTexts is used. Code 3 has no entry and gives an empty string,
    // and a text with no translation is returned as written.
    bitField.optionTexts.insert(1, QStringLiteral(" direct "));
    bitField.optionTexts.insert(2, QStringLiteral("Fail safe"));
    QCOMPARE(translateEnumerationLabel(bitField, 1), QStringLiteral("正作用（DIRECT）"));
    QCOMPARE(translateEnumerationLabel(bitField, 2), QStringLiteral("Fail safe"));
    QCOMPARE(translateEnumerationLabel(bitField, 3), QString());
    QCOMPARE(translateEnumerationLabel(DdBitField(), 0), QString());
}

void TestHartCommandDefinition::defaultText_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<double>("defaultValue");
    QTest::addColumn<bool>("withOptions");
    QTest::addColumn<bool>("hasMin");
    QTest::addColumn<double>("minValue");
    QTest::addColumn<QString>("text");

    // FLOAT prints the default to eight significant digits, so 1.234567891 gives 1.2345679. Once a
    // default exists, options and the minimum are ignored.
    QTest::newRow("float default") << "FLOAT" << true << 1.234567891 << true << true << 5.0 << "1.2345679";
    QTest::newRow("double any case") << "double" << true << 0.1 << false << false << 0.0 << "0.1";
    // Integer types round half away from zero: 2.5 gives 3, -2.5 gives -3 and 2.49 gives 2.
    QTest::newRow("integer rounds up at half") << "INTEGER" << true << 2.5 << false << false << 0.0 << "3";
    QTest::newRow("integer rounds away from zero") << "INTEGER" << true << -2.5 << false << false << 0.0 << "-3";
    QTest::newRow("integer rounds down") << "UNSIGNED" << true << 2.49 << false << false << 0.0 << "2";
    // Without a default, the first listed option (7, not the smaller 1) is used before the
    // minimum. Failing that, the minimum is used, rounded for integers (-3.6 gives -4) and kept
    // for floats. With nothing set, the text is 0.
    QTest::newRow("options before min") << "ENUMERATED" << false << 0.0 << true << true << 9.0 << "7";
    QTest::newRow("min") << "INTEGER" << false << 0.0 << false << true << -3.6 << "-4";
    QTest::newRow("float min") << "Float" << false << 0.0 << false << true << -3.6 << "-3.6";
    QTest::newRow("nothing") << "FLOAT" << false << 0.0 << false << false << 0.0 << "0";
    // Out-of-range integers clamp to the qint64 limits, and NaN becomes 0.
    QTest::newRow("huge integer saturates") << "INTEGER" << true << 1e300 << false << false << 0.0
                                            << QString::number(std::numeric_limits<qint64>::max());
    QTest::newRow("huge negative saturates") << "INTEGER" << true << -1e300 << false << false << 0.0
                                             << QString::number(std::numeric_limits<qint64>::min());
    QTest::newRow("nan integer") << "INTEGER" << true << std::numeric_limits<double>::quiet_NaN() << false << false
                                 << 0.0 << "0";
}

void TestHartCommandDefinition::defaultText()
{
    QFETCH(QString, typeName);
    QFETCH(bool, hasDefault);
    QFETCH(double, defaultValue);
    QFETCH(bool, withOptions);
    QFETCH(bool, hasMin);
    QFETCH(double, minValue);
    QFETCH(QString, text);

    HartPayloadField field;
    field.typeName = typeName;
    field.hasDefault = hasDefault;
    field.defaultValue = defaultValue;
    if (withOptions)
        field.options = {HartPayloadOption{7, QStringLiteral("Seven"), QString()},
                         HartPayloadOption{1, QStringLiteral("One"), QString()}};
    field.hasMin = hasMin;
    field.minValue = minValue;
    QCOMPARE(payloadFieldDefaultText(field), text);
}

void TestHartCommandDefinition::tokens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("words");

    // Trailing digits, stop words and one-letter words are dropped, but digits inside a word stay
    // (sensor2b). Chinese characters separate words and are not returned.
    QTest::newRow("digits and stop words") << QStringLiteral("PV_Upper_Range_Value2")
                                           << QStringList{"pv", "upper", "range"};
    QTest::newRow("all stop words") << QStringLiteral("data_byte_3") << QStringList{};
    QTest::newRow("one letter left") << QStringLiteral("x1") << QStringList{};
    QTest::newRow("punctuation") << QStringLiteral("Loop-Current Mode") << QStringList{"loop", "current", "mode"};
    QTest::newRow("chinese separates") << QStringLiteral("阻尼damping时间svp") << QStringList{"damping"};
    QTest::newRow("inner digits stay") << QStringLiteral("sensor2b") << QStringList{"sensor2b"};
}

void TestHartCommandDefinition::tokens()
{
    QFETCH(QString, name);
    QFETCH(QStringList, words);
    QCOMPARE(nameTokens(name), QSet<QString>(words.cbegin(), words.cend()));
}

void TestHartCommandDefinition::labelConflicts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("conflict");

    // A label made only of stop words (Data value) is not a conflict. A label with no words at all
    // (%5.2f) is.
    QTest::newRow("shared word") << "pv_damping" << "Damping" << false;
    QTest::newRow("no shared word") << "pv_damping" << "Flow rate" << true;
    QTest::newRow("chinese label") << "pv_damping" << "阻尼 Flow" << false;
    QTest::newRow("equal") << "Flow rate" << "Flow rate" << false;
    QTest::newRow("empty label") << "pv_damping" << "" << false;
    QTest::newRow("empty name") << "" << "Flow" << false;
    QTest::newRow("label without words") << "pv_damping" << "%5.2f" << true;
    QTest::newRow("label of stop words") << "pv_damping" << "Data value" << false;
    QTest::newRow("name of stop words") << "data_3" << "Flow rate" << false;
}

void TestHartCommandDefinition::labelConflicts()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(bool, conflict);
    QCOMPARE(ddLabelConflicts(name, label), conflict);
}

void TestHartCommandDefinition::fieldLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("labelZh");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("shown");

    // The Chinese label comes first, then a DD label that does not conflict, else the humanized
    // name. A conflicting label is still used when units give the field meaning, unless it looks
    // like a print format or is short like Kg. Otherwise the label is shown untrimmed in a note
    // after the humanized name.
    QTest::newRow("chinese label first") << "pv_damping" << "阻尼" << "Flow" << "" << "阻尼";
    QTest::newRow("no label") << "pv_damping" << "" << "" << "" << "Pv Damping";
    QTest::newRow("matching label") << "pv_damping" << "" << "PV Damping" << "" << "PV Damping";
    QTest::newRow("conflict, no meaning") << "pv_damping" << "" << "Flow rate" << ""
                                          << "Pv Damping（DD 标签冲突：Flow rate）";
    QTest::newRow("conflict, has units, long label") << "pv_damping" << "" << "Flow rate" << "s" << "Flow rate";
    QTest::newRow("conflict, print format despite units") << "pv_damping" << "" << "%5.2f" << "s"
                                                          << "Pv Damping（DD 标签冲突：%5.2f）";
    QTest::newRow("conflict, short label despite units") << "pv_damping" << "" << " Kg " << "s"
                                                         << "Pv Damping（DD 标签冲突： Kg ）";
    // Any Chinese in the DD label prevents a conflict.
    QTest::newRow("chinese never conflicts") << "pv_damping" << "" << "流量" << "" << "流量";
}

void TestHartCommandDefinition::fieldLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, labelZh);
    QFETCH(QString, label);
    QFETCH(QString, units);
    QFETCH(QString, shown);
    HartPayloadField field;
    field.name = name;
    field.labelZh = labelZh;
    field.label = label;
    field.unitsText = units;
    QCOMPARE(payloadFieldLabel(field), shown);

    // Limits, options or bit fields give the field meaning like units do.
    if (units.isEmpty() && labelZh.isEmpty() && !label.isEmpty()) {
        // For Flow rate with no units, setting hasMax alone turns the conflict note into the plain
        // label.
        HartPayloadField limited = field;
        limited.hasMax = true;
        QCOMPARE(payloadFieldLabel(limited), label);
        HartPayloadField withBits = field;
        // Even a default-constructed bit field gives the field meaning.
        withBits.bitFields.append(DdBitField());
        QCOMPARE(payloadFieldLabel(withBits), label);
    }
}

QTEST_GUILESS_MAIN(TestHartCommandDefinition)
#include "tst_hartcommanddefinition.moc"
