/*
 * Pins down the bytes that buildHartRequestFrame makes from a HartDeviceProfile, a command number
 * and a payload. It also pins the payload length rules behind checkBuiltinPayloadSize and
 * exactPayloadSizeText. Each data-driven slot pairs a _data method, which fills a QTest table,
 * with a method that fetches one row and checks one call. Accepted frames are compared byte for
 * byte, and their XOR check byte is recomputed. Refused frames must come back empty, with a zero
 * check byte and the expected message. decodesBack feeds built requests through HartFrameDecoder,
 * so the builder and the decoder have to agree on the layout.
 */
#include "hart/hartbytes.h"
#include "hart/hartframedecoder.h"
#include "hart/hartpayloadsize.h"
#include "hart/hartrequestframe.h"

#include <QtTest>

namespace {

// Lets expected frames be written as the hex digits seen on the wire, for example "A606123456" for
// five address bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

} // namespace

class TestHartRequestFrame : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void refusals_data();
    void refusals();
    void decodesBack_data();
    void decodesBack();
    void sizeRules_data();
    void sizeRules();
    void exactSizeText();
};

// Each expected frame is a run of 0xFF preambles, a delimiter (0x02 short, 0x82 long), the
// address, the command byte, the byte count, the data and the XOR check byte. A counter of -1
// marks a configuration change counter that has not been read. In the first row there are five
// preambles, then 02, then address 0x80|3 = 0x83, then command 00 and count 00, and the check is
// 02^83^00^00 = 81.
void TestHartRequestFrame::frames_data()
{
    QTest::addColumn<int>("preambles");
    QTest::addColumn<int>("pollingAddress");
    QTest::addColumn<int>("addressMode");
    QTest::addColumn<QByteArray>("longAddress");
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    // An empty long address, so these rows can only use short frames.
    const QByteArray noLong;
    const QByteArray addr = hex("A606123456");
    QTest::newRow("example: poll 3 cmd 0") << 5 << 3 << 0 << noLong << -1 << 0 << QByteArray()
                                           << hex("FFFFFFFFFF02830000") + hex("81");
    // The preamble count is clamped to 2..20: 0 and 1 both give two 0xFF bytes, and 25 gives
    // twenty.
    QTest::newRow("preambles 0 -> 2") << 0 << 0 << 0 << noLong << -1 << 0 << QByteArray() << hex("FFFF0280000082");
    QTest::newRow("preambles 1 -> 2") << 1 << 0 << 0 << noLong << -1 << 0 << QByteArray() << hex("FFFF0280000082");
    QTest::newRow("preambles 25 -> 20") << 25 << 0 << 0 << noLong << -1 << 0 << QByteArray()
                                        << QByteArray(20, char(0xFF)) + hex("0280000082");
    // The polling address is clamped to 0..63 and then ORed into 0x80. For 70 that gives 0xBF, and
    // the check is 02^BF = BD.
    QTest::newRow("polling -4 -> 0") << 2 << -4 << 0 << noLong << -1 << 0 << QByteArray() << hex("FFFF0280000082");
    QTest::newRow("polling 70 -> 63") << 2 << 70 << 0 << noLong << -1 << 0 << QByteArray() << hex("FFFF02BF0000BD");
    // In short-frame mode, CMD 0 still goes out short even when a long address is known. From CMD
    // 1 on, the known address is used with delimiter 0x82, and the check is
    // 82^A6^06^12^34^56^01^00 = 53.
    QTest::newRow("cmd 0 short with known long address") << 2 << 1 << 0 << addr << -1 << 0 << QByteArray()
                                                          << hex("FFFF0281000083");
    QTest::newRow("cmd 1 uses known long address") << 2 << 1 << 0 << addr << -1 << 1 << QByteArray()
                                                   << hex("FFFF82A606123456010053");
    QTest::newRow("long mode cmd 0") << 2 << 0 << 1 << addr << -1 << 0 << QByteArray()
                                     << hex("FFFF82A606123456000052");
    // The first long-address byte keeps only its low six bits, with 0x80 set. FF becomes BF and 40
    // becomes 80, while A6 already has that form and passes unchanged.
    QTest::newRow("first address byte forced") << 2 << 0 << 1 << hex("FF01020304") << -1 << 0 << QByteArray()
                                               << hex("FFFF82BF01020304000039");
    QTest::newRow("burst bit cleared") << 2 << 0 << 1 << hex("4001020304") << -1 << 0 << QByteArray()
                                       << hex("FFFF828001020304000006");
    // For CMD 38 with an empty payload, the counter is sent as two big-endian bytes, so 0x1234
    // becomes 12 34 with count 02. A counter of -1, or one above 65535 such as 70000, leaves the
    // data field empty. A payload from the caller is kept instead of the counter.
    QTest::newRow("cmd 38 fills counter") << 2 << 0 << 1 << addr << 0x1234 << 38 << QByteArray()
                                          << hex("FFFF82A6061234562602123450");
    QTest::newRow("cmd 38 counter 65535") << 2 << 0 << 1 << addr << 65535 << 38 << QByteArray()
                                          << hex("FFFF82A6061234562602FFFF76");
    QTest::newRow("cmd 38 unread counter") << 2 << 0 << 1 << addr << -1 << 38 << QByteArray()
                                           << hex("FFFF82A606123456260074");
    QTest::newRow("cmd 38 counter out of range") << 2 << 0 << 1 << addr << 70000 << 38 << QByteArray()
                                                 << hex("FFFF82A606123456260074");
    QTest::newRow("cmd 38 explicit payload kept") << 2 << 0 << 1 << addr << 0x1234 << 38 << hex("0001")
                                                  << hex("FFFF82A6061234562602000177");
    // Commands above 255 use command byte 1F and put the number as two big-endian bytes ahead of
    // the payload, so 1024 with AA gives 1F 03 04 00 AA. 255 itself still fits the command byte.
    QTest::newRow("extended 1024") << 2 << 0 << 1 << addr << -1 << 1024 << hex("AA")
                                   << hex("FFFF82A6061234561F030400AAE0");
    QTest::newRow("extended 65535") << 2 << 0 << 1 << addr << -1 << 65535 << QByteArray()
                                    << hex("FFFF82A6061234561F02FFFF4F");
    QTest::newRow("cmd 255 not extended") << 2 << 0 << 1 << addr << -1 << 255 << QByteArray()
                                          << hex("FFFF82A606123456FF00AD");
    // 255 data bytes is the most the byte count can hold. For an extended command the two-byte
    // prefix counts toward it, so 253 payload bytes already make the count FF.
    QTest::newRow("255 data bytes") << 2 << 0 << 1 << addr << -1 << 130 << QByteArray(255, 0)
                                    << hex("FFFF82A60612345682FF") + QByteArray(255, 0) + hex("2F");
    QTest::newRow("extended with 253 data bytes") << 2 << 0 << 1 << addr << -1 << 256 << QByteArray(253, 0)
                                                  << hex("FFFF82A6061234561FFF0100") + QByteArray(253, 0)
                                                         + hex("B3");
}

