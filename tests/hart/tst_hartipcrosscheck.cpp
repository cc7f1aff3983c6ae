/*
 * Checks the HART-IP pass-through wrapping and cross-checks it against Wireshark's dissector. A
 * simulated field device on a pseudo-terminal answers a fixed run of requests sent through the
 * communication service. Two signal handlers record each transmitted request and each observed
 * frame in wire order, and a request and the answers after it share one transaction number. The
 * recorded frames are written to a pcap capture and read back with tshark, which prints chosen
 * dissector fields per packet. Each printed row is then compared with what our decoder and
 * identity parser read from the same frame.
 */
#include "hart/hartbytes.h"
#include "hart/hartcommunicationservice.h"
#include "hart/hartframedecoder.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/hartrequestframe.h"
#include "hart/serialcontroller.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/support/hartfielddevice.h"
#include "tests/support/hartippcapwriter.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Frames our request writer built and frames the simulated device sent, decoded by our decoder
// and, wrapped as HART-IP pass-through packets, by Wireshark's dissector: both must agree.
class TestHartIpCrossCheck : public QObject
{
    Q_OBJECT

private slots:
    void passThroughHeader();
    void dissectorAgreesWithOurDecoder();
};

namespace {

// One recorded frame: its direction, the HART-IP transaction number it is written with, and the
// decoded frame whose raw bytes go into the capture.
struct WireFrame
{
    bool response = false;
    quint16 sequence = 0;
    HartFrame frame;
};

// Dissector fields in the order tshark prints them; the comparison loop reads them by index
// f[0]..f[20], so changing this list means changing those indices too.
const QStringList kFields = {
    "hart_ip.message_type", "hart_ip.message_id", "hart_ip.transaction_id", "hart_ip.pt.delimiter",
    "hart_ip.pt.short_addr", "hart_ip.pt.long_address", "hart_ip.pt.command", "hart_ip.pt.length",
    "hart_ip.pt.response_code", "hart_ip.pt.device_status", "hart_ip.pt.checksum",
    "hart_ip.pt.rsp.expanded_device_type", "hart_ip.pt.rsp.hart_univ_rev", "hart_ip.pt.rsp.device_rev",
    "hart_ip.pt.rsp.software_rev", "hart_ip.pt.rsp.flags", "hart_ip.pt.rsp.device_id",
    "hart_ip.pt.rsp.configure_change", "hart_ip.pt.rsp.manufacturer_Id", "hart_ip.pt.rsp.private_label",
    "hart_ip.pt.rsp.device_profile"};

uint number(const QString &text)
{
    bool ok = false;
    // Base 0 lets toUInt read tshark's 0x-prefixed hex as well as decimal. A text that is not a
    // number logs a warning and yields 0, so the comparison using it fails and prints its row
    // context.
    const uint value = text.toUInt(&ok, 0);
    if (!ok)
        qWarning() << "not a number:" << text;
    return value;
}

} // namespace

void TestHartIpCrossCheck::passThroughHeader()
{
    // Four preamble bytes, then a five-byte request frame.
    const QByteArray frame = QByteArray::fromHex("FFFFFFFF0280000082");
    const QByteArray message = HartIpPcapWriter::passThroughMessage(true, 0x1234, frame);
    // Header: version 1, message type 1 because the first argument marks a response, message ID 3
    // (the ID the dissector test expects), status 0, transaction 0x1234, length 0x000D = 8 header
    // bytes + 5 frame bytes. The frame follows with its preambles dropped.
    QCOMPARE(message.toHex(), QByteArray("010103001234000d0280000082"));
}

