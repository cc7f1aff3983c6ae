/*
 * Tests the HART status helpers. isWarningResponseCode decides whether a response code counts as a
 * warning for a given command. supportsDelayedResponse and isDelayedResponseCode together mark
 * delayed responses. describeDeviceStatus and describeResponseCode turn status bytes into joined
 * Chinese text followed by the hex value. The tests are data-driven, except the delayed-response
 * rules, which sweep whole ranges of commands and codes.
 */
#include "hart/hartstatus.h"

#include <QtTest>

class TestHartStatus : public QObject
{
    Q_OBJECT

private slots:
    void warningCodes_data();
    void warningCodes();
    void delayedResponseRules();
    void deviceStatus_data();
    void deviceStatus();
    void responseCode_data();
    void responseCode();
};

void TestHartStatus::warningCodes_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("warning");

    // Whether a code is a warning depends on both the command and the code. Code 8 is a warning
    // for commands 9, 48 and 109 but not for 82 or 0. Code 14 is a warning for 9, 35 and 37 but
    // not for 3. Code 30 is a warning for 9 but not for 48.
    QTest::newRow("9 / 30") << 9 << 30 << true;
    QTest::newRow("9 / 14") << 9 << 14 << true;
    QTest::newRow("9 / 8") << 9 << 8 << true;
    QTest::newRow("48 / 8") << 48 << 8 << true;
    QTest::newRow("35 / 14") << 35 << 14 << true;
    QTest::newRow("109 / 8") << 109 << 8 << true;
    QTest::newRow("37 / 14") << 37 << 14 << true;
    QTest::newRow("3 / 14") << 3 << 14 << false;
    QTest::newRow("82 / 8") << 82 << 8 << false;
    QTest::newRow("1 / 0 is success") << 1 << 0 << false;
    QTest::newRow("0 / 8") << 0 << 8 << false;
    QTest::newRow("48 / 30") << 48 << 30 << false;
}

void TestHartStatus::warningCodes()
{
    QFETCH(int, command);
    QFETCH(int, code);
    QFETCH(bool, warning);
    QCOMPARE(isWarningResponseCode(command, quint8(code)), warning);
}

void TestHartStatus::delayedResponseRules()
{
    // The list holds fifty command numbers, including numbers above 255 in the 513 to 553 range,
    // so command numbers are not limited to one byte.
    const QList<int> delayed = {22, 71, 75, 77, 78, 79, 82, 83, 87, 88, 92, 97, 99, 100, 102, 103, 104,
                                109, 113, 114, 116, 117, 118, 513, 517, 519, 521, 522, 524, 525, 526, 527,
                                530, 531, 533, 534, 535, 536, 539, 540, 541, 542, 544, 545, 546, 547, 549,
                                550, 551, 553};
    QCOMPARE(delayed.size(), 50);
    int count = 0;
    // The sweep from -5 to 69999 checks that no number outside the list is accepted, and the final
    // count confirms that exactly fifty are.
    for (int command = -5; command < 70000; ++command) {
        const bool supported = supportsDelayedResponse(command);
        QCOMPARE(supported, delayed.contains(command));
        count += supported ? 1 : 0;
    }
    QCOMPARE(count, 50);

    // Of all 256 byte values, only codes 33 and 34 mark a delayed response.
    for (int code = 0; code < 256; ++code)
        QCOMPARE(isDelayedResponseCode(quint8(code)), code == 33 || code == 34);

    // Command 22 answered with 33 is a delayed response; command 6 with 33 completes as is.
    QVERIFY(supportsDelayedResponse(22) && isDelayedResponseCode(33));
    QVERIFY(!supportsDelayedResponse(6));
}

void TestHartStatus::deviceStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // Zero prints its hex in lower case ("0x00"). Any non-zero status prints it with an upper-case
    // "0X" prefix.
    QTest::newRow("0x00") << 0x00 << QStringLiteral("正常 (0x00)");
    QTest::newRow("0x01") << 0x01 << QStringLiteral("主变量超限 (0X01)");
    // Names are listed from the most significant bit down. For 0xC0, bits 7 and 6 give two names.
    // For 0x2A, bits 5, 3 and 1 give three names in that order.
    QTest::newRow("0xC0") << 0xC0 << QStringLiteral("设备故障、组态已变更 (0XC0)");
    QTest::newRow("0x2A") << 0x2A << QStringLiteral("冷启动、回路电流固定、非主变量超限 (0X2A)");
    // With all eight bits set, all eight names appear, again from bit 7 down to bit 0.
    QTest::newRow("0xFF") << 0xFF
                          << QStringLiteral("设备故障、组态已变更、冷启动、有更多状态、回路电流固定、回路电流饱和、"
                                            "非主变量超限、主变量超限 (0XFF)");
}

void TestHartStatus::deviceStatus()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(describeDeviceStatus(quint8(status)), text);
}

void TestHartStatus::responseCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Zero is the only success text, and it uses the lower-case "0x" prefix.
    QTest::newRow("0x00") << 0x00 << QStringLiteral("成功 (0x00)");
    // Codes 0x01 to 0x7F all give the generic unsuccessful-response text with the hex appended and
    // no parentheses. This includes 0x40, which is command specific.
    QTest::newRow("0x05") << 0x05 << QStringLiteral("非成功响应 0X05");
    QTest::newRow("0x40 is command specific") << 0x40 << QStringLiteral("非成功响应 0X40");
    QTest::newRow("0x7F") << 0x7F << QStringLiteral("非成功响应 0X7F");
    // With bit 7 set, the code is a communication error and bits 6 to 1 are named. If none of them
    // is set, as in 0x80 and 0x81, the unspecified-error text is used, so bit 0 adds nothing.
    QTest::newRow("0x80") << 0x80 << QStringLiteral("通信错误：未指明错误 (0X80)");
    QTest::newRow("0x81") << 0x81 << QStringLiteral("通信错误：未指明错误 (0X81)");
    QTest::newRow("0x82") << 0x82 << QStringLiteral("通信错误：缓冲区溢出 (0X82)");
    QTest::newRow("0xC2") << 0xC2 << QStringLiteral("通信错误：垂直奇偶校验错误、缓冲区溢出 (0XC2)");
    // 0xFF lists six names, one for each of bits 6 to 1, from the highest bit down.
    QTest::newRow("0xFF") << 0xFF
                          << QStringLiteral("通信错误：垂直奇偶校验错误、接收器溢出错误、帧格式错误、纵向奇偶校验错误、"
                                            "通信失败、缓冲区溢出 (0XFF)");
    // 0x8A has bits 3 and 1 set, giving two names in descending bit order.
    QTest::newRow("0x8A") << 0x8A << QStringLiteral("通信错误：纵向奇偶校验错误、缓冲区溢出 (0X8A)");
}

void TestHartStatus::responseCode()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(describeResponseCode(quint8(code)), text);
}

QTEST_GUILESS_MAIN(TestHartStatus)
#include "tst_hartstatus.moc"
