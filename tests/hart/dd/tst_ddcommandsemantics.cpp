/*
 * Tests the free functions from ddcommandsemantics.h that turn HART DD command and method data
 * into Chinese titles, cautions, basis strings and source labels. Most checks are Qt data-driven
 * pairs: each *_data slot fills rows of inputs and expected outputs, and the matching slot fetches
 * one row, calls a single function and compares. The anonymous-namespace helpers build
 * HartPayloadField lists from bare names so rows can give fields as plain strings. textTests
 * covers the word-matching predicates the other functions rely on, and titleRules walks the order
 * in which chooseDdCommandTitle prefers its title sources.
 */
#include "hart/dd/ddcommandsemantics.h"

#include <QtTest>

// QtTest runs each private slot as a test. A slot named X_data supplies the rows, and QtTest runs
// slot X once per row.
class TestDdCommandSemantics : public QObject
{
    Q_OBJECT

private slots:
    void textTests();
    void verb_data();
    void verb();
    void verbTitles_data();
    void verbTitles();
    void titleRules_data();
    void titleRules();
    void vocabulary_data();
    void vocabulary();
    void fieldSummary();
    void methodActions_data();
    void methodActions();
    void valveCurve_data();
    void valveCurve();
};

namespace {

// Sets only name and labelZh and leaves every other member at its default. An omitted label leaves
// labelZh as a null QString.
HartPayloadField named(const QString &name, const QString &label = QString())
{
    HartPayloadField field;
    field.name = name;
    field.labelZh = label;
    return field;
}

// Keeps the order of the input names, so rows can test order-sensitive summaries. An empty list
// gives an empty field list.
QList<HartPayloadField> namedFields(const QStringList &names)
{
    QList<HartPayloadField> fields;
    for (const QString &name : names)
        fields.append(named(name));
    return fields;
}

} // namespace

void TestDdCommandSemantics::textTests()
{
    // The expectations accept CJK ideographs including U+3400, the first code point of Extension
    // A. They reject full-width punctuation and U+4DC0, the first code point after that block.
    QVERIFY(containsCjk(QStringLiteral("abc中")));
    QVERIFY(containsCjk(QString(QChar(0x3400))));
    QVERIFY(!containsCjk(QStringLiteral("abc，")));  // full-width punctuation is not a letter
    QVERIFY(!containsCjk(QString(QChar(0x4DC0))));

    // The keyword side is folded to lower case and its surrounding and repeated spaces are
    // collapsed. The text side is compared as given, and a match must fall on word boundaries, so
    // "readpv" fails.
    QVERIFY(containsKeyword(QStringLiteral("read pv"), QStringLiteral("Read")));
    QVERIFY(containsKeyword(QStringLiteral("read pv damping"), QStringLiteral(" pv   damping ")));
    QVERIFY(!containsKeyword(QStringLiteral("readpv"), QStringLiteral("read")));
    // An empty keyword or an empty text never matches, so empty input can never count as a hit.
    QVERIFY(!containsKeyword(QStringLiteral("read pv"), QString()));
    QVERIFY(!containsKeyword(QString(), QStringLiteral("read")));
    QVERIFY(!containsKeyword(QStringLiteral("Read pv"), QStringLiteral("read"))); // words are taken as given
    // containsAnyKeyword is true when at least one listed keyword matches, and false for an empty
    // list.
    QVERIFY(containsAnyKeyword(QStringLiteral("do set x"), {QStringLiteral("get"), QStringLiteral("set")}));
    QVERIFY(!containsAnyKeyword(QStringLiteral("do set x"), {}));
}

