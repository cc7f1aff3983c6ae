/*
 * Tests the HART response describer: whole-frame summaries, the data column, hex and float
 * formatting, unit text, packed ASCII, Latin-1 text, dates, device variable names, and per-command
 * decoding of common responses. Each frame is built as wire bytes with HartFieldDevice::buildFrame
 * and passed through HartFrameDecoder, so the tests see frames cut the same way the link cuts
 * them. initTestCase writes one generated DD into a temporary directory and loads it into
 * m_catalog. The DD-dependent slots rely on that catalogue, and cleanupTestCase removes the cache
 * variable again. The last slot sweeps every command byte over many payload lengths to check that
 * decoding stays inside the payload.
 */
#include "dd/ddcatalog.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartcommontables.h"
#include "hart/hartframedecoder.h"
#include "hart/hartresponsedescriber.h"
#include "hart/hartstatus.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/hartfielddevice.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace HartResponseDescriber;

namespace {

// Five-byte long address placed in every test frame; the tests only need it to be a valid long
// address that the decoder accepts.
const QByteArray kLongAddress = QByteArray::fromHex("A6E20C1D2E");

// A frame as our decoder cuts it from the link: ACK (0x86) or STX (0x82) with a long address.
HartFrame frameOf(quint8 delimiter, quint8 command, const QByteArray &data)
{
    // A fresh decoder per frame, so no bytes left over from an earlier frame can merge into this
    // one.
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(HartFieldDevice::buildFrame(delimiter, kLongAddress, command, data));
    // Anything other than exactly one decoded frame yields an empty HartFrame; describeOutcomes
    // checks that raw is non-empty, which catches a row whose frame failed to build.
    return frames.size() == 1 ? frames.first() : HartFrame();
}

HartFrame response(quint8 command, const QByteArray &data)
{
    // Every response in these tests uses the ACK delimiter; requests go through frameOf with 0x82
    // directly.
    return frameOf(0x86, command, data);
}

QByteArray floatBytes(float value)
{
    // memcpy copies the float's bit pattern into an integer without breaking aliasing rules, so
    // the bytes can be shifted out.
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Bytes are written most significant first (shifts 24, 16, 8, 0), matching the byte order the
    // decoder reads; for example 12.5f gives 41 48 00 00, the same bytes the "12.5" float row
    // uses.
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((bits >> shift) & 0xFF));
    return out;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Response code and status byte, both zero, placed before the response data; the describer treats
// the bytes after these two as the payload.
const QByteArray kOk = QByteArray(2, '\0');

} // namespace

// Data-driven QtTest cases; each `_data` slot fills a table, and the matching slot runs once per
// row with QFETCH.
class TestHartResponseDescriber : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void describeOutcomes_data();
    void describeOutcomes();
    void ddTemplateOnlyForOtherCommands();
    void dataColumn_data();
    void dataColumn();
    void hexByte();
    void floats_data();
    void floats();
    void units();
    void packedAscii_data();
    void packedAscii();
    void textsAndDates();
    void deviceVariables();
    void lineCounts_data();
    void lineCounts();
    void decodedSet();
    void decodedLines_data();
    void decodedLines();
    void literalPercentInDeviceTexts();
    void everyLengthStaysInsideThePayload();

private:
    // Holds both the DD set and the cache root for the whole run, and is deleted when the test
    // object is destroyed.
    QTemporaryDir m_work;
    // Loaded once in initTestCase; every slot that passes &m_catalog depends on that load having
    // succeeded.
    DdCatalog m_catalog;
};

void TestHartResponseDescriber::initTestCase()
{
    QVERIFY(m_work.isValid());
    // The cache root is redirected into the temporary directory before the catalogue loads, so any
    // cache the load writes stays out of the real location.
    qputenv("VELMORIX_DD_CACHE_ROOT", m_work.filePath(QStringLiteral("cache")).toUtf8());
    const DdTestDevice device;
    // The generated test device is written as the only file of the set directory, which is then
    // loaded as a whole.
    QVERIFY(device.writer.writeTo(m_work.filePath(QStringLiteral("set/0103.fm8"))));
    QString error;
    // QVERIFY2 prints the loader's error text if the load fails, and then the remaining slots are
    // not run.
    QVERIFY2(m_catalog.load(m_work.filePath(QStringLiteral("set")), &error), qPrintable(error));
}

