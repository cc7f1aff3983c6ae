/*
 * Checks encodeDdFieldValue, which turns one text entry into the bytes of a DD type, and
 * encodeDdRequestPayload, which lays a list of fields into one request payload using running
 * positions, explicit offsets and bit masks. Every row of the value table goes through both
 * functions, so a single whole field must give the same bytes either way. The refusal rows check
 * that a bad input yields an empty payload and the message of the first failing field, including
 * the size checks that cap a payload at 65535 bytes. The other slots cover bit fields sharing a
 * byte, explicit placement, values wider than their declared length and missing inputs.
 */
#include "hart/dd/ddrequestencoder.h"
#include "hart/hartbytes.h"

#include <QtTest>

#include <bit>

// Registering the type lets QList<HartPayloadField> serve as a column in refusals_data.
Q_DECLARE_METATYPE(HartPayloadField)

class TestDdRequestEncoder : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void refusals_data();
    void refusals();
    void bitFieldsShareAByte();
    void explicitOffsetsAndLength();
    void shortFloatGrowsThePayload();
    void missingTextsAndEmptyList();
};

namespace {

// The shift is the mask's count of trailing zero bits, so 0x0C gives 2 and 0xF0 gives 4. The
// default offset of -1 leaves the field at the running position, as the rows without offsets show.
HartPayloadField field(const QString &name, const QString &type, int length, quint64 mask = 0, int offset = -1)
{
    HartPayloadField f;
    f.name = name;
    f.typeName = type;
    f.byteLength = length;
    f.bitMask = mask;
    f.bitShift = mask ? std::countr_zero(mask) : 0;
    f.byteOffset = offset;
    return f;
}

} // namespace

