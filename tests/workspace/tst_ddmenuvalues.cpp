/*
 * Checks the text that the DD menu formatter shows for a cached value, the label chosen for one
 * enumeration entry, and the lookup of a variable by name across cached command responses.
 * formatValue runs a data table through formatMenuValue with an empty cache.
 * deviceTypeNeedsManufacturer gives a device-type variable a cache whose manufacturer entry
 * changes the label. enumLabels feeds single entries to enumValueLabel, and cachedValue fills a
 * many-command cache to pin down which response cachedValueByName reads. The helpers in the
 * anonymous namespace build the DD records each row needs.
 */
#include "workspace/ddmenuvalues.h"

#include <QtTest>

// These declarations let addColumn and QFETCH carry DdObject and DdEnumValue values through the
// data tables.
Q_DECLARE_METATYPE(DdObject)
Q_DECLARE_METATYPE(DdEnumValue)

// Display texts of cached DD values.
class TestDdMenuValues : public QObject
{
    Q_OBJECT

private slots:
    void formatValue_data();
    void formatValue();
    void deviceTypeNeedsManufacturer();
    void enumLabels_data();
    void enumLabels();
    void cachedValue();
};

namespace {

using Cache = QHash<int, QHash<QString, QString>>;

// Fills only the fields the rows vary: one byte, no entries and no symbol type unless given.
DdObject variable(const QString &name, const QString &typeName, int sizeBytes = 1,
                  const QList<DdEnumValue> &entries = {}, const QString &symbolType = QString())
{
    DdObject object;
    object.name = name;
    object.typeName = typeName;
    object.symbolType = symbolType;
    object.sizeBytes = sizeBytes;
    object.enumValues = entries;
    return object;
}

// The Chinese text defaults to empty, so a row can test the English fallback.
DdEnumValue entry(int value, const QString &en, const QString &zh = QString())
{
    DdEnumValue e;
    e.value = value;
    e.textEn = en;
    e.textZh = zh;
    return e;
}

} // namespace