// Builds one row's frame and checks three things. Success must clear the error string, which
// starts out as "stale". checkByte must equal the last byte. The check must be the XOR of every
// byte from the delimiter up to the check byte.
void TestHartRequestFrame::frames()
{
    QFETCH(int, preambles);
    QFETCH(int, pollingAddress);
    QFETCH(int, addressMode);
    QFETCH(QByteArray, longAddress);
    QFETCH(int, counter);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);

    HartDeviceProfile profile;
    profile.preambles = preambles;
    profile.pollingAddress = pollingAddress;
    profile.addressMode = addressMode;
    profile.longAddress = longAddress;
    profile.configurationChangeCounter = counter;

    QString error = QStringLiteral("stale");
    const HartRequestFrame frame = buildHartRequestFrame(profile, command, payload, &error);
    QCOMPARE(error, QString());
    // Comparing spaced hex text makes a failing row print readable byte lists rather than raw
    // data.
    QCOMPARE(frame.bytes.toHex(' '), expected.toHex(' '));
    QCOMPARE(frame.checkByte, quint8(frame.bytes.back()));

    quint8 check = 0;
    // Uses the same 2..20 clamp the builder applies to the profile's preambles, so the XOR starts
    // at the delimiter.
    const int preambleCount = qBound(2, preambles, 20);
    for (qsizetype i = preambleCount; i < frame.bytes.size() - 1; ++i)
        check ^= quint8(frame.bytes.at(i));
    QCOMPARE(frame.checkByte, check);
}

