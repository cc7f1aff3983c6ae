/*
 * Exercises SerialController over a pseudo-terminal that HartFieldDevice provides. Most tests open
 * the device's slave path, write frames and watch the controller's HartTransport signals with
 * QSignalSpy, while the device records every request it hears. Where a test creates its spies
 * after open, open-time signals such as the modem-line refusals are left out of the counts. The
 * remaining tests check the free helpers: default SerialPortSettings, port labels, the port list
 * against QSerialPortInfo, and serialPortErrorText. Every wait is bounded by
 * VELMORIX_HANG_GUARD_MS, so a stalled link fails the test rather than hanging it.
 */
#include "hart/serialcontroller.h"
#include "hart/serialporterrortext.h"
#include "tests/support/hartfielddevice.h"

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a frame with buildFrame from a one-byte address (the polling address ORed in) and an
// empty payload; every caller here uses the default address 0.
QByteArray command0Request(quint8 pollingAddress = 0)
{
    return HartFieldDevice::buildFrame(0x02, QByteArray(1, char(0x80 | pollingAddress)), 0, {});
}

// Only the port name is set, so every other field keeps the defaults that defaultsAreTheHartLine
// pins down.
SerialPortSettings hartLine(const QString &portName)
{
    SerialPortSettings settings;
    settings.portName = portName;
    return settings;
}

// Collects dataReceived chunks until at least `size` bytes arrived.
QByteArray receiveAtLeast(QSignalSpy &spy, int size)
{
    // Serial data can arrive split over several dataReceived emissions, so the chunks are joined
    // before the caller compares them.
    QByteArray all;
    // Each poll drains the spy and succeeds once the running total reaches size, e.g. chunks of 5
    // and 9 bytes satisfy size 14.
    const auto collect = [&] {
        while (!spy.isEmpty())
            all += spy.takeFirst().at(0).toByteArray();
        return all.size() >= size;
    };
    // On timeout it only warns and returns the partial data, so the caller's QCOMPARE shows
    // exactly what was missing.
    if (!QTest::qWaitFor(collect, VELMORIX_HANG_GUARD_MS))
        qWarning() << "received" << all.size() << "of" << size << "bytes";
    return all;
}

} // namespace

class TestSerialController : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAreTheHartLine();
    void portLabel_data();
    void portLabel();
    void portListMirrorsTheSystem();
    void openExchangesFramesAndReportsModemLines();
    void writeWhileClosedIsRefused();
    void emptyWriteSendsNothing();
    void manyFramesAtOnceArriveIntact();
    void reopenClosesTheOldPortFirst();
    void openFailureIsReported();
    void closeEmitsOnlyForAnOpenPort();
    void vanishingLineIsReportedOnce();
    void errorText_data();
    void errorText();
    void errorsLeadInChinese_data();
    void errorsLeadInChinese();
    void flushHandsOverPendingBytesAtOnce();
};

// Without the event loop (as after a stall, when a timer runs first): what waits to be written
// leaves, and what arrived is reported, before the call returns.
void TestSerialController::flushHandsOverPendingBytesAtOnce()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QVERIFY(serial.open(hartLine(device.slavePath())));
    // The spies start after open, so the modem-line errors raised while opening are not counted
    // here.
    QSignalSpy errors(&serial, &HartTransport::errorOccurred);
    QSignalSpy received(&serial, &HartTransport::dataReceived);
    QSignalSpy written(&serial, &HartTransport::bytesWritten);
    QSignalSpy requests(&device, &HartFieldDevice::requestReceived);

    // Nothing pending: nothing happens, and the empty waits are no error.
    serial.flushPendingIo();
    QVERIFY(written.isEmpty());
    QVERIFY(received.isEmpty());
    QVERIFY(errors.isEmpty());

    const QByteArray request = command0Request();
    QVERIFY(serial.write(request));
    // write by itself emits no bytesWritten before the event loop runs, so the total checked below
    // must come from flushPendingIo.
    QVERIFY(written.isEmpty());
    serial.flushPendingIo();
    // bytesWritten may report the request in several pieces; only their sum has to equal the
    // request size.
    qlonglong total = 0;
    for (const auto &args : std::as_const(written))
        total += args.at(0).toLongLong();
    QCOMPARE(total, qlonglong(request.size()));

    // The device sends this frame unprompted, so any dataReceived can only come from the flush
    // below, and it must arrive as a single chunk.
    const QByteArray stray = HartFieldDevice::buildFrame(0x86, device.longAddress(), 1, QByteArray(7, 'x'));
    QVERIFY(device.writeRaw(stray));
    serial.flushPendingIo();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toByteArray(), stray);
    QVERIFY(errors.isEmpty());

    // The request really went out: the device hears it once its own loop runs.
    QVERIFY(requests.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(requests.at(0).at(0).toByteArray(), request);
}

