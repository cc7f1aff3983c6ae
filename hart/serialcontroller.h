#pragma once

#include "hart/harttransport.h"

#include <QList>
#include <QSerialPort>

// Line settings of one HART modem port; the defaults are the HART line (1200 8O1, RTS and DTR off).
struct SerialPortSettings
{
    QString portName;
    int baudRate = 1200;
    int dataBits = QSerialPort::Data8;
    int parity = QSerialPort::OddParity;
    int stopBits = QSerialPort::OneStop;
    int flowControl = QSerialPort::NoFlowControl;
    bool requestToSend = false;
    bool dataTerminalReady = false;
};

struct SerialPortDescription
{
    QString portName;
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool hasVendorId = false;
    bool hasProductId = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

QList<SerialPortDescription> availableSerialPorts();
QString serialPortLabel(const SerialPortDescription &port);

class SerialController : public HartTransport
{
    Q_OBJECT

public:
    explicit SerialController(QObject *parent = nullptr);
    ~SerialController() override;

    bool open(const SerialPortSettings &settings);
    void close();

    bool isOpen() const override;
    QString portName() const override;
    bool write(const QByteArray &bytes, QString *error = nullptr) override;

private:
    bool pumpWrites(QString *error = nullptr);
    void onReadyRead();
    void onPortBytesWritten(qint64 count);
    void onPortError(QSerialPort::SerialPortError error);

    QSerialPort port;
    QByteArray writeQueue;
    bool writing = false;
    bool retryScheduled = false;
};
