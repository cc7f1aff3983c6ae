#pragma once

#include "hart/hartdeviceprofile.h"

#include <QByteArray>
#include <QString>

// A built STX request frame; bytes is empty when the request was refused.
struct HartRequestFrame
{
    QByteArray bytes;       // preambles through check byte
    quint8 checkByte = 0;
};

// Builds the request frame for the session's device. error (may be null) is cleared on entry and
// receives the reason of a refusal.
HartRequestFrame buildHartRequestFrame(const HartDeviceProfile &profile, int commandNumber,
                                       const QByteArray &payload, QString *error);
