#pragma once

// How long a test may wait for a transaction of the communication service to end. The bound
// follows the options the transaction was sent with: a wait shorter than what the transaction
// may legitimately do fails on a slow machine, not on a fault.

#include "hart/harttransactionoptions.h"

#include <QtGlobal>

#include <limits>

namespace HartTransactionWait {

// The service keeps the line quiet this long after a transaction that did not complete, and
// starts the next one only then.
constexpr qint64 kQuietWindowMs = 350;

// The longest one transaction may run from the moment it could start: the quiet window of the
// one before, every round answered "delayed" (only a command that may answer late retries) and
// the last one not answered at all. A write may use a whole time-out to leave the port before
// the answer's time-out starts. Clamped as the service clamps the options.
inline qint64 longestMs(const HartTransactionOptions &options, bool mayAnswerLate = true)
{
    const qint64 timeout = qBound(10, options.responseTimeoutMs, 60000);
    const qint64 retries = mayAnswerLate ? qBound(0, options.maxDelayedRetries, 100) : 0;
    const qint64 interval = qBound(1, options.delayedRetryIntervalMs, 60000);
    return kQuietWindowMs + (retries + 1) * 2 * timeout + retries * interval;
}

// A wait for something that takes at most longest ms: twice that, since a starved process runs
// its timers late, plus the hang guard. A passing test never waits this long.
inline int hangGuardMs(qint64 longest)
{
    return int(qMin<qint64>(2 * longest + VELMORIX_HANG_GUARD_MS, std::numeric_limits<int>::max()));
}

inline int hangGuardMs(const HartTransactionOptions &options, bool mayAnswerLate = true)
{
    return hangGuardMs(longestMs(options, mayAnswerLate));
}

} // namespace HartTransactionWait