void TestDdRequestEncoder::value_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("hex");

    // 1.5 is written as big-endian IEEE-754 single precision, 3F C0 00 00.
    QTest::newRow("float") << "FLOAT" << "1.5" << 4 << "3F C0 00 00";
    QTest::newRow("float empty") << "FLOAT" << "" << 4 << "00 00 00 00";
    // Type names match without regard to case, and the text is trimmed, so "  -2 " reads as -2.
    QTest::newRow("float trimmed, lower-case type") << "float" << "  -2 " << 4 << "C0 00 00 00";
    // FLOAT always writes four bytes whatever length is declared, and DOUBLE writes eight, even
    // for an empty text.
    QTest::newRow("float ignores declared length") << "FLOAT" << "1" << 2 << "3F 80 00 00";
    QTest::newRow("double") << "DOUBLE" << "1.5" << 8 << "3F F8 00 00 00 00 00 00";
    QTest::newRow("double empty") << "Double" << "" << 4 << "00 00 00 00 00 00 00 00";
    QTest::newRow("integer -1 in 1") << "INTEGER" << "-1" << 1 << "FF";
    // Negative integers are two's complement in the declared width: -2 in two bytes is FF FE.
    QTest::newRow("integer -2 in 2") << "INTEGER" << "-2" << 2 << "FF FE";
    // 70000 is 0x011170, which fills exactly three bytes; a leading plus sign is accepted.
    QTest::newRow("integer in 3") << "INTEGER" << "+70000" << 3 << "01 11 70";
    QTest::newRow("integer in 4") << "INTEGER" << "-100000" << 4 << "FF FE 79 60";
    QTest::newRow("integer in 8") << "INTEGER" << "-9223372036854775808" << 8 << "80 00 00 00 00 00 00 00";
    QTest::newRow("integer empty") << "INTEGER" << "" << 2 << "00 00";
    QTest::newRow("unsigned decimal") << "UNSIGNED" << "500" << 2 << "01 F4";
    QTest::newRow("unsigned 0x") << "UNSIGNED" << "0x1F4" << 2 << "01 F4";
    QTest::newRow("unsigned 0X") << "unsigned" << "0X1F4" << 2 << "01 F4";
    // Unsigned values too wide for the length keep their low bytes: 0x011170 in two bytes gives 11
    // 70.
    QTest::newRow("unsigned keeps low bytes") << "UNSIGNED" << "70000" << 2 << "11 70";
    QTest::newRow("unsigned max in 8") << "UNSIGNED" << "18446744073709551615" << 8 << "FF FF FF FF FF FF FF FF";
    // Widths beyond eight bytes get zero padding in front, so the value stays big-endian at the
    // end.
    QTest::newRow("unsigned wider than 8") << "UNSIGNED" << "1" << 10 << "00 00 00 00 00 00 00 00 00 01";
    QTest::newRow("index") << "INDEX" << "7" << 1 << "07";
    QTest::newRow("enumerated") << "ENUMERATED" << "3" << 1 << "03";
    QTest::newRow("bit enumerated hex") << "BIT_ENUMERATED" << "0x8001" << 2 << "80 01";
    QTest::newRow("enumerated empty") << "ENUMERATED" << "" << 1 << "00";
    // Empty packed ASCII is filled with spaces: four 6-bit codes 100000 pack into 82 08 20,
    // repeated to six bytes.
    QTest::newRow("packed ascii empty") << "PACKED_ASCII" << "" << 6 << "82 08 20 82 08 20";
    // Each letter keeps its low six bits, so A B C D give 1 2 3 4, packed as 000001 000010 000011
    // 000100 = 04 20 C4.
    QTest::newRow("packed ascii") << "PACKED_ASCII" << "ABCD" << 3 << "04 20 C4";
    QTest::newRow("ascii cut") << "ASCII" << "ABCDEF" << 4 << "41 42 43 44";
    // ASCII text is not trimmed; it is cut or zero-padded to the declared length.
    QTest::newRow("ascii padded, untrimmed") << "ASCII" << " A" << 4 << "20 41 00 00";
    // é becomes its Latin-1 byte E9, a character outside Latin-1 becomes '?' (3F), and the rest is
    // zero padding.
    QTest::newRow("ascii wide character") << "PASSWORD" << QString::fromUtf8("é中") << 3 << "E9 3F 00";
    QTest::newRow("ascii empty") << "ASCII" << "" << 2 << "00 00";
    // Dates are written as day, month and year minus 1900: 2024 gives 124 = 7C.
    QTest::newRow("hart date") << "HART_DATE" << "2024-03-05" << 3 << "05 03 7C";
    // A date without three parts encodes as all zeros, while an unreadable part alone becomes zero
    // (next row).
    QTest::newRow("date two parts") << "DATE" << "2024-03" << 3 << "00 00 00";
    QTest::newRow("date unreadable part") << "DATE" << "2024-xx-05" << 3 << "05 00 7C";
    QTest::newRow("date ignores length") << "DATE" << "" << 1 << "00 00 00";
    // Unknown types read the text as hex digits, cut or zero-padded to the length; with no digits
    // the result is all zeros.
    QTest::newRow("unknown type hex") << "TIME_VALUE" << "0a 0b 0c" << 2 << "0A 0B";
    QTest::newRow("unknown type padded") << "BLOB" << "ff" << 3 << "FF 00 00";
    QTest::newRow("empty type no digits") << "" << "zz" << 2 << "00 00";
}

void TestDdRequestEncoder::value()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, hex);
    bool ok = false;
    // Every row must encode successfully, with ok set.
    const QByteArray bytes = encodeDdFieldValue(type, text, length, &ok);
    QVERIFY(ok);
    QCOMPARE(hexBytes(bytes), hex);

    // The payload of a single whole-field entry is the same bytes.
    QString error = QStringLiteral("stale");
    // The error starts as "stale", so an empty error afterwards proves a successful encode clears
    // it.
    const QByteArray payload = encodeDdRequestPayload({field(QStringLiteral("x"), type, length)}, {text}, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(hexBytes(payload), hex);
}

