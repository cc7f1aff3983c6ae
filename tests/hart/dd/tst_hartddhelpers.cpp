/*
 * Checks the helpers that turn DD names, labels, enumeration codes and device keys into display
 * text and lookup keys, and the test that picks burst frames carrying device variables. Most slots
 * come in pairs: a _data slot lists rows, and its partner fetches each row and compares one
 * helper's result. The two local builders make the inputs. bitField fills a DdBitField from its
 * parts so rows can list fields inline. burstFrame makes a frame that burstFrames accepts, so each
 * later case there changes one member.
 */
#include "hart/dd/hartddhelpers.h"
#include "hart/hartframe.h"

#include <QtTest>

namespace {

DdBitField bitField(const QString &name, quint64 mask, int shift, const QList<quint64> &options,
                    const QMap<quint64, QString> &texts)
{
    DdBitField field;
    field.name = name;
    field.mask = mask;
    field.shift = shift;
    field.options = options;
    field.optionTexts = texts;
    return field;
}

// Frame type 1, response flag set, checksum good and two data bytes. With these, commands 1, 2, 3
// and 33 pass isBurstVariableFrame.
HartFrame burstFrame(int command)
{
    HartFrame frame;
    frame.frameType = 1;
    frame.isResponse = true;
    frame.checksumOk = true;
    frame.commandByte = quint8(command);
    frame.data = QByteArray::fromHex("0000");
    return frame;
}

} // namespace

class TestHartDdHelpers : public QObject
{
    Q_OBJECT

private slots:
    void statusFieldNames()
    {
        // Matching ignores case but not surrounding blanks, and a part of the name such as status
        // alone does not match.
        QVERIFY(isStatusFieldName("Device_Status"));
        QVERIFY(isStatusFieldName("RESPONSE_CODE"));
        QVERIFY(!isStatusFieldName("status"));
        QVERIFY(!isStatusFieldName(" device_status"));
        QVERIFY(!isStatusFieldName(QString()));
    }

