#pragma once

#include "hart/hartonlinedeviceidentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the user is asked to confirm before a command goes to the device.
struct HartOperationRequest
{
    QString operation;      // shown as "操作：", also the transaction label and the lease owner
    QString command;        // "CMD n · title"
    QString label;          // source of the typed confirmation code
    QByteArray payload;
    QStringList fieldLines; // request fields with their values decoded from the payload
    HartOnlineDeviceIdentity identity;  // the device the user confirms against
    bool fluentDialogs = false;         // widget-library dialogs instead of the standard boxes
};
