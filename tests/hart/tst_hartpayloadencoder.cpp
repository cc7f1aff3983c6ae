/*
 * Tests the encoding of built-in HART request payloads from form texts. In encode, each table row
 * gives a command number, key=value texts, a profile change counter and either the expected bytes
 * or the exact error message. Every row runs through encodeBuiltinRequestPayload twice, with and
 * without an error pointer. Further tests check that default form texts encode to sizes the frame
 * writer accepts, that field readers keep their output on failure, that HART Packed ASCII packs,
 * unpacks and round-trips, and how payloadSizeMessage reports a size mismatch.
 */
#include "hart/hartdeviceprofile.h"
#include "hart/hartpayloadencoder.h"
#include "hart/hartpayloadsize.h"
#include "hart/hartrequestschema.h"

#include <QtTest>

class TestHartPayloadEncoder : public QObject
{
    Q_OBJECT

private:
    // Splits each text at its first '=' into key and value without trimming, so padded values
    // reach the encoder as written.
    static QHash<QString, QString> valueMap(const QStringList &pairs)
    {
        QHash<QString, QString> values;
        for (const QString &pair : pairs) {
            const int at = pair.indexOf(QLatin1Char('='));
            values.insert(pair.left(at), pair.mid(at + 1));
        }
        return values;
    }

    static QByteArray spaces(int groups)
    {
        // 0x82 0x08 0x20 is the blank's six-bit code 100000 four times, 24 bits; each group adds
        // four blank characters.
        return QByteArray::fromHex("820820").repeated(groups);
    }

    // One case per row: command, "key=value" texts, profile counter, expected bytes (hex) or
    // the one expected message.
    static void addRow(const char *name, int command, const QStringList &values, const QByteArray &bytes,
                       const QString &error = QString(), int counter = -1)
    {
        // The order must follow the addColumn calls in encode_data; counter stays -1 unless a row
        // needs it.
        QTest::newRow(name) << command << values << counter << bytes << error;
    }

private slots:
    void encode_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // Polling address is strict decimal 0-63: surrounding blanks are trimmed, but a plus sign,
        // hex prefix or decimal point is refused, and only the first bad field is reported.
        const QString polling = QStringLiteral("轮询地址必须是 0-63 的十进制整数。");
        addRow("6 padded", 6, {"polling_address= 12 ", "loop_current_mode=1"}, QByteArray::fromHex("0C01"));
        addRow("6 out of range", 6, {"polling_address=64", "loop_current_mode=1"}, {}, polling);
        addRow("6 plus sign", 6, {"polling_address=+1", "loop_current_mode=1"}, {}, polling);
        addRow("6 hex", 6, {"polling_address=0x1", "loop_current_mode=1"}, {}, polling);
        addRow("6 decimal point", 6, {"polling_address=1.0", "loop_current_mode=1"}, {}, polling);
        addRow("6 empty", 6, {"loop_current_mode=1"}, {}, polling);
        addRow("6 first bad field only", 6, {"polling_address=99", "loop_current_mode=9"}, {}, polling);
        addRow("6 largest address", 6, {"polling_address=63", "loop_current_mode=0"}, QByteArray::fromHex("3F00"));
        addRow("6 missing mode", 6, {"polling_address=1"}, {}, QStringLiteral("回路电流模式必须是 0-1 的十进制整数。"));
        addRow("6 bad mode", 6, {"polling_address=0", "loop_current_mode=2"}, {},
               QStringLiteral("回路电流模式必须是 0-1 的十进制整数。"));

