/*
 * Tests parseCmd0Identity, which turns a command 0 response frame into a device identity, and the
 * DD identity checks built on it. Most frames come from the response helper, which assembles a
 * frame with a correct or deliberately wrong XOR check byte and runs it through the real decoder.
 * One test instead sends real requests to a simulated device over a pseudo-terminal. Further cases
 * cover refusals with their exact messages, equality and metatype registration, hex and summary
 * texts, the three states of checkDdIdentity and how bestMatchingDdIdentity picks among DD
 * candidates.
 */
#include "hart/dd/ddidentitycheck.h"
#include "hart/hartframedecoder.h"
#include "hart/hartcommunicationservice.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/hartrequestframe.h"
#include "hart/serialcontroller.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/support/hartfielddevice.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A response frame as it comes off the line, decoded by the real decoder.
HartFrame response(const QByteArray &payload, quint8 code = 0, quint8 command = 0, quint8 delimiter = 0x06,
                   bool corruptCheck = false)
{
    // Built here: delimiter, one short-address byte, command, byte count, response code, device
    // status, then the payload; the check byte is the XOR of all of these.
    QByteArray body;
    body.append(char(delimiter));
    body.append(char(0x80));
    body.append(char(command));
    // The byte count covers the payload plus the response code and device status bytes: a 12-byte
    // payload gives 14.
    body.append(char(payload.size() + 2));
    body.append(char(code));
    body.append(char(0x00));
    body.append(payload);
    quint8 check = 0;
    for (char c : std::as_const(body))
        check ^= quint8(c);
    // Flipping all eight bits guarantees a check byte that differs from the XOR.
    if (corruptCheck)
        check ^= 0xFF;
    HartFrameDecoder decoder;
    // Five 0xFF preamble bytes go in front; value(0) yields a default HartFrame if the decoder
    // produced none.
    const QList<HartFrame> frames = decoder.feed(QByteArray(5, char(0xFF)) + body + char(check));
    return frames.value(0);
}

// Twelve bytes, the shortest payload that parses (11 is refused below); the first 12, 18 and 19
// bytes of the 22-byte hart7Payload vary what the parser can read.
const QByteArray hart5Payload = hex("FE2606050503011000ABCDEF");
const QByteArray hart7Payload = hex("FEE1A50507020B0B01123456050400070060266026" "01");

// Parsed identity of hart5Payload, shared by the equality, summary and DD tests.
HartOnlineDeviceIdentity hart5Identity()
{
    return parseCmd0Identity(response(hart5Payload));
}

// Builds a DD identity marked known; the revisions and both header bytes are narrowed to quint8.
DdDeviceIdentity ddIdentity(quint32 manufacturer, quint32 type, int deviceRev, int ddRev = 1, int byte23 = 0,
                            int byte24 = 0, const QString &label = QString())
{
    DdDeviceIdentity dd;
    dd.known = true;
    dd.manufacturerId = manufacturer;
    dd.deviceType = type;
    dd.deviceRevision = quint8(deviceRev);
    dd.ddRevision = quint8(ddRev);
    dd.headerByte23 = quint8(byte23);
    dd.headerByte24 = quint8(byte24);
    dd.label = label;
    return dd;
}

} // namespace

class TestHartOnlineDeviceIdentity : public QObject
{
    Q_OBJECT

private slots:
    void hart5Identity();
    void hart7Identity();
    void identityFromTheFieldDevice();
    void manufacturerSource_data();
    void manufacturerSource();
    void refusals_data();
    void refusals();
    void equality();
    void hexCodes();
    void summary();
    void ddCheck_data();
    void ddCheck();
    void ddCheckNeedsVerifiableOnline();
    void bestCandidate();
};