void TestDdCommandSemantics::verb_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("access");
    // The verb is stored as int because the table column holds an int, and the slot casts it back
    // for comparison.
    QTest::addColumn<int>("verb");

    // A word in the name outranks access, and reset outranks read: this name holds both, and
    // access says "read", yet the result is Reset.
    QTest::newRow("reset beats read") << "read_and_reset_totalizer" << "read" << int(DdVerbReset);
    // CamelCase names must split into words, so ReadPvDamping yields the read verb.
    QTest::newRow("camel case") << "ReadPvDamping" << "" << int(DdVerbRead);
    QTest::newRow("calib") << "sensor_calib" << "" << int(DdVerbCalibrate);
    QTest::newRow("set") << "SetUpperRange" << "" << int(DdVerbWrite);
    QTest::newRow("end is stop") << "end_ramp" << "" << int(DdVerbStop);
    QTest::newRow("selftest") << "do_selftest" << "" << int(DdVerbTest);
    // Access is consulted only when the name gives no verb, and its case is ignored. An unknown
    // access such as "action" leaves Other.
    QTest::newRow("access read") << "valve_block" << "READ" << int(DdVerbRead);
    QTest::newRow("access write") << "valve_block" << "write" << int(DdVerbWrite);
    QTest::newRow("nothing") << "valve_block" << "action" << int(DdVerbOther);
    // "readjust" must not count as read, because keywords match whole words only.
    QTest::newRow("word inside word") << "readjust" << "" << int(DdVerbOther);
}

void TestDdCommandSemantics::verb()
{
    QFETCH(QString, name);
    QFETCH(QString, access);
    QFETCH(int, verb);
    QCOMPARE(int(ddCommandVerb(name, access)), verb);
}

void TestDdCommandSemantics::verbTitles_data()
{
    QTest::addColumn<int>("verb");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("title");

    // An empty object makes verbTitle use a generic object chosen per verb: some verbs use 厂商参数,
    // others 设备 or 功能.
    QTest::newRow("read empty") << int(DdVerbRead) << "" << "读取厂商参数";
    QTest::newRow("write") << int(DdVerbWrite) << "阻尼" << "写入阻尼";
    QTest::newRow("reset empty") << int(DdVerbReset) << "" << "复位设备";
    // For Reset, an object equal to the generic 厂商参数 text is replaced the same way as an empty
    // one.
    QTest::newRow("reset fallback text") << int(DdVerbReset) << "厂商参数" << "复位设备";
    QTest::newRow("clear empty") << int(DdVerbClear) << "" << "清除厂商参数";
    QTest::newRow("restore") << int(DdVerbRestore) << "组态" << "恢复组态";
    QTest::newRow("calibrate empty") << int(DdVerbCalibrate) << "" << "校准设备";
    QTest::newRow("trim empty") << int(DdVerbTrim) << "" << "微调设备";
    QTest::newRow("adjust empty") << int(DdVerbAdjust) << "" << "调整厂商参数";
    QTest::newRow("enable empty") << int(DdVerbEnable) << "" << "启用功能";
    QTest::newRow("disable empty") << int(DdVerbDisable) << "" << "停用功能";
    QTest::newRow("start") << int(DdVerbStart) << "测试" << "启动测试";
    QTest::newRow("stop empty") << int(DdVerbStop) << "" << "停止厂商参数";
    QTest::newRow("enter empty") << int(DdVerbEnter) << "" << "进入设备模式";
    QTest::newRow("exit empty") << int(DdVerbExit) << "" << "退出设备模式";
    QTest::newRow("test empty") << int(DdVerbTest) << "" << "测试厂商参数";
    // When the object is already 自检, Test gives 执行自检 rather than putting its own verb in front.
    QTest::newRow("test self test") << int(DdVerbTest) << "自检" << "执行自检";
    QTest::newRow("other") << int(DdVerbOther) << "自检" << "执行自检";
    // The int 99 lies outside the enum and yields the generic 执行 title, which ignores the given
    // object "x".
    QTest::newRow("out of range") << 99 << "x" << "执行厂商参数";
}

void TestDdCommandSemantics::verbTitles()
{
    QFETCH(int, verb);
    QFETCH(QString, object);
    QFETCH(QString, title);
    // Because this cast also passes 99, verbTitle must accept values that are not enumerators.
    QCOMPARE(verbTitle(DdCommandVerb(verb), object), title);
}