void TestSerialController::defaultsAreTheHartLine()
{
    const SerialPortSettings s;
    QCOMPARE(s.baudRate, 1200);
    QCOMPARE(s.dataBits, int(QSerialPort::Data8));
    QCOMPARE(s.parity, int(QSerialPort::OddParity));
    QCOMPARE(s.stopBits, int(QSerialPort::OneStop));
    QCOMPARE(s.flowControl, int(QSerialPort::NoFlowControl));
    QVERIFY(!s.requestToSend);
    QVERIFY(!s.dataTerminalReady);
}

void TestSerialController::portLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");
    // Without a description the label is the bare name; otherwise it is the name, two spaces, then
    // the description.
    QTest::newRow("no description") << "COM3" << "" << "COM3";
    QTest::newRow("with description") << "COM4" << "USB HART Modem" << "COM4  USB HART Modem";
}

void TestSerialController::portLabel()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    SerialPortDescription port;
    port.portName = name;
    port.description = description;
    QTEST(serialPortLabel(port), "label");
}

void TestSerialController::portListMirrorsTheSystem()
{
    // The lists are compared index by index, so availableSerialPorts must keep the system's order
    // and drop no port.
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    const QList<SerialPortDescription> ports = availableSerialPorts();
    QCOMPARE(ports.size(), infos.size());
    for (int i = 0; i < ports.size(); ++i) {
        QCOMPARE(ports.at(i).portName, infos.at(i).portName());
        QCOMPARE(ports.at(i).description, infos.at(i).description());
        QCOMPARE(ports.at(i).hasVendorId, infos.at(i).hasVendorIdentifier());
        QCOMPARE(ports.at(i).vendorId, infos.at(i).vendorIdentifier());
    }
}

void TestSerialController::openExchangesFramesAndReportsModemLines()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QSignalSpy opened(&serial, &HartTransport::opened);
    QSignalSpy errors(&serial, &HartTransport::errorOccurred);
    QSignalSpy received(&serial, &HartTransport::dataReceived);
    QSignalSpy written(&serial, &HartTransport::bytesWritten);
    QSignalSpy requests(&device, &HartFieldDevice::requestReceived);

    // The opened spy exists before open here, so exactly one emission carrying the path that was
    // passed in is expected.
    QVERIFY(serial.open(hartLine(device.slavePath())));
    QVERIFY(serial.isOpen());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), device.slavePath());
    // portName need only be a suffix of the slave path, because opened reports the full path given
    // to open.
    QVERIFY(device.slavePath().endsWith(serial.portName()));
    // A pseudo-terminal has no modem lines: the refusals are reported (the port itself reports
    // each failed ioctl as well), and the link stays open.
    QVERIFY(errors.size() >= 2);
    for (const auto &args : std::as_const(errors))
        QVERIFY(!args.at(0).toString().isEmpty());

    const QByteArray request = command0Request();
    QString error = QStringLiteral("stale");
    QVERIFY(serial.write(request, &error));
    QVERIFY(requests.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(requests.at(0).at(0).toByteArray(), request);

    // value(0) yields an empty array when the device has not answered, and the next check turns
    // that into a failure.
    const QByteArray reply = device.responses().value(0);
    QVERIFY(!reply.isEmpty());
    QCOMPARE(receiveAtLeast(received, int(reply.size())), reply);
    // bytesWritten can trail the reply, so it is polled instead of being read straight away.
    QTRY_VERIFY_WITH_TIMEOUT(!written.isEmpty(), VELMORIX_HANG_GUARD_MS);
    qlonglong total = 0;
    for (const auto &args : std::as_const(written))
        total += args.at(0).toLongLong();
    QCOMPARE(total, qlonglong(request.size()));
}

void TestSerialController::writeWhileClosedIsRefused()
{
    SerialController serial;
    QString error;
    // While closed, write fails with the fixed not-connected message.
    QVERIFY(!serial.write(command0Request(), &error));
    QCOMPARE(error, QStringLiteral("串口未连接"));
    // A null error pointer and empty data are both accepted in the call; being closed still makes
    // write fail.
    QVERIFY(!serial.write(QByteArray(), nullptr));
    QVERIFY(!serial.isOpen());
}

void TestSerialController::emptyWriteSendsNothing()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QVERIFY(serial.open(hartLine(device.slavePath())));
    QSignalSpy written(&serial, &HartTransport::bytesWritten);
    QSignalSpy requests(&device, &HartFieldDevice::requestReceived);

    // An empty write succeeds on an open port but sends nothing, so the first bytesWritten below
    // must equal the request's size.
    QVERIFY(serial.write(QByteArray()));
    // A real frame right behind it arrives alone and is the only thing written.
    const QByteArray request = command0Request();
    QVERIFY(serial.write(request));
    QVERIFY(requests.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(requests.at(0).at(0).toByteArray(), request);
    QTRY_VERIFY_WITH_TIMEOUT(!written.isEmpty(), VELMORIX_HANG_GUARD_MS);
    QCOMPARE(written.at(0).at(0).toLongLong(), qlonglong(request.size()));
}