// Size-rule refusals wrap the checkBuiltinPayloadSize text with the command and the actual length.
// An extended command with 254 bytes is refused, because the two-byte prefix makes the data 256
// bytes. In short-frame mode, any command other than 0 needs a known five-byte long address; a
// four-byte one counts as unknown. In long mode, an empty address or a six-byte one is refused.
void TestHartRequestFrame::refusals_data()
{
    QTest::addColumn<int>("addressMode");
    QTest::addColumn<QByteArray>("longAddress");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("error");

    const QByteArray addr = hex("A606123456");
    QTest::newRow("no command number") << 1 << addr << -1 << QByteArray()
                                       << QStringLiteral("当前命令没有可发送的 HART CMD 编号。");
    QTest::newRow("size rule") << 1 << addr << 0 << hex("01")
                               << QStringLiteral("CMD 0 请求数据长度为 1 字节，必须为 0 字节。");
    QTest::newRow("size rule cmd 38") << 1 << addr << 38 << hex("010203")
                                      << QStringLiteral("CMD 38 请求数据长度为 3 字节，必须为空（HART 6 兼容）或为 2 字节组态变更计数器。");
    QTest::newRow("beyond 16 bits") << 1 << addr << 65536 << QByteArray()
                                    << QStringLiteral("HART 扩展命令号超出 16 位范围。");
    QTest::newRow("256 data bytes") << 1 << addr << 130 << QByteArray(256, 0)
                                    << QStringLiteral("HART 请求载荷不能超过 255 字节。");
    QTest::newRow("extended 254 bytes") << 1 << addr << 1024 << QByteArray(254, 0)
                                        << QStringLiteral("HART 请求载荷不能超过 255 字节。");
    QTest::newRow("short frame cmd 1") << 0 << QByteArray() << 1 << QByteArray()
                                       << QStringLiteral("CMD 1 不能使用短帧；请先用 CMD 0 发现 5 字节长地址。");
    QTest::newRow("short frame extended") << 0 << hex("01020304") << 1024 << QByteArray()
                                          << QStringLiteral("CMD 1024 不能使用短帧；请先用 CMD 0 发现 5 字节长地址。");
    QTest::newRow("long mode without address") << 1 << QByteArray() << 0 << QByteArray()
                                               << QStringLiteral("长地址需要 5 字节，例如 80 01 23 45 67。");
    QTest::newRow("long mode with 6-byte address") << 1 << hex("A60612345678") << 1 << QByteArray()
                                                   << QStringLiteral("长地址需要 5 字节，例如 80 01 23 45 67。");
}

// A refusal gives empty bytes with checkByte 0, and the reason goes to the error out-parameter.
void TestHartRequestFrame::refusals()
{
    QFETCH(int, addressMode);
    QFETCH(QByteArray, longAddress);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(QString, error);

    HartDeviceProfile profile;
    profile.addressMode = addressMode;
    profile.longAddress = longAddress;
    QString message;
    const HartRequestFrame frame = buildHartRequestFrame(profile, command, payload, &message);
    QVERIFY(frame.bytes.isEmpty());
    QCOMPARE(frame.checkByte, quint8(0));
    QCOMPARE(message, error);
    // The repeat call passes a null error pointer, which must still refuse without a message
    // target.
    QVERIFY(buildHartRequestFrame(profile, command, payload, nullptr).bytes.isEmpty());
}

// Covers a plain command, one with a nine-byte payload, and an extended number with payload.
void TestHartRequestFrame::decodesBack_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("cmd 1") << 1 << QByteArray();
    QTest::newRow("cmd 35") << 35 << hex("204120000042C80000");
    QTest::newRow("extended") << 1024 << hex("AABB");
}

// Uses a default profile that has only a long address, so the decoded frame also shows the default
// preamble count of five.
void TestHartRequestFrame::decodesBack()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    HartDeviceProfile profile;
    profile.longAddress = hex("A606123456");
    const HartRequestFrame request = buildHartRequestFrame(profile, command, payload, nullptr);
    QVERIFY(!request.bytes.isEmpty());

    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(request.bytes);
    QCOMPARE(frames.size(), 1);
    const HartFrame &frame = frames.first();
    QVERIFY(frame.checksumOk);
    QVERIFY(!frame.isResponse);
    QCOMPARE(frame.frameType, quint8(2));
    QCOMPARE(frame.commandNumber(), command);
    QCOMPARE(frame.address, hex("A606123456"));
    QCOMPARE(frame.preambleCount, 5);
    // For extended numbers, the decoder's payload still starts with the two big-endian command
    // bytes, so 1024 with AA BB decodes as 04 00 AA BB, while commandNumber() reports 1024.
    QCOMPARE(frame.payload(), command > 255 ? bigEndianBytes(quint64(command), 2) + payload : payload);
}