        // Codes may be separated by ASCII or full-width commas and semicolons and runs of blanks;
        // each must be 0-255, with 1-8 codes for command 9 and 1-4 for command 33.
        addRow("9 mixed separators", 9, {"device_variables=1，2;3  4"}, QByteArray::fromHex("01020304"));
        addRow("9 eight codes", 9, {"device_variables=246,247,248,249,0,1,2,3"}, QByteArray::fromHex("F6F7F8F9") + QByteArray::fromHex("00010203"));
        addRow("9 nine codes", 9, {"device_variables=1 2 3 4 5 6 7 8 9"}, {},
               QStringLiteral("设备变量码必须包含 1-8 个十进制码。"));
        addRow("9 empty", 9, {"device_variables= ,; "}, {}, QStringLiteral("设备变量码必须包含 1-8 个十进制码。"));
        addRow("9 code 256", 9, {"device_variables=1, 256"}, {}, QStringLiteral("设备变量码中的“256”不是 0-255 的十进制码。"));
        addRow("9 code -1", 9, {"device_variables=-1"}, {}, QStringLiteral("设备变量码中的“-1”不是 0-255 的十进制码。"));
        addRow("33 five codes", 33, {"device_variables=1 2 3 4 5"}, {}, QStringLiteral("设备变量码必须包含 1-4 个十进制码。"));
        addRow("33 four codes", 33, {"device_variables=246；247；248；249"}, QByteArray::fromHex("F6F7F8F9"));

        // After upper-casing each character keeps its low six bits: "ABC" plus five blanks is
        // 000001 000010 000011 100000 ... = 04 20 E0 82 08 20. An eight-character tag fills six
        // bytes.
        addRow("11 lower case", 11, {"tag=abc"}, QByteArray::fromHex("0420E0820820"));
        addRow("11 upper case padded", 11, {"tag=ABC     "}, QByteArray::fromHex("0420E0820820"));
        addRow("11 leading blank kept", 11, {"tag= A"}, QByteArray::fromHex("801820820820"));
        addRow("11 missing key", 11, {}, spaces(2));
        addRow("11 eight characters", 11, {"tag=ABCDEFGH"}, QByteArray::fromHex("0420C41461C8"));
        // Upper-casing ı gives I, so it packs as I.
        addRow("11 dotless i packs as I", 11, {"tag=ı"}, QByteArray::fromHex("260820820820"));
        addRow("11 nine characters", 11, {"tag=ABCDEFGHI"}, {}, QStringLiteral("短 Tag最多允许 8 个字符。"));
        addRow("11 grave accent", 11, {"tag=A`"}, {}, QStringLiteral("短 Tag包含 HART Packed ASCII 不支持的字符：`"));
        addRow("11 brace", 11, {"tag={"}, {}, QStringLiteral("短 Tag包含 HART Packed ASCII 不支持的字符：{"));
        // Characters outside 0x20-0x5F after upper-casing are refused and named in the message,
        // one outside the BMP as a whole.
        addRow("11 e acute", 11, {"tag=caf\u00e9"}, {}, QStringLiteral("短 Tag包含 HART Packed ASCII 不支持的字符：\u00e9"));
        addRow("11 emoji named whole", 11, {"tag=\U0001F600"}, {},
               QStringLiteral("短 Tag包含 HART Packed ASCII 不支持的字符：\U0001F600"));
        addRow("17 empty", 17, {"message="}, spaces(8));
        // Command 17 packs up to 32 characters into 24 bytes; '@', '_', '[', ']' and '^' are in
        // the set, '~' stays outside it after upper-casing.
        addRow("17 text and edge characters", 17, {"message=hello @ world_[]^"},
               QByteArray::fromHex("20530C3E00205CF48C11F6DD7A0820820820820820820820"));
        addRow("17 thirty-two characters", 17, {QStringLiteral("message=") + QString(32, QLatin1Char('_'))},
               QByteArray::fromHex("7DF7DF").repeated(8));
        addRow("17 lower-case outside the set", 17, {"message=ok~"}, {},
               QStringLiteral("Message包含 HART Packed ASCII 不支持的字符：~"));
        addRow("17 too long", 17, {QStringLiteral("message=") + QString(33, QLatin1Char('A'))}, {},
               QStringLiteral("Message最多允许 32 个字符。"));