// Each row switches off the sources ranked above the one it targets. The source column is the
// expected sourceLabel, which names the source that won.
void TestDdCommandSemantics::titleRules_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("labelZh");
    QTest::addColumn<QString>("labelEn");
    QTest::addColumn<QString>("firstFieldLabel");
    QTest::addColumn<QStringList>("fieldNames");
    QTest::addColumn<QString>("semanticsTitle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");

    const QStringList none;
    // A Chinese command name is trimmed and wins even for a standard number such as 3.
    QTest::newRow("Chinese name beats standard title")
        << 3 << " 读动态变量 " << "read" << "" << "" << "" << none << "" << "读动态变量" << "DD 原文";
    // Number 48 counts as a standard command, and its fixed title beats both labels and the
    // semantics title.
    QTest::newRow("standard number") << 48 << "read_additional_status" << "read" << "附加状态" << "Extra" << ""
                                     << none << "语义" << "读取附加设备状态" << "标准命令号";
    QTest::newRow("Chinese label") << 130 << "read_x" << "read" << " 读取 X " << "Read X" << "" << none << "语义"
                                   << "读取 X" << "DD 标签";
    // A labelZh with no CJK characters is skipped. A non-empty semantics title then wins, and its
    // basis text becomes the source label.
    QTest::newRow("English-only labelZh falls through")
        << 130 << "read_x" << "read" << "Read X" << "" << "" << none << "语义" << "语义" << "basis";
    QTest::newRow("semantics") << 130 << "vendor_cmd" << "action" << "" << "Label" << "" << none << "执行自动设置"
                               << "执行自动设置" << "basis";
    // With no semantics title, the field summary wins over labelEn and gets the name's verb as a
    // prefix. An unlabelled field shows its title-cased name, so pv_damping becomes Pv Damping.
    QTest::newRow("field labels") << 130 << "read_block" << "" << "" << "Label" << "" << QStringList{"pv_damping"}
                                  << "" << "读取Pv Damping" << "DD 字段标签";
    // The English label is trimmed and used only after the field sources, with the verb still
    // taken from the name.
    QTest::newRow("English label") << 130 << "write_block" << "" << "" << " Block A " << "" << none << ""
                                   << "写入Block A" << "DD 标签(en)";
    QTest::newRow("Chinese first field label")
        << 130 << "block" << "read" << "" << "" << " 阀位 " << none << "" << "读取阀位" << "DD 变量标签";
    // A non-CJK first field label is ignored, so the title is inferred from the verb and the
    // generic object.
    QTest::newRow("English first field label is not used")
        << 130 << "block" << "read" << "" << "" << "Valve" << none << "" << "读取厂商参数" << "DD 语义推测";
    QTest::newRow("vocabulary") << 130 << "ReadPvDamping" << "" << "" << "" << "" << none << ""
                                << "读取主变量阻尼" << "DD 语义推测";
    // Padding fields give no summary, so inference applies, and reset yields its generic title.
    QTest::newRow("padding fields only") << 130 << "reset_thing" << "" << "" << "" << ""
                                         << QStringList{"reserved", "Spare2"} << "" << "复位设备" << "DD 语义推测";
}

void TestDdCommandSemantics::titleRules()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, access);
    QFETCH(QString, labelZh);
    QFETCH(QString, labelEn);
    QFETCH(QString, firstFieldLabel);
    QFETCH(QStringList, fieldNames);
    QFETCH(QString, semanticsTitle);
    QFETCH(QString, title);
    QFETCH(QString, source);

    // The fixed basis text lets a row detect that the semantics title won, because that text then
    // appears as the source label.
    const DdCommandSemantics semantics{semanticsTitle, QStringLiteral("basis"), QStringLiteral("caution")};
    const DdCommandTitleChoice choice = chooseDdCommandTitle(number, name, access, QString(), QString(), labelZh,
                                                             labelEn, firstFieldLabel, namedFields(fieldNames),
                                                             semantics);
    QCOMPARE(choice.title, title);
    QCOMPARE(choice.sourceLabel, source);
}

void TestDdCommandSemantics::vocabulary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("phrase");

    // A multi-word concept (pv damping) yields one phrase, and its single words are not listed
    // again.
    QTest::newRow("compound suppresses parts") << "read_pv_damping" << "主变量阻尼";
    QTest::newRow("no concept") << "xyzzy" << "";
    // At most four phrases are kept and joined by 、, so damping and zero are dropped here.
    QTest::newRow("at most four, in table order")
        << "pv sv tv qv damping zero" << "主变量、第二变量、第三变量、第四变量";
    QTest::newRow("fixed current mode") << "set fixed current mode" << "固定电流模式";
}

void TestDdCommandSemantics::vocabulary()
{
    QFETCH(QString, text);
    QFETCH(QString, phrase);
    QCOMPARE(vocabularyPhrase(text), phrase);
}