// Each row lists the lengths one command accepts, and the text checkBuiltinPayloadSize returns for
// any other length. An empty text means every length passes, as for commands with no rule, -1 and
// extended numbers.
void TestHartRequestFrame::sizeRules_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<QString>("text");

    const QString exact = QStringLiteral("必须为 %1 字节");
    for (int command : {0, 1, 2, 3, 7, 8, 12, 13, 14, 15, 16, 20, 43, 50})
        QTest::addRow("cmd %d", command) << command << QList<int>{0} << exact.arg(0);
    QTest::newRow("cmd 6") << 6 << QList<int>{1, 2} << QStringLiteral("必须为 1 字节（旧版）或 2 字节（当前格式）");
    QTest::newRow("cmd 9") << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QStringLiteral("必须为 1-8 个设备变量码");
    QTest::newRow("cmd 11") << 11 << QList<int>{6} << exact.arg(6);
    QTest::newRow("cmd 17") << 17 << QList<int>{24} << exact.arg(24);
    QTest::newRow("cmd 18") << 18 << QList<int>{21} << exact.arg(21);
    QTest::newRow("cmd 19") << 19 << QList<int>{3} << exact.arg(3);
    QTest::newRow("cmd 21") << 21 << QList<int>{32} << exact.arg(32);
    QTest::newRow("cmd 22") << 22 << QList<int>{32} << exact.arg(32);
    QTest::newRow("cmd 33") << 33 << QList<int>{1, 2, 3, 4} << QStringLiteral("必须为 1-4 个设备变量码");
    for (int command : {34, 40, 45, 46})
        QTest::addRow("cmd %d", command) << command << QList<int>{4} << exact.arg(4);
    QTest::newRow("cmd 35") << 35 << QList<int>{9} << exact.arg(9);
    QTest::newRow("cmd 38") << 38 << QList<int>{0, 2}
                            << QStringLiteral("必须为空（HART 6 兼容）或为 2 字节组态变更计数器");
    for (int command : {44, 47, 81})
        QTest::addRow("cmd %d", command) << command << QList<int>{1} << exact.arg(1);
    // CMD 48 accepts an empty payload, or 9 to 25 bytes.
    QList<int> cmd48{0};
    for (int n = 9; n <= 25; ++n)
        cmd48 << n;
    QTest::newRow("cmd 48") << 48 << cmd48 << QStringLiteral("必须为空，或为上次 CMD 48 返回的完整 9-25 字节状态数据");
    QTest::newRow("cmd 82") << 82 << QList<int>{7} << exact.arg(7);
    QTest::newRow("cmd 105") << 105 << QList<int>{0, 1}
                             << QStringLiteral("必须为空（Burst Message 0 兼容格式）或 1 字节消息号");
    QTest::newRow("cmd 108") << 108 << QList<int>{1, 3} << QStringLiteral("必须为 1 字节兼容格式或 3 字节当前格式");
    QTest::newRow("cmd 109") << 109 << QList<int>{1, 2} << QStringLiteral("必须为 1 字节兼容格式或 2 字节当前格式");
    for (int command : {-1, 4, 5, 10, 23, 32, 36, 37, 39, 41, 42, 49, 51, 80, 83, 104, 106, 107, 110, 130, 255, 1024})
        QTest::addRow("cmd %d any length", command) << command << QList<int>() << QString();
}

// Sweeps every length from 0 to 300 against the row's rule. It then checks the largest unsigned
// length, which must get the refusal text, or an empty text where no rule applies.
void TestHartRequestFrame::sizeRules()
{
    QFETCH(int, command);
    QFETCH(QList<int>, accepted);
    QFETCH(QString, text);
    for (uint length = 0; length <= 300; ++length) {
        const bool ok = text.isEmpty() || accepted.contains(int(length));
        QCOMPARE(checkBuiltinPayloadSize(command, length), ok ? QString() : text);
    }
    QCOMPARE(checkBuiltinPayloadSize(command, 0xFFFFFFFFu), text);
}

// The arguments are the actual length, the expected length and a custom text. Matching lengths
// give an empty string even when a custom text is passed. A mismatch gives the custom text, or the
// default "必须为 4 字节" when the custom text is empty.
void TestHartRequestFrame::exactSizeText()
{
    QCOMPARE(exactPayloadSizeText(4, 4, QStringLiteral("自定义")), QString());
    QCOMPARE(exactPayloadSizeText(3, 4, QString()), QStringLiteral("必须为 4 字节"));
    QCOMPARE(exactPayloadSizeText(3, 4, QStringLiteral("自定义")), QStringLiteral("自定义"));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestHartRequestFrame)
#include "tst_hartrequestframe.moc"