    void labelConflicts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("conflict");
        // A conflict means the label shares no word with the name. There is no conflict when the
        // name or label is empty, when the label has any Chinese, or when all of the name's words
        // are dropped (x1, data_byte_3). A label with no words at all, such as a print format,
        // does conflict.
        QTest::newRow("shared word") << "pv_damping" << "Damping" << false;
        QTest::newRow("no shared word") << "pv_damping" << "Flow rate" << true;
        QTest::newRow("chinese label") << "pv_damping" << "阻尼" << false;
        QTest::newRow("mixed chinese label") << "pv_damping" << "Flow 流量" << false;
        QTest::newRow("equal") << "Flow" << "Flow" << false;
        QTest::newRow("empty label") << "pv_damping" << "" << false;
        QTest::newRow("empty name") << "" << "Flow rate" << false;
        // range2 loses its trailing digit, so it shares range with Range.
        QTest::newRow("digits trimmed") << "range2" << "Range" << false;
        QTest::newRow("label without words") << "pv_damping" << "%5.2f" << true;
        QTest::newRow("name without words") << "x1" << "Flow rate" << false;
        QTest::newRow("stop words only") << "data_byte_3" << "Flow rate" << false;
    }

    void labelConflicts()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(bool, conflict);
        QCOMPARE(labelsConflict(name, label), conflict);
    }

    void labelWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // Words are lower-cased and split at non-letters, and trailing digits are cut, so Value2
        // becomes value. value, data, byte, svp and one-letter words are dropped, so x1 yields
        // nothing.
        QTest::newRow("digits and stop words") << "PV_Upper_Range_Value2" << QStringList{"pv", "range", "upper"};
        QTest::newRow("only stop words") << "data_byte_3" << QStringList{};
        QTest::newRow("one-letter words") << "f v x1 ab" << QStringList{"ab"};
        QTest::newRow("separators") << "Loop-Current Mode" << QStringList{"current", "loop", "mode"};
        // Chinese characters split words like separators but are never returned as words.
        QTest::newRow("chinese separates") << "loop电流mode" << QStringList{"loop", "mode"};
        QTest::newRow("svp") << "svp_value" << QStringList{};
    }

    void labelWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        // The helper returns a set with no fixed order, so the result is sorted before comparing.
        QStringList found = labelWordSet(text).values();
        found.sort();
        QCOMPARE(found, words);
    }

    void enumerationValues_data()
    {
        QTest::addColumn<QList<DdBitField>>("fields");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("text");
        // Options 0 and 1 live in bits 4 and 5. 0x05 masks to code 0, while 0x30 gives code 3,
        // which is unlisted.
        const DdBitField action = bitField("valve_action", 0x30, 4, {0, 1}, {{0, " direct "}, {1, "Reverse"}});
        // 0x25 & 0x30 = 0x20, and shifting right by 4 gives 2. The name is split at underscores
        // and each word capitalised.
        QTest::newRow("masked part") << QList<DdBitField>{bitField("mode_bits", 0x30, 4, {}, {})} << quint64(0x25)
                                     << "Mode Bits=2";
        // Option text is trimmed and translated, then put after the code in full-width
        // parentheses.
        QTest::newRow("translated label") << QList<DdBitField>{action} << quint64(0x05) << "Valve Action=0（正作用（DIRECT））";
        QTest::newRow("unlisted code") << QList<DdBitField>{action} << quint64(0x20 | 0x10) << "Valve Action=3（METHOD 未列出该码）";
        // A mask of 0 takes the whole value. A listed code with no text shows only the number.
        QTest::newRow("listed without label")
            << QList<DdBitField>{bitField("x", 0, 0, {7}, {})} << quint64(7) << "X=7";
        QTest::newRow("whole value, no list") << QList<DdBitField>{bitField("pv_code", 0, 0, {}, {})} << quint64(300)
                                              << "Pv Code=300";
        // 0x15 & 0x0F = 5, which maps to Heavy, and (0x15 & 0x30) >> 4 = 1, which maps to Reverse.
        // Fields are joined in list order with a full-width semicolon.
        QTest::newRow("joined") << QList<DdBitField>{bitField("low", 0x0F, 0, {}, {{5, "Heavy"}}), action}
                                << quint64(0x15) << "Low=5（重（Heavy））；Valve Action=1（反作用（REVERSE））";
        // A shift of 124 acts as 124 mod 64 = 60, and 0xA000000000000000 >> 60 = 10.
        QTest::newRow("shift modulo 64") << QList<DdBitField>{bitField("high", 0xF000000000000000ull, 124, {}, {})}
                                         << quint64(0xA000000000000000ull) << "High=10";
        QTest::newRow("no fields") << QList<DdBitField>{} << quint64(1) << "";
        // A percent sign in the name comes out literally and is not filled as a placeholder.
        QTest::newRow("place marker in the name") << QList<DdBitField>{bitField("rate%2", 0, 0, {}, {})} << quint64(5)
                                                  << "Rate%2=5";
    }

    void enumerationValues()
    {
        QFETCH(QList<DdBitField>, fields);
        QFETCH(quint64, value);
        QFETCH(QString, text);
        QCOMPARE(enumerationValueText(fields, value), text);
    }

    void enumerationOptions()
    {
        const DdBitField field = bitField("f", 0, 0, {0, 1, 9}, {{0, "Linear"}, {9, "Custom curve"}});
        // Codes follow option order, separated by a comma and space. A code with text gets =text,
        // translated when the word is known (Linear) and kept as written otherwise; a code without
        // text appears bare.
        QCOMPARE(enumerationOptionsText(field), QStringLiteral("0=线性（Linear）, 1, 9=Custom curve"));
        QCOMPARE(enumerationOptionsText(DdBitField()), QString());
    }

    void deviceKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("canonical");
        // Two parts of at most four hex digits each are zero-padded to four digits and
        // lower-cased. Anything else is only trimmed and lower-cased, so five digits, three parts
        // or an empty part stay as written.
        QTest::newRow("short hex") << "26/A" << "0026/000a";
        QTest::newRow("padded") << "0012/0003" << "0012/0003";
        QTest::newRow("second too large") << " 1/10000 " << "1/10000";
        QTest::newRow("three parts") << "1/2/3" << "1/2/3";
        QTest::newRow("empty part") << "/3" << "/3";
        QTest::newRow("text") << " Rev-B " << "rev-b";
    }

    void deviceKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalDdDeviceKey(key), canonical);
    }

    void scopedKeys()
    {
        // A scoped key is the canonical device key, the ASCII unit separator 0x1F and a decimal
        // number.
        const QChar separator(0x1F);
        QCOMPARE(ddScopedKey("26/A", 5), QStringLiteral("0026/000a") + separator + QStringLiteral("5"));
        QCOMPARE(ddScopedKey("26/A", -1), QStringLiteral("0026/000a") + separator + QStringLiteral("-1"));
        // Negative values and the full unsigned 32-bit maximum are printed as given.
        QCOMPARE(ddScopedKey("X", 4294967295u), QStringLiteral("x") + separator + QStringLiteral("4294967295"));
        // Both spellings go through canonicalDdDeviceKey, so they give the same scoped key.
        QCOMPARE(ddScopedKey("12/3", 7), ddScopedKey("0012/0003", 7));
    }

    void identifierWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("asciiWords");
        // The full split breaks at acronym-to-word, letter-to-digit and digit-to-letter changes.
        // The ASCII split breaks only at lower-to-upper changes and non-alphanumerics, so PVUpper
        // stays pvupper and Range2 stays range2.
        QTest::newRow("acronym and digits") << "PVUpperRange2Value" << "pv upper range 2 value" << "pvupper range2 value";
        QTest::newRow("underscores") << "PV_Damping" << "pv damping" << "pv damping";
        QTest::newRow("camel") << "pvDamping" << "pv damping" << "pv damping";
        QTest::newRow("slash") << "S/W Version" << "s w version" << "s w version";
        QTest::newRow("digit then letter") << "4mA_trim" << "4 m a trim" << "4m a trim";
        // The full split keeps Chinese characters as a word; the ASCII split drops them.
        QTest::newRow("chinese kept") << "阻尼_Time" << "阻尼 time" << "time";
        QTest::newRow("blank") << "  " << "" << "";
    }

    void identifierWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        QFETCH(QString, asciiWords);
        QCOMPARE(splitIdentifierWords(text), words);
        QCOMPARE(splitAsciiIdentifierWords(text), asciiWords);
    }

    void burstFrames()
    {
        for (const int command : {1, 2, 3, 33})
            QVERIFY(isBurstVariableFrame(burstFrame(command)));
        QVERIFY(!isBurstVariableFrame(burstFrame(9)));
        // Each case rebuilds the frame and breaks one condition: the checksum, the frame type, the
        // response flag, then the data length (one byte instead of two).
        HartFrame frame = burstFrame(3);
        frame.checksumOk = false;
        QVERIFY(!isBurstVariableFrame(frame));
        frame = burstFrame(3);
        frame.frameType = 6;
        QVERIFY(!isBurstVariableFrame(frame));
        frame = burstFrame(3);
        frame.isResponse = false;
        QVERIFY(!isBurstVariableFrame(frame));
        frame = burstFrame(3);
        frame.data.chop(1);
        QVERIFY(!isBurstVariableFrame(frame));
        // When the command byte is 31, the extended command number decides, so 31 carrying 33 is
        // accepted.
        frame = burstFrame(31);
        frame.extendedCommand = 33;
        QVERIFY(isBurstVariableFrame(frame));
    }
};

QTEST_GUILESS_MAIN(TestHartDdHelpers)
#include "tst_hartddhelpers.moc"