        // Command 18: tag in 6 bytes, descriptor in 12, then day, month and year minus 1900, so
        // 2024-01-05 gives 05 01 7C and 2155, the largest year one byte holds, gives FF.
        addRow("18 last date", 18, {"date=2155-12-31"}, spaces(6) + QByteArray::fromHex("1F0CFF"));
        addRow("18 all three fields", 18, {"tag=TT-101", "descriptor=Pressure xmtr", "date=2024-01-05"},
               QByteArray::fromHex("514B71C31820") + QByteArray::fromHex("4121534D54858183544A0820") + QByteArray::fromHex("05017C"));
        addRow("18 first day", 18, {"date=1900-01-01"}, spaces(6) + QByteArray::fromHex("010100"));
        addRow("18 trimmed date", 18, {"tag=", "descriptor=", "date= 2024-01-05 "}, spaces(6) + QByteArray::fromHex("05017C"));
        const QString date = QStringLiteral("日期必须是 1900-01-01 至 2155-12-31 范围内的 YYYY-MM-DD。");
        // Dates must be real dates in strict YYYY-MM-DD within this span; surrounding blanks are
        // trimmed and a missing date is refused.
        addRow("18 year 1899", 18, {"date=1899-12-31"}, {}, date);
        addRow("18 year 2156", 18, {"date=2156-01-01"}, {}, date);
        addRow("18 no such day", 18, {"date=2024-02-30"}, {}, date);
        addRow("18 short form", 18, {"date=2024-1-5"}, {}, date);
        addRow("18 with time", 18, {"date=2024-01-05T10:00"}, {}, date);
        addRow("18 empty date", 18, {}, {}, date);
        // The tag is checked before the date, so its error is the one reported.
        addRow("18 tag before date", 18, {"tag=~", "date="}, {}, QStringLiteral("短 Tag包含 HART Packed ASCII 不支持的字符：~"));
        addRow("18 long descriptor", 18, {QStringLiteral("descriptor=") + QString(17, QLatin1Char('D'))}, {},
               QStringLiteral("描述符最多允许 16 个字符。"));

        // Three big-endian bytes: 1193046 = 0x123456. Anything past 16777215, even a number too
        // long for 64 bits, gets the range message.
        addRow("19 zero", 19, {"final_assembly_number=0"}, QByteArray::fromHex("000000"));
        addRow("19 three bytes big-endian", 19, {"final_assembly_number=1193046"}, QByteArray::fromHex("123456"));
        addRow("19 largest", 19, {"final_assembly_number=16777215"}, QByteArray::fromHex("FFFFFF"));
        addRow("19 too large", 19, {"final_assembly_number=16777216"}, {},
               QStringLiteral("最终装配号必须是 0-16777215 的十进制整数。"));
        addRow("19 overflow", 19, {"final_assembly_number=99999999999999999999999"}, {},
               QStringLiteral("最终装配号必须是 0-16777215 的十进制整数。"));

        // Commands 21 and 22 take the Long Tag as Latin-1 in 32 bytes padded with zero bytes;
        // blanks are kept as typed and a missing key gives 32 zeros.
        addRow("21 empty", 21, {}, QByteArray(32, '\0'));
        addRow("21 thirty-two latin1 characters", 21, {QStringLiteral("long_tag=") + QString(32, QChar(0xE9))},
               QByteArray(32, '\xe9'));
        addRow("21 blanks kept", 21, {"long_tag= a "}, QByteArray(" a ") + QByteArray(29, '\0'));
        addRow("22 latin1 padded", 22, {"long_tag=Ab\u00ff"}, QByteArray("Ab\xff") + QByteArray(29, '\0'));
        addRow("21 outside latin1", 21, {"long_tag=A中"}, {}, QStringLiteral("Long Tag包含 ISO Latin-1 不支持的字符：中"));
        addRow("22 too long", 22, {QStringLiteral("long_tag=") + QString(33, QLatin1Char('x'))}, {},
               QStringLiteral("Long Tag最多允许 32 个字符。"));

