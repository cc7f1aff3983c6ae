/*
 * Table-driven checks of four DD label helpers, each _data slot feeding rows to the slot after it,
 * which compares one call with the expected text or flag. translateDdLabel picks a display text
 * from an identifier, an English label and a Chinese label. translateDdPhrase renders an
 * identifier or phrase word by word. isPlausibleDdLabel decides whether a text can serve as a
 * label. normalizeRevisionLabel unifies revision and version spellings. No slot needs an
 * application object, hence QTEST_APPLESS_MAIN.
 */
#include "workspace/ddlabeltranslation.h"

#include <QtTest>

// Chinese display texts of DD items from identifiers and labels.
class TestDdLabelTranslation : public QObject
{
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void phrase_data();
    void phrase();
    void plausibleLabel_data();
    void plausibleLabel();
    void revisionSpellings_data();
    void revisionSpellings();
};

void TestDdLabelTranslation::displayText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("labelEn");
    QTest::addColumn<QString>("labelZh");
    QTest::addColumn<QString>("expected");

    // A null string stands for a missing label in every row below.
    const QString none;
    // The Chinese label wins only after trimming and losing its NUL, so the expected text has
    // neither.
    QTest::newRow("own Chinese label wins") << "upper_range_value" << "Upper Range Value" << QStringLiteral("  量程高限\u0000 ")
                                            << "量程高限";
    // The Chinese slot holds plausible English here, and it is shown as is rather than the English
    // label's translation.
    QTest::newRow("Chinese label holding English is kept") << "pv" << "Damping" << "Sensor Mode" << "Sensor Mode";
    QTest::newRow("Chinese revision spelling") << "sw" << none << "软件 Rev" << "软件修订";
    QTest::newRow("Chinese revision with underscore") << "sw" << none << "软件_revision" << "软件修订";
    QTest::newRow("hardware revision with dash") << "hw" << none << "硬件-REV" << "硬件修订";
    // 57 characters is one past the 56 that plausibleLabel_data accepts, so the identifier's
    // translation is used instead.
    QTest::newRow("Chinese label too long")
        << "damping" << none << QString(57, QChar(0x4E2D)) << "阻尼";
    // Eight words is one past the seven accepted in plausibleLabel_data.
    QTest::newRow("Chinese label of eight words") << "damping" << none << "一 二 三 四 五 六 七 八" << "阻尼";
    QTest::newRow("Chinese label ending in digits") << "damping" << none << "阻尼值123" << "阻尼";
    // "measured" marks help wording, which plausibleLabel_data rejects, so the identifier is
    // translated even though an English label exists.
    QTest::newRow("Chinese label of help wording") << "damping" << "Damping" << "value measured here" << "阻尼";
    QTest::newRow("English label translated") << "xyz" << "Damping" << none << "阻尼";
    QTest::newRow("one-letter label is no label") << "damping" << "s" << none << "阻尼";
    QTest::newRow("format is no label") << "damping" << "%5.2f" << none << "阻尼";
    QTest::newRow("phrase from English label") << "x" << "Upper Range Value" << none << "量程上限";
    QTest::newRow("phrase from snake identifier") << "upper_range_value" << none << none << "量程上限";
    QTest::newRow("phrase from camel identifier") << "UpperRangeValue" << none << none << "量程上限";
    // A four-digit tail after the last underscore is dropped, while the two-digit tail two rows
    // below is kept after the translation.
    QTest::newRow("numeric tail dropped") << "damping_0042" << none << none << "阻尼";
    QTest::newRow("numeric tail alone kept") << "_123" << none << none << "123";
    QTest::newRow("two-digit tail stays") << "damping_12" << none << none << "阻尼12";
    QTest::newRow("unknown English label shown trimmed") << "foo_bar" << "  Qux Widget  " << none << "Qux Widget";
    QTest::newRow("unknown identifier humanised") << "foo_bar" << none << none << "Foo Bar";
    // The label's rendering runs past 32 characters: the identifier is translated instead, and
    // when that fails too, a label that long gives way to the identifier as words.
    const QString longLabel = QStringLiteral("Damping abcdefghijklmnopqrstuvwxyz abcdefgh");
    QTest::newRow("long translation falls back to identifier") << "damping" << longLabel << none << "阻尼";
    QTest::newRow("long label, unusable identifier") << "foo_bar" << longLabel << none << "Foo Bar";
    // Blank identifier and labels give an empty text rather than a fallback.
    QTest::newRow("all blank") << "  " << " " << " " << "";
}