void TestDdRequestEncoder::refusals_data()
{
    QTest::addColumn<QList<HartPayloadField>>("fields");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");

    const HartPayloadField flt = field(QStringLiteral("pv"), QStringLiteral("FLOAT"), 4);
    QTest::newRow("float text") << QList<HartPayloadField>{flt} << QStringList{"abc"}
                                << QStringLiteral("字段 pv（FLOAT）的输入无法解析：abc");
    QTest::newRow("double text") << QList<HartPayloadField>{field(QStringLiteral("d"), QStringLiteral("double"), 8)}
                                 << QStringList{"1,5"} << QStringLiteral("字段 d（double）的输入无法解析：1,5");
    // Trailing letters refuse the entry, and the message quotes the text as typed, leading space
    // included.
    QTest::newRow("integer trailing letters")
        << QList<HartPayloadField>{field(QStringLiteral("n"), QStringLiteral("INTEGER"), 1)} << QStringList{" 12abc"}
        << QStringLiteral("字段 n（INTEGER）的输入无法解析： 12abc");
    // UNSIGNED refuses a negative text instead of wrapping it.
    QTest::newRow("unsigned negative")
        << QList<HartPayloadField>{field(QStringLiteral("u"), QStringLiteral("UNSIGNED"), 2)} << QStringList{"-1"}
        << QStringLiteral("字段 u（UNSIGNED）的输入无法解析：-1");
    QTest::newRow("unsigned bad hex")
        << QList<HartPayloadField>{field(QStringLiteral("u"), QStringLiteral("INDEX"), 2)} << QStringList{"0xZZ"}
        << QStringLiteral("字段 u（INDEX）的输入无法解析：0xZZ");
    // A field of length zero after another field has no end to place the next one at, so it is
    // refused, named without its type.
    QTest::newRow("unknown length not first")
        << QList<HartPayloadField>{flt, field(QStringLiteral("tail"), QStringLiteral("UNSIGNED"), 0)}
        << QStringList{"1", "2"} << QStringLiteral("字段 tail 字节长度未知，无法按结构编码。");
    // Mask 0x0C is two bits wide after shift 2, so only 0 to 3 fit and 4 is refused.
    QTest::newRow("bit field overflow")
        << QList<HartPayloadField>{field(QStringLiteral("mode"), QStringLiteral("ENUMERATED"), 1, 0x0C)}
        << QStringList{"4"} << QStringLiteral("字段 mode 值 4 超出位域范围 0~3");
    // Sizes from a hostile DD file must not make the encoder allocate gigabytes.
    QTest::newRow("absurd length")
        << QList<HartPayloadField>{field(QStringLiteral("big"), QStringLiteral("ASCII"), 0x7FFFFFFF)}
        << QStringList{"x"} << QStringLiteral("字段 big 超出请求载荷上限 65535 字节，无法按结构编码。");
    // A huge offset is refused through the same payload cap as a huge length.
    QTest::newRow("absurd offset")
        << QList<HartPayloadField>{field(QStringLiteral("far"), QStringLiteral("UNSIGNED"), 1, 0, 0x7FFFFFFF)}
        << QStringList{"1"} << QStringLiteral("字段 far 超出请求载荷上限 65535 字节，无法按结构编码。");
    // Fields are checked in order, so n's parse failure is reported before big's size.
    QTest::newRow("earlier failure before absurd length")
        << QList<HartPayloadField>{field(QStringLiteral("n"), QStringLiteral("INTEGER"), 1),
                                   field(QStringLiteral("big"), QStringLiteral("ASCII"), 0x7FFFFFFF)}
        << QStringList{"x", "y"} << QStringLiteral("字段 n（INTEGER）的输入无法解析：x");
    // Offset 0xFFFE plus the declared byte ends at 65535 and would fit, but the float's four bytes
    // would end at 0x10002.
    QTest::newRow("short float grows past the limit")
        << QList<HartPayloadField>{field(QStringLiteral("f"), QStringLiteral("FLOAT"), 1, 0, 0xFFFE)}
        << QStringList{"1"} << QStringLiteral("字段 f 超出请求载荷上限 65535 字节，无法按结构编码。");
    // Only the first failing field is reported.
    QTest::newRow("first failure only")
        << QList<HartPayloadField>{field(QStringLiteral("a"), QStringLiteral("FLOAT"), 4),
                                   field(QStringLiteral("b"), QStringLiteral("FLOAT"), 4)}
        << QStringList{"x", "y"} << QStringLiteral("字段 a（FLOAT）的输入无法解析：x");
}

void TestDdRequestEncoder::refusals()
{
    QFETCH(QList<HartPayloadField>, fields);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QString error;
    QVERIFY(encodeDdRequestPayload(fields, texts, &error).isEmpty());
    QCOMPARE(error, message);
    // A null error pointer must still give an empty payload.
    QVERIFY(encodeDdRequestPayload(fields, texts, nullptr).isEmpty());
}

