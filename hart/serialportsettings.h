#pragma once

#include <QSerialPort>
#include <QString>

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
