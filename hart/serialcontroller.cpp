#include "hart/serialcontroller.h"

#include "hart/serialporterrortext.h"

#include <QTimer>

namespace {
const QString kPortNotOpen = QStringLiteral("串口未连接");
constexpr int kWriteRetryMs = 10;
constexpr int kMaxFlushPasses = 16;
}

QString SerialController::portErrorText() const
{
    return serialPortErrorText(port.error(), port.errorString());
}

SerialController::SerialController(QObject *parent)
    : HartTransport(parent)
{
    connect(&port, &QSerialPort::readyRead, this, &SerialController::onReadyRead);
    connect(&port, &QSerialPort::bytesWritten, this, &SerialController::onPortBytesWritten);
    connect(&port, &QSerialPort::errorOccurred, this, &SerialController::onPortError);
}

SerialController::~SerialController()
{
    // The port may still report while it shuts down; nobody is left to hear it.
    port.disconnect(this);
    port.close();
}

bool SerialController::open(const SerialPortSettings &settings)
{
    if (port.isOpen())
        close();

    port.setPortName(settings.portName);
    port.setBaudRate(settings.baudRate, QSerialPort::AllDirections);
    port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    port.setParity(static_cast<QSerialPort::Parity>(settings.parity));
    port.setStopBits(static_cast<QSerialPort::StopBits>(settings.stopBits));
    port.setFlowControl(static_cast<QSerialPort::FlowControl>(settings.flowControl));

    if (!port.open(QIODevice::ReadWrite)) {
        emit errorOccurred(portErrorText());
        return false;
    }
    // Some adapters (and pseudo-terminals) cannot drive the modem lines; the link still works.
    if (port.isOpen() && !port.setRequestToSend(settings.requestToSend))
        emit errorOccurred(portErrorText());
    if (port.isOpen() && !port.setDataTerminalReady(settings.dataTerminalReady))
        emit errorOccurred(portErrorText());

    emit opened(settings.portName);
    return true;
}

void SerialController::close()
{
    writeQueue.clear();
    portUnreported = 0;
    retryScheduled = false;
    if (port.isOpen()) {
        port.close();
        emit closed();
    }
}

bool SerialController::isOpen() const
{
    return port.isOpen();
}

QString SerialController::portName() const
{
    return port.portName();
}

bool SerialController::write(const QByteArray &bytes, QString *error)
{
    if (!port.isOpen()) {
        if (error)
            *error = kPortNotOpen;
        return false;
    }
    if (bytes.isEmpty())
        return true;
    writeQueue.append(bytes);
    return pumpWrites(error);
}

bool SerialController::pumpWrites(QString *error)
{
    if (writing || writeQueue.isEmpty())
        return true;
    if (!port.isOpen()) {
        writeQueue.clear();
        if (error)
            *error = kPortNotOpen;
        return false;
    }

    writing = true;
    while (!writeQueue.isEmpty()) {
        const qint64 taken = port.write(writeQueue);
        if (taken < 0) {
            const QString message = portErrorText();
            writeQueue.clear();
            writing = false;
            if (error)
                *error = message;
            emit errorOccurred(message);
            return false;
        }
        if (taken == 0) {
            if (!retryScheduled) {
                retryScheduled = true;
                QTimer::singleShot(kWriteRetryMs, this, [this] {
                    retryScheduled = false;
                    pumpWrites();
                });
            }
            break;
        }
        portUnreported += taken;
        writeQueue.remove(0, static_cast<qsizetype>(taken));
    }
    writing = false;
    return true;
}

void SerialController::flushPendingIo()
{
    if (!port.isOpen())
        return;
    pumpWrites();
    // A pass writes a chunk to the system; the port reports it written on the pass after.
    for (int pass = 0; pass < kMaxFlushPasses && port.isOpen() && portUnreported > 0; ++pass) {
        if (!port.flush())
            break;
    }
    // Reading emits readyRead, and so dataReceived, before this returns.
    if (port.isOpen())
        port.waitForReadyRead(0);
    // A wait that found nothing to do leaves a time-out error behind; it is no fault of the line.
    if (port.error() == QSerialPort::TimeoutError)
        port.clearError();
}

void SerialController::onReadyRead()
{
    const QByteArray data = port.readAll();
    if (!data.isEmpty())
        emit dataReceived(data);
}

void SerialController::onPortBytesWritten(qint64 count)
{
    portUnreported = qMax<qint64>(0, portUnreported - count);
    emit bytesWritten(count);
    pumpWrites();
}

void SerialController::onPortError(QSerialPort::SerialPortError error)
{
    // Time-outs only come from the zero-time waits of flushPendingIo.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    emit errorOccurred(portErrorText());
    // After a failed read the port delivers nothing more (Windows stops reading, Unix keeps
    // signalling the hung-up line in a tight loop), so it is as gone as an unplugged adapter.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        close();
}

#include "moc_serialcontroller.cpp"