void TestHartResponseDescriber::cleanupTestCase()
{
    // Removes the variable so it does not point into a temporary directory that no longer exists.
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

void TestHartResponseDescriber::describeOutcomes_data()
{
    QTest::addColumn<HartFrame>("frame");
    QTest::addColumn<bool>("withCatalog");
    QTest::addColumn<QString>("text");

    // Expected text shared by STX request frames, with or without data, and by ACK frames with
    // fewer than two data bytes, where there are not even the two status bytes.
    const QString request = QStringLiteral("请求帧，无响应变量解析（数据见表格）");
    // The PV line these rows expect: value, one blank, then the text for unit code 7.
    const QString pv = QStringLiteral("PV：%1").arg(QStringLiteral("12.5 ") + hartUnitText(7));
    QTest::newRow("request") << frameOf(0x82, 1, {}) << false << request;
    QTest::newRow("request with data") << frameOf(0x82, 1, hex("0000")) << true << request;
    QTest::newRow("one data byte") << response(1, hex("00")) << false << request;
    QTest::newRow("no data") << response(1, {}) << false << request;
    // A non-zero error code stops decoding: the valid unit and float after it do not appear in the
    // text.
    QTest::newRow("error code") << response(1, hex("0500") + QByteArray(1, 7) + floatBytes(12.5f)) << false
                                << QStringLiteral("响应异常：%1").arg(describeResponseCode(5));
    QTest::newRow("communication error") << response(48, hex("8840")) << false
                                         << QStringLiteral("响应异常：%1").arg(describeResponseCode(0x88));
    // Code 8 on a common command counts as a warning: a warning line comes first, then the normal
    // decode of CMD 1 follows.
    QTest::newRow("warning keeps decoding") << response(1, hex("0840") + QByteArray(1, 7) + floatBytes(12.5f)) << false
                                            << QStringLiteral("警告：%1\n通用命令 CMD 1\n%2")
                                                   .arg(describeResponseCode(8), pv);
    QTest::newRow("success") << response(1, kOk + QByteArray(1, 7) + floatBytes(12.5f)) << false
                             << QStringLiteral("通用命令 CMD 1\n") + pv;
    QTest::newRow("status only") << response(1, kOk) << false << QStringLiteral("无响应数据");
    // A one-byte payload for CMD 43 fails the length check and gets the short-payload text, while
    // no payload at all gets the no-data text.
    QTest::newRow("CMD 43 with payload") << response(43, kOk + hex("01")) << false
                                         << QStringLiteral("通用命令 CMD 43：响应长度不足或格式不匹配。原始数据见表格。");
    QTest::newRow("CMD 43 status only") << response(43, kOk) << false << QStringLiteral("无响应数据");
    // Four payload bytes, while CMD 1 needs a unit byte plus a four-byte float; the lineCounts
    // rows {1, 4, 0} and {1, 5, 1} show the same limit.
    QTest::newRow("short common payload") << response(1, kOk + hex("07424800")) << false
                                          << QStringLiteral("通用命令 CMD 1：响应长度不足或格式不匹配。原始数据见表格。");
    // Ten bytes is not a valid CMD 3 length (lineCounts gives 0 lines for it), and the warning
    // line still comes before the short-payload text.
    QTest::newRow("warning on short payload")
        << response(3, hex("0800") + QByteArray(10, 0)) << false
        << QStringLiteral("警告：%1\n通用命令 CMD 3：响应长度不足或格式不匹配。原始数据见表格。").arg(describeResponseCode(8));
    const QString noTemplate = QStringLiteral("该命令未解析出响应变量模板，原始数据见表格。");
    // Command 130 has a template only in the catalogue, so with no catalogue it gets the
    // no-template text, as does command 200, which the DD does not define.
    QTest::newRow("unknown command, no catalogue") << response(130, kOk + hex("81")) << false << noTemplate;
    QTest::newRow("unknown command, no template") << response(200, kOk + hex("81")) << true << noTemplate;
    // Command 31 carries the real number after the status bytes; it is decoded under that number.
    QTest::newRow("extended 768 without template") << response(31, kOk + hex("0300AABB")) << true << noTemplate;
    // Only the two-byte command number follows the status bytes, so there is no response data left
    // to describe.
    QTest::newRow("extended status only") << response(31, kOk + hex("0300")) << true << QStringLiteral("无响应数据");
    // Under the expanded number 768 the command is treated like a DD command, so code 8 is
    // reported as an error and not as a warning.
    QTest::newRow("extended warning is not one for 768")
        << response(31, hex("0800") + hex("0300AA")) << true << QStringLiteral("响应异常：%1").arg(describeResponseCode(8));
}

void TestHartResponseDescriber::describeOutcomes()
{
    QFETCH(HartFrame, frame);
    QFETCH(bool, withCatalog);
    QFETCH(QString, text);
    QVERIFY(!frame.raw.isEmpty());
    // The catalogue is passed only for rows that ask for it; the others check the path taken
    // without any DD.
    QCOMPARE(describeFrame(frame, withCatalog ? &m_catalog : nullptr), text);
}

void TestHartResponseDescriber::ddTemplateOnlyForOtherCommands()
{
    // The generated DD answers command 130 with an enumeration masked by 0x7F.
    const HartFrame frame = response(130, kOk + hex("81"));
    // The fields are decoded directly from the catalogue so they can be compared with what
    // describeFrame produces for the same frame.
    const QList<DdDecodedField> fields = decodeResponseFields(m_catalog, 130, frame.data, QString());
    QCOMPARE(fields.size(), 1);
    const QString detail = describeFrame(frame, &m_catalog);
    // For a DD command, the frame text must be exactly the formatted field list, with no header
    // line and no status line added.
    QCOMPARE(detail, formatDecodedResponse(fields));
    // The field's label may be either the generated variable name or its Chinese label, depending
    // on what the DD supplies.
    QVERIFY2(detail.contains(QStringLiteral("var_2")) || detail.contains(fields.first().labelZh), qPrintable(detail));
    // A warning code is no warning for a DD command: it is an error there.
    QCOMPARE(describeFrame(response(130, hex("0800") + hex("81")), &m_catalog),
             QStringLiteral("响应异常：%1").arg(describeResponseCode(8)));
    // A common command never consults the catalogue.
    QVERIFY(describeFrame(response(1, kOk + QByteArray(1, 7) + floatBytes(1)), &m_catalog)
                .startsWith(QStringLiteral("通用命令 CMD 1\n")));
}

void TestHartResponseDescriber::dataColumn_data()
{
    QTest::addColumn<HartFrame>("frame");
    QTest::addColumn<QString>("text");
    QTest::newRow("response payload") << response(1, kOk + hex("0742480000")) << QStringLiteral("07 42 48 00 00");
    QTest::newRow("response status only") << response(1, kOk) << QStringLiteral("无");
    // With a single byte there are no two status bytes to strip, so that byte is shown as it is.
    QTest::newRow("response one byte") << response(1, hex("05")) << QStringLiteral("05");
    QTest::newRow("response no data") << response(1, {}) << QStringLiteral("无");
    // For command 31, four bytes are skipped: the two status bytes plus the two-byte command
    // number, leaving AA BB.
    QTest::newRow("extended skips four") << response(31, kOk + hex("0300AABB")) << QStringLiteral("AA BB");
    // Request data has no status bytes, so all of it is shown.
    QTest::newRow("request data") << frameOf(0x82, 6, hex("0C01")) << QStringLiteral("0C 01");
    QTest::newRow("request empty") << frameOf(0x82, 0, {}) << QStringLiteral("无");
}

void TestHartResponseDescriber::dataColumn()
{
    QFETCH(HartFrame, frame);
    QFETCH(QString, text);
    QCOMPARE(dataHex(frame), text);
}

void TestHartResponseDescriber::hexByte()
{
    // The output is always two uppercase hex digits, zero-padded, after an uppercase "0X" prefix.
    QCOMPARE(formatHexByte(31), QStringLiteral("0X1F"));
    QCOMPARE(formatHexByte(10), QStringLiteral("0X0A"));
    QCOMPARE(formatHexByte(0), QStringLiteral("0X00"));
    QCOMPARE(formatHexByte(255), QStringLiteral("0XFF"));
}

void TestHartResponseDescriber::floats_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << hex("41480000") << 0 << QStringLiteral("mA") << QStringLiteral("12.5 mA");
    QTest::newRow("no unit") << hex("41480000") << 0 << QString() << QStringLiteral("12.5");
    // Values are printed with at most eight significant digits and trailing zeros dropped: 101.3f
    // prints as "101.3", while 4.002f in the CMD 82 row prints as "4.0019999".
    QTest::newRow("eight digits") << floatBytes(101.3f) << 0 << QString() << QStringLiteral("101.3");
    QTest::newRow("small") << floatBytes(1.0e-7f) << 0 << QString() << QStringLiteral("1e-07");
    // Negative zero prints as plain "0", with no sign.
    QTest::newRow("negative zero") << hex("80000000") << 0 << QString() << QStringLiteral("0");
    // NaN and infinity, whatever their sign or payload, give the invalid text, and the unit is
    // left off.
    QTest::newRow("quiet NaN") << hex("7FC00000") << 0 << QStringLiteral("mA") << QStringLiteral("NaN/无效");
    QTest::newRow("infinity") << hex("7F800000") << 0 << QString() << QStringLiteral("NaN/无效");
    QTest::newRow("negative NaN") << hex("FFC00001") << 0 << QString() << QStringLiteral("NaN/无效");
    QTest::newRow("largest finite") << hex("7F7FFFFF") << 0 << QString() << QStringLiteral("3.4028235e+38");
    QTest::newRow("offset") << hex("0041480000") << 1 << QString() << QStringLiteral("12.5");
    // Fewer than four bytes from the offset, or a negative offset, also give the invalid text
    // instead of a read outside the buffer.
    QTest::newRow("three bytes") << hex("414800") << 0 << QString() << QStringLiteral("NaN/无效");
    QTest::newRow("past the end") << hex("41480000") << 1 << QString() << QStringLiteral("NaN/无效");
    QTest::newRow("negative offset") << hex("41480000") << -1 << QString() << QStringLiteral("NaN/无效");
}