void TestSerialController::manyFramesAtOnceArriveIntact()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    // The device is made silent; this test only inspects the requests it records.
    device.setSilent(true);
    SerialController serial;
    QVERIFY(serial.open(hartLine(device.slavePath())));

    QByteArray burst;
    QList<QByteArray> frames;
    // 60 frames with 24-byte payloads go out in one write; the device must split the stream back
    // into the same 60 frames in the same order.
    for (int i = 0; i < 60; ++i) {
        const QByteArray frame = HartFieldDevice::buildFrame(0x82, device.longAddress(), 17,
                                                             QByteArray(24, char('A' + i % 26)));
        frames.append(frame);
        burst += frame;
    }
    QVERIFY(serial.write(burst));
    QTRY_COMPARE_WITH_TIMEOUT(device.requests().size(), frames.size(), VELMORIX_HANG_GUARD_MS);
    QCOMPARE(device.requests(), frames);
}

void TestSerialController::reopenClosesTheOldPortFirst()
{
    HartFieldDevice first;
    HartFieldDevice second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    SerialController serial;
    QStringList events;
    // Lambdas record both signals into one list, which shows their relative order; separate spies
    // could not.
    connect(&serial, &HartTransport::opened, this, [&](const QString &name) { events << "opened " + name; });
    connect(&serial, &HartTransport::closed, this, [&] { events << QStringLiteral("closed"); });

    QVERIFY(serial.open(hartLine(first.slavePath())));
    QVERIFY(serial.open(hartLine(second.slavePath())));
    // Opening while already open must close the first port before reporting the second as opened.
    QCOMPARE(events, QStringList({"opened " + first.slavePath(), QStringLiteral("closed"),
                                  "opened " + second.slavePath()}));
    QVERIFY(second.slavePath().endsWith(serial.portName()));

    // The new port carries the traffic.
    QSignalSpy requests(&second, &HartFieldDevice::requestReceived);
    QVERIFY(serial.write(command0Request()));
    QVERIFY(requests.wait(VELMORIX_HANG_GUARD_MS));
    // Traffic after the switch must not reach the first device.
    QVERIFY(first.requests().isEmpty());
}

void TestSerialController::openFailureIsReported()
{
    SerialController serial;
    QSignalSpy opened(&serial, &HartTransport::opened);
    QSignalSpy errors(&serial, &HartTransport::errorOccurred);
    QSignalSpy closed(&serial, &HartTransport::closed);
    // A nonexistent path makes open fail and report a non-empty error, but emits neither opened
    // nor closed, since no port was ever open.
    QVERIFY(!serial.open(hartLine(QStringLiteral("/dev/velmorix-no-such-port"))));
    QVERIFY(!serial.isOpen());
    QVERIFY(!errors.isEmpty());
    QVERIFY(!errors.last().at(0).toString().isEmpty());
    QVERIFY(opened.isEmpty());
    QVERIFY(closed.isEmpty());
}

void TestSerialController::closeEmitsOnlyForAnOpenPort()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QSignalSpy closed(&serial, &HartTransport::closed);
    // close on a port that never opened emits nothing; after one real close, a second close is
    // also silent.
    serial.close();
    QCOMPARE(closed.size(), 0);
    QVERIFY(serial.open(hartLine(device.slavePath())));
    serial.close();
    serial.close();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!serial.isOpen());
    QString error;
    // After close, write gives the same refusal as on a port that was never opened.
    QVERIFY(!serial.write(command0Request(), &error));
    QCOMPARE(error, QStringLiteral("串口未连接"));
}

