#pragma once

#include <QSerialPort>
#include <QString>

// What the user reads when the serial port fails: a Chinese sentence for the kind of failure,
// then the system's own words in brackets ("串口已断开或无法访问（Resource temporarily
// unavailable）"), as those come from the C library in English and name the detail.
QString serialPortErrorText(QSerialPort::SerialPortError error, const QString &systemText);