void TestHartOnlineDeviceIdentity::hart5Identity()
{
    // The error text starts non-empty to prove that a successful parse clears it.
    QString error = QStringLiteral("stale");
    const HartOnlineDeviceIdentity id = parseCmd0Identity(response(hart5Payload), &error);
    QVERIFY(id.valid);
    QCOMPARE(error, QString());
    QVERIFY(id.manufacturerKnown);
    // Twelve bytes hold no manufacturer field, yet the manufacturer is known: 0x26, the upper byte
    // of expanded type 0x2606.
    QVERIFY(!id.hasManufacturerIdField);
    QCOMPARE(id.manufacturerId, quint16(0x26));
    QCOMPARE(id.expandedDeviceType, quint16(0x2606));
    QCOMPARE(id.universalRevision, quint8(5));
    QCOMPARE(id.deviceRevision, quint8(3));
    QCOMPARE(id.softwareRevision, quint8(1));
    QCOMPARE(id.hardwareRevision, quint8(2));
    QCOMPARE(id.physicalSignalingCode, quint8(0));
    QCOMPARE(id.flags, quint8(0));
    QCOMPARE(id.deviceId, quint32(0xABCDEF));
    // The long address is the expanded type with the top two bits of its first byte set to binary
    // 10 (0x26 becomes 0xA6), followed by the three device-ID bytes.
    QCOMPARE(id.longAddress, hex("A606ABCDEF"));
}

void TestHartOnlineDeviceIdentity::hart7Identity()
{
    // With 22 bytes the manufacturer comes from its own field, 0x6026, not from the expanded type
    // 0xE1A5 (whose long address starts 0xA1).
    const HartOnlineDeviceIdentity id = parseCmd0Identity(response(hart7Payload));
    QVERIFY(id.valid);
    QVERIFY(id.manufacturerKnown);
    QVERIFY(id.hasManufacturerIdField);
    QCOMPARE(id.manufacturerId, quint16(0x6026));
    QCOMPARE(id.expandedDeviceType, quint16(0xE1A5));
    QCOMPARE(id.universalRevision, quint8(7));
    QCOMPARE(id.deviceRevision, quint8(2));
    QCOMPARE(id.softwareRevision, quint8(0x0B));
    QCOMPARE(id.hardwareRevision, quint8(1));
    QCOMPARE(id.physicalSignalingCode, quint8(3));
    QCOMPARE(id.flags, quint8(1));
    QCOMPARE(id.deviceId, quint32(0x123456));
    QCOMPARE(id.longAddress, hex("A1A5123456"));
}

void TestHartOnlineDeviceIdentity::identityFromTheFieldDevice()
{
    // The whole way: our request frame over the pseudo-terminal, the device's answer through the
    // service, then the long address found by command 0 addressing the same device again.
    HartFieldDevice device;
    device.pollingAddress = 5;
    device.expandedDeviceType = 0xE2A7;
    device.deviceId = 0x0C1D2E;
    device.manufacturerId = 0x6042;
    QVERIFY(device.start());
    SerialController serial;
    SerialPortSettings settings;
    settings.portName = device.slavePath();
    QVERIFY(serial.open(settings));
    HartCommunicationService service(&serial);
    QSignalSpy completed(&service, &HartCommunicationService::transactionCompleted);

    // Sends command 0 with default options and parses the answer; a refused request or a timeout
    // returns a default, invalid identity, so the QVERIFY that follows fails.
    const auto identify = [&](const HartDeviceProfile &profile) {
        QString error;
        const HartRequestFrame request = buildHartRequestFrame(profile, 0, {}, &error);
        const int before = int(completed.size());
        const HartTransactionOptions options;
        if (request.bytes.isEmpty() || service.submitRequest(request.bytes, options, &error) == 0
            || !QTest::qWaitFor([&] { return completed.size() > before; }, HartTransactionWait::hangGuardMs(options))) {
            qWarning() << "no answer:" << error;
            return HartOnlineDeviceIdentity();
        }
        return parseCmd0Identity(completed.last().at(1).value<HartFrame>(), &error);
    };

    HartDeviceProfile profile;
    profile.pollingAddress = 5;
    const HartOnlineDeviceIdentity id = identify(profile);
    QVERIFY(id.valid);
    QVERIFY(id.hasManufacturerIdField);
    QCOMPARE(id.manufacturerId, device.manufacturerId);
    QCOMPARE(id.expandedDeviceType, device.expandedDeviceType);
    QCOMPARE(id.universalRevision, quint8(7));
    QCOMPARE(id.deviceRevision, device.deviceRevision);
    QCOMPARE(id.softwareRevision, device.softwareRevision);
    QCOMPARE(id.hardwareRevision, device.hardwareRevision);
    QCOMPARE(id.flags, device.flags);
    QCOMPARE(id.deviceId, device.deviceId);
    QCOMPARE(id.longAddress, device.longAddress());
    // The summary shows manufacturer and expanded type with four hex digits and the device ID with
    // six.
    QCOMPARE(id.summaryText(), QStringLiteral("厂商 0x6042 · Expanded Device Type 0xE2A7 · Device Rev 3 · Device ID 0x0C1D2E"));

    // Addressing the same device by the long address from command 0 must bring back an identical
    // identity.
    profile.addressMode = 1;
    profile.longAddress = id.longAddress;
    QVERIFY(identify(profile) == id);
    // Exactly two requests reached the device, so neither exchange was repeated.
    QCOMPARE(device.requests().size(), 2);
    QCOMPARE(quint8(device.requests().at(1).at(5)), quint8(0x82));
}

