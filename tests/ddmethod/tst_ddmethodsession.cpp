/*
 * Writes a small binary DD file into a temporary directory and loads it into the catalogue once
 * for the whole run. Each data row then builds a fresh simulated device, serial port, transaction
 * service and METHOD interpreter. The interpreter's send hook becomes a request frame that the
 * service submits. The service's completion, failure and timeout signals flow back into the
 * interpreter. The row then checks the finished signal's outcome and message, the logged response
 * lines, how many requests reached the device and what value the device stored.
 */
#include "dd/ddcatalog.h"
#include "ddmethod/ddmethodinterpreter.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "hart/hartcommunicationservice.h"
#include "hart/hartrequestframe.h"
#include "hart/serialcontroller.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"
#include "tests/support/hartfielddevice.h"

#include <QSignalSpy>
#include <QtTest>

using namespace DdTestBytes;

namespace {

// Template references name items from id 100 on, so the variable cannot be 7 as in small examples.
constexpr quint32 kSetpointId = 0x10007;
// The write command's number; the simulated device is told to accept it and keeps the data it
// receives under this number, which is read back at the end.
constexpr int kWriteSetpoint = 130;
// The read command's number; the device is never told to accept it, so it answers with a refusal
// code.
constexpr int kReadSetpoint = 131;

// A binary DD file with one UNSIGNED variable (id 65543), a write command 130 that carries it, a read
// command 131 the simulated device does not implement, and METHODs that use them.
DdTestFileWriter sessionDeviceFile()
{
    // The writer collects strings, a variable, two commands and two methods; the catalogue reads
    // them back after writeTo.
    DdTestFileWriter writer;
    writer.addStrings({{"en", QStringLiteral("Session device")}}, true);
    writer.addVariable(kSetpointId, "setpoint", typeElement(0x83, 1));
    // Two references placed at the front of each response template, ahead of the setpoint; the
    // read_and_check method tests status[0].
    const QByteArray status = reference(0x0C, 150) + reference(0x0C, 151);
    const QByteArray setpoint = reference(0x0C, kSetpointId);
    // The request carries the setpoint alone; the response template adds the two status references
    // before it.
    writer.addCommand(0x20000, "write_setpoint",
                      commandNumber(kWriteSetpoint) + operation(2) + templateElement(setpoint)
                          + templateElement(status + setpoint));
    // Its request template holds a single reference rather than the setpoint, and its response has
    // the same layout as the write's.
    writer.addCommand(0x20001, "read_setpoint",
                      commandNumber(kReadSetpoint) + operation(1) + templateElement(reference(0x0C, 150))
                          + templateElement(status + setpoint));
    // Assigns 42 to item 65543 (kSetpointId) and sends command 130; a NUL byte is appended to the
    // source text.
    DdTestMethods::addInlineMethod(writer, 0x40000, "write_setpoint_method",
                                   QByteArray("_iassign(65543, 42); send(130);") + '\0');
    // Sends 131, then aborts when status[0] is nonzero, which is how the device's refusal turns
    // into a failed run.
    DdTestMethods::addInlineMethod(writer, 0x40001, "read_and_check",
                                   QByteArray("{\n  send(131);\n  if (status[0]) {\n    process_abort();\n  }\n}") + '\0');
    return writer;
}

} // namespace

// A METHOD from a DD file loaded through the catalogue runs against the simulated field device on a
// pseudo-terminal: the real serial port, transaction service and frame decoder carry its commands.
class TestDdMethodSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void methodReachesTheDevice_data();
    void methodReachesTheDevice();

private:
    // Holds both the DD set and the cache directory; the directory goes away with the test object.
    QTemporaryDir m_work;
    DdCatalog m_catalog;
};

void TestDdMethodSession::initTestCase()
{
    QVERIFY(m_work.isValid());
    // Set before the catalogue loads so that the load sees the cache root inside the temporary
    // directory.
    qputenv("VELMORIX_DD_CACHE_ROOT", m_work.filePath(QStringLiteral("cache")).toUtf8());
    QVERIFY(sessionDeviceFile().writeTo(m_work.filePath(QStringLiteral("set/0103.fm8"))));
    QString error;
    // On failure the catalogue's error text becomes the test message.
    QVERIFY2(m_catalog.load(m_work.filePath(QStringLiteral("set")), &error), qPrintable(error));
}

void TestDdMethodSession::cleanupTestCase()
{
    // Restores the environment for anything that runs after this test object.
    qunsetenv("VELMORIX_DD_CACHE_ROOT");
}

