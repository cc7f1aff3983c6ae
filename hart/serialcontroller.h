#pragma once

#include "hart/harttransport.h"
#include "hart/serialportdescription.h"
#include "hart/serialportsettings.h"

#include <QSerialPort>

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
    void flushPendingIo() override;

private:
    bool pumpWrites(QString *error = nullptr);
    void onReadyRead();
    void onPortBytesWritten(qint64 count);
    void onPortError(QSerialPort::SerialPortError error);
    // The port's last error as the user reads it: a Chinese sentence, the system's text after it.
    QString portErrorText() const;

    QSerialPort port;
    QByteArray writeQueue;
    // Taken by the port and not yet reported written.
    qint64 portUnreported = 0;
    bool writing = false;
    bool retryScheduled = false;
};
