/*
 * Copies each serial port the platform reports into a plain SerialPortDescription, then builds the
 * one-line label a port list shows for it.
 */
#include "hart/serialportdescription.h"

#include <QSerialPortInfo>

QList<SerialPortDescription> availableSerialPorts()
{
    QList<SerialPortDescription> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    ports.reserve(infos.size());
    for (const QSerialPortInfo &info : infos) {
        SerialPortDescription port;
        port.portName = info.portName();
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        port.hasVendorId = info.hasVendorIdentifier();
        port.hasProductId = info.hasProductIdentifier();
        port.vendorId = info.vendorIdentifier();
        port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

// Example: port COM3 described as "USB Serial" gives "COM3  USB Serial", two spaces apart; with no
// description only the name is shown.
QString serialPortLabel(const SerialPortDescription &port)
{
    if (port.description.isEmpty())
        return port.portName;
    return QStringLiteral("%1  %2").arg(port.portName, port.description);
}