void TestDdCommandSemantics::fieldSummary()
{
    // Each name holds reserved, spare, dummy or padding as a word, with trailing digits allowed,
    // so a list of only such fields gives an empty summary.
    QList<HartPayloadField> fields = namedFields({QStringLiteral("reserved"), QStringLiteral("Spare2"),
                                                  QStringLiteral("dummy_3"), QStringLiteral("x_padding_y")});
    QVERIFY(fieldLabelSummary(fields).isEmpty());

    // Not padding: the pattern needs word boundaries.
    fields = namedFields({QStringLiteral("reservedness"), QStringLiteral("spare_part")});
    QCOMPARE(fieldLabelSummary(fields), QStringLiteral("Reservedness"));

    fields.clear();
    for (int i = 1; i <= 8; ++i)
        fields.append(named(QStringLiteral("f%1").arg(i), QStringLiteral("标签%1").arg(i)));
    // The repeated 标签1 is dropped and the summary stops at six labels, so 标签7 and 标签8 are left
    // out.
    fields.insert(1, named(QStringLiteral("again"), QStringLiteral("标签1")));
    QCOMPARE(fieldLabelSummary(fields), QStringLiteral("标签1、标签2、标签3、标签4、标签5、标签6"));
}

void TestDdCommandSemantics::methodActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("labelEn");
    QTest::addColumn<QString>("labelZh");
    // index and count give the method's position among the commands it drives. Some actions pick
    // their title from this position.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caution");

    const QString autoCaution =
        QStringLiteral("会驱动阀门完成自动整定，执行前应确保人员和工艺安全，并将仪表置于离线/停止服务模式。");
    const QString signalCaution = QStringLiteral("校准时必须分别施加准确的 4 mA 或 20 mA 输入电流。");
    const QString manualCaution =
        QStringLiteral("会改变阀位零点/量程校正，执行前应确认阀门已处于对应的全关或全开位置。");
    QTest::newRow("autosetup, second of two") << "run_autosetup" << "" << "" << 1 << 2 << "执行自动设置" << autoCaution;
    QTest::newRow("auto setup in label") << "m1" << "Auto Setup" << "" << 0 << 1 << "执行自动设置" << autoCaution;
    QTest::newRow("user data save") << "UserDataSave" << "" << "" << 0 << 1 << "保存用户数据"
                                    << "DD 警告：该操作会覆盖仪表内部的工厂设置数据。";
    // "user data" and "save" may come from the name and the label separately.
    QTest::newRow("user data and save apart") << "user_data_method" << "Save it" << "" << 0 << 3 << "保存用户数据"
                                              << "DD 警告：该操作会覆盖仪表内部的工厂设置数据。";
    QTest::newRow("correction reset") << "correction_reset" << "" << "" << 0 << 1 << "恢复出厂校正设置"
                                      << "DD 警告：会清除当前组态；完成后需要重新执行自动设置。";
    QTest::newRow("stop ramp") << "stop_ramp" << "" << "" << 0 << 1 << "停止斜坡/保温测试"
                               << "停止当前正在执行的 Ramp/Soak（斜坡/保温）诊断流程。";
    // With exactly two commands, index 0 maps to 4 mA and index 1 to 20 mA.
    QTest::newRow("input calib 4 mA") << "input_sig_calib" << "" << "" << 0 << 2 << "校准输入信号 4 mA" << signalCaution;
    QTest::newRow("input calib 20 mA") << "input_sig_calib" << "" << "" << 1 << 2 << "校准输入信号 20 mA"
                                       << signalCaution;
    // With three commands the mA split does not apply, so the English label gives a 执行 title with
    // no caution.
    QTest::newRow("input calib, three commands, label")
        << "input_sig_calib" << "Input calibration" << "" << 0 << 3 << "执行Input calibration" << "";
    QTest::newRow("manual adjust zero") << "manual_adjust" << "" << "" << 0 << 2 << "设置阀位零点（全关）"
                                        << manualCaution;
    // Index 1 of two selects the span (fully open) point, and the label "Manual Adjustment"
    // matches like manual_adjust.
    QTest::newRow("manual adjustment span") << "m" << "Manual Adjustment" << "" << 1 << 2 << "设置阀位量程点（全开）"
                                            << manualCaution;
    QTest::newRow("Chinese label") << "m" << "Something" << " 阀门诊断 " << 0 << 1 << "执行阀门诊断" << "";
    // An English label that equals the name ignoring case adds nothing, so no title results.
    QTest::newRow("label equal to name") << "Method_X" << "method_x" << "" << 0 << 1 << "" << "";
    QTest::newRow("no label") << "plain_method" << "" << "" << 0 << 1 << "" << "";
    QTest::newRow("camel case splits into the phrase") << "AutoSetup" << "" << "" << 0 << 1 << "执行自动设置"
                                                       << autoCaution;
    // auto_set_up splits into three words and so misses the phrase "auto setup", unlike AutoSetup
    // above.
    QTest::newRow("phrase broken apart") << "auto_set_up" << "" << "" << 0 << 1 << "" << "";
}