void TestHartResponseDescriber::floats()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, offset);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QCOMPARE(formatHartFloat(payload, offset, unit), text);
}

void TestHartResponseDescriber::units()
{
    // The -1 second argument is passed as is; the test only needs a non-empty label for code 39.
    const QString milliampere = unitCodeLabel(39, -1);
    QVERIFY(!milliampere.isEmpty());
    QCOMPARE(hartUnitText(39), milliampere);
    // Here the unit code is at offset 0 (0x27, which is 39) and the float is at offset 1; the
    // third argument is the unit offset.
    QCOMPARE(formatHartFloatWithUnitCode(hex("2741480000"), 1, 0), QStringLiteral("12.5 ") + milliampere);
    // 250 is "not used": no unit at all, not even the blank.
    QCOMPARE(hartUnitText(250), QString());
    QCOMPARE(formatHartFloatWithUnitCode(hex("FA41480000"), 1, 0), QStringLiteral("12.5"));
    QVERIFY(unitCodeLabel(200, -1).isEmpty());
    // A code with no label still gets a generic "unit N" text from hartUnitText, while
    // unitCodeLabel returns empty for it.
    QCOMPARE(hartUnitText(200), QStringLiteral("unit 200"));
    // A unit byte that is not there gives no unit rather than a read past the end.
    QCOMPARE(formatHartFloatWithUnitCode(hex("41480000"), 0, 4), QStringLiteral("12.5"));
}