void TestHartOnlineDeviceIdentity::manufacturerSource_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("fromField");
    QTest::addColumn<int>("manufacturer");

    // A payload of at least 19 bytes has a manufacturer field; shorter, a revision-7 identity
    // leaves the manufacturer unknown, while revision 6 (byte 4 set to 6) takes the expanded
    // type's upper byte, 0xE1.
    QTest::newRow("HART 7, 12 bytes") << hart7Payload.left(12) << false << false << 0;
    QTest::newRow("HART 7, 18 bytes") << hart7Payload.left(18) << false << false << 0;
    QTest::newRow("HART 7, 19 bytes") << hart7Payload.left(19) << true << true << 0x6026;
    QByteArray hart6 = hart7Payload.left(18);
    hart6[4] = 6;
    QTest::newRow("HART 6, 18 bytes") << hart6 << true << false << 0xE1;
    // 12 + 5 + 2 = 19 bytes, so even a revision-5 payload reports its field value 0x1122.
    QByteArray hart5Long = hart5Payload + hex("0504000700") + hex("1122");
    QTest::newRow("HART 5 with field") << hart5Long << true << true << 0x1122;
}

void TestHartOnlineDeviceIdentity::manufacturerSource()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, known);
    QFETCH(bool, fromField);
    QFETCH(int, manufacturer);
    const HartOnlineDeviceIdentity id = parseCmd0Identity(response(payload));
    QVERIFY(id.valid);
    QCOMPARE(id.manufacturerKnown, known);
    QCOMPARE(id.hasManufacturerIdField, fromField);
    QCOMPARE(int(id.manufacturerId), manufacturer);
}