void TestDdMethodSession::methodReachesTheDevice_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    // Lines of the interpreter log that contain 收到, i.e. the received-response lines, in order.
    QTest::addColumn<QStringList>("responses");

    QTest::newRow("write") << "write_setpoint_method" << 1 << true << "方法 write_setpoint_method 执行完成"
                           << QStringList{"收到 CMD 130 响应码 0"};
    // Same method, but the device sends its answer in four pieces, so the frame decoder must put
    // the response back together.
    QTest::newRow("write answered in pieces") << "write_setpoint_method" << 4 << true << "方法 write_setpoint_method 执行完成"
                                              << QStringList{"收到 CMD 130 响应码 0"};
    // The device does not implement the read: its response code reaches the METHOD's status check.
    QTest::newRow("refused read") << "read_and_check" << 1 << false << "process_abort()，最近响应码 64"
                                  << QStringList{"收到 CMD 131 响应码 64"};
}

void TestDdMethodSession::methodReachesTheDevice()
{
    QFETCH(QString, method);
    QFETCH(int, pieces);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QStringList, responses);

    // Looked up by name; the name check and the presence of "send(" show that the method text came
    // from the file.
    const DdMethod loaded = m_catalog.methodByName(method);
    QCOMPARE(loaded.name, method);
    QVERIFY(loaded.sourceText.contains(QLatin1String("send(")));
    // Turns the catalogue's commands into definitions that the lookup below searches by number.
    const QList<HartCommandDefinition> definitions = ddCommandDefinitions(m_catalog);

    HartFieldDevice device;
    QVERIFY(device.start());
    // Only command 130 is accepted, so the read in the other row is refused.
    device.acceptWrite(kWriteSetpoint, 1);
    // The row's piece count controls how the response bytes are split over the pseudo-terminal.
    device.setSplitResponse(pieces, 5);
    SerialController serial;
    SerialPortSettings settings;
    // The serial controller opens the slave side of the device's pseudo-terminal, exactly as it
    // would open a real port.
    settings.portName = device.slavePath();
    QVERIFY(serial.open(settings));
    HartCommunicationService service(&serial);
    HartDeviceProfile profile;
    profile.longAddress = device.longAddress();

    DdMethodInterpreter interpreter;
    // Timing of the exchange is left to the service: its 4000 ms option and its
    // transactionTimedOut signal below.
    interpreter.setResponseTimeoutMs(0);
    // A linear search by command number; an unknown number yields a default-constructed
    // definition.
    interpreter.setCommandLookup([&definitions](int number) {
        for (const HartCommandDefinition &definition : definitions) {
            if (definition.commandNumber == number)
                return definition;
        }
        return HartCommandDefinition();
    });
    HartTransactionOptions options;
    options.responseTimeoutMs = 4000;
    // Returns false when framing reports an error or when the service returns transaction id 0.
    // The lambda writes through error, so the interpreter must pass a non-null pointer.
    interpreter.setSendCommand([&](const HartCommandDefinition &definition, const QByteArray &payload, QString *error) {
        const HartRequestFrame frame = buildHartRequestFrame(profile, definition.commandNumber, payload, error);
        if (!error->isEmpty())
            return false;
        return service.submitRequest(frame.bytes, options, error) != 0;
    });
    // The interpreter is the context object, so these connections end when it is destroyed. A
    // completed transaction hands its response to the METHOD.
    connect(&service, &HartCommunicationService::transactionCompleted, &interpreter,
            [&interpreter](qulonglong, const HartFrame &response) { interpreter.handleCommandResponse(response); });
    // A failed or timed-out transaction cancels the METHOD with a reason.
    connect(&service, &HartCommunicationService::transactionFailed, &interpreter,
            [&interpreter](qulonglong, int, const QString &reason) { interpreter.cancel(reason); });
    connect(&service, &HartCommunicationService::transactionTimedOut, &interpreter,
            [&interpreter](qulonglong, int commandNumber) {
                interpreter.cancel(QStringLiteral("等待 CMD %1 响应超时").arg(commandNumber));
            });
    QStringList lines;
    connect(&interpreter, &DdMethodInterpreter::logLine, &interpreter, [&lines](const QString &line) { lines << line; });
    QSignalSpy finished(&interpreter, &DdMethodInterpreter::finished);

    interpreter.start(loaded);
    // The method sends one command, which is never answered late.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, HartTransactionWait::hangGuardMs(options, false));
    // The finished signal carries success first and the message second; in the refused row the
    // message holds the last response code, 64.
    QCOMPARE(finished.first().at(1).toString(), message);
    QCOMPARE(finished.first().at(0).toBool(), ok);
    QCOMPARE(lines.filter(QStringLiteral("收到")), responses);
    // In every row exactly one request reached the device, including the refused read.
    QCOMPARE(device.requests().size(), 1);
    // After the write the device holds one byte, 42, the value the METHOD assigned; after the read
    // nothing was stored.
    if (method == QLatin1String("write_setpoint_method"))
        QCOMPARE(device.storedValue(kWriteSetpoint), QByteArray(1, char(42)));
    else
        QVERIFY(device.storedValue(kWriteSetpoint).isEmpty());
}

QTEST_GUILESS_MAIN(TestDdMethodSession)
#include "tst_ddmethodsession.moc"
