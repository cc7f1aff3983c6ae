/*
 * A plain record of one serial port as listed, with the function that lists them all and the one
 * that labels one.
 */
#pragma once

#include <QList>
#include <QString>

// One serial port as the platform lists it.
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
