#pragma once

#include "hart/hartframe.h"

#include <QByteArray>

// One queued or in-flight request.
struct HartTransaction
{
    quint64 id = 0;
    QByteArray requestBytes;  // written unchanged on every send and re-send
    HartFrame requestFrame;   // the bytes decoded; command number and address for matching
    int responseTimeoutMs = 1000;
    int maxDelayedRetries = 20;
    int delayedRetryIntervalMs = 300;
    quint64 leaseId = 0;
    int delayedRetryCount = 0;
};