void TestDdCommandSemantics::methodActions()
{
    QFETCH(QString, name);
    QFETCH(QString, labelEn);
    QFETCH(QString, labelZh);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, title);
    QFETCH(QString, caution);

    DdMethod method;
    method.name = name;
    method.labelEn = labelEn;
    method.labelZh = labelZh;
    const DdCommandSemantics semantics = methodActionSemantics(method, index, count);
    QCOMPARE(semantics.title, title);
    QCOMPARE(semantics.caution, caution);
    // basis is "DD METHOD" plus the name exactly when a title is produced, and empty otherwise.
    QCOMPARE(semantics.basis, title.isEmpty() ? QString() : QStringLiteral("DD METHOD %1").arg(name));
}

void TestDdCommandSemantics::valveCurve_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("methodText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<bool>("caution");

    const QString text = QStringLiteral("user_defined_method User Defined Valve Characterization");
    const QString basis = QStringLiteral("DD METHOD user_defined_method / valve_characterization；点组 %1");
    // Point numbers are sorted, so the unordered in3…in4 reads IN1–IN5. Access case is ignored,
    // and only write adds the caution.
    QTest::newRow("write in1..in5") << "WRITE" << QStringList{"in3", "in1", "in5", "in2", "in4"} << text
                                    << "写入自定义阀门特性曲线输入坐标 IN1–IN5" << basis.arg("1–5") << true;
    QTest::newRow("read in1..in5") << "read" << QStringList{"in1", "in2", "in3", "in4", "in5"} << text
                                   << "读取自定义阀门特性曲线输入坐标 IN1–IN5" << basis.arg("1–5") << false;
    // A point can sit inside a longer name and its case is ignored. A single point shows one
    // number, not a range.
    QTest::newRow("single out7") << "write" << QStringList{"curve_OUT7"} << text
                                 << "写入自定义阀门特性曲线输出坐标 OUT7" << basis.arg("7") << true;
    // With a repeated number, the title still shows the range IN2–IN2 while the basis shows only
    // 2.
    QTest::newRow("repeated points") << "read" << QStringList{"in2_a", "in2_b"} << text
                                     << "读取自定义阀门特性曲线输入坐标 IN2–IN2" << basis.arg("2") << false;
    // Mixed directions, a field without a point number, method text lacking the curve phrase, or
    // no fields each give empty semantics.
    QTest::newRow("mixed directions") << "write" << QStringList{"in1", "out2"} << text << "" << "" << false;
    QTest::newRow("field without point") << "write" << QStringList{"in1", "curve_input3"} << text << "" << ""
                                         << false;
    QTest::newRow("method text lacks curve") << "write" << QStringList{"in1"} << "user defined method" << "" << ""
                                             << false;
    QTest::newRow("no fields") << "write" << QStringList{} << text << "" << "" << false;
}

void TestDdCommandSemantics::valveCurve()
{
    QFETCH(QString, access);
    QFETCH(QStringList, names);
    QFETCH(QString, methodText);
    QFETCH(QString, title);
    QFETCH(QString, basis);
    QFETCH(bool, caution);

    const DdCommandSemantics semantics = valveCurveSemantics(access, namedFields(names), methodText);
    QCOMPARE(semantics.title, title);
    QCOMPARE(semantics.basis, basis);
    // The caution is expected only in the write rows.
    QCOMPARE(semantics.caution,
             caution ? QStringLiteral("会改变阀门的用户自定义响应曲线；仅在特性形式选择 User defined 时生效。") : QString());
}

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDdCommandSemantics)
#include "tst_ddcommandsemantics.moc"