void TestDdLabelTranslation::displayText()
{
    QFETCH(QString, name);
    QFETCH(QString, labelEn);
    QFETCH(QString, labelZh);
    QFETCH(QString, expected);
    QCOMPARE(translateDdLabel(name, labelEn, labelZh), expected);
}

void TestDdLabelTranslation::phrase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Word by word, so "Upper Range Value" becomes 上限量程值 here, while the whole-phrase match in
    // displayText_data gives 量程上限.
    QTest::newRow("word by word with kept acronym") << "PV_Upper_Range_Value" << "PV上限量程值";
    QTest::newRow("camel phrase") << "SoftwareRev" << "软件修订";
    QTest::newRow("digits after a known stem") << "sensor2_temperature" << "传感器2温度";
    // An unknown word is kept lower-cased here, but a short one with digits on the next row is
    // upper-cased.
    QTest::newRow("long unknown word stays lower case") << "Valve_Xylophone" << "阀门xylophone";
    QTest::newRow("short unknown word upper-cased with digits") << "abc12_flow" << "ABC12流量";
    QTest::newRow("noise words removed") << "svp_damping_data3_vf" << "阻尼";
    QTest::newRow("compat and ed removed") << "compat ed device_info" << "设备信息";
    QTest::newRow("only noise") << "svp_vf_ed_compat_data_data12" << "";
    // Unknown words alone produce nothing, whereas one known word beside them keeps them, as two
    // rows above.
    QTest::newRow("only unknown words") << "foo_barbaz" << "";
    QTest::newRow("empty") << "" << "";
    // Case and repeated spaces do not affect the lookup.
    QTest::newRow("case and spacing") << "  Main   MENU " << "主菜单";
    QTest::newRow("every phrase of a shared text") << "fld dev rev" << "设备修订";
    QTest::newRow("word glossary telling rows")
        << "review alert critical in out trim positioner actuator burst descriptor totalizer defined"
        << "参数总览报警严重输入输出校正定位器执行机构突发描述符累积量自定义";
}

void TestDdLabelTranslation::phrase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(translateDdPhrase(text), expected);
}

void TestDdLabelTranslation::plausibleLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plausible");

    // The boundary rows come in pairs: seven versus eight words, 56 versus 57 characters, two
    // versus three trailing digits.
    QTest::newRow("plain") << "Damping" << true;
    QTest::newRow("seven words") << "a1 b2 c3 d4 e5 f6 g7" << true;
    QTest::newRow("eight words") << "a1 b2 c3 d4 e5 f6 g7 h8" << false;
    QTest::newRow("56 characters") << QString(56, QLatin1Char('x')) << true;
    QTest::newRow("57 characters") << QString(57, QLatin1Char('x')) << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("only NUL") << QString(2, QChar(0)) << false;
    QTest::newRow("single letter") << "x" << false;
    QTest::newRow("printf format") << "%-8.3f" << false;
    QTest::newRow("format without percent") << "8.3f" << false;
    QTest::newRow("defines") << "This DEFINES the range" << false;
    QTest::newRow("usable value") << "Lowest usable  value" << false;
    QTest::newRow("with respect") << "with respect to zero" << false;
    // "Measured" is rejected but "Measurement" is accepted, so the help word must match as a whole
    // word.
    QTest::newRow("measured") << "Measured" << false;
    QTest::newRow("measurement is fine") << "Measurement" << true;
    QTest::newRow("three trailing digits") << "Value 100" << false;
    QTest::newRow("two trailing digits") << "Value 10" << true;
}

void TestDdLabelTranslation::plausibleLabel()
{
    QFETCH(QString, text);
    QFETCH(bool, plausible);
    QCOMPARE(isPlausibleDdLabel(text), plausible);
}

void TestDdLabelTranslation::revisionSpellings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("software rev") << " 软件 rev " << "软件修订";
    QTest::newRow("software revision") << "软件__Revision" << "软件修订";
    QTest::newRow("software ver") << "软件-Ver" << "软件版本";
    QTest::newRow("software version") << "软件 VERSION" << "软件版本";
    QTest::newRow("hardware rev") << "硬件 - rev" << "硬件修订";
    QTest::newRow("hardware revision") << "硬件revision" << "硬件修订";
    // Text without a revision spelling is trimmed, but its inner space is kept.
    QTest::newRow("other text trimmed, not compacted") << "  设备 修订 " << "设备 修订";
    QTest::newRow("NUL removed") << QStringLiteral("位号\u0000") << "位号";
}

void TestDdLabelTranslation::revisionSpellings()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeRevisionLabel(text), expected);
}

QTEST_APPLESS_MAIN(TestDdLabelTranslation)
#include "tst_ddlabeltranslation.moc"