void TestHartResponseDescriber::packedAscii_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // Every three bytes unpack into four characters, so six zero bytes give eight characters, each
    // '@'.
    QTest::newRow("zero bits") << QByteArray(6, 0) << 0 << 6 << QStringLiteral("@@@@@@@@");
    // Trailing blanks are trimmed from the unpacked text.
    QTest::newRow("trailing blanks") << hex("0420E0820820") << 0 << 6 << QStringLiteral("ABC");
    // A fifth byte does not complete a second three-byte group, so only the first group's four
    // characters appear.
    QTest::newRow("five bytes give one group") << hex("0420C40420") << 0 << 5 << QStringLiteral("ABCD");
    // The count is clamped to the bytes actually present after the offset.
    QTest::newRow("count beyond payload") << hex("0420C4") << 0 << 24 << QStringLiteral("ABCD");
    QTest::newRow("offset") << hex("FF0420C4") << 1 << 3 << QStringLiteral("ABCD");
    // An offset at or past the end, a negative offset, or a zero count each give an empty string.
    QTest::newRow("offset past end") << hex("0420C4") << 3 << 3 << QString();
    QTest::newRow("negative offset") << hex("0420C4") << -1 << 3 << QString();
    QTest::newRow("zero count") << hex("0420C4") << 0 << 0 << QString();
}

void TestHartResponseDescriber::packedAscii()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(unpackPackedAscii(payload, offset, count), text);
}

void TestHartResponseDescriber::textsAndDates()
{
    // Reading stops at the first NUL byte; each byte maps to one Latin-1 character (0xE9 gives é),
    // output is capped at the given maximum, and a negative maximum gives an empty string.
    QCOMPARE(latin1UntilNul(hex("4142430044"), 32), QStringLiteral("ABC"));
    QCOMPARE(latin1UntilNul(hex("41E9"), 32), QStringLiteral("A\u00e9"));
    QCOMPARE(latin1UntilNul(QByteArray(40, 'x'), 32), QString(32, QLatin1Char('x')));
    QCOMPARE(latin1UntilNul(hex("41"), -1), QString());
    // The three date bytes are day, month, and years since 1900: 0C, 0B, 7E give 12, 11, 126,
    // which is 2026-11-12.
    QCOMPARE(formatHartDate(hex("0C0B7E"), 0), QStringLiteral("2026-11-12"));
    QCOMPARE(formatHartDate(hex("010100"), 0), QStringLiteral("1900-01-01"));
    QCOMPARE(formatHartDate(hex("FF0C0B7E"), 1), QStringLiteral("2026-11-12"));
    // Fewer than three bytes from the offset, or a negative offset, gives an empty string.
    QCOMPARE(formatHartDate(hex("0C0B"), 0), QString());
    QCOMPARE(formatHartDate(hex("0C0B7E"), 1), QString());
    QCOMPARE(formatHartDate(hex("0C0B7E"), -1), QString());
}