void TestDdRequestEncoder::bitFieldsShareAByte()
{
    // Running positions: the second bit field follows the first at the next byte unless it has an
    // explicit offset, so both carry offset 0 here.
    const QList<HartPayloadField> fields = {
        field(QStringLiteral("low"), QStringLiteral("ENUMERATED"), 1, 0x03, 0),
        field(QStringLiteral("mid"), QStringLiteral("ENUMERATED"), 1, 0x0C, 0),
        field(QStringLiteral("high"), QStringLiteral("UNSIGNED"), 1, 0xF0, 0),
    };
    QString error;
    // 1 under mask 0x03 gives 0x01, 2 shifted into 0x0C gives 0x08 and 0xA shifted into 0xF0 gives
    // 0xA0; together they make A9.
    QCOMPARE(hexBytes(encodeDdRequestPayload(fields, {"1", "2", "0xA"}, &error)), QStringLiteral("A9"));
    QVERIFY(error.isEmpty());
    // A later field leaves the bits of the others as they are.
    QCOMPARE(hexBytes(encodeDdRequestPayload(fields, {"3", "0", "0"}, &error)), QStringLiteral("03"));
    // 3 << 2 = 0x0C and 15 << 4 = 0xF0 combine into FC.
    QCOMPARE(hexBytes(encodeDdRequestPayload(fields, {"0", "3", "15"}, &error)), QStringLiteral("FC"));
}

void TestDdRequestEncoder::explicitOffsetsAndLength()
{
    QString error;
    // Two floats without offsets follow each other.
    const QList<HartPayloadField> floats = {field(QStringLiteral("a"), QStringLiteral("FLOAT"), 4),
                                            field(QStringLiteral("b"), QStringLiteral("FLOAT"), 4)};
    // 1.0 fills bytes 0 to 3 and -1.0 follows at 4.
    QCOMPARE(hexBytes(encodeDdRequestPayload(floats, {"1", "-1"}, &error)), QStringLiteral("3F 80 00 00 BF 80 00 00"));

    // An explicit offset places the field; the payload reaches the furthest end; gaps stay zero.
    const QList<HartPayloadField> placed = {field(QStringLiteral("code"), QStringLiteral("UNSIGNED"), 1, 0, 3),
                                            field(QStringLiteral("next"), QStringLiteral("UNSIGNED"), 1),
                                            field(QStringLiteral("first"), QStringLiteral("UNSIGNED"), 1, 0, 0)};
    // code sits at 3, next follows its end at 4, and first goes back to 0; bytes 1 and 2 are never
    // written and stay zero.
    QCOMPARE(hexBytes(encodeDdRequestPayload(placed, {"1", "2", "3"}, &error)), QStringLiteral("03 00 00 01 02"));
}

void TestDdRequestEncoder::shortFloatGrowsThePayload()
{
    // A FLOAT declared with 2 bytes still produces 4; the payload grows instead of being
    // written past its end, and the next field follows the whole value.
    const QList<HartPayloadField> fields = {field(QStringLiteral("f"), QStringLiteral("FLOAT"), 2),
                                            field(QStringLiteral("u"), QStringLiteral("UNSIGNED"), 1)};
    QString error;
    // The float fills bytes 0 to 3, so u lands at 4 instead of 2.
    QCOMPARE(hexBytes(encodeDdRequestPayload(fields, {"1", "9"}, &error)), QStringLiteral("3F 80 00 00 09"));
    QVERIFY(error.isEmpty());

    // A date of one declared byte at the very end.
    const QList<HartPayloadField> date = {field(QStringLiteral("d"), QStringLiteral("DATE"), 1, 0, 2)};
    // The date's three bytes 02 01 64 (2000 - 1900 = 100 = 0x64) start at offset 2 and stretch the
    // payload to five bytes.
    QCOMPARE(hexBytes(encodeDdRequestPayload(date, {"2000-01-02"}, &error)), QStringLiteral("00 00 02 01 64"));
}

void TestDdRequestEncoder::missingTextsAndEmptyList()
{
    QString error = QStringLiteral("stale");
    // An empty field list gives an empty payload and also clears the stale error.
    QVERIFY(encodeDdRequestPayload({}, {}, &error).isEmpty());
    QVERIFY(error.isEmpty());
    const QList<HartPayloadField> fields = {field(QStringLiteral("a"), QStringLiteral("UNSIGNED"), 1),
                                            field(QStringLiteral("b"), QStringLiteral("PACKED_ASCII"), 3)};
    // With fewer texts than fields, b is encoded from an empty text, giving three bytes of packed
    // spaces.
    QCOMPARE(hexBytes(encodeDdRequestPayload(fields, {"5"}, &error)), QStringLiteral("05 82 08 20"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDdRequestEncoder)
#include "tst_ddrequestencoder.moc"
