#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// One HART frame as cut from the link by HartFrameDecoder.
struct HartFrame
{
    QByteArray raw;              // preambles through check byte
    int preambleCount = 0;
    quint8 delimiter = 0;
    quint8 frameType = 0;        // 1 BACK, 2 STX, 6 ACK
    bool longAddress = false;
    QByteArray address;          // 1 or 5 bytes
    QByteArray expansionBytes;   // 0..3 bytes
    quint8 commandByte = 0;
    int extendedCommand = -1;    // 16-bit number carried in the data of command 31
    quint8 byteCount = 0;
    QByteArray data;             // responses start with response code and device status
    quint8 receivedCheck = 0;
    quint8 computedCheck = 0;
    bool checksumOk = false;
    bool isResponse = false;     // ACK or BACK

    // The kind of frame, from the delimiter's low three bits.
    bool isBurst() const { return frameType == 1; }
    bool isRequest() const { return frameType == 2; }
    bool isAck() const { return frameType == 6; }

    int commandNumber() const;
    QByteArray payload() const;
    QString rawHex() const;
    QString addressHex() const;
    QString describe() const;
};

Q_DECLARE_METATYPE(HartFrame)

// Registered from the header so that every program that sees the type knows it by name.
inline const int hartFrameMetaTypeId = qRegisterMetaType<HartFrame>("HartFrame");