void TestSerialController::vanishingLineIsReportedOnce()
{
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QVERIFY(serial.open(hartLine(device.slavePath())));
    QStringList events;
    connect(&serial, &HartTransport::errorOccurred, this, [&](const QString &) { events << QStringLiteral("error"); });
    connect(&serial, &HartTransport::closed, this, [&] { events << QStringLiteral("closed"); });
    QSignalSpy closed(&serial, &HartTransport::closed);

    // Closing the master end hangs up the slave side the controller holds open.
    device.closeMaster();
    QVERIFY(closed.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(!serial.isOpen());
    // Nothing more follows (a hung-up pseudo-terminal keeps signalling if the port stays open).
    QVERIFY(!closed.wait(300));
    // Exactly one error, followed by closed, in that order.
    QCOMPARE(events, QStringList({QStringLiteral("error"), QStringLiteral("closed")}));
    QString error;
    QVERIFY(!serial.write(command0Request(), &error));
    QCOMPARE(error, QStringLiteral("串口未连接"));
}

void TestSerialController::errorText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("text");
    const QString again = QStringLiteral("Resource temporarily unavailable");
    QTest::newRow("resource") << int(QSerialPort::ResourceError) << again << "串口已断开或无法访问（" + again + "）";
    QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << "No such file or directory"
                               << "找不到串口设备（No such file or directory）";
    QTest::newRow("permission") << int(QSerialPort::PermissionError) << "Permission denied"
                                << "没有权限打开串口（可能已被其他程序占用）（Permission denied）";
    QTest::newRow("open") << int(QSerialPort::OpenError) << "x" << "串口已打开，无法再次打开（x）";
    QTest::newRow("not open") << int(QSerialPort::NotOpenError) << "x" << "串口未打开（x）";
    QTest::newRow("write") << int(QSerialPort::WriteError) << "x" << "写入串口数据失败（x）";
    QTest::newRow("read") << int(QSerialPort::ReadError) << "x" << "读取串口数据失败，串口可能已断开（x）";
    QTest::newRow("timeout") << int(QSerialPort::TimeoutError) << "x" << "串口操作超时（x）";
    QTest::newRow("unsupported") << int(QSerialPort::UnsupportedOperationError) << "x" << "串口或驱动不支持此操作（x）";
    QTest::newRow("unknown") << int(QSerialPort::UnknownError) << "x" << "串口发生未知错误（x）";
    // Nothing from the system: the sentence alone, without empty brackets.
    QTest::newRow("no system text") << int(QSerialPort::ResourceError) << "" << "串口已断开或无法访问";
    QTest::newRow("blank system text") << int(QSerialPort::WriteError) << " \n" << "写入串口数据失败";
    QTest::newRow("padded system text") << int(QSerialPort::ReadError) << " Input/output error\n"
                                        << "读取串口数据失败，串口可能已断开（Input/output error）";
}

void TestSerialController::errorText()
{
    QFETCH(int, error);
    QFETCH(QString, system);
    // The enum travels through the data table as an int and is cast back here.
    QTEST(serialPortErrorText(QSerialPort::SerialPortError(error), system), "text");
}

void TestSerialController::errorsLeadInChinese_data()
{
    QTest::addColumn<QString>("fault");
    // A message passes if it starts with any one of these leads.
    QTest::addColumn<QStringList>("leads"); // any of them
    // A pseudo-terminal whose other end is gone reports the lost resource or fails the next read,
    // depending on what the port was doing.
    QTest::newRow("cable pulled") << "pulled"
                                  << QStringList{"串口已断开或无法访问", "读取串口数据失败，串口可能已断开"};
    QTest::newRow("no such port") << "missing" << QStringList{"找不到串口设备"};
}

// The system's own words (C-library English) follow in brackets, after a sentence the user reads.
void TestSerialController::errorsLeadInChinese()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, leads);
    HartFieldDevice device;
    QVERIFY(device.start());
    SerialController serial;
    QSignalSpy errors(&serial, &HartTransport::errorOccurred);
    QSignalSpy closed(&serial, &HartTransport::closed);
    if (fault == QLatin1String("pulled")) {
        QVERIFY(serial.open(hartLine(device.slavePath())));
        // Drops the modem-line errors from open, so only errors caused by the hang-up are checked.
        errors.clear(); // the pseudo-terminal's missing modem lines
        device.closeMaster();
        QVERIFY(closed.wait(VELMORIX_HANG_GUARD_MS));
    } else {
        QVERIFY(!serial.open(hartLine(QStringLiteral("/dev/velmorix-no-such-port"))));
    }
    QVERIFY(!errors.isEmpty());
    for (const QList<QVariant> &args : std::as_const(errors)) {
        const QString message = args.at(0).toString();
        const auto led = [&](const QString &lead) {
            // led demands the lead, a full-width opening bracket, non-blank text and a closing
            // bracket; mid skips the lead plus its one-character bracket and chopped drops the
            // closing one, so "找不到串口设备（No such file or directory）" leaves "No such file or
            // directory".
            return message.startsWith(lead + QStringLiteral("（")) && message.endsWith(QStringLiteral("）"))
                && !message.mid(lead.size() + 1).chopped(1).trimmed().isEmpty();
        };
        // On failure QVERIFY2 prints the offending message.
        QVERIFY2(std::any_of(leads.cbegin(), leads.cend(), led), qPrintable(message));
    }
}

// The GUI-less main creates a core application, which supplies the event loop that the spies'
// waits and QTRY macros spin.
QTEST_GUILESS_MAIN(TestSerialController)
#include "tst_serialcontroller.moc"
