#pragma once

#include "hart/hartcommanddefinition.h"
#include "hart/hartcommandriskassessment.h"
#include "hart/hartonlinedeviceidentity.h"

#include <QByteArray>
#include <QtGlobal>

// One operation of an operation controller, from its transmit to its verdict.
struct HartPendingOperation
{
    quint64 operationId = 0;
    quint64 transactionId = 0;   // 0 between the write's ACK and the read-back's submission
    quint64 leaseId = 0;         // 0 for a command that does not change the device
    HartCommandDefinition command;
    HartCommandDefinition readBackCommand;  // commandNumber -1 when none is planned
    HartCommandRiskAssessment assessment;
    HartOnlineDeviceIdentity identity;      // the identity the user confirmed
    QByteArray payload;
    bool readBackSent = false;
};