void TestHartResponseDescriber::deviceVariables()
{
    // Codes 246 and 249 are named as the PV and QV standard dynamic variable codes, whatever the
    // flag is.
    QCOMPARE(deviceVariableText(246, false), QStringLiteral("PV（标准动态变量码 246）"));
    QCOMPARE(deviceVariableText(249, true), QStringLiteral("QV（标准动态变量码 249）"));
    // With the flag set, only code 2 gets the compatibility note for older devices; codes 4 and
    // 250 do not.
    QCOMPARE(deviceVariableText(2, true), QStringLiteral("设备变量 2（无设备变量表的旧设备可兼容映射为 TV）"));
    QCOMPARE(deviceVariableText(2, false), QStringLiteral("设备变量 2"));
    QCOMPARE(deviceVariableText(4, true), QStringLiteral("设备变量 4"));
    QCOMPARE(deviceVariableText(250, true), QStringLiteral("设备变量 250"));
}

void TestHartResponseDescriber::lineCounts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lines");
    // Each row gives the number of lines decodeCommonResponse returns for a payload of that
    // length, all bytes 0x11; zero means the length was rejected.
    const struct
    {
        int command;
        int length;
        int lines;
    } rows[] = {
        {0, 11, 0},  {0, 12, 6},   {0, 13, 7},   {0, 16, 9},  {0, 17, 10}, {0, 19, 11}, {0, 22, 13},
        {11, 22, 13}, {21, 12, 6}, {1, 4, 0},    {1, 5, 1},   {2, 7, 0},   {2, 8, 2},   {3, 8, 0},
        {3, 9, 2},   {3, 10, 0},   {3, 14, 3},   {3, 19, 4},  {3, 24, 5},  {3, 25, 0},  {6, 2, 2},
        {7, 1, 0},   {8, 4, 4},    {9, 12, 0},   {9, 13, 3},  {9, 14, 0},  {9, 21, 4},  {9, 69, 10},
        {9, 77, 0},  {12, 0, 0},   {12, 1, 1},   {17, 24, 1}, {13, 20, 0}, {18, 21, 3}, {14, 16, 4},
        {15, 18, 5}, {16, 3, 1},   {19, 2, 0},   {20, 1, 1},  {22, 0, 0},  {33, 5, 0},  {33, 6, 1},
        {33, 24, 4}, {33, 30, 0},  {34, 4, 1},   {35, 9, 2},  {38, 2, 1},  {40, 4, 1},  {45, 3, 0},
        {46, 4, 1},  {43, 10, 0},  {44, 1, 1},   {47, 1, 1},  {48, 1, 1},  {48, 6, 1},  {48, 7, 2},
        {48, 8, 3},  {48, 9, 4},   {48, 14, 9},  {48, 25, 9}, {50, 4, 1},  {81, 22, 0}, {81, 23, 3},
        {82, 7, 2},  {105, 1, 1},  {108, 1, 1},  {109, 1, 1}, {4, 10, 0},  {31, 10, 0}, {999, 10, 0},
    };
    // Each row is named by its command and length, so a failing case shows which one it is.
    for (const auto &row : rows)
        QTest::addRow("CMD %d, %d bytes", row.command, row.length) << row.command << row.length << row.lines;
}

void TestHartResponseDescriber::lineCounts()
{
    QFETCH(int, command);
    QFETCH(int, length);
    QFETCH(int, lines);
    // Only the line count is checked here; the actual texts are covered in decodedLines.
    QCOMPARE(decodeCommonResponse(command, QByteArray(length, '\x11')).size(), lines);
}

void TestHartResponseDescriber::decodedSet()
{
    // The exact set of commands that have a common decoder; 4, 31, 768, and every other number
    // outside this set must report false.
    const QSet<int> decoded = {0,  1,  2,  3,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                               22, 33, 34, 35, 38, 40, 43, 44, 45, 46, 47, 48, 50, 81, 82, 105, 108, 109};
    // The sweep runs from -1 to 1024, which covers negative numbers and expanded command numbers
    // as well.
    for (int command = -1; command <= 1024; ++command)
        QCOMPARE(isCommonCommandDecoded(command), decoded.contains(command));
}

