#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Identification and link parameters of the device on the HART session.
struct HartDeviceProfile
{
    QString id;
    QString title;
    QString portName;
    qint32 pollingAddress = 0;
    qint32 addressMode = 0;                  // 1: requests use the 5-byte long address
    QByteArray longAddress;                  // found by command 0
    qint32 configurationChangeCounter = -1;  // -1: not read yet
    qint32 preambles = 5;
    qint32 responseTimeoutMs = 1000;

    // How the session addresses the instrument: long address or polling address.
    QString addressText() const;
};

Q_DECLARE_METATYPE(HartDeviceProfile)

// Registered from the header so that every program that sees the type knows it by name.
inline const int hartDeviceProfileMetaTypeId = qRegisterMetaType<HartDeviceProfile>("HartDeviceProfile");