void TestHartOnlineDeviceIdentity::refusals_data()
{
    QTest::addColumn<HartFrame>("frame");
    QTest::addColumn<QString>("error");

    // Both messages are matched exactly: one says the frame is not a valid CMD 0 ACK, the other
    // that the identity data is incomplete or the expansion code invalid.
    const QString notAck = QStringLiteral("不是有效的 HART CMD 0 ACK");
    const QString incomplete = QStringLiteral("CMD 0 身份数据不完整或 expansion code 无效");
    // Frame-level refusals share one message: no frame, a wrong delimiter or command, a failed
    // check byte, or fewer than two data bytes.
    QTest::newRow("default frame") << HartFrame() << notAck;
    QTest::newRow("BACK frame") << response(hart5Payload, 0, 0, 0x01) << notAck;
    QTest::newRow("ACK of command 1") << response(hart5Payload, 0, 1) << notAck;
    QTest::newRow("bad check byte") << response(hart5Payload, 0, 0, 0x06, true) << notAck;
    QTest::newRow("STX request") << response(hart5Payload, 0, 0, 0x02) << notAck;
    HartFrame oneDataByte = response(hart5Payload);
    oneDataByte.data.truncate(1);
    QTest::newRow("one data byte") << oneDataByte << notAck;
    // Any non-zero response code is refused, a warning included; the code shows as 0X plus two
    // uppercase digits.
    QTest::newRow("response code 0x40") << response(hart5Payload, 0x40)
                                        << QStringLiteral("CMD 0 返回非成功响应 0X40");
    QTest::newRow("warning code is refused too") << response(hart5Payload, 0x08)
                                                 << QStringLiteral("CMD 0 返回非成功响应 0X08");
    // A communication-error code is reported with its description rather than as a response code.
    QTest::newRow("communication error") << response(QByteArray(), 0x82)
                                         << QStringLiteral("CMD 0 返回通信错误：缓冲区溢出 (0X82)");
    // Content refusals: fewer than 12 payload bytes, or a first payload byte other than 0xFE.
    QTest::newRow("11 payload bytes") << response(hart5Payload.left(11)) << incomplete;
    QTest::newRow("no payload") << response(QByteArray()) << incomplete;
    QByteArray wrongCode = hart5Payload;
    wrongCode[0] = char(0xFD);
    QTest::newRow("expansion code") << response(wrongCode) << incomplete;
}

void TestHartOnlineDeviceIdentity::refusals()
{
    QFETCH(HartFrame, frame);
    QFETCH(QString, error);
    QString message;
    const HartOnlineDeviceIdentity id = parseCmd0Identity(frame, &message);
    QCOMPARE(message, error);
    // A refused frame leaves every field at its default, and parsing without an error pointer
    // refuses it the same way.
    QVERIFY(id == HartOnlineDeviceIdentity());
    QVERIFY(!parseCmd0Identity(frame).valid);
}

void TestHartOnlineDeviceIdentity::equality()
{
    const HartOnlineDeviceIdentity a = ::hart5Identity();
    HartOnlineDeviceIdentity b = ::hart5Identity();
    QVERIFY(a == b);
    QVERIFY(!(a != b));
    // Equality compares the long address and flags too, not just validity.
    b.longAddress[4] = char(0x00);
    QVERIFY(a != b);
    b = a;
    b.flags = 1;
    QVERIFY(a != b);
    QVERIFY(HartOnlineDeviceIdentity() != a);

    // Both types are registered by name, which the QVariant round trip and the spied signal
    // arguments carrying HartFrame rely on.
    QVERIFY(QMetaType::fromName("HartOnlineDeviceIdentity").isValid());
    QVERIFY(QMetaType::fromName("HartFrame").isValid());
    const QVariant carried = QVariant::fromValue(a);
    QVERIFY(carried.value<HartOnlineDeviceIdentity>() == a);
}

void TestHartOnlineDeviceIdentity::hexCodes()
{
    // The digit count is a minimum: values are zero-padded to it in uppercase after 0x, and wider
    // values are printed in full.
    QCOMPARE(hexCodeText(255, 4), QStringLiteral("0x00FF"));
    QCOMPARE(hexCodeText(0x123456, 4), QStringLiteral("0x123456"));
    QCOMPARE(hexCodeText(0, 6), QStringLiteral("0x000000"));
    QCOMPARE(hexCodeText(0xabcdef, 6), QStringLiteral("0xABCDEF"));
}