void TestHartResponseDescriber::decodedLines_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("lines");

    HartFieldDevice device;
    // Identity payload of the simulated HART 7 device, which produces the full thirteen-line CMD 0
    // decode.
    const QByteArray identity = device.identityPayload();
    const QString mA = hartUnitText(39);
    QTest::newRow("CMD 0 of a HART 7 device")
        << 0 << identity
        << QStringList{QStringLiteral("扩展设备类型：%1").arg(deviceTypeText(0x6042, 0xE2A7)),
                       QStringLiteral("最少请求前导符：5"),
                       QStringLiteral("HART 修订：7；设备修订：3；软件修订：9"),
                       QStringLiteral("硬件修订：5；物理信号类型：%1（码 0）").arg(commonTableEntryText(QStringLiteral("10"), 0)),
                       QStringLiteral("设备标志：0x01（%1）").arg(commonTableFlagsText(QStringLiteral("11"), 1)),
                       QStringLiteral("设备 ID：0x0C1D2E"),
                       QStringLiteral("响应前导符数：5"),
                       QStringLiteral("最后设备变量码：4"),
                       QStringLiteral("组态变更计数器：0"),
                       QStringLiteral("扩展现场设备状态：0x00（无已置位的标准状态）"),
                       QStringLiteral("制造商：%1").arg(manufacturerText(0x6042)),
                       QStringLiteral("私有标签分销商：0x6042"),
                       QStringLiteral("设备 Profile：%1（码 1）").arg(commonTableEntryText(QStringLiteral("57"), 1))};
    // A twelve-byte identity gives only the first six lines, matching the lineCounts row {0, 12,
    // 6}.
    QTest::newRow("CMD 0 of an old device")
        << 0 << hex("FE0ABC05050103F1FFABCDEF")
        << QStringList{QStringLiteral("扩展设备类型：0x0ABC"), QStringLiteral("最少请求前导符：5"),
                       QStringLiteral("HART 修订：5；设备修订：1；软件修订：3"),
                       QStringLiteral("硬件修订：30；物理信号类型：%1（码 1）").arg(commonTableEntryText(QStringLiteral("10"), 1)),
                       QStringLiteral("设备标志：0xFF（%1）").arg(commonTableFlagsText(QStringLiteral("11"), 0xFF)),
                       QStringLiteral("设备 ID：0xABCDEF")};
    QTest::newRow("CMD 2") << 2 << floatBytes(12.0f) + floatBytes(50.0f)
                           << QStringList{QStringLiteral("模拟输出：12（电流模式单位 mA；电压模式单位 V DC）"),
                                          QStringLiteral("量程百分比：50 %")};
    // The SV unit byte is 250, so its line has no unit and no trailing blank.
    QTest::newRow("CMD 3 with PV and SV")
        << 3 << floatBytes(12.0f) + char(39) + floatBytes(21.5f) + char(250) + floatBytes(22.0f)
        << QStringList{QStringLiteral("模拟输出：12（电流模式单位 mA；电压模式单位 V DC）"), QStringLiteral("PV：21.5 ") + mA,
                       QStringLiteral("SV：22")};
    QTest::newRow("CMD 6") << 6 << hex("0301")
                           << QStringList{QStringLiteral("轮询地址：3"),
                                          QStringLiteral("回路电流模式：%1（码 1 / 0x01）").arg(loopCurrentModeText(1))};
    QTest::newRow("CMD 8") << 8 << hex("00015A40")
                           << QStringList{QStringLiteral("PV 分类：%1").arg(deviceVariableClassificationText(0)),
                                          QStringLiteral("SV 分类：%1").arg(deviceVariableClassificationText(1)),
                                          QStringLiteral("TV 分类：%1").arg(deviceVariableClassificationText(0x5A)),
                                          QStringLiteral("QV 分类：%1").arg(deviceVariableClassificationText(0x40))};
    // Each CMD 9 slot is eight bytes: code, classification, unit, four-byte float, status. So 1 +
    // 8 + 4 = 13 bytes gives three lines, 21 bytes gives four, and 69 bytes (eight slots) gives
    // ten.
    QTest::newRow("CMD 9 one slot")
        << 9 << hex("A0") + hex("00") + hex("40") + QByteArray(1, 39) + floatBytes(4.5f) + hex("C0") + hex("00007D00")
        << QStringList{QStringLiteral("扩展设备状态：0xA0"),
                       QStringLiteral("%1：4.5 %2；分类=%3；状态=0xC0")
                           .arg(deviceVariableText(0, true), mA, deviceVariableClassificationText(0x40)),
                       QStringLiteral("时间戳：1 s（raw=32000，1/32 ms）")};
    QTest::newRow("CMD 9 odd time stamp")
        << 9 << hex("00") + hex("F6") + hex("00") + QByteArray(1, char(250)) + floatBytes(1) + hex("00") + hex("FFFFFFFF")
        << QStringList{QStringLiteral("扩展设备状态：0x00"),
                       QStringLiteral("PV（标准动态变量码 246）：1；分类=%1；状态=0x00").arg(deviceVariableClassificationText(0)),
                       QStringLiteral("时间戳：134217.728 s（raw=4294967295，1/32 ms）")};
    // Only 24 bytes are read for the message, which unpack into 32 characters; the 25th byte is
    // ignored.
    QTest::newRow("CMD 12 cut at 24 bytes")
        << 12 << QByteArray(24, 0) + hex("04")
        << QStringList{QStringLiteral("Message：\"%1\"").arg(QString(32, QLatin1Char('@')))};
    QTest::newRow("CMD 13") << 13 << hex("5104D34C1820") + hex("820820820820820820820820") + hex("0C0B7E")
                            << QStringList{QStringLiteral("Tag：TPSSSA"), QStringLiteral("Descriptor："),
                                           QStringLiteral("Date：2026-11-12")};
    // The serial number is three bytes read most significant first: 0x0186A0 is 100000.
    QTest::newRow("CMD 14") << 14 << hex("0186A0") + QByteArray(1, 39) + floatBytes(20) + floatBytes(4) + floatBytes(0.5f)
                            << QStringList{QStringLiteral("PV 换能器序列号：100000（0x0186A0）"),
                                           QStringLiteral("传感器上限：20 ") + mA, QStringLiteral("传感器下限：4 ") + mA,
                                           QStringLiteral("最小量程：0.5 ") + mA};
    QTest::newRow("CMD 15")
        << 15 << hex("0100") + QByteArray(1, 39) + floatBytes(20) + floatBytes(4) + floatBytes(0.25f) + hex("0100A5")
        << QStringList{QStringLiteral("报警：%1（码 1）；传递函数：%2（码 0）")
                           .arg(commonTableEntryText(QStringLiteral("6"), 1), commonTableEntryText(QStringLiteral("3"), 0)),
                       QStringLiteral("量程上限：20 ") + mA, QStringLiteral("量程下限：4 ") + mA,
                       QStringLiteral("阻尼：0.25 s"),
                       QStringLiteral("写保护：%1（码 1）；保留码：0；PV 模拟通道标志：0xA5")
                           .arg(commonTableEntryText(QStringLiteral("7"), 1))};
    QTest::newRow("CMD 16") << 16 << hex("00ABCD") << QStringList{QStringLiteral("最终装配号：43981（0x00ABCD）")};
    QTest::newRow("CMD 20") << 20 << hex("4142430044") << QStringList{QStringLiteral("Long Tag：ABC")};
    QTest::newRow("CMD 33 two slots")
        << 33 << hex("F7") + QByteArray(1, 39) + floatBytes(8) + hex("02") + QByteArray(1, char(250)) + floatBytes(2)
        << QStringList{QStringLiteral("SV（标准动态变量码 247）：8 ") + mA, QStringLiteral("设备变量 2：2")};
    QTest::newRow("CMD 35") << 35 << QByteArray(1, 39) + floatBytes(20) + floatBytes(4)
                            << QStringList{QStringLiteral("PV 量程上限：20 ") + mA, QStringLiteral("PV 量程下限：4 ") + mA};
    // The counter is two bytes read most significant first: 0x0102 is 258.
    QTest::newRow("CMD 38") << 38 << hex("0102") << QStringList{QStringLiteral("组态变更计数器：258")};
    QTest::newRow("CMD 40") << 40 << floatBytes(4)
                            << QStringList{QStringLiteral("实际模拟输出：4（电流模式单位 mA；电压模式单位 V DC）")};
    QTest::newRow("CMD 44") << 44 << QByteArray(1, 39)
                            << QStringList{QStringLiteral("PV 单位：%1（码 39）").arg(unitCodeText(39, -1))};
    // The first line lists every byte received; the later lines name single bytes, starting at the
    // seventh.
    QTest::newRow("CMD 48 full")
        << 48 << hex("0102030405061122334455667788")
        << QStringList{QStringLiteral("附加设备状态：01 02 03 04 05 06 11 22 33 44 55 66 77 88"),
                       QStringLiteral("扩展设备状态：0x11"), QStringLiteral("设备工作模式：0x22"),
                       QStringLiteral("标准状态 0：0x33"), QStringLiteral("标准状态 1：0x44"),
                       QStringLiteral("模拟通道饱和：0x55"), QStringLiteral("标准状态 2：0x66"),
                       QStringLiteral("标准状态 3：0x77"), QStringLiteral("模拟通道固定：0x88")};
    QTest::newRow("CMD 50") << 50 << hex("00010203")
                            << QStringList{QStringLiteral("PV/SV/TV/QV 设备变量码：0 / 1 / 2 / 3")};
    // A trim code with no entry in the table is shown as undefined, together with its numeric
    // code.
    QTest::newRow("CMD 81 trim code outside the table")
        << 81 << hex("0007") + QByteArray(1, 39) + floatBytes(0) + floatBytes(1) + floatBytes(19) + floatBytes(20) + floatBytes(0.1f)
        << QStringList{QStringLiteral("设备变量码：0；Trim 支持：未定义（码 7）"),
                       QStringLiteral("低点范围：0 %1 … 1 %1").arg(mA),
                       QStringLiteral("高点范围：19 %1 … 20 %1；最小差值：0.1 %1").arg(mA)};
    QTest::newRow("CMD 82")
        << 82 << hex("0001") + QByteArray(1, 39) + floatBytes(4.002f)
        << QStringList{QStringLiteral("设备变量码：0；Trim Point：%1（码 1）；单位：%2（码 39）")
                           .arg(commonTableEntryText(QStringLiteral("22"), 1), unitCodeText(39, -1)),
                       QStringLiteral("仪表采用的校正值：4.0019999 ") + mA};
    // With one byte there is no command byte, so the command is shown as -1.
    QTest::newRow("CMD 105 one byte") << 105 << hex("01") << QStringList{QStringLiteral("Burst 状态码：1；命令：CMD -1")};
    QTest::newRow("CMD 105 two bytes") << 105 << hex("0103") << QStringList{QStringLiteral("Burst 状态码：1；命令：CMD 3")};
    // A command byte of 31 is expanded to 768 from the two bytes at offset 12; when only one of
    // those bytes is present, 31 is kept.
    QTest::newRow("CMD 105 extended") << 105 << hex("011F") + QByteArray(10, 0) + hex("0300")
                                      << QStringList{QStringLiteral("Burst 状态码：1；命令：CMD 768")};
    QTest::newRow("CMD 105 31 too short") << 105 << hex("011F") + QByteArray(10, 0) + hex("03")
                                          << QStringList{QStringLiteral("Burst 状态码：1；命令：CMD 31")};
    // With one or two bytes only the first byte is the command; with three bytes, the first two
    // are read as a sixteen-bit number, 0x0300 being 768.
    QTest::newRow("CMD 108 one byte") << 108 << hex("09") << QStringList{QStringLiteral("Burst 命令：CMD 9")};
    QTest::newRow("CMD 108 two bytes") << 108 << hex("0903") << QStringList{QStringLiteral("Burst 命令：CMD 9")};
    QTest::newRow("CMD 108 three bytes") << 108 << hex("030000") << QStringList{QStringLiteral("Burst 命令：CMD 768")};
    // When the second byte is missing, the message number defaults to 0.
    QTest::newRow("CMD 109 one byte")
        << 109 << hex("01")
        << QStringList{QStringLiteral("Burst 控制：%1（码 1）；消息号：0").arg(commonTableEntryText(QStringLiteral("9"), 1))};
    QTest::newRow("CMD 109") << 109 << hex("0102")
                             << QStringList{QStringLiteral("Burst 控制：%1（码 1）；消息号：2")
                                                .arg(commonTableEntryText(QStringLiteral("9"), 1))};
}

