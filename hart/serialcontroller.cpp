#include "hart/serialcontroller.h"

#include <QTimer>

namespace {
const QString kPortNotOpen = QStringLiteral("串口未连接");
constexpr int kWriteRetryMs = 10;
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
        emit errorOccurred(port.errorString());
        return false;
    }
    // Some adapters (and pseudo-terminals) cannot drive the modem lines; the link still works.
    if (port.isOpen() && !port.setRequestToSend(settings.requestToSend))
        emit errorOccurred(port.errorString());
    if (port.isOpen() && !port.setDataTerminalReady(settings.dataTerminalReady))
        emit errorOccurred(port.errorString());

    emit opened(settings.portName);
    return true;
}

void SerialController::close()
{
    writeQueue.clear();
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
            const QString message = port.errorString();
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
        writeQueue.remove(0, static_cast<qsizetype>(taken));
    }
    writing = false;
    return true;
}

void SerialController::onReadyRead()
{
    const QByteArray data = port.readAll();
    if (!data.isEmpty())
        emit dataReceived(data);
}

void SerialController::onPortBytesWritten(qint64 count)
{
    emit bytesWritten(count);
    pumpWrites();
}

void SerialController::onPortError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    emit errorOccurred(port.errorString());
    // After a failed read the port delivers nothing more (Windows stops reading, Unix keeps
    // signalling the hung-up line in a tight loop), so it is as gone as an unplugged adapter.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
        close();
}

#include "moc_serialcontroller.cpp"