void TestHartOnlineDeviceIdentity::summary()
{
    QCOMPARE(::hart5Identity().summaryText(),
             QStringLiteral("厂商 0x0026 · Expanded Device Type 0x2606 · Device Rev 3 · Device ID 0xABCDEF"));
    // A 12-byte HART 7 payload leaves the manufacturer unknown, shown as 未知 (unknown).
    QCOMPARE(parseCmd0Identity(response(hart7Payload.left(12))).summaryText(),
             QStringLiteral("厂商 未知 · Expanded Device Type 0xE1A5 · Device Rev 2 · Device ID 0x123456"));
    // An invalid identity gets a fixed sentence instead of field values.
    QCOMPARE(HartOnlineDeviceIdentity().summaryText(), QStringLiteral("尚未取得有效 CMD 0 身份"));
}

void TestHartOnlineDeviceIdentity::ddCheck_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<DdDeviceIdentity>("dd");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    // State 1 goes with a match, 2 with a listed mismatch, 0 when no check can be made. An 8-bit
    // DD device type is joined to the DD manufacturer, 0x26 and 0x06 giving 0x2606; the DD
    // revision is only named in the message, never compared.
    QTest::newRow("8-bit DD matches expanded type")
        << hart5Payload << ddIdentity(0x26, 0x06, 3, 2) << 1
        << QStringLiteral("在线设备身份匹配；DD Rev 2 是描述文件修订，不由 CMD 0 报告");
    // A DD device type above 0xFF is compared with the expanded type as it is.
    QTest::newRow("16-bit device type compared alone")
        << hart5Payload << ddIdentity(0x26, 0x2606, 3, 7) << 1
        << QStringLiteral("在线设备身份匹配；DD Rev 7 是描述文件修订，不由 CMD 0 报告");
    QTest::newRow("HART 7 manufacturer field")
        << hart7Payload << ddIdentity(0x6026, 0xE1A5, 2, 1) << 1
        << QStringLiteral("在线设备身份匹配；DD Rev 1 是描述文件修订，不由 CMD 0 报告");
    QTest::newRow("device revision differs")
        << hart5Payload << ddIdentity(0x26, 0x06, 4) << 2
        << QStringLiteral("在线设备与 DD 身份不匹配：Device Rev 在线 3 / DD 4；DD 仅可浏览");
    // Mismatches are listed as manufacturer, expanded type, device revision, in that order, with
    // the DD manufacturer in six hex digits.
    QTest::newRow("manufacturer and revision differ")
        << hart7Payload << ddIdentity(0x6027, 0xE1A5, 3) << 2
        << QStringLiteral("在线设备与 DD 身份不匹配：厂商在线 0x6026 / DD 0x006027；Device Rev 在线 2 / DD 3；DD 仅可浏览");
    QTest::newRow("all three differ")
        << hart5Payload << ddIdentity(0x25, 0x06, 4) << 2
        << QStringLiteral("在线设备与 DD 身份不匹配：厂商在线 0x0026 / DD 0x000025；"
                          "Expanded Device Type 在线 0x2606 / DD 0x2506；Device Rev 在线 3 / DD 4；DD 仅可浏览");
    QTest::newRow("DD not known")
        << hart5Payload << DdDeviceIdentity() << 0 << QStringLiteral("DD 二进制头身份未识别，禁止执行 DD 命令");
    // DD values too wide for a 16-bit command 0 field make the check impossible rather than a
    // mismatch.
    QTest::newRow("DD manufacturer beyond 16 bits")
        << hart5Payload << ddIdentity(0x10000, 0x06, 3) << 0
        << QStringLiteral("DD 身份超出 CMD 0 可比较范围，禁止执行 DD 命令");
    QTest::newRow("DD device type beyond 16 bits")
        << hart5Payload << ddIdentity(0x26, 0x12606, 3) << 0
        << QStringLiteral("DD 身份超出 CMD 0 可比较范围，禁止执行 DD 命令");
    // An empty payload gives an invalid online identity.
    QTest::newRow("online not valid")
        << QByteArray() << ddIdentity(0x26, 0x06, 3) << 0
        << QStringLiteral("尚未通过 CMD 0 建立在线设备身份，DD 仅可浏览");
    // With the manufacturer unknown nothing can be verified, so even matching DD values give state
    // 0.
    QTest::newRow("HART 7 without manufacturer field")
        << hart7Payload.left(12) << ddIdentity(0x6026, 0xE1A5, 2) << 0
        << QStringLiteral("CMD 0 身份缺少可验证的厂商或设备类型，DD 仅可浏览");
}