        // Real values are IEEE single precision, big-endian: 1e3 = 0x447A0000, 2.5 = 0x40200000.
        // Only a dot decimal separator is read, and infinity, NaN or values beyond float range are
        // refused.
        const QString damping = QStringLiteral("PV 阻尼必须是有效的十进制数值。");
        addRow("34 exponent", 34, {"damping_seconds=1e3"}, QByteArray::fromHex("447A0000"));
        addRow("34 padded", 34, {"damping_seconds= 2.5 "}, QByteArray::fromHex("40200000"));
        addRow("34 negative", 34, {"damping_seconds=-0.5"}, QByteArray::fromHex("BF000000"));
        addRow("34 decimal comma", 34, {"damping_seconds=1,5"}, {}, damping);
        addRow("34 grouped", 34, {"damping_seconds=1,500"}, {}, damping);
        addRow("34 inf", 34, {"damping_seconds=inf"}, {}, damping);
        addRow("34 nan", 34, {"damping_seconds=nan"}, {}, damping);
        addRow("34 beyond float", 34, {"damping_seconds=1e40"}, {}, damping);
        addRow("34 empty", 34, {}, {}, damping);

        // Unit byte, then upper and lower range as floats: 32 = 0x20, 100 = 0x42C80000, 0 =
        // 0x00000000.
        addRow("35 range", 35, {"unit_code=32", "upper_range=100", "lower_range=0"}, QByteArray::fromHex("2042C8000000000000"));
        addRow("35 unit too large", 35, {"unit_code=256", "upper_range=1", "lower_range=0"}, {},
               QStringLiteral("PV 量程单位码必须是 0-255 的十进制整数。"));
        addRow("35 bad lower", 35, {"unit_code=1", "upper_range=1", "lower_range=x"}, {},
               QStringLiteral("量程下限 LRV必须是有效的十进制数值。"));

        // Without a typed value the profile's counter goes out as two big-endian bytes; a counter
        // outside 0-65535, -1 included, gives no bytes and no message. A typed counter overrides
        // the profile: 300 = 0x012C.
        addRow("38 counter from profile", 38, {}, QByteArray::fromHex("0005"), {}, 5);
        addRow("38 blank uses profile", 38, {"configuration_change_counter=  "}, QByteArray::fromHex("FFFF"), {}, 65535);
        addRow("38 unknown counter", 38, {}, {}, {}, -1);
        addRow("38 counter out of range", 38, {}, {}, {}, 70000);
        addRow("38 typed counter", 38, {"configuration_change_counter=300"}, QByteArray::fromHex("012C"), {}, 5);
        addRow("38 typed too large", 38, {"configuration_change_counter=65536"}, {},
               QStringLiteral("组态变更计数器必须是 0-65535 的十进制整数。"), 5);

