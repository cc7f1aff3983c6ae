#pragma once

#include <QString>

// The identity a DD file header declares.
struct DdDeviceIdentity
{
    bool known = false;          // the header was recognised
    quint32 manufacturerId = 0;  // 24-bit header field
    quint32 deviceType = 0;      // 16-bit header field
    quint8 deviceRevision = 0;
    quint8 ddRevision = 0;
    quint8 headerByte23 = 0;     // bytes 23 and 24 only rank candidates
    quint8 headerByte24 = 0;
    QString label;
};

// Verdict of comparing a DD identity with the online identity.
struct DdIdentityCheck
{
    int state = 0;               // 0 not verifiable, 1 match, 2 mismatch
    QString message;
};