void TestHartIpCrossCheck::dissectorAgreesWithOurDecoder()
{
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    // Without tshark the cross-check cannot run at all.
    if (tshark.isEmpty()) {
        // The test command installs tshark; on CI its absence is a broken set-up, not a skip.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("tshark is not installed");
        QSKIP("tshark is not installed");
    }

    HartFieldDevice device;
    device.pollingAddress = 3;
    QVERIFY(device.start());
    SerialController serial;
    SerialPortSettings settings;
    settings.portName = device.slavePath();
    QVERIFY(serial.open(settings));
    HartCommunicationService service(&serial);

    QList<WireFrame> wire;
    quint16 sequence = 0;
    // Each transmitted request must decode to exactly one frame and takes the next transaction
    // number. Observed frames reuse the current number, so an answer carries the number of the
    // request sent just before it.
    connect(&service, &HartCommunicationService::requestTransmitted, this,
            [&](qulonglong, int, const QByteArray &bytes) {
                HartFrameDecoder decoder;
                const QList<HartFrame> frames = decoder.feed(bytes);
                QCOMPARE(frames.size(), 1);
                wire.append({false, ++sequence, frames.first()});
            });
    connect(&service, &HartCommunicationService::frameObserved, this,
            [&](const HartFrame &frame) { wire.append({true, sequence, frame}); });
    QSignalSpy completed(&service, &HartCommunicationService::transactionCompleted);

    // Builds, submits and waits for one transaction, returning the response frame from
    // transactionCompleted's second argument. A refused build or submit, or no completion within
    // the hang guard, returns a default frame, which callers detect by its empty raw bytes.
    // Counting completions before submitting keeps an earlier completion from ending the wait.
    auto send = [&](const HartDeviceProfile &profile, int command, const QByteArray &payload) -> HartFrame {
        QString error;
        const HartRequestFrame request = buildHartRequestFrame(profile, command, payload, &error);
        if (request.bytes.isEmpty()) {
            qWarning() << "request refused:" << command << error;
            return {};
        }
        HartTransactionOptions options;
        options.responseTimeoutMs = 1000;
        // A short retry interval keeps the delayed answer set up for command 22 from slowing the
        // run.
        options.delayedRetryIntervalMs = 10;
        const int before = int(completed.size());
        if (service.submitRequest(request.bytes, options, &error) == 0) {
            qWarning() << "submit refused:" << error;
            return {};
        }
        if (!QTest::qWaitFor([&] { return completed.size() > before; }, HartTransactionWait::hangGuardMs(options)))
            return {};
        return completed.last().at(1).value<HartFrame>();
    };

    HartDeviceProfile shortProfile;
    shortProfile.pollingAddress = 3;
    // Command 0 by polling address 3 yields the long address that every later request uses.
    const HartFrame identityFrame = send(shortProfile, 0, {});
    QString error;
    const HartOnlineDeviceIdentity identity = parseCmd0Identity(identityFrame, &error);
    QVERIFY2(identity.valid, qPrintable(error));

    HartDeviceProfile longProfile = shortProfile;
    longProfile.addressMode = 1;
    longProfile.longAddress = identity.longAddress;
    // Command 0 appears twice more here, so three command-0 answers are recorded in total.
    const QList<QPair<int, QByteArray>> requests = {
        {0, {}}, {1, {}}, {2, {}}, {3, {}}, {12, {}}, {13, {}}, {20, {}},
        {17, QByteArray(24, '\x55')},
        {18, QByteArray::fromHex("5104D34C18204D4D4D4D4D4D4D4D4D4D4D4D0C0B7E")},
        {22, QByteArray("LT-330 condensate level").leftJustified(32, '\0')},
        {20, {}}, {0, {}}, {513, {}}, {38, {}},
    };
    for (const auto &[command, payload] : requests) {
        if (command == 22)
            device.setDelayedResponses(1, 33); // one delayed answer on the wire as well
        const HartFrame response = send(longProfile, command, payload);
        QVERIFY2(!response.raw.isEmpty(), qPrintable(QStringLiteral("CMD %1").arg(command)));
    }
    // The first command 0 plus these 14 requests are 15 transactions, 30 frames; the delayed
    // answer on command 22 accounts for the 2 extra frames, 32 in all.
    QCOMPARE(wire.size(), 2 * (requests.size() + 1) + 2);

    HartIpPcapWriter pcap;
    for (const WireFrame &row : std::as_const(wire))
        pcap.addFrame(row.response, row.sequence, row.frame.raw);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hart-link.pcap"));
    QVERIFY2(pcap.save(path, &error), qPrintable(error));

    // -T fields prints one line per packet with the -e fields joined by '|'; occurrence=f keeps
    // only the first occurrence of a repeated field, so each line has one column per kFields
    // entry.
    QStringList arguments = {"-r", path, "-T", "fields", "-E", "separator=|", "-E", "occurrence=f"};
    for (const QString &field : kFields)
        arguments << "-e" << field;
    QProcess process;
    process.start(tshark, arguments);
    QVERIFY(process.waitForFinished(4 * VELMORIX_HANG_GUARD_MS));
    QCOMPARE(process.exitCode(), 0);
    // SkipEmptyParts drops the empty piece after the last newline, so the line count equals the
    // packet count.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), wire.size());

    int identityRows = 0;
    for (int i = 0; i < wire.size(); ++i) {
        const HartFrame &frame = wire.at(i).frame;
        const QStringList f = lines.at(i).split('|');
        QCOMPARE(f.size(), kFields.size());
        const QByteArray context = QStringLiteral("row %1: %2").arg(i).arg(lines.at(i)).toUtf8();
        QVERIFY2(frame.checksumOk, context.constData());
        // Message type is 1 for a response and 0 for a request; every packet uses pass-through
        // message ID 3.
        QVERIFY2(number(f[0]) == uint(wire.at(i).response) && number(f[1]) == 3, context.constData());
        QVERIFY2(number(f[2]) == wire.at(i).sequence, context.constData());
        QVERIFY2(number(f[3]) == frame.delimiter, context.constData());
        // A long address is compared as lowercase hex without spaces; for a short address only the
        // low six bits, the polling address 0-63, are compared.
        if (frame.longAddress)
            QVERIFY2(f[5] == hexBytes(frame.address).remove(' ').toLower(), context.constData());
        else
            QVERIFY2(number(f[4]) == (quint8(frame.address.at(0)) & 0x3F), context.constData());
        QVERIFY2(number(f[6]) == frame.commandByte, context.constData());
        QVERIFY2(number(f[7]) == frame.byteCount, context.constData());
        QVERIFY2(number(f[10]) == frame.receivedCheck, context.constData());
        // Requests carry no response code or device status, so the dissector must leave those two
        // columns empty.
        if (!frame.isResponse) {
            QVERIFY2(f[8].isEmpty() && f[9].isEmpty(), context.constData());
            continue;
        }
        // In a response the first two data bytes are the response code and the device status.
        QVERIFY2(number(f[8]) == quint8(frame.data.at(0)), context.constData());
        QVERIFY2(number(f[9]) == quint8(frame.data.at(1)), context.constData());
        // Only command 0 answers carry identity fields.
        if (frame.commandByte != 0)
            continue;
        ++identityRows;
        const HartOnlineDeviceIdentity id = parseCmd0Identity(frame);
        const QByteArray payload = frame.payload();
        QVERIFY2(id.valid, context.constData());
        QVERIFY2(number(f[11]) == id.expandedDeviceType, context.constData());
        QVERIFY2(number(f[12]) == id.universalRevision, context.constData());
        QVERIFY2(number(f[13]) == id.deviceRevision, context.constData());
        QVERIFY2(number(f[14]) == id.softwareRevision, context.constData());
        QVERIFY2(number(f[15]) == id.flags, context.constData());
        // The device ID column is six lowercase hex digits without a prefix, which QString::arg
        // with base 16 produces.
        QVERIFY2(f[16] == QStringLiteral("%1").arg(id.deviceId, 6, 16, QLatin1Char('0')), context.constData());
        // These three columns are checked against the payload directly: two big-endian bytes at
        // offsets 14 and 19, one byte at 21.
        QVERIFY2(number(f[17]) == readBigEndianUnsigned(payload, 14, 2), context.constData());
        QVERIFY2(number(f[18]) == id.manufacturerId, context.constData());
        QVERIFY2(number(f[19]) == readBigEndianUnsigned(payload, 19, 2), context.constData());
        QVERIFY2(number(f[20]) == quint8(payload.at(21)), context.constData());
    }
    // One answer to the short-address command 0 and two to the long-address ones in the list.
    QCOMPARE(identityRows, 3);
}

QTEST_GUILESS_MAIN(TestHartIpCrossCheck)
#include "tst_hartipcrosscheck.moc"
