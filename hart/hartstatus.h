#pragma once

#include <QString>

// Rules and texts for the two status bytes that lead every HART response.

// Response codes that are only warnings for the given command (0 is success, not a warning).
bool isWarningResponseCode(int commandNumber, quint8 responseCode);
// Commands that may answer with a delayed response.
bool supportsDelayedResponse(int commandNumber);
// Codes that announce a delayed response (busy / delayed response initiated).
bool isDelayedResponseCode(quint8 responseCode);

QString describeDeviceStatus(quint8 status);
QString describeResponseCode(quint8 code);