void TestHartResponseDescriber::decodedLines()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, lines);
    QCOMPARE(decodeCommonResponse(command, payload), lines);
}

// Texts that come from the device are inserted once: a "%1" in them stays as it is.
void TestHartResponseDescriber::literalPercentInDeviceTexts()
{
    // The text from the device goes in as the last argument and is never formatted again, so "%1
    // %2" in it is not replaced.
    QCOMPARE(decodeCommonResponse(20, QByteArray("%1 %2 tag")), QStringList{QStringLiteral("Long Tag：%1 %2 tag")});
    const QString detail = describeFrame(response(20, kOk + QByteArray("TT-%1%2")), nullptr);
    QCOMPARE(detail, QStringLiteral("通用命令 CMD 20\nLong Tag：TT-%1%2"));
    // "%1" packs as 0x25 0x31: a message that spells it must come back unchanged.
    QCOMPARE(decodeCommonResponse(12, QByteArray::fromHex("971960")),
             QStringList{QStringLiteral("Message：\"%1%\"")});
}

// A device may answer with any 0..255 bytes: every command and length decodes without reading
// past the payload (the sanitizers watch), and the texts never come back malformed.
void TestHartResponseDescriber::everyLengthStaysInsideThePayload()
{
    // A fixed, non-repeating byte pattern, so each prefix length gives a different mix of field
    // values.
    QByteArray bytes;
    for (int i = 0; i < 255; ++i)
        bytes.append(char((i * 73 + 41) & 0xFF));
    for (int command = 0; command < 256; ++command) {
        // Every length from 0 to 30 is tried, then steps of 17 up to 251, which covers all short
        // boundaries plus a spread of long payloads.
        for (int length = 0; length <= 255; length += (length < 30 ? 1 : 17)) {
            // A copy of exactly that length, so reading beyond it is a heap overflow.
            const QByteArray payload(bytes.constData(), length);
            // An empty line in the result would mean a field was formatted from nothing, so none
            // are allowed.
            const QStringList lines = decodeCommonResponse(command, payload);
            for (const QString &line : lines)
                QVERIFY(!line.isEmpty());
            // The payload is cut to 253 bytes so that, with the two status bytes, the frame data
            // stays within 255 bytes.
            const QString detail = describeFrame(response(quint8(command), kOk + payload.left(253)), &m_catalog);
            QVERIFY(!detail.isEmpty());
        }
    }
}

QTEST_MAIN(TestHartResponseDescriber)
#include "tst_hartresponsedescriber.moc"
