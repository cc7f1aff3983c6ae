#pragma once

#include "hart/hartframe.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Identity of the instrument on the line, read from a command 0 acknowledgement.
struct HartOnlineDeviceIdentity
{
    bool valid = false;
    bool manufacturerKnown = false;
    bool hasManufacturerIdField = false;  // taken from payload bytes 17-18 (HART 7)
    quint16 manufacturerId = 0;
    quint16 expandedDeviceType = 0;
    quint8 universalRevision = 0;
    quint8 deviceRevision = 0;
    quint8 softwareRevision = 0;
    quint8 hardwareRevision = 0;
    quint8 physicalSignalingCode = 0;
    quint8 flags = 0;
    quint32 deviceId = 0;                 // 24 bits
    QByteArray longAddress;               // 5 bytes for requests

    QString summaryText() const;

    friend bool operator==(const HartOnlineDeviceIdentity &a, const HartOnlineDeviceIdentity &b) = default;
};

Q_DECLARE_METATYPE(HartOnlineDeviceIdentity)

// Registered from the header so that every program that sees the type knows it by name.
inline const int hartOnlineDeviceIdentityMetaTypeId =
    qRegisterMetaType<HartOnlineDeviceIdentity>("HartOnlineDeviceIdentity");

// The default (not valid) identity when the frame is not a good command 0 acknowledgement; the
// reason goes to error, which is cleared on success. error may be null.
HartOnlineDeviceIdentity parseCmd0Identity(const HartFrame &frame, QString *error = nullptr);

// "0x" and the value in upper-case hexadecimal, zero-padded to digits, never truncated.
QString hexCodeText(quint64 value, int digits);
