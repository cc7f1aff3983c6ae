#pragma once

// Time-out and delayed-response handling of one request.
struct HartTransactionOptions
{
    int responseTimeoutMs = 1000;
    int maxDelayedRetries = 20;
    int delayedRetryIntervalMs = 300;
};