// The rows cover the identity rules matched by variable name, enumerations, bit enumerations,
// ASCII fill and plain pass-through.
void TestDdMenuValues::formatValue_data()
{
    QTest::addColumn<DdObject>("object");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");

    const QList<DdEnumValue> bits{entry(1, "A"), entry(4, "B")};
    // An empty raw value stays empty, even under an identity rule.
    QTest::newRow("empty value") << variable("manufacturer_id", "ENUMERATED") << "" << "";
    // The name rule takes precedence over the DD table, so the DD's own label for 38 is ignored.
    QTest::newRow("manufacturer whatever the DD says")
        << variable("manufacturer_id", "ENUMERATED", 1, {entry(38, "Vendor X")}) << "38" << "Rosemount · 38 (0x26)";
    // The name is trimmed and matched without case. Hex 0x10026 is 65574, and its low 16 bits are
    // 0x0026 = 38, which gives the same label as the row above.
    QTest::newRow("manufacturer low 16 bits, hexadecimal input")
        << variable(" Manufacturer_ID ", "UNSIGNED") << "0x10026" << "Rosemount · 65574 (0x10026)";
    // Three bytes give six upper-case hex digits after "0X", so 255 reads 0X0000FF. The next row
    // shows that a longer value is not cut: 0x1234567 keeps seven digits.
    QTest::newRow("device id") << variable("device_id", "UNSIGNED", 3) << "255" << "0X0000FF (255)";
    QTest::newRow("device id long") << variable("device_id", "UNSIGNED", 3) << "0x1234567" << "0X1234567 (19088743)";
    QTest::newRow("universal revision") << variable("universal_rev", "UNSIGNED") << "7" << "HART 7";
    QTest::newRow("universal revision long name") << variable("universal_revision", "UNSIGNED") << "5" << "HART 5";
    QTest::newRow("transmitter revision") << variable("transmitter_revision", "UNSIGNED") << "3" << "设备修订 3";
    // "010" yields 8, so a leading zero is read as octal.
    QTest::newRow("field device revision") << variable("field_device_revision", "UNSIGNED") << "010" << "设备修订 8";
    QTest::newRow("device revision") << variable("device_revision", "UNSIGNED") << "2" << "设备修订 2";
    QTest::newRow("software revision") << variable("software_revision", "UNSIGNED") << "12" << "软件修订 12";
    // A raw value that is not a number passes through unchanged, even under an identity rule.
    QTest::newRow("identity rule needs a number") << variable("device_id", "UNSIGNED") << "n/a" << "n/a";
    // The Chinese text wins over the English one, and one byte gives two hex digits.
    QTest::newRow("enumeration by Chinese label")
        << variable("mode", "ENUMERATED", 1, {entry(2, "Auto", "自动")}) << "2" << "自动 · 2 (0x02)";
    // The type name matches without case, and two bytes widen the hex to four digits.
    QTest::newRow("enumeration width from size")
        << variable("mode", "enumerated", 2, {entry(2, "Auto")}) << "2" << "Auto · 2 (0x0002)";
    // Twelve bytes still give only 16 hex digits, so the width stops at eight bytes. An empty
    // table has its own fallback text, different from the one for an unlisted code.
    QTest::newRow("enumeration size capped")
        << variable("mode", "ENUMERATED", 12, {}) << "1" << "原码 1（0x0000000000000001，DD 未提供枚举含义）";
    // A placeholder label counts as no entry, so the unlisted-code text appears.
    QTest::newRow("placeholder label counts as absent")
        << variable("mode", "ENUMERATED", 1, {entry(3, "VALUE_3", "value_3")}) << "3"
        << "原码 3（0x03，DD 值表未列出该码）";
    QTest::newRow("code missing from table")
        << variable("mode", "ENUMERATED", 1, {entry(1, "One")}) << "9" << "原码 9（0x09，DD 值表未列出该码）";
    QTest::newRow("enumeration without table")
        << variable("mode", "ENUMERATED", 1) << "255" << "原码 255（0xFF，DD 未提供枚举含义）";
    // With an empty type name, the symbol type decides the rule.
    QTest::newRow("type from symbol type")
        << variable("mode", "", 1, {entry(1, "One")}, "Enumerated") << "1" << "One · 1 (0x01)";
    // 5 = 1 | 4, so the labels of both set bits are joined with " | ".
    QTest::newRow("bit enumeration combined") << variable("flags", "BIT_ENUMERATED", 1, bits) << "5" << "A | B · 5 (0x05)";
    // An entry equal to the whole value wins over the combined bits.
    QTest::newRow("bit enumeration exact entry")
        << variable("flags", "BIT_ENUMERATED", 1, bits + QList<DdEnumValue>{entry(5, "AB")}) << "5" << "AB · 5 (0x05)";
    // For 7, entry 3 also matches but repeats "A", "OPTION2" is a placeholder, and bit 4 has no
    // entry, so only "A" remains.
    QTest::newRow("bit enumeration skips repeats and placeholders")
        << variable("flags", "BIT_ENUMERATED", 1, {entry(1, "A"), entry(2, "OPTION2"), entry(3, "A")}) << "7"
        << "A · 7 (0x07)";
    // Zero sets no bit, and with no entry for 0 it falls back to the unlisted-code text.
    QTest::newRow("bit enumeration nothing set")
        << variable("flags", "BIT_ENUMERATED", 1, bits) << "0" << "原码 0（0x00，DD 值表未列出该码）";
    // The %1 and %2 in the label are kept literally and are not filled with arguments.
    QTest::newRow("label with a placeholder sign kept whole")
        << variable("mode", "ENUMERATED", 1, {entry(1, "Level %2 of %1")}) << "1" << "Level %2 of %1 · 1 (0x01)";
    // Non-numeric text on an enumeration passes through unchanged.
    QTest::newRow("enumeration text not a number") << variable("mode", "ENUMERATED", 1, bits) << "Auto" << "Auto";
    // Text made only of '?' and blanks reads as unset. Blanks alone, or '?' mixed with other text,
    // stay as given.
    QTest::newRow("question marks") << variable("tag", "PACKED_ASCII", 6) << "?? ?? ??" << "未设置（设备返回 ? 填充）";
    QTest::newRow("ascii question marks") << variable("tag", "ascii", 6) << "????" << "未设置（设备返回 ? 填充）";
    QTest::newRow("blanks only") << variable("tag", "PACKED_ASCII", 6) << "   " << "   ";
    QTest::newRow("ordinary tag") << variable("tag", "PACKED_ASCII", 6) << "FT-101 ?" << "FT-101 ?";
    QTest::newRow("float text") << variable("pv", "FLOAT", 4) << "12.5" << "12.5";
}

// The empty cache keeps any manufacturer lookup out of these rows.
void TestDdMenuValues::formatValue()
{
    QFETCH(DdObject, object);
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(formatMenuValue(object, raw, {}), expected);
}