        addRow("40 leave fixed mode", 40, {"fixed_current=0.0"}, QByteArray::fromHex("00000000"));
        addRow("40 twelve and a half", 40, {"fixed_current=12.5"}, QByteArray::fromHex("41480000"));
        // -0 keeps its sign bit, and 0.001 is rounded to the nearest float.
        addRow("40 negative zero", 40, {"fixed_current=-0"}, QByteArray::fromHex("80000000"));
        addRow("40 rounded to single precision", 40, {"fixed_current=0.001"}, QByteArray::fromHex("3A83126F"));
        addRow("40 bad", 40, {"fixed_current=abc"}, {}, QStringLiteral("固定回路电流必须是有效的十进制数值。"));
        addRow("44 unit", 44, {"unit_code=12"}, QByteArray::fromHex("0C"));
        addRow("44 bad", 44, {"unit_code=x"}, {}, QStringLiteral("PV 单位码必须是 0-255 的十进制整数。"));
        addRow("45 four", 45, {"measured_current=4.0"}, QByteArray::fromHex("40800000"));
        addRow("45 measured", 45, {"measured_current=3.999"}, QByteArray::fromHex("407FEF9E"));
        addRow("46 twenty", 46, {"measured_current=20"}, QByteArray::fromHex("41A00000"));
        addRow("46 bad", 46, {"measured_current="}, {}, QStringLiteral("外部实测电流必须是有效的十进制数值。"));
        // Only the 0-255 range is checked, not whether the code is a known one.
        addRow("47 unlisted code accepted", 47, {"transfer_function=7"}, QByteArray::fromHex("07"));
        addRow("47 too large", 47, {"transfer_function=256"}, {}, QStringLiteral("PV 传递函数必须是 0-255 的十进制整数。"));
        addRow("81", 81, {"device_variable=5"}, QByteArray::fromHex("05"));
        addRow("81 too large", 81, {"device_variable=256"}, {}, QStringLiteral("设备变量码必须是 0-255 的十进制整数。"));
        addRow("81 negative", 81, {"device_variable=-1"}, {}, QStringLiteral("设备变量码必须是 0-255 的十进制整数。"));
        // Device variable, trim point 1 or 2, unit, then the value as a float.
        addRow("82 low point", 82, {"device_variable=1", "trim_point=1", "unit_code=12", "trim_value=0.5"},
               QByteArray::fromHex("01010C3F000000"));
        addRow("82 high point", 82, {"device_variable=0", "trim_point=2", "unit_code=39", "trim_value=20"},
               QByteArray::fromHex("00022741A00000"));
        addRow("82 trim point 0", 82, {"device_variable=1", "trim_point=0", "unit_code=12", "trim_value=1"}, {},
               QStringLiteral("校正点必须是 1-2 的十进制整数。"));
        addRow("82 trim point 3", 82, {"device_variable=1", "trim_point=3", "unit_code=12", "trim_value=1"}, {},
               QStringLiteral("校正点必须是 1-2 的十进制整数。"));
        addRow("82 bad value", 82, {"device_variable=1", "trim_point=2", "unit_code=12", "trim_value=1e39"}, {},
               QStringLiteral("当前施加值必须是有效的十进制数值。"));
        addRow("82 unit", 82, {"device_variable=1", "trim_point=1", "unit_code=", "trim_value=1"}, {},
               QStringLiteral("校正单位码必须是 0-255 的十进制整数。"));
        addRow("105", 105, {"burst_message=0"}, QByteArray::fromHex("00"));
        addRow("105 too large", 105, {"burst_message=256"}, {}, QStringLiteral("Burst 消息号必须是 0-255 的十进制整数。"));
        // Burst command as two big-endian bytes, then the message number: 1024 and 2 give 04 00
        // 02.
        addRow("108 largest", 108, {"burst_command=65535", "burst_message=255"}, QByteArray::fromHex("FFFFFF"));
        addRow("108 command then message", 108, {"burst_command=1024", "burst_message=2"}, QByteArray::fromHex("040002"));
        addRow("108 missing message", 108, {"burst_command=3"}, {}, QStringLiteral("Burst 消息号必须是 0-255 的十进制整数。"));
        addRow("108 too large", 108, {"burst_command=65536", "burst_message=0"}, {},
               QStringLiteral("Burst 命令号必须是 0-65535 的十进制整数。"));
        addRow("109", 109, {"burst_control=4", "burst_message=1"}, QByteArray::fromHex("0401"));
        addRow("109 message too large", 109, {"burst_control=0", "burst_message=256"}, {},
               QStringLiteral("Burst 消息号必须是 0-255 的十进制整数。"));
        addRow("109 control 5", 109, {"burst_control=5", "burst_message=1"}, {},
               QStringLiteral("Burst 控制必须是 0-4 的十进制整数。"));
        // Commands without a built-in encoding give no bytes and no message.
        addRow("7 has no encoding", 7, {"polling_address=1"}, {});
        addRow("31 has no encoding", 31, {}, {});
    }

    void encode()
    {
        QFETCH(int, command);
        QFETCH(QStringList, values);
        QFETCH(int, counter);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        HartDeviceProfile profile;
        // Stays -1 except in the command 38 rows.
        profile.configurationChangeCounter = counter;
        // A previous message must never survive a call.
        QString message = QStringLiteral("earlier message");
        // Comparing spaced hex shows the differing bytes on failure; the second call checks that a
        // null message pointer leaves the result unchanged.
        QCOMPARE(encodeBuiltinRequestPayload(command, valueMap(values), profile, &message).toHex(' '), bytes.toHex(' '));
        QCOMPARE(message, error);
        QCOMPARE(encodeBuiltinRequestPayload(command, valueMap(values), profile, nullptr), bytes);
    }

    void formDefaultsEncodeToAcceptedLengths()
    {
        // The form's initial texts (units and open values filled in) encode to request data that
        // the size rules of the frame writer accept.
        HartDeviceProfile profile;
        profile.configurationChangeCounter = 5;
        int forms = 0;
        // Walks every command number; those without a form schema are skipped.
        for (int command = 0; command < 256; ++command) {
            const QList<HartRequestFieldSpec> schema = builtinRequestFieldSchema(command, profile);
            if (schema.isEmpty())
                continue;
            ++forms;
            QHash<QString, QString> values;
            for (const HartRequestFieldSpec &field : schema) {
                QString text = field.defaultText;
                // Empty unit-code and real fields are refused (see the rows for commands 46 and
                // 82), so they get the typical values 12 and 1.5.
                if (text.isEmpty() && field.kind == HartRequestFieldKind::UnitCode)
                    text = QStringLiteral("12");
                else if (text.isEmpty() && field.kind == HartRequestFieldKind::Real)
                    text = QStringLiteral("1.5");
                values.insert(field.key, text);
            }
            QString error;
            const QByteArray payload = encodeBuiltinRequestPayload(command, values, profile, &error);
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("CMD %1: %2").arg(command).arg(error)));
            // An empty result from checkBuiltinPayloadSize means the length is accepted.
            QVERIFY2(checkBuiltinPayloadSize(command, uint(payload.size())).isEmpty(), qPrintable(QString::number(command)));
        }
        // 22 commands have a form schema; adding or removing a form changes this count.
        QCOMPARE(forms, 22);
    }

    void readersLeaveValueOnFailure()
    {
        const QHash<QString, QString> values{{"n", "300"}, {"f", "x"}, {"c", ""}};
        // A null message pointer means failures produce no text.
        const HartFieldReadContext context{values, nullptr};
        quint64 number = 7;
        // 300 is outside 0-255, so the read fails and number keeps 7; the same value passes once
        // the range reaches 300.
        QVERIFY(!readUnsignedField(context, "n", "N", 0, 255, &number));
        QCOMPARE(number, 7u);
        float real = 1.5f;
        QVERIFY(!readFloatField(context, "f", "F", &real));
        QCOMPARE(real, 1.5f);
        QByteArray bytes("keep");
        // An empty code list is refused and the byte array is left as it was.
        QVERIFY(!readCodeListField(context, "c", "C", 4, &bytes));
        QCOMPARE(bytes, QByteArray("keep"));
        QVERIFY(readUnsignedField(context, "n", "N", 0, 300, &number));
        QCOMPARE(number, 300u);
        // A label that carries a place marker of its own is shown as written.
        QString message;
        const HartFieldReadContext reporting{values, &message};
        QVERIFY(!readUnsignedField(reporting, "n", QStringLiteral("流量%2"), 0, 9, &number));
        QCOMPARE(message, QStringLiteral("流量%2必须是 0-9 的十进制整数。"));
        // On a second failure the message is replaced, not appended to.
        QVERIFY(!readCodeListField(reporting, "c", QStringLiteral("码%1"), 4, &bytes));
        QCOMPARE(message, QStringLiteral("码%1必须包含 1-4 个十进制码。"));
    }

    void packing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<QByteArray>("bytes");
        // Packing fills exactly byteCount bytes: zero or less gives nothing, each whole three-byte
        // group takes four characters, and bytes after the last group stay zero; 3001 bytes is
        // 1000 groups and one zero byte.
        QTest::newRow("empty six") << QString() << 6 << QByteArray::fromHex("820820820820");
        QTest::newRow("zero bytes") << QStringLiteral("AB") << 0 << QByteArray();
        QTest::newRow("negative") << QStringLiteral("AB") << -3 << QByteArray();
        QTest::newRow("remainder stays zero") << QStringLiteral("ABC") << 5 << QByteArray::fromHex("0420E00000");
        QTest::newRow("too short for a group") << QStringLiteral("A") << 2 << QByteArray::fromHex("0000");
        // Unlike the request encoder, the packer turns unsupported characters (tab, ÿ, 中) into
        // blanks instead of refusing them, and drops text beyond the room given.
        QTest::newRow("control and high characters are blanks") << QStringLiteral("\t\u00ff\u4e2d ") << 3
                                                                  << QByteArray::fromHex("820820");
        QTest::newRow("folds lower case") << QStringLiteral("abcd") << 3 << QByteArray::fromHex("0420C4");
        QTest::newRow("extra characters ignored") << QStringLiteral("ABCDEFGH") << 3 << QByteArray::fromHex("0420C4");
        QTest::newRow("long field") << QStringLiteral("A") << 3001 << QByteArray::fromHex("060820") + spaces(999) + QByteArray(1, '\0');
        // '_' is 0x5F; its low six bits 011111 four times give 7D F7 DF.
        QTest::newRow("underscore is 0x1F") << QStringLiteral("____") << 3 << QByteArray::fromHex("7DF7DF");
    }

    void packing()
    {
        QFETCH(QString, text);
        QFETCH(int, byteCount);
        QFETCH(QByteArray, bytes);
        QCOMPARE(packHartPackedAscii(text, byteCount).toHex(' '), bytes.toHex(' '));
    }

    void unpacking_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Codes below 0x20 unpack to 0x40-0x5F and the rest stay as they are, so code 0 becomes
        // '@'. Trailing blanks are trimmed, leading ones kept, and bytes short of a whole group
        // are ignored.
        QTest::newRow("zero bits are at signs") << QByteArray(6, '\0') << QStringLiteral("@@@@@@@@");
        QTest::newRow("trailing blanks removed") << QByteArray::fromHex("0420E0820820") << QStringLiteral("ABC");
        QTest::newRow("leading blank kept") << QByteArray::fromHex("801820820820") << QStringLiteral(" A");
        QTest::newRow("partial group ignored") << QByteArray::fromHex("0420C4FFFF") << QStringLiteral("ABCD");
        QTest::newRow("too short for a group") << QByteArray::fromHex("0420") << QString();
        QTest::newRow("underscore") << QByteArray::fromHex("7DF7DF") << QStringLiteral("____");
    }

    void unpacking()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(unpackHartPackedAscii(bytes), text);
    }

    // Every one of the 64 characters survives packing and unpacking.
    void packingRoundTrip()
    {
        // 0x20-0x5F is the full 64-character set; 48 bytes are 16 groups, room for exactly 64
        // characters.
        QString all;
        for (int c = 0x20; c <= 0x5F; ++c)
            all.append(QChar(c));
        QCOMPARE(unpackHartPackedAscii(packHartPackedAscii(all, 48)), all);
    }

    void sizeMessage()
    {
        // Equal sizes give no message; otherwise a given text replaces the default "must be N
        // bytes" message.
        QCOMPARE(payloadSizeMessage(3, 3, QStringLiteral("x")), QString());
        QCOMPARE(payloadSizeMessage(2, 3, QString()), QStringLiteral("必须为 3 字节"));
        QCOMPARE(payloadSizeMessage(2, 3, QStringLiteral("自定义")), QStringLiteral("自定义"));
    }
};

QTEST_GUILESS_MAIN(TestHartPayloadEncoder)
#include "tst_hartpayloadencoder.moc"