void TestHartOnlineDeviceIdentity::ddCheck()
{
    QFETCH(QByteArray, payload);
    QFETCH(DdDeviceIdentity, dd);
    QFETCH(int, state);
    QFETCH(QString, message);
    const HartOnlineDeviceIdentity online = parseCmd0Identity(response(payload));
    const DdIdentityCheck check = checkDdIdentity(online, dd);
    QCOMPARE(check.state, state);
    QCOMPARE(check.message, message);
}

void TestHartOnlineDeviceIdentity::ddCheckNeedsVerifiableOnline()
{
    const QString missing = QStringLiteral("CMD 0 身份缺少可验证的厂商或设备类型，DD 仅可浏览");
    const DdDeviceIdentity dd = ddIdentity(0x26, 0x06, 3);

    // A valid identity still cannot be verified with a zero expanded type or a long address
    // shorter than five bytes.
    HartOnlineDeviceIdentity noType = ::hart5Identity();
    noType.expandedDeviceType = 0;
    QCOMPARE(checkDdIdentity(noType, dd).message, missing);

    HartOnlineDeviceIdentity shortAddress = ::hart5Identity();
    shortAddress.longAddress.chop(1);
    QCOMPARE(checkDdIdentity(shortAddress, dd).state, 0);
    QCOMPARE(checkDdIdentity(shortAddress, dd).message, missing);
}

void TestHartOnlineDeviceIdentity::bestCandidate()
{
    const HartOnlineDeviceIdentity online = ::hart5Identity();
    // Only candidates with the online device revision 3 count; among them the highest DD revision
    // wins, and of the equal b and c the earlier one.
    const QList<DdDeviceIdentity> candidates = {
        ddIdentity(0x26, 0x06, 3, 2, 0, 0, QStringLiteral("a")),
        ddIdentity(0x26, 0x06, 4, 9, 0, 0, QStringLiteral("other revision")),
        ddIdentity(0x26, 0x06, 3, 3, 0, 0, QStringLiteral("b")),
        ddIdentity(0x26, 0x06, 3, 3, 0, 0, QStringLiteral("c")),
    };
    QCOMPARE(bestMatchingDdIdentity(online, candidates).label, QStringLiteral("b"));

    // With equal DD revisions header byte 23 decides before byte 24, so a loses despite its 9; c
    // and d tie and the earlier c wins.
    const QList<DdDeviceIdentity> byHeaderBytes = {
        ddIdentity(0x26, 0x06, 3, 3, 1, 9, QStringLiteral("a")),
        ddIdentity(0x26, 0x06, 3, 3, 2, 0, QStringLiteral("b")),
        ddIdentity(0x26, 0x06, 3, 3, 2, 1, QStringLiteral("c")),
        ddIdentity(0x26, 0x06, 3, 3, 2, 1, QStringLiteral("d")),
    };
    QCOMPARE(bestMatchingDdIdentity(online, byHeaderBytes).label, QStringLiteral("c"));

    // No matching candidate, an invalid online identity or an empty list all give a default
    // DdDeviceIdentity: not known, empty label.
    const DdDeviceIdentity none = bestMatchingDdIdentity(online, {ddIdentity(0x26, 0x06, 4)});
    QVERIFY(!none.known);
    QVERIFY(none.label.isEmpty());
    QVERIFY(!bestMatchingDdIdentity(HartOnlineDeviceIdentity(), candidates).known);
    QVERIFY(!bestMatchingDdIdentity(online, {}).known);
}

QTEST_GUILESS_MAIN(TestHartOnlineDeviceIdentity)
#include "tst_hartonlinedeviceidentity.moc"