// The device type reads the manufacturer from any command of the cache; without one that reads
// as a number it falls through to the type rules.
void TestDdMenuValues::deviceTypeNeedsManufacturer()
{
    // The trailing blank and mixed case still match the device-type rule.
    const DdObject deviceType = variable(QStringLiteral("Device_Type "), QStringLiteral("ENUMERATED"), 1,
                                         {entry(1, QStringLiteral("From DD"))});
    // The manufacturer key is found in the cache without regard to case, and the DD label is then
    // ignored.
    QCOMPARE(formatMenuValue(deviceType, QStringLiteral("1"), Cache{{0, {{"MANUFACTURER_ID", "38"}}}}),
             QStringLiteral("30518 · 1 (0x01)"));
    // With no manufacturer cached, the DD label is used.
    QCOMPARE(formatMenuValue(deviceType, QStringLiteral("1"), Cache{}), QStringLiteral("From DD · 1 (0x01)"));
    // A manufacturer that does not read as a number is ignored, just like a missing one.
    QCOMPARE(formatMenuValue(deviceType, QStringLiteral("1"), Cache{{0, {{"manufacturer_id", "Rosemount"}}}}),
             QStringLiteral("From DD · 1 (0x01)"));
    // Two commands disagree: the lower command number answers, on every run.
    const Cache twoCommands{{20, {{"manufacturer_id", "17"}}}, {0, {{"manufacturer_id", "38"}}}};
    QCOMPARE(formatMenuValue(deviceType, QStringLiteral("1"), twoCommands), QStringLiteral("30518 · 1 (0x01)"));
}

// The rows show trimming, the Chinese text preferred, and placeholder patterns giving an empty
// label.
void TestDdMenuValues::enumLabels_data()
{
    QTest::addColumn<DdEnumValue>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Chinese first") << entry(1, "Auto", " 自动 ") << "自动";
    QTest::newRow("English when no Chinese") << entry(1, " Auto ") << "Auto";
    // VALUE_n, optionN and Param_N are all placeholders, whatever their case.
    QTest::newRow("VALUE_3") << entry(3, "VALUE_3") << "";
    QTest::newRow("option12") << entry(12, "option12") << "";
    QTest::newRow("Param_0") << entry(0, "Param_0") << "";
    // "ENUM 7" has a blank, so it does not match a placeholder and is kept.
    QTest::newRow("enum 7 with blank") << entry(7, "ENUM 7") << "ENUM 7";
    // A placeholder in the Chinese text gives an empty label rather than falling back to the
    // English one.
    QTest::newRow("Chinese placeholder hides English") << entry(4, "Real text", "VALUE4") << "";
    QTest::newRow("empty") << entry(0, "") << "";
}

void TestDdMenuValues::enumLabels()
{
    QFETCH(DdEnumValue, value);
    QFETCH(QString, expected);
    QCOMPARE(enumValueLabel(value), expected);
}

// Each of the 41 commands holds an unrelated key, so the lookup has to search past many responses.
void TestDdMenuValues::cachedValue()
{
    Cache cache;
    // The cache is filled from 40 down, so the answer cannot rest on insertion order.
    for (int number = 40; number >= 0; --number)
        cache[number].insert(QStringLiteral("other_%1").arg(number), QStringLiteral("x"));
    cache[30].insert(QStringLiteral("Tag"), QStringLiteral("late"));
    // Command 7 holds an empty value, and it still beats commands 12 and 30.
    cache[7].insert(QStringLiteral("TAG"), QString());
    cache[12].insert(QStringLiteral("tag"), QStringLiteral("middle"));
    // The lowest command number wins, even with an empty value.
    QCOMPARE(cachedValueByName(cache, QStringLiteral("tag")), QString());
    cache[7].remove(QStringLiteral("TAG"));
    // Once command 7 drops the key, command 12 answers, and the query's case does not matter.
    QCOMPARE(cachedValueByName(cache, QStringLiteral("tAg")), QStringLiteral("middle"));
    // One response holding two spellings: the exact one first.
    cache[12].insert(QStringLiteral("TAG"), QStringLiteral("upper"));
    QCOMPARE(cachedValueByName(cache, QStringLiteral("tag")), QStringLiteral("middle"));
    QCOMPARE(cachedValueByName(cache, QStringLiteral("TAG")), QStringLiteral("upper"));
    QCOMPARE(cachedValueByName(cache, QStringLiteral("missing")), QString());
    QCOMPARE(cachedValueByName(Cache{}, QStringLiteral("tag")), QString());
}

// No application object is built, because the functions tested here need no GUI.
QTEST_APPLESS_MAIN(TestDdMenuValues)
#include "tst_ddmenuvalues.moc"
